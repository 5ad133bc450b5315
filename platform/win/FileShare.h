// The platform's share modes on open files, seen by every process: each open file records what
// it may do (read, write, delete) and what it lets others do, as byte-range locks of its own
// open file description far beyond any data, and a new open that conflicts with one of them is
// refused. Only the stand-ins' own opens take part; the locks go when the open is closed.
#pragma once

#include <string>

#include "platform/win/WinTypes.h"

namespace win {

constexpr DWORD kAccessRead = 0x1;
constexpr DWORD kAccessWrite = 0x2;
constexpr DWORD kAccessDelete = 0x4;

// The access bits (kAccess*) that CreateFileW's access word asks for.
DWORD AccessBitsOf(DWORD desiredAccess);

// One file's share claim. A claim that cannot be placed (a file system without locks, a file
// that the process may not read) is empty and lets everything through, as before.
class ShareClaim {
public:
    ShareClaim() = default;
    ~ShareClaim();
    ShareClaim(const ShareClaim&) = delete;
    ShareClaim& operator=(const ShareClaim&) = delete;
    ShareClaim(ShareClaim&& other) noexcept;
    ShareClaim& operator=(ShareClaim&& other) noexcept;

    // Claims access with the share given (FILE_SHARE_* bits) on the open file fd; false with
    // ERROR_SHARING_VIOLATION when an open of another handle forbids it. The claim holds its
    // own descriptor of the file, so fd may be closed independently.
    bool Place(int fd, DWORD access, DWORD share);

private:
    int lockFd_ = -1;
};

// True when the file at path may be given the access asked (kAccess* bits) while its other opens
// stay: false with ERROR_SHARING_VIOLATION when one forbids it. A missing file is no conflict.
bool MayAccess(const std::string& path, DWORD access);
// The same for a file that this process holds open for reading (fd); nothing is claimed.
bool MayAccess(int fd, DWORD access);

}  // namespace win
