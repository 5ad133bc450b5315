/*
 * Creates or opens a named mapping and holds its handle and view until Close or the destructor
 * releases them. CreateOrOpen and Open both fill mHandle first and mView second. Apart from a name
 * that Open cannot find, a failure at either step goes through CloseAndThrow, which resets the
 * members.
 */
#include "baselib/system/Win_csharedmemory.h"

#include "baselib/system/Win_exception.h"
#include "platform/win/FileMapping.h"
#include "platform/win/Kernel32.h"

namespace WIN {

CSharedMemory::CSharedMemory(const UnicodeString& name, uint32_t size) : mName(name), mSize(size) {}

CSharedMemory::~CSharedMemory() {
    try {
        Close();
    } catch (...) {
        // A destructor cannot report; the handle table has dropped what it could.
    }
}

void CSharedMemory::CloseAndThrow() {
    // CloseHandle may change the thread's last error, so the code is saved first and put back for
    // XLastError to read.
    DWORD error = GetLastError();
    if (mHandle) CloseHandle(mHandle);
    mHandle = nullptr;
    mView = nullptr;
    mExisted = false;
    SetLastError(error);
    throw XLastError();
}

void CSharedMemory::CreateOrOpen() {
    if (mHandle || mSize == 0 || mName.IsEmpty()) return;
    mHandle = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, mSize, mName.c_str());
    if (!mHandle) CloseAndThrow();
    // A name already in use still yields a valid handle, so only the last error tells the cases
    // apart. It must be read before MapViewOfFile can overwrite it.
    mExisted = GetLastError() == ERROR_ALREADY_EXISTS;
    mView = MapViewOfFile(mHandle, FILE_MAP_ALL_ACCESS, 0, 0, mSize);
    if (!mView) CloseAndThrow();
}

bool CSharedMemory::Open() { return Open(static_cast<uint32_t>(kSMA_AllAccess)); }

bool CSharedMemory::Open(ESharedMemoryAccess access) { return Open(static_cast<uint32_t>(access)); }

bool CSharedMemory::Open(uint32_t accessRights) {
    if (mSize == 0 || mName.IsEmpty()) return false;
    if (mHandle && mView) return true;
    mHandle = OpenFileMappingW(accessRights, FALSE, mName.c_str());
    if (!mHandle) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return false;
        CloseAndThrow();
    }
    mView = MapViewOfFile(mHandle, accessRights, 0, 0, mSize);
    if (!mView) CloseAndThrow();
    mExisted = false;
    return true;
}

void CSharedMemory::Close() {
    mExisted = false;
    if (mView) {
        void* view = mView;
        // Cleared before the call, so that after a throw a second Close does not unmap the same
        // view again.
        mView = nullptr;
        if (!UnmapViewOfFile(view)) throw XLastError();
    }
    if (mHandle) {
        HANDLE handle = mHandle;
        mHandle = nullptr;
        if (!CloseHandle(handle)) throw XLastError();
    }
}

}  // namespace WIN
