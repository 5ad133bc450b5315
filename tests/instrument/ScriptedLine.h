// A line as a script for the serial stand-in's table of system calls: bytes that wait, bytes that
// arrive at each wait, and what the port asks of it. Installed over a port opened on a real line,
// it makes time-outs checkable as the waits they ask for, and failures happen when a test wants.
#pragma once

#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/win/SerialCalls.h"

namespace testing_support {

struct ScriptedLine {
    std::string waiting;              // readable at once
    std::deque<std::string> arrivals;  // one arrives at each wait for input ("": the wait runs out)
    std::vector<long> waits;          // each wait for input: its limit in ms, -1 for none
    int readError = 0;                // errno of every read, once no bytes wait
    size_t writeRoom = SIZE_MAX;      // bytes the line takes before it is full
    std::string written;
    bool hungUp = false;
    int reads = 0;  // read calls made

    static ScriptedLine*& Current() {
        static ScriptedLine* line = nullptr;
        return line;
    }
    static ssize_t Read(int, void* buffer, size_t count) {
        ScriptedLine& l = *Current();
        ++l.reads;
        if (l.waiting.empty()) {
            if (l.hungUp) return 0;
            errno = l.readError ? l.readError : EAGAIN;
            return -1;
        }
        size_t n = std::min(count, l.waiting.size());
        std::memcpy(buffer, l.waiting.data(), n);
        l.waiting.erase(0, n);
        return static_cast<ssize_t>(n);
    }
    static ssize_t Write(int, const void* buffer, size_t count) {
        ScriptedLine& l = *Current();
        if (l.hungUp) {
            errno = EIO;
            return -1;
        }
        size_t n = std::min(count, l.writeRoom);
        if (n == 0) {
            errno = EAGAIN;
            return -1;
        }
        l.written.append(static_cast<const char*>(buffer), n);
        l.writeRoom -= n;
        return static_cast<ssize_t>(n);
    }
    static int Ppoll(pollfd* fds, nfds_t, const timespec* timeout, const sigset_t*) {
        ScriptedLine& l = *Current();
        l.waits.push_back(timeout ? static_cast<long>(timeout->tv_sec * 1000 + timeout->tv_nsec / 1000000) : -1);
        if (l.hungUp) {
            fds->revents = POLLHUP;
            return 1;
        }
        if (l.arrivals.empty()) return 0;
        const std::string next = l.arrivals.front();
        l.arrivals.pop_front();
        if (next.empty()) return 0;  // this wait runs out
        l.waiting += next;
        fds->revents = POLLIN;
        return 1;
    }
    // Asked for a hang-up (no wait) and for room to write (a full line stays full).
    static int Poll(pollfd* fds, nfds_t, int) {
        fds->revents = Current()->hungUp ? POLLHUP : 0;
        return Current()->hungUp ? 1 : 0;
    }
    static int Ioctl(int, unsigned long request, void* argument) {
        if (request == FIONREAD) {
            *static_cast<int*>(argument) = static_cast<int>(Current()->waiting.size());
            return 0;
        }
        if (request == TIOCOUTQ) {
            *static_cast<int*>(argument) = 0;
            return 0;
        }
        errno = ENOTTY;
        return -1;
    }
};

// Puts the script in force for its lifetime.
class ScriptedCalls {
public:
    explicit ScriptedCalls(ScriptedLine& line) {
        ScriptedLine::Current() = &line;
        previous_ = win::InstallSerialCalls(
            {&ScriptedLine::Read, &ScriptedLine::Write, &ScriptedLine::Ppoll, &ScriptedLine::Poll, &ScriptedLine::Ioctl});
    }
    ~ScriptedCalls() {
        win::InstallSerialCalls(previous_);
        ScriptedLine::Current() = nullptr;
    }
    ScriptedCalls(const ScriptedCalls&) = delete;
    ScriptedCalls& operator=(const ScriptedCalls&) = delete;

private:
    win::SerialCalls previous_{};
};

}  // namespace testing_support
