/*
 * Gives the 16-bit string its searches and streams. Searches go to the UTL helpers, while Write,
 * Read and the word reader convert through UTF-8 and leave counting, limits and failure handling
 * to CAnsiString.
 */
#include "baselib/strings/BTL_STR_CUnicodeString.h"

#include <istream>
#include <ostream>

#include "baselib/strings/BTL_STR_CAnsiString.h"
#include "baselib/strings/Utl_str_utilitiesw.h"

namespace BTL {

CUnicodeString CUnicodeString::SubString(int pos, int count) const {
    if (pos < 0) pos = 0;
    if (pos >= text_.Length() || count < 1) return CUnicodeString();
    return CUnicodeString(text_.SubString(pos + 1, count));
}

int CUnicodeString::find_first_of(char16_t c, int pos) const { return UTL::find_first_of(c, text_.c_str(), pos); }
int CUnicodeString::find_first_not_of(char16_t c, int pos) const {
    return UTL::find_first_not_of(c, text_.c_str(), pos);
}
int CUnicodeString::find_first_of2(char16_t c1, char16_t c2, int pos) const {
    return UTL::find_first_of2(c1, c2, text_.c_str(), pos);
}

// The count is of UTF-8 bytes: a single "ä" is written as 2, a blank and two bytes.
void CUnicodeString::Write(std::ostream& out) const { CAnsiString(AnsiString(text_.ToUtf8())).Write(out); }

void CUnicodeString::Read(std::istream& in) {
    // Starts from the present text, so when the inner Read fails, the same value is converted
    // back.
    CAnsiString bytes(AnsiString(text_.ToUtf8()));
    bytes.Read(in);
    text_ = UnicodeString::FromUtf8(bytes.vcl_str().view());
}

std::ostream& operator<<(std::ostream& out, const CUnicodeString& s) { return out << s.vcl_str().ToUtf8(); }

std::istream& operator>>(std::istream& in, CUnicodeString& s) {
    CAnsiString word;
    if (in >> word) s = CUnicodeString(word.vcl_str().str());
    return in;
}

}  // namespace BTL
