// Child processes for the tools' tests: the demo program and a private X
// server (Xvfb on a display number it picks itself), both ended and waited
// for when their owner goes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kx::test {

// Runs a program with arguments and extra environment entries ("NAME=value").
class TChild {
public:
    TChild(const std::string& program, const std::vector<std::string>& args,
           const std::vector<std::string>& env = {}, bool quiet = false);
    // Its stdout and stderr go to the file at logPath (created afresh).
    TChild(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
           const std::string& logPath);
    ~TChild();
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;
    bool Started() const { return pid_ > 0; }
    int Pid() const { return pid_; }
    // The exit status once it ended within timeoutMs, -1 otherwise (killed
    // by a signal: 128 + signal).
    int Wait(uint32_t timeoutMs);
    bool Running();

private:
    int pid_ = -1;
    int status_ = -1;
};

// The exit code of a finished run, and what it printed on stdout and stderr.
struct TRunResult {
    int Code = -1;
    std::string Out;
};
// The process runs or waits for a processor (state R): it has work in hand.
// False once it sleeps, waiting for input, a reply or its timers, and for a
// process that is gone.
bool ProcessRunnable(int pid);

TRunResult RunProgram(const std::string& program, const std::vector<std::string>& args, uint32_t timeoutMs = 20000,
                      const std::vector<std::string>& env = {});

// Xvfb with one 24-bit screen; Display() is ":N", empty when it could not start.
class TXvfb {
public:
    explicit TXvfb(int width = 1280, int height = 1024);
    ~TXvfb();
    static bool Installed();
    const std::string& Display() const { return display_; }
    int Pid() const { return server_ ? server_->Pid() : -1; }

private:
    TChild* server_ = nullptr;
    std::string display_;
};

} // namespace kx::test
