// printf-style formatting whose arguments are checked against the format: each conversion
// takes the next argument and must fit its kind ("%d" a whole number, "%s" a text, "%f" a
// number, "%c" a character or whole number, "%p" a pointer), so a format that asks for more,
// or other, arguments than the caller passed raises EConvertError instead of reading garbage.
// The result is cut to a buffer size (its last place is the terminating zero), so a long text
// never overruns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"

namespace BTL {

struct FormatArg {
    enum Kind { Int, UInt, Float, Text, Pointer };
    Kind kind;
    int64_t i = 0;
    uint64_t u = 0;
    double f = 0;
    UnicodeString s;
    const void* p = nullptr;

    FormatArg(int v) : kind(Int), i(v) {}
    FormatArg(long v) : kind(Int), i(v) {}
    FormatArg(long long v) : kind(Int), i(v) {}
    FormatArg(unsigned v) : kind(UInt), u(v) {}
    FormatArg(unsigned long v) : kind(UInt), u(v) {}
    FormatArg(unsigned long long v) : kind(UInt), u(v) {}
    FormatArg(char16_t v) : kind(UInt), u(v) {}
    FormatArg(char v) : kind(UInt), u(static_cast<unsigned char>(v)) {}
    FormatArg(double v) : kind(Float), f(v) {}
    FormatArg(const UnicodeString& v) : kind(Text), s(v) {}
    FormatArg(const char16_t* v) : kind(Text), s(v ? UnicodeString(v) : UnicodeString(u"(null)")) {}
    FormatArg(const char* v) : kind(Text), s(v ? UnicodeString(v) : UnicodeString(u"(null)")) {}
    FormatArg(const AnsiString& v) : kind(Text), s(UnicodeString(v)) {}
    FormatArg(const void* v) : kind(Pointer), p(v) {}
};

// The typed argument list of the formatting functions.
using FormatArgs = std::vector<FormatArg>;

// Formats into at most bufferSize - 1 UTF-16 units (no limit when bufferSize is 0 or less).
UnicodeString FormatChecked(const UnicodeString& format, const std::vector<FormatArg>& args, int bufferSize);

// For a format that comes from outside (a settings, language or catalogue file): checked as
// above, but a format that does not fit its arguments is used as plain text, unformatted, and a
// note naming the caller (where) and the reason goes to the diagnostic output.
UnicodeString FormatOutsideText(const UnicodeString& format, const std::vector<FormatArg>& args, int bufferSize,
                                const char* where);

}  // namespace BTL
