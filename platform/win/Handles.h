// The handle table behind CreateFileW and its relatives. Each kind of handle (file, search,
// serial port, ...) is an object of its own class; the table maps the platform's HANDLE values
// to them.
#pragma once

#include <memory>

#include "platform/win/WinTypes.h"

namespace win {

class HandleObject {
public:
    virtual ~HandleObject() = default;
    // Default: the handle does not support the operation.
    virtual bool Read(void* buffer, DWORD toRead, DWORD& read);
    virtual bool Write(const void* buffer, DWORD toWrite, DWORD& written);
};

HANDLE AddHandle(std::unique_ptr<HandleObject> object);
// The object of a handle, or null (with ERROR_INVALID_HANDLE set) for an unknown one.
HandleObject* FindHandle(HANDLE handle);
template <typename T>
T* FindHandleAs(HANDLE handle) {
    return dynamic_cast<T*>(FindHandle(handle));
}
bool RemoveHandle(HANDLE handle);

}  // namespace win
