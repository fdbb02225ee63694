// A session manager for one client, enough of XSMP to checkpoint it and end it
// as a logout does. It runs PROGRAM with SESSION_MANAGER naming it, and talks
// over standard input and output, a line each:
//   out "registered"                 the client has registered
//   in  "checkpoint"  out "saved"    a save that is no shutdown, finished
//   in  "logout"      out "saved"    a shutdown save, finished; then "die" is
//                                    sent, and at the client's exit
//                    out "exit N"    its exit status (128+S for signal S)
// Usage: rezonix-sessionmanager PROGRAM [ARGS...]
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

namespace {

// Null until the client registers; a command that arrives before then ends the program through
// Fail.
SmsConn g_client = nullptr;
// The ICE connection beneath g_client. It is set once the handshake is accepted, which is before
// registration, because the registration message itself arrives over it.
IceConn g_clientIce = nullptr;
// Raised by a callback and lowered by the main loop, which does the answering.
bool g_saveDone = false;
// g_clientIce keeps its old value after the connection ends, so this flag is what stops the loop
// from polling it.
bool g_closed = false;

// Flushed line by line: output to a pipe is buffered, and the other side would wait for an answer
// still held here.
void Say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// The previous ID a client may offer is ignored: it gets a new one, and the return value 1 accepts
// it.
Status RegisterClient(SmsConn conn, SmPointer, char*)
{
    char* id = SmsGenerateClientID(conn);
    SmsRegisterClientReply(conn, id);
    std::free(id);
    g_client = conn;
    Say("registered");
    return 1;
}

// With one client there is nobody to queue behind, so the turn to interact is granted at once.
void InteractRequest(SmsConn conn, SmPointer, int)
{
    SmsInteract(conn);
}

// The last argument, a wish to cancel the shutdown, is dropped: after "logout" the client is still
// told to die once its save is done.
void InteractDone(SmsConn, SmPointer, Bool) {}

// A save the client asks for itself is not started; only the input lines start one.
void SaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

// Phase 2 is meant to wait until the other clients have finished phase 1; here there are no
// others.
void SaveYourselfPhase2Request(SmsConn conn, SmPointer)
{
    SmsSaveYourselfPhase2(conn);
}

// The success flag is not looked at, so "saved" means finished, not succeeded.
void SaveYourselfDone(SmsConn, SmPointer, Bool)
{
    g_saveDone = true;
}

void CloseConnection(SmsConn conn, SmPointer, int count, char** reasons)
{
    SmFreeReasons(count, reasons);
    SmsCleanUp(conn);
    g_closed = true;
}

// The callback owns what it is handed: each property is freed, then the array. Nothing is kept,
// which is why GetProperties returns an empty list.
void SetProperties(SmsConn, SmPointer, int count, SmProp** props)
{
    for (int i = 0; i < count; ++i)
        SmFreeProperty(props[i]);
    std::free(props);
}

void DeleteProperties(SmsConn, SmPointer, int count, char** names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void GetProperties(SmsConn conn, SmPointer)
{
    SmsReturnProperties(conn, 0, nullptr);
}

Status NewClient(SmsConn, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**)
{
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
        | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
        | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
        | SmsGetPropertiesProcMask;
    callbacks->register_client.callback = RegisterClient;
    callbacks->interact_request.callback = InteractRequest;
    callbacks->interact_done.callback = InteractDone;
    callbacks->save_yourself_request.callback = SaveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = SaveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = SaveYourselfDone;
    callbacks->close_connection.callback = CloseConnection;
    callbacks->set_properties.callback = SetProperties;
    callbacks->delete_properties.callback = DeleteProperties;
    callbacks->get_properties.callback = GetProperties;
    return 1;
}

// Any local client may connect: the test's own.
Bool AnyHost(char*)
{
    return True;
}

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "rezonix-sessionmanager: %s\n", what);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        Fail("usage: rezonix-sessionmanager PROGRAM [ARGS...]");
    char error[256] = "";
    if (!SmsInitialize("rezonix-test", "1.0", NewClient, nullptr, AnyHost, sizeof error, error))
        Fail(error);
    int count = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error))
        Fail(error);
    std::string local;
    for (int i = 0; i < count; ++i) {
        IceSetHostBasedAuthProc(listeners[i], AnyHost);
        char* id = IceGetListenConnectionString(listeners[i]);
        if (std::strncmp(id, "local/", 6) == 0 && local.empty())
            local = id;
        std::free(id);
    }
    if (local.empty())
        Fail("no local ICE transport");

    // Forked only after the listeners exist, so the client can connect at once and wait to be
    // accepted by the loop below.
    const pid_t child = fork();
    if (child == 0) {
        // Standard output is the conversation; the client writes to standard error.
        ::dup2(STDERR_FILENO, STDOUT_FILENO);
        ::setenv("SESSION_MANAGER", local.c_str(), 1);
        ::execvp(argv[1], argv + 1);
        _exit(127);
    }

    // One loop for everything: new connections, the client's messages, our input.
    std::string input;
    bool dying = false;
    bool reading = true;
    for (;;) {
        std::vector<pollfd> fds;
        // poll skips a negative descriptor but the entry keeps its place. With two listeners the
        // input is 0, the listeners are 1 and 2, and the client, if there is one, is 3.
        fds.push_back({reading ? STDIN_FILENO : -1, POLLIN, 0});
        for (int i = 0; i < count; ++i)
            fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        if (g_clientIce && !g_closed)
            fds.push_back({IceConnectionNumber(g_clientIce), POLLIN, 0});
        // The 100 ms limit lets the client's exit be noticed even when no descriptor stirs.
        if (::poll(fds.data(), fds.size(), 100) < 0)
            continue;

        for (int i = 0; i < count; ++i) {
            if (!(fds[1 + i].revents & POLLIN))
                continue;
            IceAcceptStatus status;
            IceConn conn = IceAcceptConnection(listeners[i], &status);
            if (!conn)
                continue;
            while (IceConnectionStatus(conn) == IceConnectPending)
                IceProcessMessages(conn, nullptr, nullptr);
            if (IceConnectionStatus(conn) == IceConnectAccepted)
                g_clientIce = conn;
        }
        // A client accepted just above is not in fds yet, and the last entry is then a listener;
        // comparing descriptors keeps its events from being taken for the client's.
        if (g_clientIce && !g_closed && fds.back().fd == IceConnectionNumber(g_clientIce)
            && (fds.back().revents & (POLLIN | POLLHUP))) {
            if (IceProcessMessages(g_clientIce, nullptr, nullptr) != IceProcessMessagesSuccess)
                g_closed = true;
        }
        // "saved" goes out before the client is told to die, so it comes ahead of "exit N".
        if (g_saveDone) {
            g_saveDone = false;
            Say("saved");
            if (dying && g_client)
                SmsDie(g_client);
        }

        if (fds[0].revents & (POLLIN | POLLHUP)) {
            char buffer[64];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0)
                reading = false;
            else
                input.append(buffer, static_cast<size_t>(n));
        }
        // One read may bring several lines or part of one: "checkpoint\nlog" runs one command and
        // leaves "log" for the next read.
        for (size_t end; (end = input.find('\n')) != std::string::npos;) {
            const std::string line = input.substr(0, end);
            input.erase(0, end + 1);
            if (!g_client)
                Fail("no client to ask");
            if (line == "checkpoint") {
                SmsSaveYourself(g_client, SmSaveBoth, False, SmInteractStyleNone, False);
            } else if (line == "logout") {
                dying = true;
                SmsSaveYourself(g_client, SmSaveBoth, True, SmInteractStyleAny, False);
            }
        }

        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            // A client ended by SIGTERM, signal 15, is reported as 143.
            const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::printf("exit %d\n", code);
            std::fflush(stdout);
            IceFreeListenObjs(count, listeners);
            return 0;
        }
    }
}
