// Test lines: a bare pseudo-terminal pair mapped as a COM port, and the instrument simulator
// started as a program of its own.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../support/RunCommand.h"

namespace testing_support {

// The test holds the master end; the add-in's side opens the slave as COMn.
class PtyLine {
public:
    explicit PtyLine(const std::string& comName, const std::string& driver = "") {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master_);
        unlockpt(master_);
        device_ = ptsname(master_);
        keep_ = ::open(device_.c_str(), O_RDWR | O_NOCTTY);
        struct termios t;
        tcgetattr(keep_, &t);
        cfmakeraw(&t);
        tcsetattr(keep_, TCSANOW, &t);
        std::string entry = comName + "=" + device_ + (driver.empty() ? "" : "," + driver);
        setenv("ZENTA_SERIAL_PORTS", entry.c_str(), 1);
        setenv("ZENTA_SERIAL_SCAN", "0", 1);
    }
    ~PtyLine() {
        HangUp();
        if (keep_ >= 0) ::close(keep_);
        unsetenv("ZENTA_SERIAL_PORTS");
    }
    void Send(const std::string& bytes) { (void)!::write(master_, bytes.data(), bytes.size()); }
    // Sends and waits until the bytes can be read on the port's side (the kernel hands them on
    // a moment later).
    void SendAndSettle(const std::string& bytes) {
        Send(bytes);
        pollfd p{keep_, POLLIN, 0};
        ::poll(&p, 1, 5000);
    }
    // Waits for the given text to arrive from the port's side, then answers it; false when it
    // did not come within the seconds given.
    bool AnswerWhen(const std::string& expected, const std::string& answer, int seconds = 10) {
        std::string got;
        for (int i = 0; i < seconds * 100 && got.find(expected) == std::string::npos; ++i) {
            got += Receive();
            if (got.find(expected) == std::string::npos) usleep(10000);
        }
        if (got.find(expected) == std::string::npos) return false;
        Send(answer);
        return true;
    }
    std::string Receive() {
        std::string out;
        char buf[4096];
        int fl = fcntl(master_, F_GETFL);
        fcntl(master_, F_SETFL, fl | O_NONBLOCK);
        ssize_t n;
        while ((n = ::read(master_, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
        fcntl(master_, F_SETFL, fl);
        return out;
    }
    void HangUp() {
        if (keep_ >= 0) {
            ::close(keep_);
            keep_ = -1;
        }
        if (master_ >= 0) {
            ::close(master_);
            master_ = -1;
        }
    }
    const std::string& device() const { return device_; }

private:
    int master_ = -1;
    int keep_ = -1;
    std::string device_;
};

// zenta-instrument on its own pseudo-terminal, mapped as the given COM port.
class SimProcess {
public:
    SimProcess(const std::string& comName, const std::vector<std::string>& args, const std::string& driver = "") {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            ExecProgram(ZENTA_INSTRUMENT_SIM, args);
        }
        ::close(out[1]);
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n') device_ += c;
        ::close(out[0]);
        std::string entry = comName + "=" + device_ + (driver.empty() ? "" : "," + driver);
        setenv("ZENTA_SERIAL_PORTS", entry.c_str(), 1);
        setenv("ZENTA_SERIAL_SCAN", "0", 1);
    }
    ~SimProcess() { Stop(); unsetenv("ZENTA_SERIAL_PORTS"); }
    // Tells the simulator to end (SIGTERM, or the signal given); its exit status, -1 when it did
    // not end by itself, kNotEnded when it had not ended within the seconds given (it is killed).
    static constexpr int kNotEnded = -2;
    int Stop(int signal = SIGTERM, int seconds = 10) {
        if (pid_ <= 0) return status_;
        kill(pid_, signal);
        int st = 0;
        bool ended = false;
        for (int i = 0; i < seconds * 100 && !ended; ++i) {
            ended = waitpid(pid_, &st, WNOHANG) == pid_;
            if (!ended) usleep(10000);
        }
        if (!ended) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &st, 0);
        }
        pid_ = -1;
        status_ = !ended ? kNotEnded : WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return status_;
    }
    const std::string& device() const { return device_; }

private:
    pid_t pid_ = -1;
    int status_ = -1;
    std::string device_;
};

}  // namespace testing_support
