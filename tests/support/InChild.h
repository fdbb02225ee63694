#pragma once

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

// Where a child runs the work a test hands it.
struct ChildScene {
    bool bAsNobody = false;     // as the user nobody, when the tests run as root, so that mode bits count
    bool bWithoutProc = false;  // in a mount namespace of its own with an empty /proc, as in a small container
};

struct ChildRun {
    std::string skipped;  // why the scene could not be made; empty when the work ran
    std::string result;   // what the work returned
};

inline constexpr uid_t kNobody = 65534;

// Runs work in a child process made as the scene says, and brings back its
// text. Only a scene that cannot be made is skipped; a child that dies says so
// in its result.
inline ChildRun RunInChild(const ChildScene& scene, const std::function<std::string()>& work)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {std::string("pipe: ") + std::strerror(errno), {}};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string text = "+";
        if (scene.bWithoutProc
            && (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount("tmpfs", "/proc", "tmpfs", 0, "size=4k") != 0))
            text = std::string("-cannot hide /proc here: ") + std::strerror(errno);
        else if (scene.bAsNobody && ::geteuid() == 0
                 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            text = std::string("-cannot become nobody: ") + std::strerror(errno);
        else
            text += work();
        const bool sent = ::write(pipeFds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (text.empty())
        return {{}, "<the child ended without a word>"};
    if (text.front() == '-')
        return {text.substr(1), {}};
    return {{}, text.substr(1)};
}
