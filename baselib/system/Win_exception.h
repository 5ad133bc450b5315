// Windows failures as exceptions: the code, the failing function (when named) and the text that
// explains them (Win_error.h).
#pragma once

#include "platform/vcl/Exceptions.h"

namespace WIN {

class XWinError : public Exception {
public:
    explicit XWinError(unsigned long code);
    XWinError(unsigned long code, const UnicodeString& functionName);
    // A non-empty addition follows the text after a line feed.
    XWinError(unsigned long code, const UnicodeString& functionName, const UnicodeString& addition);
    const char* ClassName() const override { return "XWinError"; }

    UnicodeString FunctionName;
    unsigned long ErrorCode;
};

// Built from the calling thread's last error.
class XLastError : public XWinError {
public:
    XLastError();
    explicit XLastError(const UnicodeString& addition);
    const char* ClassName() const override { return "XLastError"; }
};

// Raise XLastError for the thread's last error; nothing when it is 0. While the application
// terminates the error is shown instead (no exception may leave a shutting-down application)
// and the caller goes on.
void ThrowLastError(const UnicodeString& file, int line);
void ThrowLastError();

[[noreturn]] void ThrowSystemError(unsigned long code);
[[noreturn]] void ThrowSystemError(unsigned long code, const UnicodeString& functionName);

}  // namespace WIN
