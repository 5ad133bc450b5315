/*
 * Implements the CString members and the free formatting helpers. Number parsing is handed to the
 * UTL functions on zero-terminated text, while case change and trimming go through a temporary
 * AnsiString and back. SPrintf only wraps its arguments and leaves the formatting to VSPrintf.
 */
#include "baselib/strings/UTL_STR_String.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "baselib/strings/Utl_str_utilitiesa.h"
#include "platform/vcl/SysUtils.h"

namespace UTL {

// Stops at n or at the first zero, whichever comes first, so s needs no terminator within its
// first n characters. Null or a non-positive n leaves the string empty.
CString::CString(const char* s, int n) {
    if (!s || n <= 0) return;
    size_t len = 0;
    while (len < static_cast<size_t>(n) && s[len]) ++len;
    assign(s, len);
}

// A negative pos also gives the empty string.
CString::CString(const std::string& s, int pos) {
    if (pos >= 0 && static_cast<size_t>(pos) < s.size()) assign(s, static_cast<size_t>(pos), std::string::npos);
}

CString& CString::operator=(const AnsiString& s) {
    assign(s.str());
    return *this;
}

// An empty string is refused here, before any parsing, and v stays untouched.
bool CString::GetLong(long& v) const { return !empty() && UTL::GetLong(c_str(), v); }
bool CString::GetDouble(double& v) const { return !empty() && UTL::GetDouble(c_str(), v); }
int CString::ToInt() const { return UTL::ToInt(c_str()); }
long double CString::ToFloat() const { return UTL::ToFloat(c_str()); }
bool CString::IsDigitString(bool sign, bool blanks) const { return !empty() && UTL::IsDigitString(c_str(), sign, blanks); }
CString CString::UpperCase() const { return CString(::AnsiUpperCase(AnsiString(*this))); }
CString CString::Trim() const { return CString(AnsiString(*this).Trim()); }
CString CString::TrimLeft() const { return CString(AnsiString(*this).TrimLeft()); }
CString CString::TrimRight() const { return CString(AnsiString(*this).TrimRight()); }

CString& CString::operator+=(const AnsiString& s) {
    append(s.str());
    return *this;
}

CString CString::operator+(const AnsiString& s) const {
    CString r(*this);
    r += s;
    return r;
}

CString IntToString(int v) {
    std::ostringstream out;
    out << v;
    return CString(out.str());
}

CString FloatToString(float v) {
    std::ostringstream out;
    out << static_cast<double>(v);
    return CString(out.str());
}

CString SPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    CString r = VSPrintf(format, args);
    va_end(args);
    return r;
}

CString VSPrintf(const char* format, va_list args) {
    if (!format) return CString();
    // Formatting consumes a va_list, so the measuring pass works on a copy and args stays fresh
    // for the second pass.
    va_list measure;
    va_copy(measure, args);
    int n = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // Negative means a formatting error and zero an empty result; both give the empty string.
    if (n <= 0) return CString();
    // The measured length leaves out the terminator: "%d" with 42 measures 2 and needs 3 bytes.
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return CString(buffer.data());
}

}  // namespace UTL
