// A program (zenta-host with its terminal driver) on a pseudo-terminal of its own, as a user runs
// it: the test reads what it shows and types the answers.
#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/RunCommand.h"

namespace testing_support {

class TerminalHost {
public:
    TerminalHost(const std::string& program, const std::vector<std::string>& args) {
        pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
        if (pid_ == 0) ExecProgram(program, args);
    }
    ~TerminalHost() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
    }
    TerminalHost(const TerminalHost&) = delete;
    TerminalHost& operator=(const TerminalHost&) = delete;

    void Type(const std::string& text) { (void)!::write(master_, text.data(), text.size()); }
    // Reads until the screen holds the text after what was waited for before (true) or the
    // program ends (false).
    bool WaitFor(const std::string& text) {
        while (screen.find(text, seen_) == std::string::npos) {
            if (!ReadSome()) return false;
        }
        seen_ = screen.find(text, seen_) + text.size();
        return true;
    }
    // Closes the first-use page of a fresh account with its one button.
    bool PastTheFirstUsePage() {
        if (!WaitFor("fCB_DontShowAgain") || !WaitFor("> ")) return false;
        Type("\n");
        return true;
    }
    // Reads to the end; the exit status.
    int Wait() {
        while (ReadSome()) {
        }
        int st = 0;
        waitpid(pid_, &st, 0);
        ended_ = true;
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    std::string screen;

private:
    bool ReadSome() {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, 120000) <= 0) return false;
        char buf[4096];
        ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) return false;
        screen.append(buf, static_cast<size_t>(n));
        return true;
    }
    pid_t pid_ = -1;
    int master_ = -1;
    bool ended_ = false;
    size_t seen_ = 0;
};

}  // namespace testing_support
