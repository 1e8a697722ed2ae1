#pragma once

// Runs a program as a child process with an argument list (no shell), feeding its standard
// input and collecting its standard output and error. Header-only, for the tests of every
// folder that start the project's programs.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace test_support {

struct ProcessResult {
    int status = -1;  // exit status; -1 when killed by a signal or not started
    int signal = 0;   // the signal that ended it
    std::string out;
    std::string err;
};

struct ProcessOptions {
    std::string input;              // standard input; closed after it
    std::vector<std::string> env;   // NAME=VALUE added to (or replacing in) the environment
    std::string workingDirectory;   // empty: the test's own
    bool closeOutputEarly = false;  // close the reading end of standard output at once
    bool ignoreSigpipe = false;     // start the program with SIGPIPE ignored
    std::string outputFile;         // standard output to this file (e.g. /dev/full)
    bool keepInputOpen = false;     // input is written with write(); wait() closes it
};

class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {})
        : options_(options) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            bool replaced = false;
            for (const auto& extra : options.env)
                if (entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0)
                    replaced = true;
            if (!replaced) env.push_back(entry);
        }
        for (const auto& extra : options.env) env.push_back(extra);
        std::vector<char*> args, envp;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        int in[2], out[2], err[2];
        if (::pipe2(in, O_CLOEXEC) || ::pipe2(out, O_CLOEXEC) || ::pipe2(err, O_CLOEXEC)) return;
        const char* dir =
            options.workingDirectory.empty() ? nullptr : options.workingDirectory.c_str();
        // A child that stops reading must not end the test with SIGPIPE.
        ::signal(SIGPIPE, SIG_IGN);
        const bool ignorePipe = options.ignoreSigpipe;
        int outFile = -1;
        if (!options.outputFile.empty())
            outFile = ::open(options.outputFile.c_str(), O_WRONLY | O_CLOEXEC);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::signal(SIGPIPE, ignorePipe ? SIG_IGN : SIG_DFL);
            ::dup2(in[0], 0);
            ::dup2(outFile >= 0 ? outFile : out[1], 1);
            ::dup2(err[1], 2);
            if (dir && ::chdir(dir) != 0) ::_exit(127);
            ::execve(args[0], args.data(), envp.data());
            ::_exit(127);
        }
        if (outFile >= 0) ::close(outFile);
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        in_ = in[1];
        out_ = out[0];
        err_ = err[0];
        if (options.closeOutputEarly) {
            ::close(out_);
            out_ = -1;
        }
    }
    ~ChildProcess() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    void kill(int sig) {
        if (pid_ > 0 && !waited_) ::kill(pid_, sig);
    }

    // Writes to the program's standard input at once (with keepInputOpen).
    bool write(const std::string& text) {
        std::size_t done = 0;
        while (in_ >= 0 && done < text.size()) {
            const ssize_t w = ::write(in_, text.data() + done, text.size() - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            done += static_cast<std::size_t>(w);
        }
        return done == text.size();
    }

    // Reads standard output until it holds `expected` (true), or ends or stays silent for
    // `patienceSeconds` (false). What was read stays in `output()`.
    bool readOutputUntil(const std::string& expected, int patienceSeconds = 60) {
        char buffer[4096];
        while (out_ >= 0 && early_.find(expected) == std::string::npos) {
            pollfd fd{out_, POLLIN, 0};
            const int ready = ::poll(&fd, 1, patienceSeconds * 1000);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return false;
            const ssize_t r = ::read(out_, buffer, sizeof buffer);
            if (r <= 0) return false;
            early_.append(buffer, static_cast<std::size_t>(r));
        }
        return early_.find(expected) != std::string::npos;
    }
    const std::string& output() const { return early_; }

    // Feeds the input, reads both outputs to their end, and waits for the exit.
    ProcessResult wait() {
        ProcessResult result;
        if (pid_ <= 0) return result;
        result.out = early_;
        std::size_t fed = 0;
        if (options_.input.empty() || options_.keepInputOpen) closeFd(in_);
        char buffer[65536];
        while (out_ >= 0 || err_ >= 0 || in_ >= 0) {
            pollfd fds[3];
            int n = 0;
            if (in_ >= 0) fds[n++] = {in_, POLLOUT, 0};
            if (out_ >= 0) fds[n++] = {out_, POLLIN, 0};
            if (err_ >= 0) fds[n++] = {err_, POLLIN, 0};
            if (::poll(fds, static_cast<nfds_t>(n), -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            for (int i = 0; i < n; ++i) {
                if (!fds[i].revents) continue;
                if (fds[i].fd == in_) {
                    const ssize_t w =
                        ::write(in_, options_.input.data() + fed, options_.input.size() - fed);
                    if (w > 0) fed += static_cast<std::size_t>(w);
                    if (w < 0 || fed == options_.input.size()) closeFd(in_);
                } else {
                    const ssize_t r = ::read(fds[i].fd, buffer, sizeof buffer);
                    if (r > 0) {
                        (fds[i].fd == out_ ? result.out : result.err)
                            .append(buffer, static_cast<size_t>(r));
                    } else {
                        closeFd(fds[i].fd == out_ ? out_ : err_);
                    }
                }
            }
        }
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        waited_ = true;
        if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
        return result;
    }

private:
    static void closeFd(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    ProcessOptions options_;
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    bool waited_ = false;
    std::string early_;  // output read before wait()
};

inline ProcessResult runProcess(const std::vector<std::string>& argv,
                                const ProcessOptions& options = {}) {
    return ChildProcess(argv, options).wait();
}

}  // namespace test_support
