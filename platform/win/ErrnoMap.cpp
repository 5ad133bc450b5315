/*
 * Translates errno values to platform error codes, so that a failing host call can be reported in
 * one statement.
 */
#include "platform/win/ErrnoMap.h"

#include <cerrno>

#include "platform/win/Kernel32.h"

namespace win {

DWORD ErrorFromErrno(int err) {
    switch (err) {
        case 0: return ERROR_SUCCESS;
        // ENOENT gives this code also when a folder on the way is missing; a caller that wants
        // ERROR_PATH_NOT_FOUND there must choose it itself, as FileReplace.cpp does.
        case ENOENT: return ERROR_FILE_NOT_FOUND;
        case ENOTDIR: return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EROFS: return ERROR_ACCESS_DENIED;
        case EEXIST: return ERROR_ALREADY_EXISTS;
        case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
        case EBADF: return ERROR_INVALID_HANDLE;
        case EMFILE:
        case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
        case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
        case ENOSPC: return ERROR_DISK_FULL;
        case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
        case EBUSY: return ERROR_SHARING_VIOLATION;
        case EINVAL: return ERROR_INVALID_PARAMETER;
        case EPIPE: return ERROR_BROKEN_PIPE;
        case EIO: return ERROR_GEN_FAILURE;
        case ETIMEDOUT: return ERROR_SEM_TIMEOUT;
        case ENODEV:
        case ENXIO: return ERROR_DEVICE_NOT_CONNECTED;
        case EISDIR: return ERROR_ACCESS_DENIED;
        default: return ERROR_GEN_FAILURE;
    }
}

// Call it directly after the failing call, since a library call in between, such as close, may
// change errno.
BOOL FailFromErrno() {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
}

}  // namespace win
