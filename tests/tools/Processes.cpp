/*
 * Starts child processes with posix_spawnp, collects their exit statuses and, for the tests'
 * display, runs an Xvfb server as such a child. Both TChild constructors and RunProgram prepare
 * file actions that redirect the child's output and hand them to Spawn, which builds the argument
 * and environment arrays. TChild keeps the pid and the collected status, and its destructor relies
 * on both to decide whether there is still something to end. RunProgram does the whole cycle in
 * one call: it reads a pipe until it closes or time runs out, then reaps the child. TXvfb learns
 * its display number through a pipe that the server inherits.
 */
#include "Processes.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kx::test {
namespace {

// The result borrows the strings' buffers, so the vector passed in must outlive it and stay
// unchanged until the spawn has returned.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(s.data());
    // posix_spawnp finds the end of argv and envp by this null pointer.
    p.push_back(nullptr);
    return p;
}

std::vector<std::string> Environment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        // Names are compared up to and including the '=', so an extra "A=1" replaces "A=0" but
        // leaves "AB=0" alone.
        for (const std::string& x : extra)
            if (entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0) replaced = true;
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

int Spawn(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
          posix_spawn_file_actions_t* actions) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = Environment(extraEnv);
    std::vector<char*> a = Pointers(argv), e = Pointers(env);
    pid_t pid = -1;
    if (posix_spawnp(&pid, program.c_str(), actions, nullptr, a.data(), e.data()) != 0) return -1;
    return pid;
}

} // namespace

TChild::TChild(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
               bool quiet) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_ = Spawn(program, args, env, &actions);
    posix_spawn_file_actions_destroy(&actions);
}

TChild::TChild(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
               const std::string& logPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Standard error duplicates the descriptor opened just before, so both streams share one file
    // offset and do not overwrite each other. This action has to follow the open.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_ = Spawn(program, args, env, &actions);
    posix_spawn_file_actions_destroy(&actions);
}

TChild::~TChild() {
    // Once the status has been collected the pid may belong to another process, so no signal is
    // sent then.
    if (pid_ > 0 && status_ < 0) {
        kill(pid_, SIGTERM);
        if (Wait(2000) < 0) {
            kill(pid_, SIGKILL);
            Wait(2000);
        }
    }
}

int TChild::Wait(uint32_t timeoutMs) {
    if (pid_ <= 0) return -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (status_ < 0) {
        int st = 0;
        pid_t r = waitpid(pid_, &st, WNOHANG);
        if (r == pid_) {
            status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            break;
        }
        // The deadline is checked after waitpid, so a timeout of 0 still polls once, which Running
        // depends on.
        if (r < 0 || std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status_;
}

// Asking also reaps a child that has ended; its status stays in status_ for later calls to Wait.
bool TChild::Running() { return pid_ > 0 && Wait(0) < 0; }

bool ProcessRunnable(int pid) {
    if (pid <= 0) return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    // "pid (name) S ...": the name may hold spaces and parentheses.
    const size_t close = line.rfind(')');
    // The state letter stands two places after the last parenthesis: in "12 (a b) R 1" that is at
    // 7, and the 'R' at 9.
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'R';
}

TRunResult RunProgram(const std::string& program, const std::vector<std::string>& args, uint32_t timeoutMs,
                      const std::vector<std::string>& env) {
    TRunResult result;
    int fds[2];
    if (pipe(fds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    int pid = Spawn(program, args, env, &actions);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this write end, read would never report the end of the output.
    close(fds[1]);
    if (pid <= 0) {
        close(fds[0]);
        return result;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[4096];
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        if (left <= 0 || poll(&p, 1, left) <= 0) break;
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        result.Out.append(buffer, size_t(n));
    }
    close(fds[0]);
    int st = 0;
    pid_t done = 0;
    // waitpid runs before the clock is looked at, so a child that has already ended is collected
    // even when reading used up the time.
    while ((done = waitpid(pid, &st, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (done == 0) {
        // Still running past its time: a hang is a failure, not a wait.
        kill(pid, SIGKILL);
        waitpid(pid, &st, 0);
        result.Code = -1;
        return result;
    }
    // A child ended by SIGSEGV (11) gives 139.
    result.Code = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return result;
}

bool TXvfb::Installed() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/Xvfb";
        // The loop runs while start <= size: for "/a:/b" it tries "/a/Xvfb", then "/b/Xvfb", and
        // start becomes 6, past the length of 5.
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

TXvfb::TXvfb(int width, int height) {
    if (!Installed()) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    // The server picks a free display itself and writes its number to the pipe.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The write end is left without close-on-exec, so the server has it open under the very number
    // passed here.
    std::vector<std::string> args{"-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp",
                                  "-noreset"};
    server_ = new TChild("Xvfb", args, {}, true);
    // With the parent's copy closed, a server that exits early ends the read below at once instead
    // of after ten seconds.
    close(fds[1]);
    std::string number;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        if (left <= 0 || poll(&p, 1, left) <= 0) break;
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    // A number alone is not enough, the server must still be running; "99" then becomes ":99".
    if (!number.empty() && server_->Running()) display_ = ":" + number;
}

TXvfb::~TXvfb() { delete server_; }

} // namespace kx::test
