// Templates behind the 8-bit and 16-bit zero-terminated text helpers (Utl_str_utilitiesa and
// Utl_str_utilitiesw): one body for both character widths. Character classes are those of the C
// locale: nothing above 127 is a digit, a letter or white space.
#pragma once

#include <climits>
#include <cstdlib>
#include <sstream>
#include <string>

namespace UTL::detail {

// Going through the unsigned type of the same width keeps a negative char from being
// sign-extended: '\xE9' becomes 233 even where char is signed. The class tests and the ordering
// rely on this.
template <typename C>
unsigned Code(C c) {
    return static_cast<unsigned>(static_cast<std::make_unsigned_t<C>>(c));
}

template <typename C>
bool IsSpace(C c) {
    unsigned u = Code(c);
    // Codes 9 to 13 are tab, line feed, vertical tab, form feed and carriage return.
    return u == ' ' || (u >= 9 && u <= 13);
}

template <typename C>
bool IsDigit(C c) {
    unsigned u = Code(c);
    return u >= '0' && u <= '9';
}

template <typename C>
bool IsAlpha(C c) {
    unsigned u = Code(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

template <typename C>
bool IsAlnum(C c) {
    return IsAlpha(c) || IsDigit(c);
}

template <typename C>
unsigned FoldCase(C c) {
    unsigned u = Code(c);
    // Only A-Z is folded, 'A' (65) to 'a' (97); accented letters keep their case.
    return (u >= 'A' && u <= 'Z') ? u + 32 : u;
}

template <typename C>
size_t Length(const C* s) {
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

// The ASCII bytes of the text; a character above 127 becomes 0x7F, which no number reader takes.
template <typename C>
std::string Narrow(const C* s) {
    std::string r;
    for (size_t i = 0; s[i]; ++i) {
        unsigned u = Code(s[i]);
        r += u < 128 ? static_cast<char>(u) : '\x7F';
    }
    return r;
}

// Succeeds only when strtol used the whole text, but v is written as soon as some digits were
// read: "12ab" sets v to 12 and returns false, while "ab" leaves v alone. Leading white space and
// a sign are accepted.
template <typename C>
bool GetLong(const C* s, long& v) {
    if (!s || !*s) return false;
    std::string n = Narrow(s);
    char* end = nullptr;
    long r = std::strtol(n.c_str(), &end, 10);
    if (end == n.c_str()) return false;
    v = r;
    return *end == '\0';
}

// Follows the same pattern as GetLong, with the forms strtod accepts, so "1e3" gives 1000. v keeps
// its value only when no number could be read at the start.
template <typename C>
bool GetDouble(const C* s, double& v) {
    if (!s || !*s) return false;
    std::string n = Narrow(s);
    char* end = nullptr;
    double r = std::strtod(n.c_str(), &end);
    if (end == n.c_str()) return false;
    v = r;
    return *end == '\0';
}

// More lenient than GetLong: extraction stops at the first character that does not belong to the
// number, so "12ab" gives 12. Text without a leading number, or a number outside int, gives 0.
template <typename C>
int ToInt(const C* s) {
    if (!s || !*s) return 0;
    std::istringstream in(Narrow(s));
    int v = 0;
    in >> v;
    return in.fail() ? 0 : v;
}

template <typename C>
long double ToFloat(const C* s) {
    if (!s || !*s) return 0;
    std::istringstream in(Narrow(s));
    // Extraction goes through a float, so the result has float precision and range.
    float v = 0;
    in >> v;
    return in.fail() ? 0 : v;
}

// Takes blanks, one sign, digits and blanks in that order, and must then stand at the terminator.
// With both flags set " -12 " passes, but "- 12" does not, since blanks after the sign are not
// skipped.
template <typename C>
bool IsDigitString(const C* s, bool sign, bool blanks) {
    if (!s || !*s) return false;
    size_t i = 0;
    if (blanks)
        while (s[i] && IsSpace(s[i])) ++i;
    if (sign && (s[i] == C('+') || s[i] == C('-'))) ++i;
    while (s[i] && IsDigit(s[i])) ++i;
    if (blanks)
        while (s[i] && IsSpace(s[i])) ++i;
    return s[i] == C(0);
}

template <typename C>
bool IsEqual(const C* a, const C* b) {
    // Two null pointers are equal; null and an empty text are not.
    if (!a || !b) return !a && !b;
    size_t i = 0;
    for (; a[i] && a[i] == b[i]; ++i) {
    }
    // The loop stops at the first difference or at the end of a, and this comparison decides: "ab"
    // against "abc" compares 0 with 'c' and fails.
    return a[i] == b[i];
}

template <typename C>
bool IsEqual(const C* a, const C* b, int n) {
    if (!a || !b) return !a && !b;
    for (int i = 0; i < n; ++i) {
        if (a[i] != b[i]) return false;
        // Both texts end here together, so nothing past the terminators is read even when n is
        // larger.
        if (!a[i]) return true;
    }
    return true;
}

template <typename C>
bool IsIEqual(const C* a, const C* b, int n) {
    if (!a || !b) return !a && !b;
    for (int i = 0; i < n; ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
        if (!a[i]) return true;
    }
    return true;
}

template <typename C>
bool IsLess(const C* a, const C* b, int n) {
    if (!a) return true;
    if (!b) return false;
    // A negative n means no limit; the loop then ends at the first difference or at the common
    // terminator.
    for (int i = 0; n < 0 || i < n; ++i) {
        unsigned x = Code(a[i]), y = Code(b[i]);
        if (x != y) return x < y;
        if (!x) return false;
    }
    return false;
}

template <typename C>
int FindFirstOf(C c, const C* s, int pos) {
    if (!s) return -1;
    if (pos < 0) pos = 0;
    // Measuring first makes a pos beyond the end return -1 without reading there.
    int n = static_cast<int>(Length(s));
    for (int i = pos; i < n; ++i)
        if (s[i] == c) return i;
    return -1;
}

template <typename C>
int FindFirstNotOf(C c, const C* s, int pos) {
    if (!s) return -1;
    if (pos < 0) pos = 0;
    int n = static_cast<int>(Length(s));
    for (int i = pos; i < n; ++i)
        if (s[i] != c) return i;
    return -1;
}

template <typename C>
int FindFirstOf2(C c1, C c2, const C* s, int pos) {
    if (!s) return -1;
    if (pos < 0) pos = 0;
    int n = static_cast<int>(Length(s));
    for (int i = pos; i < n; ++i)
        if (s[i] == c1 || s[i] == c2) return i;
    return -1;
}

// Looks only at the first colon. len counts the colon too: "x=:id" gives pos 2 and len 3. When no
// name character follows the colon the result is false, yet pos and len have been written.
template <typename C>
bool FindSQLParam(const C* s, int& pos, int& len) {
    if (!s) return false;
    int p = FindFirstOf(C(':'), s, 0);
    if (p < 0) return false;
    pos = p;
    len = 1;
    while (s[pos + len] && (IsAlnum(s[pos + len]) || s[pos + len] == C('_'))) ++len;
    return len > 1;
}

// minSize counts elements including the terminator, so "ab" with 8 gives an array of 8. A null s
// is copied as an empty text.
template <typename C>
C* StrNewDup(const C* s, unsigned minSize) {
    size_t n = s ? Length(s) : 0;
    size_t size = n + 1 > minSize ? n + 1 : minSize;
    // The parentheses zero the whole array, which supplies the terminator and clears the spare
    // room.
    C* r = new C[size]();
    for (size_t i = 0; i < n; ++i) r[i] = s[i];
    return r;
}

// A word: a first character for which `first` holds, then characters for which `rest` holds.
template <typename C, typename First, typename Rest>
bool GetWordBy(const C* s, unsigned& pos, unsigned& len, First first, Rest rest) {
    size_t n = s ? Length(s) : 0;
    size_t i = 0;
    while (i < n && !first(s[i])) ++i;
    if (i >= n) {
        // Without a word, pos is the text length and len is 0.
        pos = static_cast<unsigned>(n);
        len = 0;
        return false;
    }
    size_t j = i + 1;
    while (j < n && rest(s[j])) ++j;
    pos = static_cast<unsigned>(i);
    len = static_cast<unsigned>(j - i);
    return true;
}

// Widens one span over up to count words, separators between them included, and returns how many
// it found. When it returns 0, pos and len are unchanged.
template <typename C, typename WordFn>
int GetWords(const C* s, int count, unsigned& pos, unsigned& len, WordFn word) {
    unsigned p = 0, l = 0;
    if (!s || count < 1 || !word(s, p, l)) return 0;
    pos = p;
    len = l;
    int taken = 1;
    while (taken < count) {
        unsigned from = pos + len;
        // Separate variables are needed because a failed search writes its outputs too, which
        // would spoil the span found so far.
        unsigned q = 0, m = 0;
        if (!word(s + from, q, m)) break;
        // q is relative to from. For "ab, cd ef" and count 2: pos 0, len 2, from 2, q 2, m 2, so
        // len becomes 6 and covers "ab, cd".
        len = from + q + m - pos;
        ++taken;
    }
    return taken;
}

}  // namespace UTL::detail
