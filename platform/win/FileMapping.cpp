#include "platform/win/FileMapping.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/win/CodePage.h"
#include "platform/win/ErrnoMap.h"
#include "platform/win/Handles.h"

namespace {

// Object names of the platform may hold any character but "\" past a "Local\" or "Global\"
// prefix; the shared-memory name keeps letters and digits and encodes the rest.
std::string ObjectName(LPCWSTR name) {
    std::string utf8 = codepage::Utf16ToUtf8(name);
    std::string out = "/zenta-" + std::to_string(geteuid()) + "-";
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

// Creating, opening and closing are one step each for every process: a lock over all names.
class NamespaceLock {
public:
    NamespaceLock() {
        std::string name = "/zenta-" + std::to_string(geteuid()) + "-mappings.lock";
        fd_ = shm_open(name.c_str(), O_RDWR | O_CREAT, 0600);
        if (fd_ >= 0) flock(fd_, LOCK_EX);
    }
    ~NamespaceLock() {
        if (fd_ >= 0) close(fd_);
    }
    NamespaceLock(const NamespaceLock&) = delete;
    NamespaceLock& operator=(const NamespaceLock&) = delete;

private:
    int fd_ = -1;
};

// Every holder keeps a shared lock on the object; a holder that gets the exclusive lock is alone.
bool NobodyElseHolds(int fd) {
    return flock(fd, LOCK_EX | LOCK_NB) == 0;
}

class Mapping : public win::HandleObject {
public:
    Mapping(int fd, std::string name, std::size_t size, bool writable)
        : fd(fd), name(std::move(name)), size(size), writable(writable) {}
    ~Mapping() override {
        NamespaceLock lock;
        if (NobodyElseHolds(fd)) shm_unlink(name.c_str());
        close(fd);
    }
    int fd;
    std::string name;
    std::size_t size;
    bool writable;
};

std::mutex gViewsMutex;
std::map<const void*, std::size_t>& Views() {
    static std::map<const void*, std::size_t> views;
    return views;
}

HANDLE Fail(DWORD error) {
    SetLastError(error);
    return nullptr;
}

HANDLE FailFromErrno() {
    win::FailFromErrno();
    return nullptr;
}

}  // namespace

HANDLE CreateFileMappingW(HANDLE file, SECURITY_ATTRIBUTES*, DWORD protect, DWORD sizeHigh, DWORD sizeLow,
                          LPCWSTR name) {
    if (file != INVALID_HANDLE_VALUE || !name || !*name) return Fail(ERROR_NOT_SUPPORTED);
    if (protect != PAGE_READWRITE && protect != PAGE_READONLY) return Fail(ERROR_INVALID_PARAMETER);
    std::size_t size = (static_cast<std::size_t>(sizeHigh) << 32) | sizeLow;
    if (size == 0) return Fail(ERROR_INVALID_PARAMETER);
    std::string object = ObjectName(name);
    NamespaceLock lock;
    bool existed = false;
    int fd = shm_open(object.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0 && errno == EEXIST) {
        fd = shm_open(object.c_str(), O_RDWR, 0600);
        if (fd < 0) return FailFromErrno();
        if (NobodyElseHolds(fd)) {
            // Left by a process that died holding it: start afresh, as the platform would.
            if (ftruncate(fd, 0) != 0) {
                close(fd);
                return FailFromErrno();
            }
        } else {
            existed = true;
        }
    }
    if (fd < 0) return FailFromErrno();
    struct stat st {};
    if (existed) {
        if (fstat(fd, &st) != 0) {
            close(fd);
            return FailFromErrno();
        }
        size = static_cast<std::size_t>(st.st_size);
    } else if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
        DWORD error = win::ErrorFromErrno(errno);
        shm_unlink(object.c_str());
        close(fd);
        return Fail(error);
    }
    flock(fd, LOCK_SH);
    HANDLE h = win::AddHandle(std::make_unique<Mapping>(fd, object, size, protect == PAGE_READWRITE));
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

HANDLE OpenFileMappingW(DWORD access, BOOL, LPCWSTR name) {
    if (!name || !*name) return Fail(ERROR_INVALID_PARAMETER);
    bool writable = (access & FILE_MAP_WRITE) != 0;
    std::string object = ObjectName(name);
    NamespaceLock lock;
    int fd = shm_open(object.c_str(), writable ? O_RDWR : O_RDONLY, 0600);
    if (fd < 0) return errno == ENOENT ? Fail(ERROR_FILE_NOT_FOUND) : FailFromErrno();
    if (NobodyElseHolds(fd)) {
        // Its last holder died: on the platform the mapping would be gone with it.
        shm_unlink(object.c_str());
        close(fd);
        return Fail(ERROR_FILE_NOT_FOUND);
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        close(fd);
        return FailFromErrno();
    }
    flock(fd, LOCK_SH);
    return win::AddHandle(std::make_unique<Mapping>(fd, object, static_cast<std::size_t>(st.st_size), writable));
}

void* MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, std::size_t bytes) {
    auto* m = win::FindHandleAs<Mapping>(mapping);
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    std::size_t offset = (static_cast<std::size_t>(offsetHigh) << 32) | offsetLow;
    bool write = (access & FILE_MAP_WRITE) != 0;
    if (write && !m->writable) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    if (offset % static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) != 0) {
        SetLastError(ERROR_MAPPED_ALIGNMENT);
        return nullptr;
    }
    if (offset > m->size || (bytes == 0 && offset == m->size)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    if (bytes == 0) bytes = m->size - offset;
    // Touching bytes past the object's end would raise SIGBUS: refuse the view instead.
    if (bytes > m->size - offset) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    void* view = mmap(nullptr, bytes, write ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, m->fd,
                      static_cast<off_t>(offset));
    if (view == MAP_FAILED) return FailFromErrno();
    std::lock_guard<std::mutex> guard(gViewsMutex);
    Views()[view] = bytes;
    return view;
}

BOOL UnmapViewOfFile(const void* view) {
    std::size_t bytes = 0;
    {
        std::lock_guard<std::mutex> guard(gViewsMutex);
        auto it = Views().find(view);
        if (it == Views().end()) {
            SetLastError(ERROR_INVALID_ADDRESS);
            return FALSE;
        }
        bytes = it->second;
        Views().erase(it);
    }
    if (munmap(const_cast<void*>(view), bytes) != 0) return win::FailFromErrno();
    return TRUE;
}
