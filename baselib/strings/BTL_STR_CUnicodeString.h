// BTL::CUnicodeString: the platform's 16-bit string behind the same small interface as
// BTL::CAnsiString; its stream form is UTF-8 with a count of bytes.
#pragma once

#include <iosfwd>
#include <string>

#include "platform/vcl/UnicodeString.h"

namespace BTL {

// Holds one platform string and offers changes as new objects, so LowerCase, Trim and SubString
// leave the original as it is. Read and assignment are what replace the held text. Positions are
// 0-based and, like size, count 16-bit units, whereas the stream form counts UTF-8 bytes.
class CUnicodeString {
public:
    CUnicodeString() = default;
    CUnicodeString(const UnicodeString& s) : text_(s) {}
    CUnicodeString(const char16_t* s) : text_(s) {}
    // Decoded from UTF-8 bytes.
    explicit CUnicodeString(const std::string& utf8) : text_(UnicodeString::FromUtf8(utf8)) {}

    CUnicodeString LowerCase() const { return CUnicodeString(text_.LowerCase()); }
    CUnicodeString UpperCase() const { return CUnicodeString(text_.UpperCase()); }
    CUnicodeString Trim() const { return CUnicodeString(text_.Trim()); }
    CUnicodeString TrimLeft() const { return CUnicodeString(text_.TrimLeft()); }
    CUnicodeString TrimRight() const { return CUnicodeString(text_.TrimRight()); }
    CUnicodeString SubString(int pos, int count) const;
    int find_first_of(char16_t c, int pos) const;
    int find_first_not_of(char16_t c, int pos) const;
    int find_first_of2(char16_t c1, char16_t c2, int pos) const;
    // The pointer belongs to the held string; do not keep it past a Read or an assignment.
    const char16_t* c_str() const { return text_.c_str(); }
    int size() const { return text_.Length(); }
    const UnicodeString& vcl_str() const { return text_; }

    // In UTF-8 bytes. Read is bounded through CAnsiString's constant of the same name, so keep
    // both equal.
    static constexpr int kMaxStreamLength = 64 * 1024 * 1024;
    void Write(std::ostream& out) const;
    void Read(std::istream& in);

    friend bool operator==(const CUnicodeString& a, const CUnicodeString& b) { return a.text_ == b.text_; }

private:
    UnicodeString text_;
};

std::ostream& operator<<(std::ostream& out, const CUnicodeString& s);
// Reads one word and leaves s unchanged when none can be read.
std::istream& operator>>(std::istream& in, CUnicodeString& s);

}  // namespace BTL
