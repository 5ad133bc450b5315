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

protected:
    struct WithMessage {};
    XWinError(WithMessage, unsigned long code, const UnicodeString& message);
};

// Built from the calling thread's last error. A failure that left no last error (0) still reads as
// a failure: "Unknown error.", never the system's text for success.
class XLastError : public XWinError {
public:
    XLastError();
    explicit XLastError(const UnicodeString& addition);
    const char* ClassName() const override { return "XLastError"; }

private:
    XLastError(unsigned long code, const UnicodeString& addition);
};

// Raise XLastError for the thread's last error, also when a failed call left it at 0: the caller
// failed either way. While the application terminates the error is shown instead (no exception
// may leave a shutting-down application) and the caller goes on.
void ThrowLastError(const UnicodeString& file, int line);
void ThrowLastError();

[[noreturn]] void ThrowSystemError(unsigned long code);
[[noreturn]] void ThrowSystemError(unsigned long code, const UnicodeString& functionName);

}  // namespace WIN
