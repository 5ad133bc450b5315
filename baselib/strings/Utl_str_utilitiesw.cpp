/*
 * Gives the character templates their 16-bit names, offers word-character tables with a lookup for
 * wide characters, and adds a check of number input that can show a message. The word search here
 * does not use the tables: GetWord tests for ASCII letters and digits directly, and GetWords
 * builds on it. The number check relies on the platform conversion instead of the templates.
 */
#include "baselib/strings/Utl_str_utilitiesw.h"

#include "baselib/strings/Utl_str_charfunctions.h"
#include "baselib/config/BTL_Ci18n.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/SysUtils.h"

namespace UTL {
namespace {

// Holds the flags for codes 0 to 255 only; wider codes have no entry, so a lookup needs a range
// check first.
struct Tables {
    unsigned char first[256] = {};
    unsigned char rest[256] = {};
    Tables() {
        for (unsigned c = 0; c < 256; ++c) {
            bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == 0x8E || c == 0x9E ||
                          c == 0x9F || (c >= 0xC0 && c != 0xF7);
            first[c] = letter ? 1 : 0;
            rest[c] = (letter || (c >= '0' && c <= '9')) ? 1 : 0;
        }
    }
};

const Tables& WordTables() {
    // Initialised once, on the first call, and kept until the process ends, so the pointers from
    // the getters stay usable.
    static const Tables tables;
    return tables;
}

}  // namespace

const unsigned char* GetWordCharsW() { return WordTables().first; }
const unsigned char* GetWordChars2W() { return WordTables().rest; }

// The order of the tests matters: the null and range checks must pass before the table is read.
// Codes from 256 up are therefore not word characters, whatever the table holds.
bool IsWordChar(const unsigned char* table, char16_t c) { return table && c < 256 && table[c] != 0; }

bool GetLong(const char16_t* s, long& v) { return detail::GetLong(s, v); }
bool GetDouble(const char16_t* s, double& v) { return detail::GetDouble(s, v); }
int ToInt(const char16_t* s) { return detail::ToInt(s); }
long double ToFloat(const char16_t* s) { return detail::ToFloat(s); }
bool IsDigitString(const char16_t* s, bool sign, bool blanks) { return detail::IsDigitString(s, sign, blanks); }
bool IsEqual(const char16_t* a, const char16_t* b) { return detail::IsEqual(a, b); }
bool IsEqual(const char16_t* a, const char16_t* b, int n) { return detail::IsEqual(a, b, n); }
bool IsIEqual(const char16_t* a, const char16_t* b, int n) { return detail::IsIEqual(a, b, n); }
bool IsLess(const char16_t* a, const char16_t* b) { return detail::IsLess(a, b, -1); }
bool IsLess(const char16_t* a, const char16_t* b, int n) { return detail::IsLess(a, b, n); }
int find_first_of(char16_t c, const char16_t* s, int pos) { return detail::FindFirstOf(c, s, pos); }
int find_first_not_of(char16_t c, const char16_t* s, int pos) { return detail::FindFirstNotOf(c, s, pos); }
int find_first_of2(char16_t c1, char16_t c2, const char16_t* s, int pos) { return detail::FindFirstOf2(c1, c2, s, pos); }
bool FindSQLParam(const char16_t* s, int& pos, int& len) { return detail::FindSQLParam(s, pos, len); }
char16_t* strnewdup(const char16_t* s, unsigned minSize) { return detail::StrNewDup(s, minSize); }

// Narrower than the 8-bit GetWord: neither "_" nor an accented letter belongs to a word. "a_b"
// gives "a" here, with pos 0 and len 1, while the 8-bit default tables take all three characters.
bool GetWord(const char16_t* s, unsigned& pos, unsigned& len) {
    return detail::GetWordBy(
        s, pos, len, [](char16_t c) { return detail::IsAlpha(c); }, [](char16_t c) { return detail::IsAlnum(c); });
}

int GetWords(const char16_t* s, int count, unsigned& pos, unsigned& len) {
    return detail::GetWords(s, count, pos, len,
                            [](const char16_t* t, unsigned& p, unsigned& l) { return GetWord(t, p, l); });
}

}  // namespace UTL

namespace UTL {

// Tells whether the platform's StrToFloat accepts s. An empty text passes, so an input left blank
// causes no message.
bool IsDoubleString(UnicodeString s, bool message) {
    if (s.IsEmpty()) return true;
    try {
        // Only success or failure counts, so the number itself is dropped. EConvertError is the
        // one exception turned into a result; others reach the caller.
        static_cast<void>(::StrToFloat(s));
        return true;
    } catch (const EConvertError&) {
        // MB_ICONWARNING | MB_OK
        if (message) Ci18nRep::MessageBox1(u"ids_ZV", u"IDS_ERR_FORMAT_NUMBERS_ONLY", 48);
        return false;
    }
}

}  // namespace UTL
