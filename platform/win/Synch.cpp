#include "platform/win/Synch.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/win/ErrnoMap.h"
#include "platform/win/Handles.h"
#include "platform/win/NamedObjects.h"

namespace {

class NamedMutex : public win::HandleObject {
public:
    NamedMutex(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    ~NamedMutex() override {
        win::named::NamespaceLock lock;
        if (win::named::NobodyElseHolds(fd_)) shm_unlink(name_.c_str());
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

}  // namespace

HANDLE CreateMutexW(SECURITY_ATTRIBUTES*, BOOL, LPCWSTR name) {
    if (!name || !*name) return Fail(ERROR_NOT_SUPPORTED);
    std::string object = win::named::ObjectName("mutex", name);
    win::named::NamespaceLock lock;
    int fd = shm_open(object.c_str(), O_RDWR | O_CREAT, 0600);
    if (fd < 0) {
        win::FailFromErrno();
        return nullptr;
    }
    // Holders keep a shared lock: when the exclusive one can be had, nobody alive holds the name.
    bool existed = !win::named::NobodyElseHolds(fd);
    win::named::Hold(fd);
    HANDLE h = win::AddHandle(std::make_unique<NamedMutex>(fd, object));
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

HANDLE OpenMutexW(DWORD, BOOL, LPCWSTR name) {
    if (!name || !*name) return Fail(ERROR_INVALID_PARAMETER);
    std::string object = win::named::ObjectName("mutex", name);
    win::named::NamespaceLock lock;
    int fd = shm_open(object.c_str(), O_RDWR, 0600);
    if (fd < 0) return Fail(ERROR_FILE_NOT_FOUND);
    if (win::named::NobodyElseHolds(fd)) {
        shm_unlink(object.c_str());
        close(fd);
        return Fail(ERROR_FILE_NOT_FOUND);
    }
    win::named::Hold(fd);
    return win::AddHandle(std::make_unique<NamedMutex>(fd, object));
}
