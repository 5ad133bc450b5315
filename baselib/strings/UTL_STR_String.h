// UTL::CString: a standard 8-bit string with the library's conversions, and the printf-like
// helpers. The printf helpers measure and grow their buffer, so no result is ever cut or overrun.
#pragma once

#include <cstdarg>
#include <string>

#include "platform/vcl/AnsiString.h"

namespace UTL {

class CString : public std::string {
public:
    CString() = default;
    CString(const char* s) : std::string(s ? s : "") {}
    // The first n characters of s (fewer when s is shorter).
    CString(const char* s, int n);
    CString(const std::string& s) : std::string(s) {}
    // s from position pos to its end; empty when pos is at or past the end.
    CString(const std::string& s, int pos);
    CString(const AnsiString& s) : std::string(s.str()) {}
    CString& operator=(const AnsiString& s);
    operator AnsiString() const { return AnsiString(static_cast<const std::string&>(*this)); }

    bool GetLong(long& v) const;
    bool GetDouble(double& v) const;
    int ToInt() const;
    long double ToFloat() const;
    bool IsDigitString(bool sign, bool blanks) const;
    CString UpperCase() const;
    CString Trim() const;
    CString TrimLeft() const;
    CString TrimRight() const;

    using std::string::operator+=;
    CString& operator+=(const AnsiString& s);
    CString operator+(const AnsiString& s) const;
    bool operator==(const AnsiString& s) const { return static_cast<const std::string&>(*this) == s.str(); }
    // Without it a literal could go either to the standard string's comparison or through AnsiString.
    bool operator==(const char* s) const { return static_cast<const std::string&>(*this) == (s ? s : ""); }
    bool operator<(const AnsiString& s) const { return static_cast<const std::string&>(*this) < s.str(); }
};

// The number as the standard stream writes it by default (floats: 6 significant digits).
CString IntToString(int v);
CString FloatToString(float v);
CString SPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
CString VSPrintf(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

}  // namespace UTL
