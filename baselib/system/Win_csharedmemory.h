// A block of memory that several processes see under one name: a named mapping backed by the
// page file, created by one process and opened by the others.
#pragma once

#include <cstdint>

#include "platform/vcl/UnicodeString.h"
#include "platform/win/WinTypes.h"

namespace WIN {

// The platform's file-map access rights, passed on unchanged.
enum ESharedMemoryAccess : uint32_t {
    kSMA_Write = 0x0002,
    kSMA_Read = 0x0004,
    kSMA_ReadWrite = 0x0006,
    kSMA_AllAccess = 0xF001F,
};

class CSharedMemory {
public:
    CSharedMemory(const UnicodeString& name, uint32_t size);
    CSharedMemory(const CSharedMemory&) = delete;
    CSharedMemory& operator=(const CSharedMemory&) = delete;
    ~CSharedMemory();

    // Creates the mapping, or opens it when it exists (mExisted), and maps it read-write.
    void CreateOrOpen();
    bool Open();
    bool Open(ESharedMemoryAccess access);
    // False when no mapping of that name exists; other failures raise.
    bool Open(uint32_t accessRights);
    void Close();

    UnicodeString mName;
    HANDLE mHandle = nullptr;
    uint32_t mSize;
    void* mView = nullptr;
    bool mExisted = false;

private:
    [[noreturn]] void CloseAndThrow();
};

}  // namespace WIN
