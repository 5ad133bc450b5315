// The platform's exception classes: a message and a help context, as the system's code raises
// and catches them.
#pragma once

#include <exception>
#include <string>

#include "platform/vcl/UnicodeString.h"

// Base of the exception classes here. As it derives from std::exception, a handler for that type
// catches them too, with the message available as UTF-8 through what().
class Exception : public std::exception {
public:
    // The UTF-8 copy is made here because what() is noexcept and returns a bare pointer, so it can
    // neither convert safely nor return a temporary.
    explicit Exception(const UnicodeString& message, int helpContext = 0)
        : Message(message), HelpContext(helpContext), utf8_(message.ToUtf8()) {}
    ~Exception() override = default;

    // The pointer belongs to this object and dies with it; copy the text to keep it past the
    // handler.
    const char* what() const noexcept override { return utf8_.c_str(); }
    // Virtual, so a handler that catches by base reference still gets the name of the class
    // raised. A handler that catches by value slices the object and gets "Exception".
    virtual const char* ClassName() const { return "Exception"; }

    // Assigning a new Message later leaves what() unchanged, since that text was fixed at
    // construction.
    UnicodeString Message;
    int HelpContext;

private:
    std::string utf8_;
};

// Declares a subclass that keeps the constructors and names itself.
#define ZENTA_DECLARE_EXCEPTION(Name, Base)                                 \
    class Name : public Base {                                              \
    public:                                                                 \
        using Base::Base;                                                   \
        const char* ClassName() const override { return #Name; }            \
    }

// A silent exception: it ends an operation without a message.
ZENTA_DECLARE_EXCEPTION(EAbort, Exception);
ZENTA_DECLARE_EXCEPTION(EConvertError, Exception);
ZENTA_DECLARE_EXCEPTION(EInOutError, Exception);
ZENTA_DECLARE_EXCEPTION(EOutOfMemory, Exception);
ZENTA_DECLARE_EXCEPTION(EInvalidPointer, Exception);
ZENTA_DECLARE_EXCEPTION(EInvalidOperation, Exception);
// A module without the resource asked for (bitmaps, form resources).
ZENTA_DECLARE_EXCEPTION(EResNotFound, Exception);
ZENTA_DECLARE_EXCEPTION(EInvalidCast, Exception);
ZENTA_DECLARE_EXCEPTION(ENotSupportedException, Exception);
ZENTA_DECLARE_EXCEPTION(ENotImplemented, Exception);
ZENTA_DECLARE_EXCEPTION(EArgumentException, Exception);
// Derives from EArgumentException, so one handler for the base takes this and
// EArgumentNilException; put the narrower handlers first, as the first match wins.
ZENTA_DECLARE_EXCEPTION(EArgumentOutOfRangeException, EArgumentException);
ZENTA_DECLARE_EXCEPTION(EArgumentNilException, EArgumentException);
ZENTA_DECLARE_EXCEPTION(EPathTooLongException, Exception);
ZENTA_DECLARE_EXCEPTION(EDirectoryNotFoundException, Exception);
ZENTA_DECLARE_EXCEPTION(EFileNotFoundException, Exception);
ZENTA_DECLARE_EXCEPTION(EEncodingError, Exception);
ZENTA_DECLARE_EXCEPTION(EListError, Exception);
ZENTA_DECLARE_EXCEPTION(EStringListError, Exception);
ZENTA_DECLARE_EXCEPTION(EComponentError, Exception);
ZENTA_DECLARE_EXCEPTION(EClassNotFound, Exception);
ZENTA_DECLARE_EXCEPTION(EPropertyError, Exception);
ZENTA_DECLARE_EXCEPTION(EStreamError, Exception);
// A base must be declared above its subclasses, so the file errors follow EStreamError, and a
// handler for EStreamError also catches failures to create or open a file.
ZENTA_DECLARE_EXCEPTION(EFileStreamError, EStreamError);
ZENTA_DECLARE_EXCEPTION(EFCreateError, EFileStreamError);
ZENTA_DECLARE_EXCEPTION(EFOpenError, EFileStreamError);
ZENTA_DECLARE_EXCEPTION(EReadError, EStreamError);
ZENTA_DECLARE_EXCEPTION(EWriteError, EStreamError);
ZENTA_DECLARE_EXCEPTION(EVariantError, Exception);
ZENTA_DECLARE_EXCEPTION(EDatabaseError, Exception);
// Root of the memory access, integer and floating-point families below; EDivByZero belongs to the
// integer branch and EZeroDivide to the floating-point one.
ZENTA_DECLARE_EXCEPTION(EExternal, Exception);
ZENTA_DECLARE_EXCEPTION(EAccessViolation, EExternal);
ZENTA_DECLARE_EXCEPTION(EIntError, EExternal);
ZENTA_DECLARE_EXCEPTION(EDivByZero, EIntError);
ZENTA_DECLARE_EXCEPTION(ERangeError, EIntError);
ZENTA_DECLARE_EXCEPTION(EIntOverflow, EIntError);
ZENTA_DECLARE_EXCEPTION(EMathError, EExternal);
ZENTA_DECLARE_EXCEPTION(EInvalidOp, EMathError);
ZENTA_DECLARE_EXCEPTION(EZeroDivide, EMathError);
ZENTA_DECLARE_EXCEPTION(EOverflow, EMathError);
ZENTA_DECLARE_EXCEPTION(EUnderflow, EMathError);

// An operating-system call that failed, with its error code.
class EOSError : public Exception {
public:
    // Written out because the macro adds no fields. The inherited constructors are not brought in,
    // so an error code is required, and the help context stays 0.
    EOSError(const UnicodeString& message, unsigned errorCode) : Exception(message), ErrorCode(errorCode) {}
    const char* ClassName() const override { return "EOSError"; }
    unsigned ErrorCode;
};

// Raises EAbort; the platform's way to end an operation silently.
[[noreturn]] void Abort();
