#include "platform/win/FileMapping.h"

#include <fcntl.h>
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
#include "platform/win/NamedObjects.h"

namespace {

using win::named::NamespaceLock;
using win::named::NobodyElseHolds;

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
    std::string object = win::named::ObjectName("map", name);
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
    win::named::Hold(fd);
    HANDLE h = win::AddHandle(std::make_unique<Mapping>(fd, object, size, protect == PAGE_READWRITE));
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

HANDLE OpenFileMappingW(DWORD access, BOOL, LPCWSTR name) {
    if (!name || !*name) return Fail(ERROR_INVALID_PARAMETER);
    bool writable = (access & FILE_MAP_WRITE) != 0;
    std::string object = win::named::ObjectName("map", name);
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
    win::named::Hold(fd);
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
