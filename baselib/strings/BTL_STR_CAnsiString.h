// BTL::CAnsiString: the platform's 8-bit string behind a small standard-library-like interface
// (0-based positions, -1 for not found) with a length-prefixed stream form.
#pragma once

#include <iosfwd>

#include "platform/vcl/AnsiString.h"

namespace BTL {

class CAnsiString {
public:
    CAnsiString() = default;
    CAnsiString(const AnsiString& s) : text_(s) {}
    CAnsiString(const char* s) : text_(s) {}
    // The first n bytes of s (fewer when s ends before).
    CAnsiString(const char* s, int n);

    CAnsiString LowerCase() const;
    CAnsiString UpperCase() const;
    CAnsiString Trim() const { return CAnsiString(text_.Trim()); }
    CAnsiString TrimLeft() const { return CAnsiString(text_.TrimLeft()); }
    CAnsiString TrimRight() const { return CAnsiString(text_.TrimRight()); }
    // count characters from the 0-based pos; a negative pos starts at the beginning.
    CAnsiString SubString(int pos, int count) const;
    int find_first_of(char c, int pos) const;
    int find_first_not_of(char c, int pos) const;
    int find_first_of2(char c1, char c2, int pos) const;
    const char* c_str() const { return text_.c_str(); }
    int size() const { return text_.Length(); }
    int Length() const { return text_.Length(); }
    const AnsiString& vcl_str() const { return text_; }

    // "<count> <bytes>". Read leaves the value unchanged when no count can be read, when the
    // count is beyond the limit below or when the stream ends before the bytes; the stream is
    // then in failure state.
    static constexpr int kMaxStreamLength = 64 * 1024 * 1024;
    void Write(std::ostream& out) const;
    void Read(std::istream& in);

    friend bool operator==(const CAnsiString& a, const CAnsiString& b) { return a.text_ == b.text_; }

private:
    AnsiString text_;
};

// The characters up to the first NUL.
std::ostream& operator<<(std::ostream& out, const CAnsiString& s);
// One word of at most 255 bytes (a longer word is cut there; the rest stays in the stream).
std::istream& operator>>(std::istream& in, CAnsiString& s);

}  // namespace BTL
