// Starts a program in a folder and waits for it; prints the moment just before it was
// started (steady clock, nanoseconds: the clock of the game's pacing log), its exit status,
// its peak resident memory and the CPU time it used (user and system, all its threads).
// ./bench uses it to measure the real game from the outside.
//
// Usage: brambleward_bench_launch DIR PROGRAM [ARG...]
// Prints, one per line: "start_ns N", "status N", "maxrss_kb N", "cpu_ns N".
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DIR PROGRAM [ARG...]\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return 2;
    }
    if (child == 0) {
        if (chdir(argv[1]) != 0) {
            std::perror(argv[1]);
            _exit(127);
        }
        execvp(argv[2], argv + 2);
        std::fprintf(stderr, "cannot start %s: %s\n", argv[2], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) < 0) {
        std::perror("wait4");
        return 2;
    }
    const long long startNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    auto ns = [](const timeval& t) { return t.tv_sec * 1'000'000'000LL + t.tv_usec * 1'000LL; };
    const long long cpuNs = ns(usage.ru_utime) + ns(usage.ru_stime);
    std::printf("start_ns %lld\nstatus %d\nmaxrss_kb %ld\ncpu_ns %lld\n", startNs, code,
                usage.ru_maxrss, cpuNs);
    return 0;
}
