/*
 * Runs a function on a second thread and steers which processors it may use. The constructor
 * starts the thread held at a flag, narrows its processors, then releases it; the thread widens
 * them again before working. Join moves a thread not yet done to the caller's processor, then
 * waits.
 */
#include "platform/ThreadBeside.h"

#include <atomic>

#include <pthread.h>
#include <sched.h>

namespace platform {

struct ThreadBeside::State {
    cpu_set_t all;
    bool known = false;
    // The thread frees itself only after it was sent: never the other way round.
    std::atomic<bool> sent{false};
    std::atomic<bool> done{false};
};

namespace {

bool SetCpus(std::thread& thread, const cpu_set_t& cpus)
{
    return pthread_setaffinity_np(thread.native_handle(), sizeof cpus, &cpus) == 0;
}

}  // namespace

ThreadBeside::ThreadBeside(std::function<void()> work) : m_state(std::make_shared<State>())
{
    CPU_ZERO(&m_state->all);
    m_state->known = sched_getaffinity(0, sizeof m_state->all, &m_state->all) == 0;
    m_thread = std::thread([work = std::move(work), state = m_state] {
        // Without this wait the thread could restore its full set first, and the maker's narrower
        // one would then overwrite it and stay.
        state->sent.wait(false);
        if (state->known)
            pthread_setaffinity_np(pthread_self(), sizeof state->all, &state->all);
        work();
        state->done = true;
    });
    const int here = sched_getcpu();
    if (m_state->known && here >= 0 && CPU_ISSET(here, &m_state->all) && CPU_COUNT(&m_state->all) > 1) {
        cpu_set_t others = m_state->all;
        CPU_CLR(here, &others);
        // Best effort: where it cannot be sent, it runs where it is.
        SetCpus(m_thread, others);
    }
    m_state->sent = true;
    m_state->sent.notify_one();
}

ThreadBeside::~ThreadBeside()
{
    Join();
}

void ThreadBeside::Join()
{
    if (!m_thread.joinable())
        return;
    const int here = sched_getcpu();
    // done may turn true right after this test; the thread is still unjoined, so its handle stays
    // valid.
    if (!m_state->done && here >= 0) {
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        CPU_SET(here, &cpus);
        SetCpus(m_thread, cpus);
    }
    m_thread.join();
}

}  // namespace platform
