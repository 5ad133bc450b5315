// Runs a shell command line and keeps what it printed (standard output and error together).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct CommandResult {
    int status = -1;  // the exit status; -1 when the command did not end by itself
    std::string out;
};

// In a child process: becomes the program with the arguments; ends with 127 when it cannot.
[[noreturn]] inline void ExecProgram(std::string program, std::vector<std::string> args) {
    std::vector<char*> argv;
    argv.push_back(program.data());
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

inline CommandResult RunCommand(const std::string& commandLine) {
    CommandResult r;
    FILE* p = popen((commandLine + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// A run whose output lines are stamped with the seconds since it started, as they came.
struct TimedCommandResult : CommandResult {
    std::vector<std::pair<double, std::string>> lines;
    double ended = 0;  // seconds from the start to the end of the output
    // When the first line that holds the text came; -1 when none does.
    double At(const std::string& text) const {
        for (const auto& [at, line] : lines)
            if (line.find(text) != std::string::npos) return at;
        return -1;
    }
};

inline TimedCommandResult RunCommandTimed(const std::string& commandLine) {
    using Clock = std::chrono::steady_clock;
    TimedCommandResult r;
    const auto start = Clock::now();
    auto since = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    FILE* p = popen((commandLine + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::string line;
    for (int c; (c = std::fgetc(p)) != EOF;) {
        r.out += static_cast<char>(c);
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        r.lines.emplace_back(since(), line);
        line.clear();
    }
    if (!line.empty()) r.lines.emplace_back(since(), line);
    r.ended = since();
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

}  // namespace testing_support
