#include "platform/win/NamedObjects.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "platform/win/CodePage.h"
#include "platform/win/ErrnoMap.h"
#include "platform/win/Kernel32.h"
#include "platform/win/PrivateObjects.h"
#include "platform/win/UserTempFolder.h"

namespace win::named {
namespace {

std::string& Stem() {
    static std::string stem = "zenta";
    return stem;
}

int Fail(DWORD error) {
    SetLastError(error);
    return -1;
}

// A refused object or folder fails its call with Access denied, which a caller may read as
// "taken" (the start-once guard does): the user is told once per fault why.
void TellOnce(const std::string& fault) {
    static std::mutex guard;
    static std::set<std::string> told;
    std::lock_guard<std::mutex> lock(guard);
    if (told.insert(fault).second) std::fprintf(stderr, "named objects: %s\n", fault.c_str());
}

int Refuse(const std::string& path) {
    TellOnce(path + " was made by another user or is open to others; it is refused as an object of another "
             "session would be");
    return Fail(ERROR_ACCESS_DENIED);
}

// The folder that holds the object folder, open, and its path: the runtime folder when it is the
// user's own, else the user's temporary folder. -1 with the last error set when there is none.
int OpenBase(std::string& path) {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        std::string why;
        int fd = owned::OpenPrivateFolderAt(AT_FDCWD, runtime, why, false);
        if (fd >= 0) {
            path = runtime;
            return fd;
        }
        TellOnce(std::string("the runtime folder ") + runtime + " " + why +
                 "; it is not this user's own, so the temporary folder serves instead");
    }
    if (!UserTempFolder(path)) return -1;
    int fd = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) FailFromErrno();
    return fd;
}

}  // namespace

std::string ObjectName(const char* kind, LPCWSTR name) {
    std::string utf8 = codepage::Utf16ToUtf8(name);
    std::string out = std::string(kind) + "-";
    static const char hex[] = "0123456789abcdef";
    for (unsigned char c : utf8) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void SetNamespaceStem(const std::string& stem) { Stem() = stem; }

Namespace::Namespace() {
    std::string base;
    int baseFd = OpenBase(base);
    if (baseFd < 0) return;
    const std::string name = Stem() + "-objects";
    path_ = base + "/" + name;
    std::string why;
    fd_ = owned::OpenPrivateFolderAt(baseFd, name, why);
    close(baseFd);
    if (fd_ >= 0) return;
    TellOnce("the folder " + path_ + " " + why + "; it is not this user's own, so no named object is made or "
             "opened in it");
    SetLastError(ERROR_ACCESS_DENIED);
}

Namespace::~Namespace() {
    if (fd_ >= 0) close(fd_);
}

Namespace::Namespace(Namespace&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

Namespace& Namespace::operator=(Namespace&& other) noexcept {
    std::swap(fd_, other.fd_);
    std::swap(path_, other.path_);
    return *this;
}

int Namespace::Open(const std::string& name, bool create, bool writable, bool* created) const {
    if (created) *created = false;
    // Between a make that finds the name taken and the open, its owner may have removed it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (create) {
            int fd = openat(fd_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd >= 0) {
                fchmod(fd, 0600);  // whatever the umask took from this user's own processes
                if (created) *created = true;
                return fd;
            }
            if (errno != EEXIST) {
                FailFromErrno();
                return -1;
            }
        }
        int fd = openat(fd_, name.c_str(), (writable ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT && create) continue;
            if (errno == ENOENT) return Fail(ERROR_FILE_NOT_FOUND);
            if (errno == ELOOP || errno == EACCES || errno == EPERM) return Refuse(path_ + "/" + name);
            return Fail(ErrorFromErrno(errno));
        }
        if (owned::CheckPrivateFile(fd) != ERROR_SUCCESS) {
            close(fd);
            return Refuse(path_ + "/" + name);
        }
        return fd;
    }
    return Fail(ERROR_FILE_NOT_FOUND);
}

void Namespace::Remove(const std::string& name) const { unlinkat(fd_, name.c_str(), 0); }

NamespaceLock::NamespaceLock(const Namespace& space) {
    // An open of its own: the lock belongs to this open, as another process's would.
    int fd = space.fd_ < 0 ? -1 : openat(space.fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (space.fd_ >= 0) FailFromErrno();
        return;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockWait);
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        bool held = errno == EWOULDBLOCK;
        if (!held || std::chrono::steady_clock::now() >= deadline) {
            DWORD error = held ? ERROR_TIMEOUT : ErrorFromErrno(errno);
            close(fd);
            SetLastError(error);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    fd_ = fd;
}

NamespaceLock::~NamespaceLock() {
    if (fd_ >= 0) close(fd_);
}

bool NobodyElseHolds(int fd) { return flock(fd, LOCK_EX | LOCK_NB) == 0; }

bool Hold(int fd) {
    if (flock(fd, LOCK_SH | LOCK_NB) == 0) return true;
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
}

}  // namespace win::named
