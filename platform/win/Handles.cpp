/*
 * Keeps the process's open handles in one mutex-guarded map that owns their objects. AddHandle
 * takes ownership and issues a number, FindHandle lends the object without giving it up, and
 * RemoveHandle ends its life.
 */
#include "platform/win/Handles.h"

#include <map>
#include <mutex>

#include "platform/win/Kernel32.h"

namespace win {
namespace {

struct Table {
    std::mutex mutex;
    std::map<intptr_t, std::unique_ptr<HandleObject>> objects;
    intptr_t next = 0x100;
};

Table& TheTable() {
    static Table t;
    return t;
}

}  // namespace

bool HandleObject::Read(void*, DWORD, DWORD& read) {
    read = 0;
    SetLastError(ERROR_INVALID_FUNCTION);
    return false;
}

bool HandleObject::Write(const void*, DWORD, DWORD& written) {
    written = 0;
    SetLastError(ERROR_INVALID_FUNCTION);
    return false;
}

HANDLE AddHandle(std::unique_ptr<HandleObject> object) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    intptr_t h = t.next;
    // Numbers run 0x100, 0x104 and so on and are not reissued after removal, so a closed handle is
    // reported as invalid instead of reaching a newer object.
    t.next += 4;
    t.objects.emplace(h, std::move(object));
    return reinterpret_cast<HANDLE>(h);
}

HandleObject* FindHandle(HANDLE handle) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.objects.find(reinterpret_cast<intptr_t>(handle));
    if (it == t.objects.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second.get();
}

bool RemoveHandle(HANDLE handle) {
    // Declared outside the locked block so that the destructor runs after the mutex is released; a
    // destructor that used the table under the lock would deadlock.
    std::unique_ptr<HandleObject> doomed;
    {
        Table& t = TheTable();
        std::lock_guard<std::mutex> lock(t.mutex);
        auto it = t.objects.find(reinterpret_cast<intptr_t>(handle));
        if (it == t.objects.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return false;
        }
        doomed = std::move(it->second);
        t.objects.erase(it);
    }
    return true;  // the object closes itself outside the lock
}

}  // namespace win
