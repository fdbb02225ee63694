// bench-paired-runs N PROGRAM ARGS... -- PROGRAM ARGS...
//
// Runs the two commands in turn, N times each, and prints the median of each
// and their ratio, second to first. Taken in turn, both see the same machine:
// run one after the other (hyperfine's way), a virtual machine's slow minute
// lands on one of them and the ratio swings by a tenth.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

// Milliseconds from spawn to exit, output to /dev/null; negative when it fails.
double TimedRun(std::vector<char*>& argv)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took.count() : -1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s N PROGRAM ARGS... -- PROGRAM ARGS...\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<char*> first, second;
    int i = 2;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
        first.push_back(argv[i]);
    for (++i; i < argc; ++i)
        second.push_back(argv[i]);
    if (runs < 1 || first.empty() || second.empty()) {
        std::fprintf(stderr, "%s: need a count and two commands\n", argv[0]);
        return 2;
    }
    first.push_back(nullptr);
    second.push_back(nullptr);

    for (int warm = 0; warm < 5; ++warm) {
        if (TimedRun(first) < 0 || TimedRun(second) < 0) {
            std::fprintf(stderr, "%s: a command failed\n", argv[0]);
            return 1;
        }
    }
    std::vector<double> a, b;
    for (int run = 0; run < runs; ++run) {
        a.push_back(TimedRun(first));
        b.push_back(TimedRun(second));
    }
    std::printf("%.2f %.2f %.3f\n", Median(a), Median(b), Median(b) / Median(a));
    return 0;
}
