// A question asked in a copy of the process (see platform.h): fork, and the copy's exit status
// for the answer.
#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "media/platform.h"

namespace bw {

namespace {

// Ends a copy at once and takes its exit (a killed process is taken without waiting).
void endCopy(int process) {
    kill(process, SIGKILL);
    while (waitpid(process, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

QuestionApart::~QuestionApart() {
    if (process_ > 0) endCopy(process_);
}

std::optional<bool> QuestionApart::poll(Question question, ClockNs patience) {
    if (process_ <= 0) {
        const pid_t copy = fork();
        if (copy == 0) _exit(question() ? 0 : 1); // the copy: nothing else, no exit handlers
        if (copy < 0) return question();          // no process to spare: asked here
        process_ = copy;
        started_ = monotonicNs();
        return std::nullopt;
    }
    int status = 0;
    const pid_t ended = waitpid(process_, &status, WNOHANG);
    if (ended == 0) {
        if (monotonicNs() - started_ < patience) return std::nullopt;
        endCopy(process_); // stuck: a sound server that takes the connection and never answers
        process_ = -1;
        return false;
    }
    process_ = -1;
    return ended > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool QuestionApart::ask(Question question, ClockNs patience) {
    for (;;) {
        if (const std::optional<bool> answer = poll(question, patience)) return *answer;
        const timespec pause{0, 2'000'000};
        nanosleep(&pause, nullptr);
    }
}

} // namespace bw
