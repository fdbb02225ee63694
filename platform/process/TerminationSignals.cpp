/*
 * Carries termination signals from a handler to the event loop through a pipe. The handler writes
 * one byte per signal, the notifier wakes ReadPipe, and that emits Received for each byte. Pipe,
 * flag and saved dispositions are globals, because a handler gets no object pointer.
 */
#include "platform/process/TerminationSignals.h"

#include <cerrno>
#include <csignal>
#include <cstddef>

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace platform {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr std::size_t kCount = std::size(kSignals);

int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_received = 0;
struct sigaction g_previous[kCount];
bool g_installed[kCount] = {};

// Only what is safe in a handler: write, sigaction, raise.
extern "C" void OnTerminationSignal(int signalNumber)
{
    // The write may change errno, which the interrupted code could be about to read.
    const int savedErrno = errno;
    if (g_received != 0 && signalNumber != SIGHUP) {
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        ::sigaction(signalNumber, &fallback, nullptr);
        // Blocked until this handler returns, then fatal.
        ::raise(signalNumber);
    } else {
        g_received = 1;
        const unsigned char number = static_cast<unsigned char>(signalNumber);
        [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &number, 1);
    }
    errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;  // the signals keep their default: the process just ends
    }
    // Pipe and notifier are ready before the first handler goes in, so an early signal has
    // somewhere to go.
    g_received = 0;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::ReadPipe);

    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    for (const int s : kSignals)
        sigaddset(&action.sa_mask, s);  // two at once never interleave
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kCount; ++i) {
        g_installed[i] = false;
        // The old disposition is only queried here, so an ignored signal is not caught even
        // briefly.
        if (::sigaction(kSignals[i], nullptr, &g_previous[i]) != 0 || g_previous[i].sa_handler == SIG_IGN)
            continue;
        g_installed[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
}

TerminationSignals::~TerminationSignals()
{
    // The handlers go before the pipe: closed earlier, it would leave a late signal writing to a
    // dead descriptor.
    for (std::size_t i = 0; i < kCount; ++i) {
        if (g_installed[i])
            ::sigaction(kSignals[i], &g_previous[i], nullptr);
        g_installed[i] = false;
    }
    delete m_notifier;
    for (int& fd : g_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void TerminationSignals::ReadPipe()
{
    unsigned char numbers[16];
    ssize_t n = 0;
    // Runs until the non-blocking pipe is empty; after EINTR n is -1, so nothing is emitted and
    // the read repeats.
    while ((n = ::read(g_pipe[0], numbers, sizeof numbers)) > 0 || (n < 0 && errno == EINTR)) {
        for (ssize_t i = 0; i < n; ++i)
            emit Received(numbers[i]);
    }
}

}  // namespace platform
