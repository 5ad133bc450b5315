/*
 * Implements a string that owns one heap array. The copying constructors and assignments end in
 * Set, which allocates the new text before releasing the old; moves hand the pointer over instead.
 * Wide texts and numbers are first turned into a temporary AnsiString, whose characters Set then
 * copies. A null text_ stands for the empty string, so code here either goes through c_str() or
 * passes the null to a function that handles it. Parsing and comparison are delegated to the UTL,
 * BTL and platform functions.
 */
#include "baselib/strings/Utl_str_simplestring.h"

#include <cstring>
#include <string>

#include "baselib/strings/Btl_str_utilitiesa.h"
#include "baselib/strings/Utl_str_utilitiesa.h"
#include "platform/vcl/SysUtils.h"

namespace UTL {
namespace {

// Null is caught here and becomes an empty text.
AnsiString Narrow(const char16_t* s) { return s ? AnsiString(UnicodeString(s)) : AnsiString(); }
AnsiString Number(long long v) { return AnsiString(std::to_string(v)); }
AnsiString UNumber(unsigned long long v) { return AnsiString(std::to_string(v)); }
AnsiString Float(long double v) { return AnsiString(::FloatToStr(v)); }

}  // namespace

CSimpleString::~CSimpleString() { delete[] text_; }

// Replaces the text with the part of s from offset on. With "hello" and offset 2, n is 5, len is 3
// and four bytes are copied, the last being the terminator. Null, or an offset at or past the end,
// leaves text_ null.
void CSimpleString::Set(const char* s, int offset) {
    char* old = text_;
    text_ = nullptr;
    size_t n = s ? std::strlen(s) : 0;
    // A negative offset counts as 0; this must come before the cast to size_t, which would turn it
    // into a huge number.
    if (offset < 0) offset = 0;
    if (s && static_cast<size_t>(offset) < n) {
        size_t len = n - static_cast<size_t>(offset);
        text_ = new char[len + 1];
        std::memcpy(text_, s + offset, len + 1);
    }
    delete[] old;  // after copying: s may point into the old text
}

CSimpleString::CSimpleString(const CSimpleString& s) { Set(s.text_, 0); }
// The source is left empty, so its destructor does not release the array that now belongs to this
// object.
CSimpleString::CSimpleString(CSimpleString&& s) noexcept : text_(s.text_) { s.text_ = nullptr; }
CSimpleString::CSimpleString(const char* s) { Set(s, 0); }
// The temporary lives until the end of the full expression, long enough for Set to copy from its
// c_str().
CSimpleString::CSimpleString(const char16_t* s) { Set(Narrow(s).c_str(), 0); }
CSimpleString::CSimpleString(const AnsiString& s) { Set(s.c_str(), 0); }
CSimpleString::CSimpleString(const UnicodeString& s) { Set(AnsiString(s).c_str(), 0); }
CSimpleString::CSimpleString(const CSimpleString& s, int offset) { Set(s.text_, offset); }
CSimpleString::CSimpleString(const char* s, int offset) { Set(s, offset); }
// Narrowing comes first, so offset counts 8-bit characters of the converted text, not 16-bit
// units.
CSimpleString::CSimpleString(const char16_t* s, int offset) { Set(Narrow(s).c_str(), offset); }
CSimpleString::CSimpleString(short v) { Set(Number(v).c_str(), 0); }
CSimpleString::CSimpleString(int v) { Set(Number(v).c_str(), 0); }
CSimpleString::CSimpleString(unsigned short v) { Set(UNumber(v).c_str(), 0); }
CSimpleString::CSimpleString(unsigned int v) { Set(UNumber(v).c_str(), 0); }
CSimpleString::CSimpleString(long v) { Set(Number(v).c_str(), 0); }
CSimpleString::CSimpleString(unsigned long v) { Set(UNumber(v).c_str(), 0); }
CSimpleString::CSimpleString(long long v) { Set(Number(v).c_str(), 0); }
CSimpleString::CSimpleString(unsigned long long v) { Set(UNumber(v).c_str(), 0); }
CSimpleString::CSimpleString(float v) { Set(Float(static_cast<double>(v)).c_str(), 0); }
CSimpleString::CSimpleString(double v) { Set(Float(v).c_str(), 0); }
CSimpleString::CSimpleString(long double v) { Set(Float(v).c_str(), 0); }

CSimpleString& CSimpleString::operator=(const CSimpleString& s) {
    if (this != &s) Set(s.text_, 0);
    return *this;
}

CSimpleString& CSimpleString::operator=(CSimpleString&& s) noexcept {
    // Without this test a self-move would delete the text and then lose the pointer.
    if (this != &s) {
        delete[] text_;
        text_ = s.text_;
        s.text_ = nullptr;
    }
    return *this;
}

CSimpleString& CSimpleString::operator=(const char* s) {
    Set(s, 0);
    return *this;
}

CSimpleString& CSimpleString::operator=(const char16_t* s) {
    Set(Narrow(s).c_str(), 0);
    return *this;
}

// s may be this same object: Set copies the tail before deleting the old array, so a string can
// drop its own first characters this way.
void CSimpleString::_assign(const CSimpleString& s, int offset) { Set(s.text_, offset); }
void CSimpleString::_assign(const char* s, int offset) { Set(s, offset); }
void CSimpleString::_assign(const char16_t* s, int offset) { Set(Narrow(s).c_str(), offset); }

void CSimpleString::clear() {
    delete[] text_;
    text_ = nullptr;
}

CSimpleString& CSimpleString::operator+=(const char* s) {
    // The joined text is built in a separate string first, so s may point into this object's own
    // text. Null or empty s changes nothing and allocates nothing.
    if (s && *s) Set((std::string(c_str()) + s).c_str(), 0);
    return *this;
}

CSimpleString& CSimpleString::operator+=(const char16_t* s) { return *this += Narrow(s).c_str(); }

CSimpleString CSimpleString::operator+(const char* s) const {
    CSimpleString r(*this);
    r += s;
    return r;
}

CSimpleString CSimpleString::operator+(const char16_t* s) const {
    CSimpleString r(*this);
    r += s;
    return r;
}

// Counted anew at each call, since no length is stored.
int CSimpleString::length() const { return text_ ? static_cast<int>(std::strlen(text_)) : 0; }

// text_ may be null here; UTL::GetLong and UTL::GetDouble return false for null, and so for the
// empty string.
bool CSimpleString::GetLong(long& v) const { return UTL::GetLong(text_, v); }
bool CSimpleString::GetDouble(double& v) const { return UTL::GetDouble(text_, v); }
long double CSimpleString::ToDoubleDef(double def) const { return BTL::ToDoubleDef(c_str(), def); }
int CSimpleString::ToIntDef(int def) const { return ::StrToIntDef(UnicodeString(c_str()), def); }

// c_str() turns a null text_ into "", so two empty strings compare equal. The ordering goes by
// unsigned byte values, not by language rules.
bool operator==(const CSimpleString& a, const CSimpleString& b) { return IsEqual(a.c_str(), b.c_str()); }
bool operator<(const CSimpleString& a, const CSimpleString& b) { return IsLess(a.c_str(), b.c_str()); }
// A null b equals nothing here, not even the empty string, because IsEqual tells null from "".
bool operator==(const CSimpleString& a, const char* b) { return IsEqual(a.c_str(), b); }
// The wide operand is converted to 8-bit text first, so the comparison is between bytes; a null b
// becomes the empty string.
bool operator==(const CSimpleString& a, const char16_t* b) { return a == CSimpleString(b); }
bool operator==(const CSimpleString& a, const AnsiString& b) { return IsEqual(a.c_str(), b.c_str()); }
bool operator==(const CSimpleString& a, const UnicodeString& b) { return a == CSimpleString(b); }
bool operator<(const CSimpleString& a, const char* b) { return IsLess(a.c_str(), b); }
bool operator<(const CSimpleString& a, const char16_t* b) { return a < CSimpleString(b); }
bool operator<(const CSimpleString& a, const AnsiString& b) { return IsLess(a.c_str(), b.c_str()); }
bool operator<(const CSimpleString& a, const UnicodeString& b) { return a < CSimpleString(b); }

}  // namespace UTL
