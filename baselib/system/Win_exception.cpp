/*
 * Builds the exceptions for Windows failures and raises them. XWinError gets its text from
 * GetErrorMessage, while XLastError captures the thread's last error and passes a finished text to
 * the protected constructor. The ThrowLastError functions return normally once the application is
 * terminating, so code after such a call must cope with the failed state.
 */
#include "baselib/system/Win_exception.h"

#include "baselib/forms/BTL_MessageBox.h"
#include "baselib/system/Win_error.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Kernel32.h"

namespace WIN {
namespace {

UnicodeString WithAddition(UnicodeString message, const UnicodeString& addition) {
    if (!addition.IsEmpty()) message += UnicodeString(u"\n") + addition;
    return message;
}

// Without an Application object the program counts as running, and failures are raised.
bool Terminating() { return Application != nullptr && Application->Terminated(); }

constexpr int kStopIcon = 16;

}  // namespace

XWinError::XWinError(unsigned long code) : Exception(GetErrorMessage(code)), ErrorCode(code) {}

XWinError::XWinError(unsigned long code, const UnicodeString& functionName)
    : Exception(GetErrorMessage(code, functionName)), FunctionName(functionName), ErrorCode(code) {}

XWinError::XWinError(unsigned long code, const UnicodeString& functionName, const UnicodeString& addition)
    : Exception(WithAddition(GetErrorMessage(code, functionName), addition)),
      FunctionName(functionName),
      ErrorCode(code) {}

// The empty tag keeps this overload apart from the one that takes a code and a function name,
// whose types are otherwise the same.
XWinError::XWinError(WithMessage, unsigned long code, const UnicodeString& message)
    : Exception(message), ErrorCode(code) {}

namespace {

constexpr const char16_t* kUnknownError = u"Unknown error.";

UnicodeString LastErrorText(unsigned long code, const UnicodeString& addition) {
    return WithAddition(code == 0 ? UnicodeString(kUnknownError) : GetErrorMessage(code), addition);
}

}  // namespace

XLastError::XLastError() : XLastError(UnicodeString()) {}

// The code is read once, before any text is built, so the message and ErrorCode describe the same
// failure.
XLastError::XLastError(const UnicodeString& addition) : XLastError(::GetLastError(), addition) {}

XLastError::XLastError(unsigned long code, const UnicodeString& addition)
    : XWinError(WithMessage{}, code, LastErrorText(code, addition)) {}

void ThrowLastError(const UnicodeString& file, int line) {
    DWORD code = ::GetLastError();
    UnicodeString place = UnicodeString(u"File:") + file + u"\nLine: " + UnicodeString(std::to_string(line).c_str()) +
                          u"\n";
    if (!Terminating()) {
        // Building the place text and asking for termination may disturb the last error;
        // XLastError reads it again, so it is restored.
        SetLastError(code);
        // Here the place follows the error text as an addition, while the message box below puts
        // the place first.
        throw XLastError(place);
    }
    BTL::MessageBoxW((place + (code == 0 ? UnicodeString(kUnknownError) : GetSystemMessage(code))).c_str(), u"LastError",
                     kStopIcon);
}

void ThrowLastError() {
    DWORD code = ::GetLastError();
    if (!Terminating()) {
        SetLastError(code);
        throw XLastError();
    }
    BTL::MessageBoxW((code == 0 ? UnicodeString(kUnknownError) : GetSystemMessage(code)).c_str(), u"LastError",
                     kStopIcon);
}

void ThrowSystemError(unsigned long code) { throw XWinError(code); }

void ThrowSystemError(unsigned long code, const UnicodeString& functionName) { throw XWinError(code, functionName); }

}  // namespace WIN
