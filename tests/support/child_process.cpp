/*
 * Runs a program with its output and error sent through two pipes, and gathers each in its own
 * string. Start makes the pipes and spawns the child; after that every wait reads through Drain,
 * which marks a stream that has ended by setting its descriptor to -1. Wait reaps the child and
 * clears pid_, so the destructor kills and reaps only a child that was started and not yet waited
 * for.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

extern char** environ;

namespace harmovel::test {

namespace {
using Clock = std::chrono::steady_clock;

// Zero or negative once the time is up; a remainder under one millisecond also counts as 0.
long MsLeft(Clock::time_point end) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
}
}  // namespace

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (outFd_ >= 0) close(outFd_);
    if (errFd_ >= 0) close(errFd_);
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& env) {
    // Closed on exec: a program started meanwhile from another thread must not hold this one's
    // pipes open (its output would never end); the child's own copies are made by dup2.
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0) return false;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of `all`, which must stay unchanged until the spawn;
    // envp depends on `vars` the same way.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> vars = env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        // The "=" keeps the match to whole names: an `env` entry "PATH=/x" drops the inherited
        // PATH but leaves PATHEXT.
        bool replaced = std::any_of(env.begin(), env.end(),
                                    [&](const std::string& v) { return v.rfind(name + "=", 0) == 0; });
        if (!replaced) vars.push_back(entry);
    }
    std::vector<char*> envp;
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write ends, or its reads would never see the end of the output.
    close(out[1]);
    close(err[1]);
    outFd_ = out[0];
    errFd_ = err[0];
    if (rc != 0) pid_ = -1;
    return rc == 0;
}

void ChildProcess::Drain(int timeoutMs) {
    pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    if (poll(fds, 2, timeoutMs) <= 0) return;
    char buf[4096];
    for (int i = 0; i < 2; ++i) {
        // A closed pipe with nothing left may report only POLLHUP; the read then returns 0 and the
        // descriptor is retired below.
        if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
        ssize_t n = read(fds[i].fd, buf, sizeof buf);
        if (n > 0) {
            (i == 0 ? out_ : err_).append(buf, static_cast<size_t>(n));
        } else {
            close(fds[i].fd);
            (i == 0 ? outFd_ : errFd_) = -1;
        }
    }
}

bool ChildProcess::ReadLine(std::string* line, int boundMs) {
    auto end = Clock::now() + std::chrono::milliseconds(boundMs);
    for (;;) {
        // out_ is never shortened, so out() still has the lines already read. With "ab\ncd\n", the
        // first call returns "ab" and moves lineStart_ to 3, the second returns "cd".
        size_t nl = out_.find('\n', lineStart_);
        if (nl != std::string::npos) {
            *line = out_.substr(lineStart_, nl - lineStart_);
            lineStart_ = nl + 1;
            return true;
        }
        if (outFd_ < 0 || MsLeft(end) <= 0) return false;
        Drain(static_cast<int>(std::min<long>(MsLeft(end), 100)));
    }
}

bool ChildProcess::WaitUntil(const std::function<bool()>& done, int boundMs) {
    auto end = Clock::now() + std::chrono::milliseconds(boundMs);
    for (;;) {
        // Tested before the bound, so output from the last Drain still counts.
        if (done()) return true;
        if ((outFd_ < 0 && errFd_ < 0) || MsLeft(end) <= 0) return false;
        Drain(static_cast<int>(std::min<long>(MsLeft(end), 100)));
    }
}

bool ChildProcess::WaitForError(const std::string& part, int boundMs) {
    return WaitUntil([&] { return err_.find(part) != std::string::npos; }, boundMs);
}

int ChildProcess::Wait(int boundMs) {
    if (pid_ <= 0) return -1;
    auto end = Clock::now() + std::chrono::milliseconds(boundMs);
    int status = 0;
    for (;;) {
        // Reading while waiting keeps the child from blocking on a full pipe and never exiting.
        if (outFd_ >= 0 || errFd_ >= 0) Drain(20);
        pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) break;
        if (MsLeft(end) <= 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            pid_ = -1;
            return -1;
        }
        // With both streams closed nothing else pauses this loop, so the sleep keeps it from
        // spinning.
        if (outFd_ < 0 && errFd_ < 0) usleep(5000);
    }
    // The process is reaped and its number may be reused, so it must not be signalled again.
    pid_ = -1;
    while (outFd_ >= 0 || errFd_ >= 0) Drain(100);
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // Death by a signal follows the shell's convention: SIGTERM, 15, gives 143.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

int ChildProcess::Stop() {
    if (pid_ > 0) kill(pid_, SIGTERM);
    return Wait();
}

int RunProgram(const std::string& program, const std::vector<std::string>& args, std::string* out,
               std::string* err, int boundMs) {
    ChildProcess p;
    if (!p.Start(program, args)) return -1;
    int rc = p.Wait(boundMs);
    if (out) *out = p.out();
    if (err) *err = p.err();
    return rc;
}

}  // namespace harmovel::test
