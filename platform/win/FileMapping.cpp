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

using win::named::Namespace;
using win::named::NamespaceLock;
using win::named::NobodyElseHolds;

class Mapping : public win::HandleObject {
public:
    Mapping(int fd, Namespace space, std::string name, bool writable)
        : fd(fd), space(std::move(space)), name(std::move(name)), writable(writable) {}
    ~Mapping() override {
        // Without the lock the name stays; the next creator finds nobody holding it and takes it.
        if (NamespaceLock lock(space); lock && NobodyElseHolds(fd)) space.Remove(name);
        close(fd);
    }
    int fd;
    Namespace space;
    std::string name;
    bool writable;
};

// A view keeps its mapping alive, as on the platform: it is a holder of its own (an open file
// description with the holder's lock) until it is unmapped, also after its handle was closed, so
// no later creator takes the object for a dead one and cuts it short under the view.
struct View {
    std::size_t bytes;
    int fd;
};

std::mutex gViewsMutex;
std::map<const void*, View>& Views() {
    static std::map<const void*, View> views;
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

HANDLE CloseAndFail(int fd, DWORD error) {
    close(fd);
    return Fail(error);
}

// The handle of a mapping whose object is open under the namespace lock.
HANDLE Adopt(int fd, Namespace space, std::string object, bool writable) {
    if (!win::named::Hold(fd)) return CloseAndFail(fd, GetLastError());
    return win::AddHandle(std::make_unique<Mapping>(fd, std::move(space), std::move(object), writable));
}

}  // namespace

HANDLE CreateFileMappingW(HANDLE file, SECURITY_ATTRIBUTES*, DWORD protect, DWORD sizeHigh, DWORD sizeLow,
                          LPCWSTR name) {
    if (file != INVALID_HANDLE_VALUE || !name || !*name) return Fail(ERROR_NOT_SUPPORTED);
    if (protect != PAGE_READWRITE && protect != PAGE_READONLY) return Fail(ERROR_INVALID_PARAMETER);
    std::size_t size = (static_cast<std::size_t>(sizeHigh) << 32) | sizeLow;
    if (size == 0) return Fail(ERROR_INVALID_PARAMETER);
    std::string object = win::named::ObjectName("map", name);
    Namespace space;
    if (!space) return nullptr;
    NamespaceLock lock(space);
    if (!lock) return nullptr;
    bool created = false;
    int fd = space.Open(object, true, true, &created);
    if (fd < 0) return nullptr;
    // Left by a process that died holding it: start afresh, as the platform would.
    bool existed = !created && !NobodyElseHolds(fd);
    if (!existed && ftruncate(fd, 0) != 0) return CloseAndFail(fd, win::ErrorFromErrno(errno));
    if (!existed && ftruncate(fd, static_cast<off_t>(size)) != 0) {
        DWORD error = win::ErrorFromErrno(errno);
        space.Remove(object);
        return CloseAndFail(fd, error);
    }
    HANDLE h = Adopt(fd, std::move(space), std::move(object), protect == PAGE_READWRITE);
    if (h) SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

HANDLE OpenFileMappingW(DWORD access, BOOL, LPCWSTR name) {
    if (!name || !*name) return Fail(ERROR_INVALID_PARAMETER);
    bool writable = (access & FILE_MAP_WRITE) != 0;
    std::string object = win::named::ObjectName("map", name);
    Namespace space;
    if (!space) return nullptr;
    NamespaceLock lock(space);
    if (!lock) return nullptr;
    int fd = space.Open(object, false, writable);
    if (fd < 0) return nullptr;
    if (NobodyElseHolds(fd)) {
        // Its last holder died: on the platform the mapping would be gone with it.
        space.Remove(object);
        return CloseAndFail(fd, ERROR_FILE_NOT_FOUND);
    }
    return Adopt(fd, std::move(space), std::move(object), writable);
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
    // The object's size now, not when it was opened: touching bytes past its end would raise
    // SIGBUS, so a view reaches no further than the object does.
    struct stat st {};
    if (fstat(m->fd, &st) != 0) return FailFromErrno();
    std::size_t size = static_cast<std::size_t>(st.st_size);
    if (offset > size || (bytes == 0 && offset == size)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    if (bytes == 0) bytes = size - offset;
    if (bytes > size - offset) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    NamespaceLock lock(m->space);
    if (!lock) return nullptr;
    int held = open(("/proc/self/fd/" + std::to_string(m->fd)).c_str(), O_RDONLY | O_CLOEXEC);
    if (held < 0) return FailFromErrno();
    if (!win::named::Hold(held)) return CloseAndFail(held, GetLastError());
    void* view = mmap(nullptr, bytes, write ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, m->fd,
                      static_cast<off_t>(offset));
    if (view == MAP_FAILED) {
        win::FailFromErrno();
        close(held);
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(gViewsMutex);
    Views()[view] = {bytes, held};
    return view;
}

BOOL UnmapViewOfFile(const void* view) {
    View found{};
    {
        std::lock_guard<std::mutex> guard(gViewsMutex);
        auto it = Views().find(view);
        if (it == Views().end()) {
            SetLastError(ERROR_INVALID_ADDRESS);
            return FALSE;
        }
        found = it->second;
        Views().erase(it);
    }
    BOOL ok = munmap(const_cast<void*>(view), found.bytes) == 0 ? TRUE : win::FailFromErrno();
    close(found.fd);
    return ok;
}
