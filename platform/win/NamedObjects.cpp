#include "platform/win/NamedObjects.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <set>
#include <thread>

#include "platform/win/CodePage.h"
#include "platform/win/ErrnoMap.h"
#include "platform/win/Kernel32.h"
#include "platform/win/PrivateObjects.h"

namespace win::named {
namespace {

std::string& Stem() {
    static std::string stem = "zenta";
    return stem;
}

std::string Prefix() { return "/" + Stem() + "-" + std::to_string(geteuid()) + "-"; }

int Fail(DWORD error) {
    SetLastError(error);
    return -1;
}

// An object refused for another user's sake fails its call with Access denied, which a caller may
// read as "taken" (the start-once guard does): the user is told once per object why.
int Refuse(const std::string& name) {
    static std::mutex guard;
    static std::set<std::string> told;
    std::lock_guard<std::mutex> lock(guard);
    if (told.insert(name).second)
        std::fprintf(stderr, "named objects: %s was made by another user or is open to others; it is refused as an "
                     "object of another session would be\n", name.c_str());
    return Fail(ERROR_ACCESS_DENIED);
}

}  // namespace

std::string ObjectName(const char* kind, LPCWSTR name) {
    std::string utf8 = codepage::Utf16ToUtf8(name);
    std::string out = Prefix() + kind + "-";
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

int OpenObject(const std::string& name, bool create, bool writable, bool* created) {
    if (created) *created = false;
    // Between a make that finds the name taken and the open, its owner may have removed it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (create) {
            int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
            if (fd >= 0) {
                if (created) *created = true;
                return fd;
            }
            if (errno != EEXIST) {
                FailFromErrno();
                return -1;
            }
        }
        // shm_open does not follow a link; a link in place of the object is refused with it.
        int fd = shm_open(name.c_str(), writable ? O_RDWR : O_RDONLY, 0600);
        if (fd < 0) {
            if (errno == ENOENT && create) continue;
            if (errno == ENOENT) return Fail(ERROR_FILE_NOT_FOUND);
            if (errno == ELOOP || errno == EACCES || errno == EPERM) return Refuse(name);
            return Fail(ErrorFromErrno(errno));
        }
        if (DWORD error = owned::CheckPrivateFile(fd); error != ERROR_SUCCESS) {
            close(fd);
            return Refuse(name);
        }
        return fd;
    }
    return Fail(ERROR_FILE_NOT_FOUND);
}

NamespaceLock::NamespaceLock() {
    int fd = OpenObject(Prefix() + "objects.lock", true, true);
    if (fd < 0) return;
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
