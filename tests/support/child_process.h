#pragma once
// Programs of the build run as child processes, with bounded waits: a bound that runs out is a
// test failure, never a hang.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace harmovel::test {

class ChildProcess {
public:
    static constexpr int kBoundMs = 20000;

    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts program with args; its standard output and error are captured. `env` entries
    // ("NAME=value") are added to, or replace, this process's environment.
    bool Start(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& env = {});
    // One line of standard output, without its newline; false at its end or when the bound runs out.
    bool ReadLine(std::string* line, int boundMs = kBoundMs);
    // Collects its output until `done` holds (checked after each piece and every 100 ms), it
    // has closed its output or the bound runs out; returns whether `done` held. For waiting on
    // what the program prints, or on what it did, in place of a fixed sleep.
    bool WaitUntil(const std::function<bool()>& done, int boundMs = kBoundMs);
    // The same until its standard error holds `part`.
    bool WaitForError(const std::string& part, int boundMs = kBoundMs);
    // Waits for the end, collecting all output; returns the exit code, or -1 when it had to be killed.
    int Wait(int boundMs = kBoundMs);
    // Asks it to stop (SIGTERM) and waits.
    int Stop();

    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }
    pid_t pid() const { return pid_; }

private:
    void Drain(int timeoutMs);

    pid_t pid_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
    std::string out_;
    std::string err_;
    size_t lineStart_ = 0;
};

// Runs a program to its end and returns its exit code; output in *out and *err.
int RunProgram(const std::string& program, const std::vector<std::string>& args, std::string* out,
               std::string* err, int boundMs = ChildProcess::kBoundMs);

}  // namespace harmovel::test
