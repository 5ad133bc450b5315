#include "platform/win/FileShare.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/win/Kernel32.h"

namespace win {
namespace {

// Six bytes at the top of the range that a file may hold: three that each open holds for what it
// does, three that it holds for what it forbids, in the order read, write, delete. Placed there,
// they meet no lock that a program takes on the file's data.
constexpr off_t kBase = 0x7FFFFFFF00000000LL;
constexpr int kKinds = 3;

off_t AccessByte(int kind) { return kBase + kind; }
off_t DenyByte(int kind) { return kBase + kKinds + kind; }

struct flock OneByte(short type, off_t at) {
    struct flock l = {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = at;
    l.l_len = 1;
    return l;
}

// Whether any other open file description holds a lock on the byte.
bool Held(int fd, off_t at) {
    struct flock l = OneByte(F_WRLCK, at);
    if (fcntl(fd, F_OFD_GETLK, &l) != 0) return false;
    return l.l_type != F_UNLCK;
}

void Hold(int fd, off_t at) {
    struct flock l = OneByte(F_RDLCK, at);
    fcntl(fd, F_OFD_SETLK, &l);
}

// FILE_SHARE_READ, _WRITE and _DELETE have the bit order of the access kinds.
bool Conflicts(int fd, DWORD access, DWORD share) {
    for (int k = 0; k < kKinds; ++k) {
        DWORD bit = DWORD(1) << k;
        if ((access & bit) && Held(fd, DenyByte(k))) return true;
        if (!(share & bit) && Held(fd, AccessByte(k))) return true;
    }
    return false;
}

// Test and claim happen under an exclusive lock of the whole file, so two opens at the same time
// cannot both pass. flock is independent of the byte-range locks and needs no write access.
class Gate {
public:
    explicit Gate(int fd) : fd_(fd) {
        while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~Gate() { flock(fd_, LOCK_UN); }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

private:
    int fd_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A descriptor of the same file that can hold read locks, or -1.
int LockDescriptor(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    int mode = fcntl(fd, F_GETFL);
    if (mode >= 0 && (mode & O_ACCMODE) != O_WRONLY) return fcntl(fd, F_DUPFD_CLOEXEC, 0);
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::open(self.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

}  // namespace

DWORD AccessBitsOf(DWORD desired) {
    constexpr DWORD kGenericAll = 0x10000000u, kDelete = 0x00010000u;
    constexpr DWORD kReadData = 0x1, kWriteData = 0x2, kAppendData = 0x4;
    DWORD bits = 0;
    if (desired & (GENERIC_READ | kGenericAll | kReadData)) bits |= kAccessRead;
    if (desired & (GENERIC_WRITE | kGenericAll | kWriteData | kAppendData)) bits |= kAccessWrite;
    if (desired & (kDelete | kGenericAll)) bits |= kAccessDelete;
    return bits;
}

ShareClaim::~ShareClaim() {
    if (lockFd_ >= 0) ::close(lockFd_);
}

ShareClaim::ShareClaim(ShareClaim&& other) noexcept : lockFd_(other.lockFd_) { other.lockFd_ = -1; }

ShareClaim& ShareClaim::operator=(ShareClaim&& other) noexcept {
    if (this != &other) {
        if (lockFd_ >= 0) ::close(lockFd_);
        lockFd_ = other.lockFd_;
        other.lockFd_ = -1;
    }
    return *this;
}

bool ShareClaim::Place(int fd, DWORD access, DWORD share) {
    share &= kShareAll;
    // An open without read, write or delete access neither meets nor sets share modes.
    if (access == 0) return true;
    int lock = LockDescriptor(fd);
    if (lock < 0) return true;
    {
        Gate gate(lock);
        if (Conflicts(lock, access, share)) {
            ::close(lock);
            SetLastError(ERROR_SHARING_VIOLATION);
            return false;
        }
        for (int k = 0; k < kKinds; ++k) {
            DWORD bit = DWORD(1) << k;
            if (access & bit) Hold(lock, AccessByte(k));
            if (!(share & bit)) Hold(lock, DenyByte(k));
        }
    }
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = lock;
    return true;
}

bool MayAccess(const std::string& path, DWORD access) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return true;
    int lock = LockDescriptor(fd);
    ::close(fd);
    if (lock < 0) return true;
    bool conflict;
    {
        Gate gate(lock);
        conflict = Conflicts(lock, access, kShareAll);
    }
    ::close(lock);
    if (conflict) SetLastError(ERROR_SHARING_VIOLATION);
    return !conflict;
}

bool MayAccess(int fd, DWORD access) {
    // A test alone needs no gate: what it sees may change the moment after, with or without one.
    // A descriptor that cannot hold locks (no regular file) meets none.
    if (!Conflicts(fd, access, kShareAll)) return true;
    SetLastError(ERROR_SHARING_VIOLATION);
    return false;
}

}  // namespace win
