/*
 * Changes a file's read-only attribute by rewriting its permission bits, working on one open
 * descriptor from the check to the change.
 */
#include "platform/win/FileAttributes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/win/DriveMap.h"
#include "platform/win/ErrnoMap.h"
#include "platform/win/Kernel32.h"

namespace win {

mode_t ModeForAttributes(mode_t mode, DWORD attributes) {
    // Drops the file type bits of st_mode. Read-only turns 0664 into 0444, and clearing it gives
    // 0644: the group's write bit does not return.
    mode &= 07777;
    if (attributes & FILE_ATTRIBUTE_READONLY) return mode & static_cast<mode_t>(~(S_IWUSR | S_IWGRP | S_IWOTH));
    return mode | S_IWUSR;
}

BOOL SetEntryAttributes(LPCWSTR name, DWORD attributes) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_NAME);
        return FALSE;
    }
    const std::string path = drivemap::ToHost(name);
    if (path.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    // The entry is held by a descriptor of its own, so the change reaches exactly what was examined.
    const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return FailFromErrno();
    struct stat st;
    BOOL done = FALSE;
    if (fstat(fd, &st) != 0) {
        // The error is recorded before the close below, which could change errno.
        FailFromErrno();
    } else if (S_ISLNK(st.st_mode)) {
        SetLastError(ERROR_NOT_SUPPORTED);
    } else {
        // fchmod refuses an O_PATH descriptor with EBADF, so chmod goes through its /proc entry,
        // which leads to the opened file whatever its name now holds.
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        done = ::chmod(self.c_str(), ModeForAttributes(st.st_mode, attributes)) == 0 ? TRUE : FailFromErrno();
    }
    ::close(fd);
    return done;
}

}  // namespace win
