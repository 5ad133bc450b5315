#include "platform/win/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/win/ErrnoMap.h"
#include "platform/win/FileReplace.h"

namespace win {
namespace {

// Past the six bytes of the share modes (FileShare.cpp), so the two never meet.
constexpr off_t kTurnByte = 0x7FFFFFFF00000010LL;

using Clock = std::chrono::steady_clock;

enum class Try { kGot, kBusy, kNoLocks };

Try TryByte(int fd, short type) {
    struct flock l = {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = kTurnByte;
    l.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &l) == 0) return Try::kGot;
    return errno == EAGAIN || errno == EACCES || errno == EINTR ? Try::kBusy : Try::kNoLocks;
}

Try TryFolder(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Try::kGot;
    return errno == EWOULDBLOCK || errno == EINTR ? Try::kBusy : Try::kNoLocks;
}

// Tries until the deadline, at first every tenth of a millisecond, then every millisecond: a turn
// is held for the millisecond or two of one write, and a waiter must find the gap between the
// turns of a writer that writes again and again.
template <class Attempt>
Try Wait(Attempt attempt, Clock::time_point deadline) {
    auto pause = std::chrono::microseconds(100);
    for (;;) {
        Try t = attempt();
        if (t != Try::kBusy) return t;
        Clock::time_point now = Clock::now();
        if (now >= deadline) return Try::kBusy;
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::microseconds(1000));
    }
}

// A socket (or a device without its driver) cannot be opened at all: for a file's data that is no
// file, as Windows refuses a device path, not a device that is missing.
DWORD OpenError(int err) { return err == ENXIO ? ERROR_ACCESS_DENIED : ErrorFromErrno(err); }

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

FileLock::FileLock(const std::string& hostPath, Kind kind, unsigned waitMs) {
    if (kind == kShared)
        TakeShared(hostPath, waitMs);
    else
        TakeExclusive(hostPath, waitMs);
}

FileLock::~FileLock() {
    // Closing gives the turn back.
    if (fd_ >= 0) ::close(fd_);
    if (folderFd_ >= 0) ::close(folderFd_);
}

void FileLock::TakeShared(const std::string& path, unsigned waitMs) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) {
        error_ = OpenError(errno);
        return;
    }
    struct stat st;
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return;
    auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    if (Wait([&] { return TryByte(fd_, F_RDLCK); }, deadline) == Try::kBusy) error_ = ERROR_SHARING_VIOLATION;
}

void FileLock::TakeExclusive(const std::string& path, unsigned waitMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    // Each round follows one replacement of the file by the writer before.
    for (int round = 0; round < 1000; ++round) {
        int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0 && errno != ENOENT) {
            error_ = OpenError(errno);
            return;
        }
        if (fd < 0) {
            // Not there yet: the writers that would make it take turns on the folder it goes in.
            std::string target = LinkTarget(path);
            int folder = target.empty() ? -1 : ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (folder < 0) return;  // no folder: the write meets that itself
            Try t = Wait([&] { return TryFolder(folder); }, deadline);
            if (t == Try::kBusy) {
                ::close(folder);
                error_ = ERROR_SHARING_VIOLATION;
                return;
            }
            struct stat made;
            if (::stat(path.c_str(), &made) != 0) {
                folderFd_ = folder;
                return;
            }
            ::close(folder);  // made by the writer before: its turn now is the file's
            continue;
        }
        struct stat opened;
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return;
        }
        Try t = Wait([&] { return TryByte(fd, F_WRLCK); }, deadline);
        if (t == Try::kBusy) {
            ::close(fd);
            error_ = ERROR_SHARING_VIOLATION;
            return;
        }
        struct stat now;
        if (t == Try::kNoLocks || (::stat(path.c_str(), &now) == 0 && SameFile(now, opened))) {
            fd_ = fd;
            return;
        }
        ::close(fd);
    }
    error_ = ERROR_SHARING_VIOLATION;
}

}  // namespace win
