// Runs the real brambleward-trace binary as a child process with its standard input,
// output and error on pipes, so a test can drive it line by line in lock step.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace bw::test {

class TracePipe {
  public:
    explicit TracePipe(const std::vector<std::string>& args) {
        ::signal(SIGPIPE, SIG_IGN);
        int in[2], out[2], err[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
                ::close(fd);
            std::vector<char*> argv;
            std::string program = BRAMBLEWARD_TRACE;
            argv.push_back(program.data());
            std::vector<std::string> copy = args;
            for (auto& a : copy)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
        errFromChild_ = err[0];
    }
    ~TracePipe() {
        closeInput();
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        if (fromChild_ >= 0) ::close(fromChild_);
        if (errFromChild_ >= 0) ::close(errFromChild_);
    }
    TracePipe(const TracePipe&) = delete;
    TracePipe& operator=(const TracePipe&) = delete;

    bool started() const { return pid_ > 0; }

    bool write(const std::string& text) {
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(toChild_, text.data() + done, text.size() - done);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    void closeInput() {
        if (toChild_ >= 0) ::close(toChild_);
        toChild_ = -1;
    }

    // One line of standard output without its line break; false at the end of output.
    // A child that prints nothing for a long while counts as ended, so a broken tool fails
    // the test instead of hanging it.
    bool readLine(std::string& line) {
        line.clear();
        for (;;) {
            const auto nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return true;
            }
            pollfd p{fromChild_, POLLIN, 0};
            if (::poll(&p, 1, 60000) <= 0) return false;
            char chunk[65536];
            const ssize_t n = ::read(fromChild_, chunk, sizeof chunk);
            if (n <= 0) return false;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // Closes the input, waits for the child and returns its exit status (-1 if it did not
    // exit normally). Standard error is collected into errors().
    int wait() {
        closeInput();
        std::string rest;
        while (readLine(rest)) {
        }
        char chunk[4096];
        for (ssize_t n; (n = ::read(errFromChild_, chunk, sizeof chunk)) > 0;)
            errors_.append(chunk, static_cast<std::size_t>(n));
        int status = 0;
        ::waitpid(pid_, &status, 0);
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& errors() const { return errors_; }

  private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int toChild_ = -1;
    int fromChild_ = -1;
    int errFromChild_ = -1;
    std::string buffer_;
    std::string errors_;
};

} // namespace bw::test
