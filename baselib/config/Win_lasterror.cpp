/*
 * Turns a Windows error code into an exception that carries both the code and an English sentence
 * for it. ThrowLastError reads the calling thread's last error and, unless it is 0, throws an
 * XLastError, whose constructor gets its message from SystemErrorText.
 */
#include "baselib/config/Win_lasterror.h"

#include <cstring>

#include "platform/win/CodePage.h"
#include "platform/win/Kernel32.h"

namespace WIN {

UnicodeString SystemErrorText(DWORD code) {
    switch (code) {
        case ERROR_SUCCESS: return u"The operation completed successfully.";
        case ERROR_FILE_NOT_FOUND: return u"The system cannot find the file specified.";
        case ERROR_PATH_NOT_FOUND: return u"The system cannot find the path specified.";
        case ERROR_ACCESS_DENIED: return u"Access is denied.";
        case ERROR_INVALID_HANDLE: return u"The handle is invalid.";
        case ERROR_NOT_ENOUGH_MEMORY: return u"Not enough memory resources are available to process this command.";
        case ERROR_WRITE_FAULT: return u"The system cannot write to the specified device.";
        case ERROR_SHARING_VIOLATION:
            return u"The process cannot access the file because it is being used by another process.";
        case ERROR_INVALID_PARAMETER: return u"The parameter is incorrect.";
        case ERROR_DISK_FULL: return u"There is not enough space on the disk.";
        case ERROR_MORE_DATA: return u"More data is available.";
        case ERROR_NO_MORE_ITEMS: return u"No more data is available.";
        case 1630: return u"Data of this type is not supported.";
        // A code without a sentence of its own still gives a message with the decimal number: 5000
        // becomes "Error 5000.".
        default: {
            std::string s = "Error " + std::to_string(code) + ".";
            return UnicodeString(s.c_str());
        }
    }
}

XLastError::XLastError(DWORD code) : EOSError(SystemErrorText(code), code) {}

// Call it directly after the API call that failed, because a later call may overwrite the thread's
// last error. With a code of 0 it returns normally, so the caller must be able to go on from
// there.
void ThrowLastError() {
    DWORD code = GetLastError();
    if (code != 0) throw XLastError(code);
}

}  // namespace WIN
