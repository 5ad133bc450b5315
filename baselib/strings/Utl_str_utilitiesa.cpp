/*
 * Gives the character templates their 8-bit names and adds word search driven by lookup tables.
 * The GetWord overloads narrow down to the one with two tables, which passes them to the template
 * as tests for the first and the later characters. GetWords repeats the default GetWord, so it
 * uses the built-in tables.
 */
#include "baselib/strings/Utl_str_utilitiesa.h"

#include "baselib/strings/Utl_str_charfunctions.h"

namespace UTL {
namespace {

struct Tables {
    unsigned char first[256] = {};
    unsigned char rest[256] = {};
    Tables() {
        for (unsigned c = 0; c < 256; ++c) {
            bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == 0x8E || c == 0x9E ||
                          c == 0x9F || (c >= 0xC0 && c != 0xF7);
            first[c] = letter ? 1 : 0;
            // Digits may continue a word but not start one: in "2nd" the word found is "nd", at
            // pos 1 with len 2.
            rest[c] = (letter || (c >= '0' && c <= '9')) ? 1 : 0;
        }
    }
};

const Tables& WordTables() {
    // Built on first use and initialised only once, even when several threads arrive together. The
    // getters hand out pointers into this object, so it must stay static.
    static const Tables tables;
    return tables;
}

// The cast matters where char is signed: 0xE9 would otherwise be a negative index. A null table
// matches no character, so GetWord then finds no word.
bool InTable(const unsigned char* table, char c) { return table && table[static_cast<unsigned char>(c)] != 0; }

}  // namespace

const unsigned char* GetWordCharsA() { return WordTables().first; }
const unsigned char* GetWordChars2A() { return WordTables().rest; }

bool GetLong(const char* s, long& v) { return detail::GetLong(s, v); }
bool GetDouble(const char* s, double& v) { return detail::GetDouble(s, v); }
int ToInt(const char* s) { return detail::ToInt(s); }
long double ToFloat(const char* s) { return detail::ToFloat(s); }
bool IsDigitString(const char* s, bool sign, bool blanks) { return detail::IsDigitString(s, sign, blanks); }
bool IsEqual(const char* a, const char* b) { return detail::IsEqual(a, b); }
bool IsEqual(const char* a, const char* b, int n) { return detail::IsEqual(a, b, n); }
bool IsIEqual(const char* a, const char* b, int n) { return detail::IsIEqual(a, b, n); }
// The -1 lifts the length limit.
bool IsLess(const char* a, const char* b) { return detail::IsLess(a, b, -1); }
bool IsLess(const char* a, const char* b, int n) { return detail::IsLess(a, b, n); }
int find_first_of(char c, const char* s, int pos) { return detail::FindFirstOf(c, s, pos); }
int find_first_not_of(char c, const char* s, int pos) { return detail::FindFirstNotOf(c, s, pos); }
int find_first_of2(char c1, char c2, const char* s, int pos) { return detail::FindFirstOf2(c1, c2, s, pos); }
bool FindSQLParam(const char* s, int& pos, int& len) { return detail::FindSQLParam(s, pos, len); }
char* strnewdup(const char* s, unsigned minSize) { return detail::StrNewDup(s, minSize); }

bool GetWord(const char* s, unsigned& pos, unsigned& len) {
    return GetWord(s, pos, len, GetWordCharsA(), GetWordChars2A());
}

// One table serves both roles, so each character it flags may also start a word.
bool GetWord(const char* s, unsigned& pos, unsigned& len, const unsigned char* chars) {
    return GetWord(s, pos, len, chars, chars);
}

bool GetWord(const char* s, unsigned& pos, unsigned& len, const unsigned char* first, const unsigned char* rest) {
    return detail::GetWordBy(
        s, pos, len, [first](char c) { return InTable(first, c); }, [rest](char c) { return InTable(rest, c); });
}

int GetWords(const char* s, int count, unsigned& pos, unsigned& len) {
    // The lambda picks the three-argument GetWord; the bare name of an overloaded function could
    // not be deduced as the template's argument.
    return detail::GetWords(s, count, pos, len,
                            [](const char* t, unsigned& p, unsigned& l) { return GetWord(t, p, l); });
}

}  // namespace UTL
