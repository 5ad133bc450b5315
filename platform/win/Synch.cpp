#include "platform/win/Synch.h"

#include <unistd.h>

#include <memory>
#include <string>

#include "platform/win/Handles.h"
#include "platform/win/NamedObjects.h"

namespace {

using win::named::Namespace;
using win::named::NamespaceLock;

class NamedMutex : public win::HandleObject {
public:
    NamedMutex(int fd, Namespace space, std::string name) : fd_(fd), space_(std::move(space)), name_(std::move(name)) {}
    ~NamedMutex() override {
        // Without the lock the name stays; the next creator finds nobody holding it and takes it.
        if (NamespaceLock lock(space_); lock && win::named::NobodyElseHolds(fd_)) space_.Remove(name_);
        close(fd_);
    }

private:
    int fd_;
    Namespace space_;
    std::string name_;
};

HANDLE Fail(DWORD error) {
    SetLastError(error);
    return nullptr;
}

// The handle of a mutex whose object is open under the namespace lock; `existed` when another
// live process holds it too.
HANDLE Adopt(int fd, Namespace space, std::string object, bool existed) {
    if (!win::named::Hold(fd)) {
        close(fd);
        return nullptr;
    }
    HANDLE h = win::AddHandle(std::make_unique<NamedMutex>(fd, std::move(space), std::move(object)));
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

}  // namespace

HANDLE CreateMutexW(SECURITY_ATTRIBUTES*, BOOL, LPCWSTR name) {
    if (!name || !*name) return Fail(ERROR_NOT_SUPPORTED);
    std::string object = win::named::ObjectName("mutex", name);
    Namespace space;
    if (!space) return nullptr;
    NamespaceLock lock(space);
    if (!lock) return nullptr;
    bool created = false;
    int fd = space.Open(object, true, true, &created);
    if (fd < 0) return nullptr;
    // Holders keep a shared lock: when the exclusive one can be had, nobody alive holds the name.
    bool existed = !created && !win::named::NobodyElseHolds(fd);
    return Adopt(fd, std::move(space), std::move(object), existed);
}

HANDLE OpenMutexW(DWORD, BOOL, LPCWSTR name) {
    if (!name || !*name) return Fail(ERROR_INVALID_PARAMETER);
    std::string object = win::named::ObjectName("mutex", name);
    Namespace space;
    if (!space) return nullptr;
    NamespaceLock lock(space);
    if (!lock) return nullptr;
    int fd = space.Open(object, false, true);
    if (fd < 0) return nullptr;
    if (win::named::NobodyElseHolds(fd)) {
        space.Remove(object);
        close(fd);
        return Fail(ERROR_FILE_NOT_FOUND);
    }
    return Adopt(fd, std::move(space), std::move(object), false);
}
