#include "platform/win/Synch.h"

#include <sys/mman.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/win/Handles.h"
#include "platform/win/NamedObjects.h"

namespace {

class NamedMutex : public win::HandleObject {
public:
    NamedMutex(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    ~NamedMutex() override {
        // Without the lock the name stays; the next creator finds nobody holding it and takes it.
        if (win::named::NamespaceLock lock; lock && win::named::NobodyElseHolds(fd_)) shm_unlink(name_.c_str());
        close(fd_);
    }

private:
    int fd_;
    std::string name_;
};

HANDLE Fail(DWORD error) {
    SetLastError(error);
    return nullptr;
}

// The handle of a mutex whose object is open under the namespace lock; `existed` when another
// live process holds it too.
HANDLE Adopt(int fd, std::string object, bool existed) {
    if (!win::named::Hold(fd)) {
        close(fd);
        return nullptr;
    }
    HANDLE h = win::AddHandle(std::make_unique<NamedMutex>(fd, std::move(object)));
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

}  // namespace

HANDLE CreateMutexW(SECURITY_ATTRIBUTES*, BOOL, LPCWSTR name) {
    if (!name || !*name) return Fail(ERROR_NOT_SUPPORTED);
    std::string object = win::named::ObjectName("mutex", name);
    win::named::NamespaceLock lock;
    if (!lock) return nullptr;
    bool created = false;
    int fd = win::named::OpenObject(object, true, true, &created);
    if (fd < 0) return nullptr;
    // Holders keep a shared lock: when the exclusive one can be had, nobody alive holds the name.
    bool existed = !created && !win::named::NobodyElseHolds(fd);
    return Adopt(fd, std::move(object), existed);
}

HANDLE OpenMutexW(DWORD, BOOL, LPCWSTR name) {
    if (!name || !*name) return Fail(ERROR_INVALID_PARAMETER);
    std::string object = win::named::ObjectName("mutex", name);
    win::named::NamespaceLock lock;
    if (!lock) return nullptr;
    int fd = win::named::OpenObject(object, false, true);
    if (fd < 0) return nullptr;
    if (win::named::NobodyElseHolds(fd)) {
        shm_unlink(object.c_str());
        close(fd);
        return Fail(ERROR_FILE_NOT_FOUND);
    }
    return Adopt(fd, std::move(object), false);
}
