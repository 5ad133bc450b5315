/*
 * Wraps the platform's 8-bit string, translating 0-based positions to its 1-based ones and adding
 * two stream forms. Write and Read form a pair that carries blanks and line breaks unharmed
 * through a byte count; the shift operators handle bare text and single words.
 */
#include "baselib/strings/BTL_STR_CAnsiString.h"

#include <istream>
#include <ostream>
#include <string>

#include "baselib/strings/Utl_str_utilitiesa.h"
#include "platform/vcl/SysUtils.h"

namespace BTL {

CAnsiString::CAnsiString(const char* s, int n) {
    if (!s || n <= 0) return;
    size_t len = 0;
    while (len < static_cast<size_t>(n) && s[len]) ++len;
    text_ = AnsiString(std::string(s, len));
}

CAnsiString CAnsiString::LowerCase() const { return CAnsiString(::AnsiLowerCase(text_)); }
CAnsiString CAnsiString::UpperCase() const { return CAnsiString(::AnsiUpperCase(text_)); }

CAnsiString CAnsiString::SubString(int pos, int count) const {
    if (pos < 0) pos = 0;
    if (pos >= text_.Length() || count < 1) return CAnsiString();
    // SubString(2, 3) of "abcdef" asks the platform for position 3 and gives "cde".
    return CAnsiString(text_.SubString(pos + 1, count));
}

int CAnsiString::find_first_of(char c, int pos) const { return UTL::find_first_of(c, text_.c_str(), pos); }
int CAnsiString::find_first_not_of(char c, int pos) const { return UTL::find_first_not_of(c, text_.c_str(), pos); }
int CAnsiString::find_first_of2(char c1, char c2, int pos) const {
    return UTL::find_first_of2(c1, c2, text_.c_str(), pos);
}

void CAnsiString::Write(std::ostream& out) const {
    // "abc" becomes "3 abc"; an empty text still writes "0 " because Read consumes the blank.
    out << text_.Length() << ' ';
    if (text_.Length() > 0) out.write(text_.c_str(), text_.Length());
}

void CAnsiString::Read(std::istream& in) {
    int count = 0;
    if (!(in >> count)) return;
    // Takes exactly one character, so blanks that begin the text itself survive.
    in.get();  // the blank after the count
    if (count <= 0) {
        text_ = AnsiString();
        return;
    }
    // Checked before the buffer is allocated, so a damaged count cannot demand huge memory.
    if (count > kMaxStreamLength) {
        in.setstate(std::ios::failbit);
        return;
    }
    std::string bytes(static_cast<size_t>(count), '\0');
    in.read(bytes.data(), count);
    if (in.gcount() != count) {
        in.setstate(std::ios::failbit);
        return;
    }
    // The text ends at the first NUL, though all count bytes have been taken from the stream.
    size_t nul = bytes.find('\0');
    if (nul != std::string::npos) bytes.resize(nul);
    text_ = AnsiString(std::move(bytes));
}

std::ostream& operator<<(std::ostream& out, const CAnsiString& s) { return out << s.c_str(); }

std::istream& operator>>(std::istream& in, CAnsiString& s) {
    char word[256] = {};
    std::streamsize width = in.width();
    // The width includes the closing NUL; a smaller one set by the caller is kept.
    if (width <= 0 || width > 256) in.width(256);
    in >> word;
    if (in) s = CAnsiString(word);
    return in;
}

}  // namespace BTL
