// A second real process for tests of what two processes see of each other: the child runs a
// function and ends with its result as exit status; parent and child can wait for each other
// at steps of their own (Signal on one side, Await on the other).
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testing_support {

class ForkedChild {
public:
    // The function gets this object to signal and await the parent; it answers 0 for success.
    explicit ForkedChild(const std::function<int(ForkedChild&)>& body) {
        if (pipe(toParent_) != 0 || pipe(toChild_) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            isChild_ = true;
            ::close(toParent_[0]);
            ::close(toChild_[1]);
            int status = body(*this);
            _exit(status);  // no test-framework exit handlers in the child
        }
        ::close(toParent_[1]);
        ::close(toChild_[0]);
        toParent_[1] = toChild_[0] = -1;
    }
    ~ForkedChild() {
        // The child's next Await ends at once, so a test that stopped early does not hang here.
        if (toChild_[1] >= 0) ::close(toChild_[1]);
        toChild_[1] = -1;
        Wait();
        for (int fd : {toParent_[0], toParent_[1], toChild_[0], toChild_[1]})
            if (fd >= 0) ::close(fd);
    }
    ForkedChild(const ForkedChild&) = delete;
    ForkedChild& operator=(const ForkedChild&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // One step to the other side, and waiting for one from it; false when the other side ended.
    bool Signal() {
        char c = 1;
        return ::write(isChild_ ? toParent_[1] : toChild_[1], &c, 1) == 1;
    }
    bool Await() {
        char c;
        return ::read(isChild_ ? toChild_[0] : toParent_[0], &c, 1) == 1;
    }
    // The child's exit status (-1 when it did not end normally); waits for it once.
    int Wait() {
        if (pid_ > 0 && status_ == -2) {
            int st = 0;
            status_ = waitpid(pid_, &st, 0) == pid_ && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        }
        return status_;
    }

private:
    int toParent_[2] = {-1, -1};
    int toChild_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool isChild_ = false;
    int status_ = -2;
};

// 0 when the check holds, 1 when not, run in a child that is ended after the given seconds (-1
// then): a call that blocks fails the test instead of hanging it.
inline int InChildWithin(unsigned seconds, const std::function<bool()>& check) {
    ForkedChild child([&](ForkedChild&) {
        alarm(seconds);
        return check() ? 0 : 1;
    });
    return child.Wait();
}

// The same on a disk that is full past the given size: no file grows beyond it, and a write
// that would make one grow fails (EFBIG) as a write to a full disk fails.
inline int InChildWithFullDisk(off_t bytes, const std::function<bool()>& check) {
    return InChildWithin(20, [&] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        return setrlimit(RLIMIT_FSIZE, &limit) == 0 && check();
    });
}

}  // namespace testing_support
