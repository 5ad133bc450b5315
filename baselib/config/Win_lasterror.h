// The platform's last error as an exception.
#pragma once

#include "platform/vcl/Exceptions.h"
#include "platform/win/WinTypes.h"

namespace WIN {

// Carries the platform's last error code and the platform's text for it.
class XLastError : public EOSError {
public:
    explicit XLastError(DWORD code);
    const char* ClassName() const override { return "XLastError"; }
};

// Raises XLastError for the thread's last error; does nothing when the code is 0.
void ThrowLastError();

// The platform's text of an error code.
UnicodeString SystemErrorText(DWORD code);

}  // namespace WIN
