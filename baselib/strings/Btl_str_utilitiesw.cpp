/*
 * Reads numbers out of text, searches, cuts and rewrites wide strings, and turns CSV, SQL, macros,
 * delimited lists and binary bytes into text or back. Most public functions are thin layers over a
 * few private workers: the lenient digit readers, ReadFloat, RPosIn, ReplaceAt and the escape
 * pair. Positions handed in and out are 1-based with 0 for "not found", while the loops index the
 * underlying std::u16string from 0, hence the many shifts by one. Scanners that take pos by
 * reference move it, so a caller can continue or cut from there. The one state kept here between
 * calls is the counter for made-up identifiers.
 */
#include "baselib/strings/Btl_str_utilitiesw.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <limits>
#include <cmath>

#include "baselib/strings/Btl_str_cstringbuilder.h"
#include "baselib/strings/Utl_str_utilitiesw.h"
#include "baselib/system/Pasu_stringtointeger.h"
#include "baselib/values/Btl_pascalobject.h"
#include "platform/vcl/DateTimeFormat.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/ResourceStrings.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Variant.h"
#include "platform/win/CodePage.h"
#include "platform/win/International.h"

namespace BTL {
namespace {

// White space of the C library for wide characters: only the ASCII ones are taken, so a reader
// behaves the same in both widths.
bool IsWhite(char16_t c) { return c == u' ' || (c >= 9 && c <= 13); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// Wider than IsWhite: control codes count as well, including code 0, so the two tests are not
// interchangeable.
bool IsBlank(char16_t c) { return c <= u' '; }

// Asked for at each use and not cached here, so a changed setting counts from the next call.
char16_t DecimalSeparatorNow() { return GetFormatDecimalSeparator(); }

// The digit run from i, saturated at `limit` (the readers stop at the first non-digit).
uint64_t ReadDigits(const std::u16string& s, size_t i, uint64_t limit) {
    // Needs a limit of at least 9, because the digit is subtracted from it below.
    uint64_t acc = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
        unsigned d = s[i] - u'0';
        // Tests before multiplying, so acc cannot wrap. With limit 2147483647 and acc 214748364, a
        // digit 7 passes and gives exactly the limit, while a digit 8 compares against 214748363
        // and returns the limit.
        if (acc > (limit - d) / 10) return limit;
        acc = acc * 10 + d;
    }
    return acc;
}

// Lenient signed reader: white space, an optional sign directly followed by a digit, digits.
// Values beyond the type saturate at its limits.
template <typename T>
bool LenientSigned(const UnicodeString& text, T& v) {
    // Text after the digits is ignored, so "12abc" reads as 12. On failure v keeps its old value,
    // which callers with a preset default depend on.
    const std::u16string& s = text.str();
    size_t i = 0;
    while (i < s.size() && IsWhite(s[i])) ++i;
    if (i >= s.size()) return false;
    bool negative = false;
    if (s[i] == u'+' || s[i] == u'-') {
        // "- 5" and a lone sign fail here. The length test has to come first, as it guards the
        // look at the next character.
        if (i + 1 >= s.size() || !IsDigit(s[i + 1])) return false;
        negative = s[i] == u'-';
        ++i;
    } else if (!IsDigit(s[i])) {
        return false;
    }
    using U = std::make_unsigned_t<T>;
    // The negative side reaches one further than the positive: for int the limit is 2147483648
    // with a minus and 2147483647 without.
    uint64_t limit = negative ? static_cast<uint64_t>(static_cast<U>(std::numeric_limits<T>::max())) + 1
                              : static_cast<uint64_t>(std::numeric_limits<T>::max());
    uint64_t mag = ReadDigits(s, i, limit);
    // The negation is done in the unsigned type, because the magnitude of the lowest value does
    // not fit the signed one: 2147483648 becomes -2147483648 without a signed overflow.
    v = negative ? static_cast<T>(0 - static_cast<U>(mag)) : static_cast<T>(mag);
    return true;
}

// Takes no sign at all, so "-1" and "+1" are both refused instead of wrapping to a large number.
// Otherwise it follows the signed reader: leading white space is skipped, trailing text ignored,
// excess saturated.
template <typename T>
bool LenientUnsigned(const UnicodeString& text, T& v) {
    const std::u16string& s = text.str();
    size_t i = 0;
    while (i < s.size() && IsWhite(s[i])) ++i;
    if (i >= s.size() || !IsDigit(s[i])) return false;
    v = static_cast<T>(ReadDigits(s, i, std::numeric_limits<T>::max()));
    return true;
}

// Replaces the first point, or failing that the first comma, by c.
UnicodeString ReplaceSeparator(const UnicodeString& s, char16_t c) {
    // At most one character changes. With c as a comma, "1.5" becomes "1,5", and a text without
    // point or comma comes back as it was.
    std::u16string r = s.str();
    size_t p = r.find(u'.');
    if (p == std::u16string::npos) p = r.find(u',');
    if (p != std::u16string::npos) r[p] = c;
    return UnicodeString(std::move(r));
}

// Reads s as if its first point, or failing that its first comma, were the settings' separator:
// that character is then the only separator the float reader accepts, so the text is read where it
// stands instead of being copied with the character replaced. The import reads every measured
// value through here; only a text without either character needs the settings.
bool ReadFloat(const UnicodeString& s, long double& v) {
    const std::u16string_view t = s.view();
    size_t p = t.find(u'.');
    if (p == std::u16string_view::npos) p = t.find(u',');
    TFormatSettings fs;
    // Set on a local settings object, so reading "1,5" and then "1.5" works without touching the
    // settings in force.
    fs.DecimalSeparator = p == std::u16string_view::npos ? DecimalSeparatorNow() : t[p];
    return ::TextToFloat(s, v, fs);
}

// Digits are left out because an identifier may not start with one; TransformToValidIdent adds the
// digit test for the later positions.
bool IsIdentChar(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }

// Atomic, so that two threads asking at once get different numbers. It is shared by all prefixes
// and is not reset here.
std::atomic<int> g_identCounter{0};

// Letters and white space of the Unicode classes, as far as SQL texts need them.
bool IsLetter(char16_t c) {
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return true;
    if (c < 0x80) return false;
    // Latin-1 characters that count as letters but lie below the accented range: the two ordinal
    // indicators and the micro sign.
    if (c == 0xAA || c == 0xB5 || c == 0xBA) return true;
    // The multiplication and division signs sit in the middle of the accented letters and have to
    // be taken out.
    if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;
    // Ideographs have no upper or lower case, so the case test below would miss them and they need
    // their own range.
    if (c >= 0x4E00 && c <= 0x9FFF) return true;
    // Anything else counts as a letter if it has a counterpart in the other case; letters of other
    // scripts without case are therefore not recognised.
    return UpperChar(c) != c || LowerChar(c) != c;
}

// Adds next line, the no-break spaces, the typographic spaces, the line and paragraph separators
// and the ideographic space to the ASCII set. The zero-width space 0x200B is outside the range.
bool IsUnicodeWhite(char16_t c) {
    return IsWhite(c) || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Returns -1 for a character that is no hex digit, so callers must test the sign before they
// calculate with the result.
int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

}  // namespace

// ---- Numbers in text ----

bool IsInt(const UnicodeString& s) {
    // Leading blanks are dropped first, so the test for x sees the first real character. The empty
    // check must precede t[1], which is the first character in 1-based counting.
    UnicodeString t = s.TrimLeft();
    if (!t.IsEmpty() && (t[1] == u'x' || t[1] == u'X')) return false;
    int v = 0, err = 0;
    StringToInteger(t, v, err);
    return err == 0;
}

// Stricter than IsInt: nothing is trimmed, so " 5" is refused here while IsInt accepts it.
bool IsIntStrong(const UnicodeString& s) {
    if (!s.IsEmpty() && (s[1] == u' ' || s[1] == u'x' || s[1] == u'X')) return false;
    int v = 0, err = 0;
    StringToInteger(s, v, err);
    return err == 0;
}

// Asks whether a number starts the text, not whether the text is one: "12abc" passes, and so does
// a number too large for 64 bits, which the reader saturates.
bool IsIntType(const UnicodeString& s) {
    int64_t v = 0;
    return LenientSigned(s, v);
}

// A value too large is no failure: "3000000000" gives 2147483647 and true.
bool ToInt(const UnicodeString& s, int& v) { return LenientSigned(s, v); }
bool ToInt(const UnicodeString& s, int64_t& v) { return LenientSigned(s, v); }
bool StrToInt64(const UnicodeString& s, int64_t& v) { return LenientSigned(s, v); }

// The quoted input goes into the message. Out-of-range text does not raise, as the reader
// saturates it; the exception means that no number was found at the start.
int64_t StrToInt64(const UnicodeString& s) {
    int64_t v = 0;
    if (!LenientSigned(s, v)) {
        CStringBuilder b;
        b << u'\'' << s << u'\'' << UnicodeString(u" to int64 conversion error");
        throw EVariantError(b.ToString());
    }
    return v;
}

// def stands in for unreadable text only; a number out of range gives the nearest limit of the
// type.
int64_t StrToInt64Def(const UnicodeString& s, int64_t def) {
    int64_t v = 0;
    return LenientSigned(s, v) ? v : def;
}

bool StrToUInt(const UnicodeString& s, unsigned& v) { return LenientUnsigned(s, v); }
bool StrToUInt64(const UnicodeString& s, uint64_t& v) { return LenientUnsigned(s, v); }

uint64_t StrToUInt64Def(const UnicodeString& s, uint64_t def) {
    uint64_t v = 0;
    return LenientUnsigned(s, v) ? v : def;
}

bool HexToInt(const UnicodeString& s, int& v) {
    const std::u16string& t = s.str();
    size_t i = 0;
    while (i < t.size() && IsWhite(t[i])) ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) negative = t[i++] == u'-';
    // The prefix is skipped only if a hex digit follows it. In "0xg" the 0 is thus read as the
    // number itself, giving 0 and true, instead of leaving no digits at all.
    if (i + 2 < t.size() + 0 && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X') && HexValue(t[i + 2]) >= 0)
        i += 2;
    uint32_t acc = 0;
    int digits = 0;
    for (; i < t.size() && HexValue(t[i]) >= 0; ++i, ++digits) acc = acc * 16 + static_cast<uint32_t>(HexValue(t[i]));
    if (digits == 0) return false;
    if (negative) acc = 0u - acc;
    // Eight digits fill all 32 bits and are taken as a signed pattern, so "FFFFFFFF" gives -1.
    v = static_cast<int32_t>(acc);
    return true;
}

// The result 0 covers both a real zero and unreadable text; the overload with the bool tells them
// apart.
int HexToInt(const UnicodeString& s) {
    int v = 0;
    HexToInt(s, v);
    return v;
}

UnicodeString AdaptDecimalSeparator(const UnicodeString& s) { return ReplaceSeparator(s, DecimalSeparatorNow()); }
UnicodeString SetDecimalSeparator(const UnicodeString& s, char16_t c) { return ReplaceSeparator(s, c); }

// Works in one direction, from the first comma to a point, and does not ask for the separator in
// force.
UnicodeString SetSqlDecimalSeparator(const UnicodeString& s) {
    std::u16string r = s.str();
    size_t p = r.find(u',');
    if (p != std::u16string::npos) r[p] = u'.';
    return UnicodeString(std::move(r));
}

bool IsDouble(const UnicodeString& s) {
    long double v = 0;
    return ReadFloat(s, v);
}

// v is written after a successful read, so a caller's preset value survives bad text.
bool ToDouble(const UnicodeString& s, double& v) {
    long double r = 0;
    if (!ReadFloat(s, r)) return false;
    v = static_cast<double>(r);
    return true;
}

// StrToFloat reads with the settings in force, so the separator has to be adapted first. Unlike
// the bool overload, this one raises on bad text.
long double ToDouble(const UnicodeString& s) { return ::StrToFloat(AdaptDecimalSeparator(s).Trim()); }

long double ToDoubleEx(const UnicodeString& s) {
    // A text holding the time separator is read as a time of day, and the result is the fraction
    // of a day: with a colon as separator, "12:00" gives 0.5.
    if (s.Pos(UnicodeString(GetFormatSettings().TimeSeparator)) > 0) return ::StrToTime(s.Trim()).Val;
    return ToDouble(s);
}

long double ToDoubleDef(const UnicodeString& s, double def) {
    long double r = 0;
    return ReadFloat(s, r) ? r : def;
}

long double ToDoubleDef(const char16_t* s, double def) { return ToDoubleDef(UnicodeString(s), def); }

UnicodeString FormatInt(const UnicodeString& format, int v) { return ::FormatFloat(format, static_cast<long double>(v)); }

UnicodeString FormatInt64(const UnicodeString& format, int64_t v) {
    return ::FormatFloat(format, static_cast<long double>(v));
}

UnicodeString FillNumberLeftW(int n, int max) {
    // The width is the exact number of decimal digits of max.
    int width = 0;
    // For max 1000 the width is 4, so 7 becomes "0007". With max zero or negative the loop does
    // not run and nothing is padded.
    for (int64_t m = max; m > 0; m /= 10) ++width;
    // Widened before negating, because the lowest int has no positive counterpart in int.
    int64_t a = n < 0 ? -static_cast<int64_t>(n) : n;
    UnicodeString digits = ::IntToStr(a);
    if (digits.Length() < width) digits = UnicodeString::StringOfChar(u'0', width - digits.Length()) + digits;
    // The sign goes in front of the padding and does not count towards the width: -7 with max 100
    // gives "-007". A number longer than the width is not cut.
    return n < 0 ? u"-" + digits : digits;
}

UnicodeString InsertNumber(const UnicodeString& pattern, const UnicodeString& placeholder, int n) {
    int p = pattern.Pos(placeholder);
    // Without the placeholder the number is simply appended, unpadded.
    if (p == 0) return pattern + ::IntToStr(n);
    UnicodeString f = pattern;
    f.Delete(p, placeholder.Length());
    // The placeholder's length sets the minimum number of digits: "##" turns into "00", so 7
    // prints as 07. The rest of the pattern goes through FormatFloat too, so characters that mean
    // something in a number format act as such there.
    f.Insert(UnicodeString::StringOfChar(u'0', placeholder.Length()), p);
    return FormatInt(f, n);
}

UnicodeString TrimFloat(const UnicodeString& s) {
    char16_t sep = DecimalSeparatorNow();
    std::u16string t = AdaptDecimalSeparator(s).Trim().str();
    // Whole numbers return here with their zeros kept: "007" stays "007", and "100" must not lose
    // its trailing zeros.
    if (t.find(sep) == std::u16string::npos) return UnicodeString(t);
    while (t.size() > 1 && t[0] == u'0' && t[1] != sep) t.erase(0, 1);
    while (t.size() > 1 && t.back() == u'0' && t[t.size() - 2] != sep) t.pop_back();
    // Together with the two loops above, this leaves a digit on both sides of the separator. With
    // a point in force "00.500" gives "0.5", ".5" gives "0.5", "3." gives "3.0" and "1.000" stops
    // at "1.0".
    if (!t.empty() && t[0] == sep) t.insert(t.begin(), u'0');
    if (!t.empty() && t.back() == sep) t += u'0';
    return UnicodeString(t);
}

int GetPrecision(const UnicodeString& s) {
    UnicodeString t = TrimFloat(s);
    int n = t.Length();
    // Counts the characters of the trimmed text without the separator: "12.50" becomes "12.5" and
    // gives 3. The leading zero of "0.5" counts as well, giving 2.
    if (n > 1 && t.Pos(UnicodeString(DecimalSeparatorNow())) > 0) --n;
    return n;
}

int GetDigits(const UnicodeString& s) {
    UnicodeString t = TrimFloat(s);
    int p = t.Pos(UnicodeString(DecimalSeparatorNow()));
    // Trailing zeros are gone by now, so "12.50" gives 4 - 3 = 1. One zero is left after the
    // separator, so "1.000" also gives 1.
    return p > 0 ? t.Length() - p : 0;
}

void GetFloatFormat(const UnicodeString& s, int& precision, int& digits) {
    precision = GetPrecision(s);
    digits = GetDigits(s);
}

// Gives the first character if it cannot begin a plain number, and 0 if there is none. A sign
// counts as a prefix: "-5" gives the minus.
char16_t GetPrefix(const UnicodeString& s) {
    UnicodeString t = s.TrimLeft();
    if (t.IsEmpty() || IsDigit(t[1]) || t[1] == DecimalSeparatorNow()) return 0;
    return t[1];
}

UnicodeString ClearPrefix(const UnicodeString& s) {
    std::u16string t = s.TrimLeft().str();
    char16_t sep = DecimalSeparatorNow();
    // Drops the whole run before the first digit or separator, not just the one character that
    // GetPrefix reports: "<= 5" becomes "5". A minus goes too, and a text without digit or
    // separator ends up empty.
    size_t i = 0;
    while (i < t.size() && !IsDigit(t[i]) && t[i] != sep) ++i;
    return UnicodeString(t.substr(i));
}

// ---- Substrings, search and replace ----

int CharPos(const char16_t* s, char16_t c) {
    // A null pointer counts as an empty text. The terminator is not searched, so asking for
    // character 0 gives 0.
    if (!s) return 0;
    for (int i = 0; s[i]; ++i)
        if (s[i] == c) return i + 1;
    return 0;
}

int Pos(const UnicodeString& s, char16_t c) {
    size_t p = s.str().find(c);
    return p == std::u16string::npos ? 0 : static_cast<int>(p) + 1;
}

int Pos_N2(const UnicodeString& s, char16_t c) {
    const std::u16string& t = s.str();
    size_t i = 0;
    while (i < t.size()) {
        if (t[i] == c) {
            // A doubled marker stands for the character itself and is jumped as a pair. In
            // "a&&b&c" the pair at 2 and 3 is passed and the result is 5. A single marker at the
            // very end still counts, unlike in ShortCutPos.
            if (i + 1 < t.size() && t[i + 1] == c) {
                i += 2;
                continue;
            }
            return static_cast<int>(i) + 1;
        }
        ++i;
    }
    return 0;
}

int Pos(const UnicodeString& s, const UnicodeString& sub, int start) {
    // A start below 1 means the beginning; one past the end finds nothing.
    if (start < 1) start = 1;
    if (start > s.Length()) return 0;
    return s.Pos(sub, start);
}

int PosIC(const UnicodeString& s, const UnicodeString& sub) { return ::AnsiUpperCase(s).Pos(::AnsiUpperCase(sub)); }

int CharRPos(const UnicodeString& s, char16_t c, int last) {
    // A negative or too large last means the end of the text, so -1 searches everything. A last of
    // 0 leaves nothing to search and gives 0.
    if (last < 0 || last > s.Length()) last = s.Length();
    for (int i = last; i >= 1; --i)
        if (s.str()[static_cast<size_t>(i - 1)] == c) return i;
    return 0;
}

namespace {

int RPosIn(const std::u16string& s, const std::u16string& sub, int last) {
    if (s.empty() || sub.empty()) return 0;
    int n = static_cast<int>(s.size());
    if (last < 0 || last > n) last = n;
    // The match has to end at or before last, so this is the highest 0-based index at which it may
    // begin. For "bc" in "abcabc", last 5 gives start 3 and finds position 2; last 6 gives start 4
    // and finds position 5.
    int start = last - static_cast<int>(sub.size());
    if (start < 0) return 0;
    size_t p = s.rfind(sub, static_cast<size_t>(start));
    return p == std::u16string::npos ? 0 : static_cast<int>(p) + 1;
}

}  // namespace

int RPos(const UnicodeString& s, const UnicodeString& sub, int last) { return RPosIn(s.str(), sub.str(), last); }

int RIPos(const UnicodeString& s, const UnicodeString& sub, int last) {
    std::u16string up = s.str();
    // Mapped one unit at a time, so the length stays the same and the position found also holds in
    // s.
    for (auto& c : up) c = CharUpperW(c);
    return RPosIn(up, ::AnsiUpperCase(sub).str(), last);
}

bool BeginsWith(const UnicodeString& s, const UnicodeString& sub, int at) {
    if (at < 1) return false;
    if (sub.IsEmpty()) return true;
    // Rules out a match that would run past the end and keeps the index valid for compare. An
    // empty sub has already matched by now, at any position from 1 up.
    if (at - 1 + sub.Length() > s.Length()) return false;
    return s.str().compare(static_cast<size_t>(at - 1), sub.str().size(), sub.str()) == 0;
}

int EndsWith(const UnicodeString& s, const UnicodeString& sub) {
    if (sub.IsEmpty()) return 0;
    int p = RPos(s, sub, -1);
    // Returns the position where the ending starts, not a plain yes: ".txt" in "report.txt" gives
    // 10 - 4 + 1 = 7. The comparison discards a last occurrence that lies further left.
    return (p > 0 && p == s.Length() - sub.Length() + 1) ? p : 0;
}

int IEndsWith(const UnicodeString& s, const UnicodeString& sub) {
    if (sub.IsEmpty()) return 0;
    int p = RIPos(s, sub, -1);
    return (p > 0 && p == s.Length() - sub.Length() + 1) ? p : 0;
}

char16_t CharUpperW(char16_t c) { return UpperChar(c); }

UnicodeString LeftSubString(const UnicodeString& s, int n) { return n <= 0 ? UnicodeString() : s.SubString(1, n); }

UnicodeString LeftSubStringUntil(const UnicodeString& s, char16_t c) {
    int p = Pos(s, c);
    // Without c the whole text is returned, so the result alone does not tell whether c was there.
    return p == 0 ? s : s.SubString(1, p - 1);
}

UnicodeString RightSubString(const UnicodeString& s, int n) {
    if (n <= 0) return UnicodeString();
    if (n >= s.Length()) return s;
    // The last n characters start at Length - n + 1: for "abcdef" and 2 that is position 5.
    return s.SubString(s.Length() - n + 1, n);
}

UnicodeString RightSubStringAt(const UnicodeString& s, int pos) {
    if (pos <= 0) return s;
    return s.SubString(pos, s.Length() - pos + 1);
}

// Changes s in place and hands the same object back, so that calls can be chained; the DeleteRight
// variants do likewise.
UnicodeString& DeleteLeft(UnicodeString& s, int n) {
    if (n > 0) s.Delete(1, n);
    return s;
}

UnicodeString& DeleteRight(UnicodeString& s, int n) {
    if (n <= 0) return s;
    if (n >= s.Length()) {
        s = UnicodeString();
    } else {
        s.SetLength(s.Length() - n);
    }
    return s;
}

UnicodeString& DeleteRightAt(UnicodeString& s, int pos) {
    if (pos <= 0) {
        s = UnicodeString();
    } else if (pos <= s.Length()) {
        // The character at pos goes too: pos 3 in "abcdef" leaves "ab". A pos past the end changes
        // nothing, while pos 0 or less empties the text above.
        s.SetLength(pos - 1);
    }
    return s;
}

UnicodeString ConsumeLeftSubString(UnicodeString& s, const UnicodeString& delim, bool all) {
    // An empty delimiter is treated as not found, so that a loop over the pieces cannot stall on
    // pieces of length zero.
    int p = delim.IsEmpty() ? 0 : s.Pos(delim);
    if (p > 0) {
        UnicodeString left = s.SubString(1, p - 1);
        // Removes the piece together with its delimiter: "a;b;c" returns "a" and leaves "b;c".
        s.Delete(1, p - 1 + delim.Length());
        return left;
    }
    // all decides about the last piece, which has no delimiter behind it. With false s stays
    // untouched and the result is empty; with true the rest is handed over and s emptied, which is
    // what ends a loop over the pieces.
    if (!all) return UnicodeString();
    UnicodeString left = s;
    s = UnicodeString();
    return left;
}

void GetSubStrings(const UnicodeString& s, const UnicodeString& delim, UnicodeString& left, UnicodeString& right) {
    // s is copied into right before left is written, so s may be the same object as either output.
    // Without the delimiter everything lands in left and right is empty.
    right = s;
    left = ConsumeLeftSubString(right, delim, true);
}

UnicodeString DelimSubString2(const UnicodeString& s, char16_t open, char16_t close, int start) {
    const std::u16string& t = s.str();
    if (start < 1) start = 1;
    size_t n = t.size();
    size_t i = static_cast<size_t>(start - 1);
    while (i + 1 < n && t[i] != open) ++i;
    // The loop stops at the last character, since an opening one there can have nothing behind it.
    // A start past the end is caught here as well.
    if (i + 1 >= n) return UnicodeString();
    // The first closing character ends the piece and nesting is not counted: "(a(b)c)" gives
    // "a(b". GetSubString counts the nesting.
    size_t e = t.find(close, i + 1);
    if (e == std::u16string::npos) return UnicodeString();
    return UnicodeString(t.substr(i + 1, e - i - 1));
}

UnicodeString DelimSubString(const UnicodeString& s, char16_t c, int start) { return DelimSubString2(s, c, c, start); }

UnicodeString GetWord(const UnicodeString& s, int& pos, char16_t marker) {
    int n = s.Length();
    if (pos > n) return UnicodeString();
    if (pos < 1) pos = 1;
    const std::u16string& t = s.str();
    int i = pos;
    while (i <= n && t[static_cast<size_t>(i - 1)] != marker) ++i;
    if (i >= n) {  // no marker, or the marker is the last character
        // Here pos is left on the last character, from where a further call again finds nothing,
        // so a loop must end on an empty result at that position.
        pos = n;
        return UnicodeString();
    }
    const unsigned char* first = UTL::GetWordCharsW();
    const unsigned char* rest = UTL::GetWordChars2W();
    // i is the marker's 1-based position, so t[i] is the character after it. That one is tested
    // with its own table, separate from the one for the rest of the word.
    if (!UTL::IsWordChar(first, t[static_cast<size_t>(i)])) {
        pos = i + 1;
        return UnicodeString();
    }
    int j = i + 2;  // 1-based position after the first word character
    while (j <= n && UTL::IsWordChar(rest, t[static_cast<size_t>(j - 1)])) ++j;
    pos = j > n ? n : j;
    // The marker is part of the result. In "x @name y" with '@' the marker is at 3 and, if letters
    // are word characters and the blank is not, j stops at 8: five characters, "@name", and pos is
    // 8.
    return s.SubString(i, j - i);
}

UnicodeString GetWord(const UnicodeString& s, char16_t marker) {
    int pos = 1;
    return GetWord(s, pos, marker);
}

void TrimEnd(UnicodeString& s) { s = s.TrimRight(); }

void ReduceLength(UnicodeString& s, int n) {
    if (n >= 0 && n < s.Length()) s.SetLength(n);
}

bool ReduceLength(UnicodeString& s, int n, const UnicodeString& tail) {
    if (n < 0 || n >= s.Length()) return false;
    // n limits the part kept, not the result: "abcdef" cut to 3 with "..." is six characters long
    // again. The tail is added only when something was cut, which the return value reports.
    s.SetLength(n);
    s += tail;
    return true;
}

UnicodeString ShrinkString(const UnicodeString& s, int n, const UnicodeString& tail) {
    UnicodeString r = s;
    ReduceLength(r, n, tail);
    return r;
}

UnicodeString& AddString(UnicodeString& s, const UnicodeString& add, const UnicodeString& sep) {
    // An empty s takes no separator in front. An empty add still gets one, in contrast to StrCatW,
    // which drops the separator if either side is empty.
    if (s.IsEmpty()) {
        s = add;
    } else {
        s += sep;
        s += add;
    }
    return s;
}

UnicodeString StrCatW(const UnicodeString& a, const UnicodeString& b, const UnicodeString& sep) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return a + sep + b;
}

UnicodeString ConcatenateStrings(const UnicodeString& head, const UnicodeString& tail, int max,
                                 const UnicodeString& filler) {
    if (head.Length() + tail.Length() <= max) return head + tail;
    // The tail is not shortened, so the result may exceed max if the filler and the tail alone are
    // already too long.
    if (filler.Length() + tail.Length() > max) return filler + tail;
    // What is left for the head: with max 10, a filler of one character and a tail of four, the
    // head keeps 10 - 1 - 4 = 5 characters.
    int n = max - filler.Length() - tail.Length();
    return (n > 0 ? head.SubString(1, n) : UnicodeString()) + filler + tail;
}

UnicodeString FillString(const UnicodeString& s, int len, char16_t c) {
    // Pads but does not cut: a text already as long as len comes back unchanged.
    return s.Length() >= len ? s : s + UnicodeString::StringOfChar(c, len - s.Length());
}

UnicodeString FillStringLeft(const UnicodeString& s, int len, char16_t c) {
    return s.Length() >= len ? s : UnicodeString::StringOfChar(c, len - s.Length()) + s;
}

UnicodeString CharReplace(const UnicodeString& s, char16_t from, char16_t to) {
    std::u16string r = s.str();
    for (auto& c : r)
        if (c == from) c = to;
    return UnicodeString(std::move(r));
}

UnicodeString DeleteChars(const UnicodeString& s, char16_t c) {
    std::u16string r;
    for (char16_t x : s.str())
        if (x != c) r += x;
    return UnicodeString(std::move(r));
}

// Trim takes blanks and control codes off the ends; inside the text only the space itself is
// removed, so a tab between words stays.
UnicodeString ClearBlanks(const UnicodeString& s) { return DeleteChars(s.Trim(), u' '); }

UnicodeString& Delete1stSubString(UnicodeString& s, const UnicodeString& sub) {
    int p = s.Pos(sub);
    if (p > 0) s.Delete(p, sub.Length());
    return s;
}

namespace {

UnicodeString ReplaceAt(const UnicodeString& s, int p, int oldLength, const UnicodeString& newText, int max) {
    UnicodeString r = s;
    if (p > 0) {
        r.Delete(p, oldLength);
        r.Insert(newText, p);
    }
    // The limit holds even if nothing was replaced (p is 0). A max of zero or less means no limit.
    if (max > 0 && max < r.Length()) r.SetLength(max);
    return r;
}

}  // namespace

UnicodeString Exchange1stSubStr(const UnicodeString& s, const UnicodeString& oldText, const UnicodeString& newText,
                                int max) {
    return ReplaceAt(s, s.Pos(oldText), oldText.Length(), newText, max);
}

UnicodeString Exchange1stSubStrIC(const UnicodeString& s, const UnicodeString& oldText,
                                  const UnicodeString& newText, int max) {
    // Case mapping keeps the length here (one unit to one unit), so the position holds in s.
    return ReplaceAt(s, ::AnsiLowerCase(s).Pos(::AnsiLowerCase(oldText)), oldText.Length(), newText, max);
}

UnicodeString ExchangeAll(const UnicodeString& s, const UnicodeString& oldText, const UnicodeString& newText) {
    return ::StringReplace(s, oldText, newText, rfReplaceAll);
}

UnicodeString ExchangeAll(const UnicodeString& s, char16_t c, const UnicodeString& newText) {
    // Spares the rebuild when there is nothing to do. Otherwise inserted text is not scanned
    // again, so newText may contain c.
    if (Pos(s, c) == 0) return s;
    std::u16string r;
    for (char16_t x : s.str()) {
        if (x == c) {
            r += newText.str();
        } else {
            r += x;
        }
    }
    return UnicodeString(std::move(r));
}

UnicodeString ExchangeAll(const UnicodeString& s, const UnicodeString& oldText, const UnicodeString& newText,
                          const UnicodeString& quotes) {
    // An empty oldText would match everywhere without advancing i, and the loop below would not
    // end.
    if (oldText.IsEmpty()) return s;
    const std::u16string& t = s.str();
    const std::u16string& o = oldText.str();
    std::u16string r;
    char16_t quote = 0;
    size_t i = 0;
    while (i < t.size()) {
        char16_t c = t[i];
        if (quote) {
            r += c;
            // The character that opened a quoted part is the one that closes it, so other quotes
            // inside are plain text. Replacing a by b turns "a 'a' a" into "b 'a' b"; an unclosed
            // quote protects the rest of the text.
            if (c == quote) quote = 0;
            ++i;
        } else if (quotes.str().find(c) != std::u16string::npos) {
            r += c;
            quote = c;
            ++i;
        } else if (t.compare(i, o.size(), o) == 0) {
            r += newText.str();
            i += o.size();
        } else {
            r += c;
            ++i;
        }
    }
    return UnicodeString(std::move(r));
}

// ---- Commands, quoting, escapes ----

UnicodeString GetSubString(const UnicodeString& s, int& pos, bool skipBlanks, char16_t open, char16_t close,
                           char16_t escape) {
    const std::u16string& t = s.str();
    int n = s.Length();
    if (pos < 1) pos = 1;
    int i = pos;
    if (skipBlanks) {
        int from = i;
        while (i <= n && IsBlank(t[static_cast<size_t>(i - 1)])) ++i;
        // If the opening character is itself a blank, the skip has run past it; stepping back
        // makes the last skipped blank the opening one.
        if (IsBlank(open) && i > from) --i;
    } else {
        while (i <= n && t[static_cast<size_t>(i - 1)] != open) ++i;
    }
    // Set before the test, so even without an opening character the caller learns where the scan
    // stopped, past any blanks skipped.
    pos = i;
    if (i > n || t[static_cast<size_t>(i - 1)] != open) return UnicodeString();
    int j = i + 1;  // 1-based scan position
    // With different opening and closing characters, inner pairs are counted and kept: "(a(b)c)"
    // gives "a(b)c". With equal ones the next occurrence closes.
    int depth = 1;
    bool closed = false;
    while (j <= n) {
        char16_t c = t[static_cast<size_t>(j - 1)];
        if (escape && c == escape) {
            // Stepping over the next character keeps an escaped closing one from ending the piece.
            // At the end of the text the step is 1, so j does not pass n + 1.
            j += (j + 1 <= n) ? 2 : 1;  // the escaped character is taken unseen
            continue;
        }
        if (open == close) {
            if (c == close) {
                closed = true;
                break;
            }
        } else if (c == open) {
            ++depth;
        } else if (c == close && --depth == 0) {
            closed = true;
            break;
        }
        ++j;
    }
    int contentLength = j - i - 1;
    // One past the closing character: in "f(ab)" with the opening at 2, j stops at 5, the content
    // is 2 long and pos becomes 6. Without a closing character pos lands beyond the text and the
    // result is empty.
    pos = i + contentLength + 2;
    if (!closed || contentLength == 0) return UnicodeString();
    std::u16string content = t.substr(static_cast<size_t>(i), static_cast<size_t>(contentLength));
    if (!escape) return UnicodeString(std::move(content));
    std::u16string r;
    for (size_t k = 0; k < content.size(); ++k) {
        if (content[k] == escape) {
            // Drops the escape character and takes the one after it as it is, so a doubled escape
            // leaves one.
            if (k + 1 < content.size()) r += content[++k];
        } else {
            r += content[k];
        }
    }
    return UnicodeString(std::move(r));
}

UnicodeString GetSubString(const UnicodeString& s, bool skipBlanks, char16_t open, char16_t close, char16_t escape) {
    int pos = 1;
    return GetSubString(s, pos, skipBlanks, open, close, escape);
}

int GetCommandPosition(const UnicodeString& s, const UnicodeString& command) {
    int p = s.Pos(command);
    if (p == 0) return 0;
    int q = p + command.Length();
    // The command must not run on into a longer word: where letters are word characters, "Print"
    // is not found in "Printer(x)". The first occurrence decides, and the character before it is
    // not looked at.
    if (q <= s.Length() && UTL::IsWordChar(UTL::GetWordChars2W(), s.str()[static_cast<size_t>(q - 1)])) return 0;
    return p;
}

// An empty result may mean a missing command or an empty parameter; GetCommandParameter2 separates
// the two by its return value and leaves result alone if the command is missing.
UnicodeString GetCommandParameter(const UnicodeString& s, const UnicodeString& command, char16_t open,
                                  char16_t close, char16_t escape) {
    UnicodeString r;
    GetCommandParameter2(r, s, command, open, close, escape);
    return r;
}

bool GetCommandParameter2(UnicodeString& result, const UnicodeString& s, const UnicodeString& command,
                          char16_t open, char16_t close, char16_t escape) {
    int p = GetCommandPosition(s, command);
    if (p == 0) return false;
    int pos = p + command.Length();
    result = GetSubString(s, pos, true, open, close, escape);
    return true;
}

bool CutCommand(UnicodeString& s, const UnicodeString& command) {
    int p = GetCommandPosition(s, command);
    if (p == 0) return false;
    s.Delete(p, command.Length());
    return true;
}

bool CutCommand(UnicodeString& s, UnicodeString& parameter, const UnicodeString& command, char16_t open,
                char16_t close, char16_t escape) {
    parameter = UnicodeString();
    int p = GetCommandPosition(s, command);
    if (p == 0) return false;
    int pos = p + command.Length();
    parameter = GetSubString(s, pos, true, open, close, escape);
    // GetSubString has moved pos behind the parameter, so one deletion takes command and
    // parameter. In "x Cmd(ab) y" p is 3 and pos 10, so seven characters go. If no opening
    // character follows, the blanks skipped after the command go with it.
    s.Delete(p, pos - p);
    return true;
}

UnicodeString CutCommandParameter(UnicodeString& s, const UnicodeString& command, char16_t open, char16_t close,
                                  char16_t escape) {
    int p = GetCommandPosition(s, command);
    if (p == 0) return UnicodeString();
    int pos = p + command.Length();
    UnicodeString parameter = GetSubString(s, pos, true, open, close, escape);
    // With an empty parameter the text stays as it is, so "Cmd()" is left standing here while the
    // CutCommand overload with a parameter removes it.
    if (!parameter.IsEmpty()) s.Delete(p, pos - p);
    return parameter;
}

bool IsQuotedStr(const UnicodeString& s, char16_t quote) {
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    return s.Length() > 1 && s.str().front() == quote && s.str().back() == quote;
}

// Each end is handled on its own, so a text quoted on one side loses that quote. Doubled quotes
// inside are left as they are.
UnicodeString ExtractQuotedStr(const UnicodeString& s, char16_t quote) {
    std::u16string r = s.str();
    if (!r.empty() && r.front() == quote) r.erase(0, 1);
    if (!r.empty() && r.back() == quote) r.pop_back();
    return UnicodeString(std::move(r));
}

namespace {

UnicodeString ApplyEscapes(const UnicodeString& s, bool quotes) {
    const std::u16string& t = s.str();
    std::u16string r;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == u'\\' && i + 1 < t.size()) {
            char16_t c = t[i + 1];
            // Stays 0 for an unknown sequence; the backslash is then copied like any character and
            // the next one read normally. A backslash at the very end is kept too.
            char16_t out = 0;
            if (c == u'n') out = u'\n';
            else if (c == u'r') out = u'\r';
            else if (c == u't') out = u'\t';
            else if (c == u'\\') out = u'\\';
            else if (quotes && c == u'"') out = u'"';
            else if (quotes && c == u'\'') out = u'\'';
            if (out) {
                r += out;
                ++i;
                continue;
            }
        }
        r += t[i];
    }
    return UnicodeString(std::move(r));
}

UnicodeString InsertEscapes(const UnicodeString& s, bool quotes) {
    std::u16string r;
    for (char16_t c : s.str()) {
        // Doubling the backslash makes the result reversible: ApplyEscapes with the same quotes
        // flag gives back the original, even where a backslash stood before an n.
        if (c == u'\\') r += u"\\\\";
        else if (c == u'\n') r += u"\\n";
        else if (c == u'\r') r += u"\\r";
        else if (c == u'\t') r += u"\\t";
        else if (quotes && c == u'\'') r += u"\\'";
        else if (quotes && c == u'"') r += u"\\\"";
        else r += c;
    }
    return UnicodeString(std::move(r));
}

}  // namespace

UnicodeString ApplyEscapeSequences(const UnicodeString& s) { return ApplyEscapes(s, false); }
UnicodeString ApplyEscapeSequences2(const UnicodeString& s) { return ApplyEscapes(s, true); }
UnicodeString InsertEscapeSequences(const UnicodeString& s) { return InsertEscapes(s, false); }
UnicodeString InsertEscapeSequences2(const UnicodeString& s) { return InsertEscapes(s, true); }

UnicodeString TransformToValidIdent(const UnicodeString& s, char16_t replacement) {
    std::u16string t = s.str();
    // Runs from the end so that an erase does not shift characters still to be looked at. Index 0
    // is left out because stricter rules apply to it below.
    for (size_t i = t.size(); i-- > 1;) {
        if (!IsIdentChar(t[i]) && !IsDigit(t[i])) {
            if (replacement) t[i] = replacement;
            else t.erase(i, 1);
        }
    }
    // A digit is not allowed in first place: with '_' as the replacement "3D-Plot" becomes
    // "_D_Plot". A replacement of 0 means delete, not insert a zero character.
    if (!t.empty() && !IsIdentChar(t[0])) {
        if (replacement) t[0] = replacement;
        else t.erase(0, 1);
    }
    return UnicodeString(std::move(t));
}

UnicodeString TransformToValidIdent(const UnicodeString& s, char16_t replacement, const UnicodeString& prefix) {
    UnicodeString r = TransformToValidIdent(s, replacement);
    // A name is made up only when nothing is left of s, for example when a replacement of 0 has
    // deleted all of "---".
    if (r.IsEmpty()) r = prefix + ::IntToStr(++g_identCounter);
    return r;
}

int ShortCutPos(const UnicodeString& s, char16_t marker) {
    const std::u16string& t = s.str();
    size_t i = 0;
    while (i < t.size()) {
        if (t[i] == marker) {
            // A marker at the very end has no character to mark and does not count. Doubled
            // markers are jumped as in Pos_N2.
            if (i + 1 >= t.size()) return 0;
            if (t[i + 1] == marker) {
                i += 2;
                continue;
            }
            return static_cast<int>(i) + 1;
        }
        ++i;
    }
    return 0;
}

UnicodeString ClearShortCut(const UnicodeString& s, char16_t marker) {
    UnicodeString r = s;
    // Each deletion shifts the text, so the search starts anew. Doubled markers stay doubled:
    // "&File && E&xit" becomes "File && Exit".
    for (int p = Pos_N2(r, marker); p > 0; p = Pos_N2(r, marker)) r.Delete(p, 1);
    return r;
}

UnicodeString DeleteSubStrings(const UnicodeString& s, char16_t open, char16_t close) {
    std::u16string r;
    int depth = 0;
    for (char16_t c : s.str()) {
        // Decided before depth changes, so the outermost opening character is still copied and the
        // line for depth 1 keeps its closing partner: "f(a(b)c)d" gives "f()d". open and close
        // must differ, as the first branch would take both and depth would not fall again.
        bool copy = depth == 0;
        if (c == open) {
            ++depth;
        } else if (c == close && depth > 0) {
            if (depth == 1) copy = true;
            --depth;
        }
        if (copy) r += c;
    }
    return UnicodeString(std::move(r));
}

UnicodeString DelDelimitedSubStrings(const UnicodeString& s, const UnicodeString& begin, const UnicodeString& end,
                                     const UnicodeString& quotes) {
    const std::u16string& t = s.str();
    const std::u16string& b = begin.str();
    const std::u16string& e = end.str();
    std::u16string r;
    char16_t quote = 0;
    int depth = 0;
    size_t i = 0;
    while (i < t.size()) {
        char16_t c = t[i];
        if (quote) {
            if (depth == 0) r += c;
            // Quotes are followed inside a deleted section as well, so an end mark within quotes
            // does not close it. The quoted text itself is copied only at depth 0.
            if (c == quote) quote = 0;
            ++i;
        } else if (quotes.str().find(c) != std::u16string::npos) {
            if (depth == 0) r += c;
            quote = c;
            ++i;
        } else if (!b.empty() && t.compare(i, b.size(), b) == 0) {
            ++depth;
            i += b.size();
        } else if (depth > 0 && !e.empty() && t.compare(i, e.size(), e) == 0) {
            --depth;
            i += e.size();
        } else {
            if (depth == 0) r += c;
            ++i;
        }
    }
    return UnicodeString(std::move(r));
}

// ---- CSV and SQL text ----

UnicodeString& AddCSVString(UnicodeString& line, const UnicodeString& value, const UnicodeString& sep) {
    UnicodeString field = ExchangeAll(value, u"\"", u"\"\"");
    // A value is quoted if it contains the separator, and also if it is the first one on the line
    // and begins with ID, even without a separator in it.
    if ((!sep.IsEmpty() && value.Pos(sep) > 0) || (line.IsEmpty() && value.StartsWith(u"ID")))
        field = u"\"" + field + u"\"";
    if (line.IsEmpty()) {
        line = field;
    } else {
        line += sep;
        line += field;
    }
    return line;
}

// Doubles the single quotes but does not add the enclosing ones, which are left to the caller:
// "it's" becomes "it''s".
UnicodeString SQLValueDelim(const UnicodeString& s) { return ExchangeAll(s, u"'", u"''"); }

UnicodeString GetNextSqlToken(const UnicodeString& s, int& pos) {
    const std::u16string& t = s.str();
    int n = s.Length();
    if (pos > n) return UnicodeString();
    if (pos < 1) pos = 1;
    size_t i = static_cast<size_t>(pos - 1);
    while (i + 1 < t.size() && IsUnicodeWhite(t[i])) ++i;
    // pos is set to the start of the token, not behind it, so the caller has to add the token's
    // length before asking for the next one.
    pos = static_cast<int>(i) + 1;
    char16_t c = t[i];
    if (IsUnicodeWhite(c)) return UnicodeString();
    // The point belongs to a name, so a qualified name such as schema.table comes back as one
    // token.
    auto nameChar = [](char16_t x) { return IsLetter(x) || IsDigit(x) || x == u'$' || x == u'.' || x == u'_'; };
    // Signs are accepted at any place so that "1.5E-3" stays whole; as a result "1+2" is one token
    // too.
    auto numberChar = [](char16_t x) {
        return IsDigit(x) || x == u'+' || x == u'-' || x == u'.' || x == u'E' || x == u'e';
    };
    // Defined by what ends it: a character that could start a name, a number without sign, or a
    // quoted part. White space is not among those, so in "a = 5" the second token is "= " with its
    // blank.
    auto operatorChar = [](char16_t x) {
        return !(IsLetter(x) || IsDigit(x) || x == u'$' || x == u'_' || x == u'.' || x == u'[' || x == u'\'' ||
                 x == u'"');
    };
    size_t j = i + 1;
    if (IsLetter(c)) {
        while (j < t.size() && nameChar(t[j])) ++j;
    } else if (c == u'"' || c == u'[') {
        char16_t closing = c == u'"' ? u'"' : u']';
        size_t e = t.find(closing, i + 1);
        // The closing character belongs to the token; if it is missing, the token runs to the end
        // of the text.
        j = e == std::u16string::npos ? t.size() : e + 1;
    } else if (IsDigit(c) || c == u'+' || c == u'-' || c == u'.') {
        while (j < t.size() && numberChar(t[j])) ++j;
    } else if (c == u'\'') {
        // The preset stands if no closing quote is found. A doubled quote is text inside the
        // literal, so 'it''s' is a single token.
        j = t.size();
        for (size_t k = i + 1; k < t.size(); ++k) {
            if (t[k] == u'\'') {
                if (k + 1 < t.size() && t[k + 1] == u'\'') {
                    ++k;
                    continue;
                }
                j = k + 1;
                break;
            }
        }
    } else {
        while (j < t.size() && operatorChar(t[j])) ++j;
    }
    return UnicodeString(t.substr(i, j - i));
}

// ---- Binary data as text ----

UnicodeString BinaryDataToHexW(const void* data, int count) {
    static const char16_t* kHex = u"0123456789abcdef";
    std::u16string r;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (int i = 0; p && i < count; ++i) {
        // The high half of the byte comes first: 0x3A gives "3a". A null pointer or a count of
        // zero gives an empty text.
        r += kHex[p[i] >> 4];
        r += kHex[p[i] & 15];
    }
    return UnicodeString(std::move(r));
}

// The length is passed along, so zero bytes inside the data are converted and do not end it.
UnicodeString BinaryDataToHexW(const AnsiString& data) { return BinaryDataToHexW(data.c_str(), data.Length()); }

int HexToBinaryData(const UnicodeString& hex, void* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    int64_t n = hex.Length();
    // Calculated in 64 bits, since twice the size may not fit an int. The cut keeps the writes
    // below within the buffer.
    if (n > 2 * static_cast<int64_t>(size)) n = 2 * static_cast<int64_t>(size);
    unsigned char* out = static_cast<unsigned char*>(buffer);
    const std::u16string& t = hex.str();
    for (int64_t i = 0; i + 1 < n; i += 2) {
        int hi = HexValue(t[static_cast<size_t>(i)]), lo = HexValue(t[static_cast<size_t>(i + 1)]);
        // A character that is no hex digit counts as 0 and does not stop the conversion, so bad
        // input is not reported.
        out[i / 2] = static_cast<unsigned char>(16 * (hi < 0 ? 0 : hi) + (lo < 0 ? 0 : lo));
    }
    // Counts the hex characters taken into account, not the bytes written: "3a3b" gives 4 for two
    // bytes.
    return static_cast<int>(n);
}

AnsiString HexToBinaryData(const UnicodeString& hex) {
    // Two characters make a byte, so the odd last character of a text is dropped.
    std::string bytes(static_cast<size_t>(hex.Length() / 2), '\0');
    if (!bytes.empty()) HexToBinaryData(hex, bytes.data(), static_cast<int>(bytes.size()));
    return AnsiString(std::move(bytes));
}

UnicodeString BinaryDataToStringW(const AnsiString& data) {
    std::u16string r;
    for (unsigned char b : data.str()) {
        // Control bytes become a marker of code 1 and a printable character: 10 gives the marker
        // and 43, which is '+'. The marker's own code is below 32 and so is escaped too, which
        // keeps the text unambiguous. Other bytes keep their number as the character code,
        // whatever the code page.
        if (b < 32) {
            r += u'\x01';
            r += static_cast<char16_t>(b + 33);
        } else {
            r += static_cast<char16_t>(b);
        }
    }
    return UnicodeString(std::move(r));
}

AnsiString StringToBinaryDataW(const UnicodeString& s) {
    const std::u16string& t = s.str();
    std::string r;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == u'\x01') {
            // A marker at the end has lost its second character, so the byte cannot be restored
            // and the function raises instead of dropping it.
            if (i + 1 >= t.size()) throw ERangeError(u"String index out of range");
            // Takes the 33 off again: marker and '+' give 43 - 33 = 10.
            r += static_cast<char>(static_cast<unsigned char>((t[++i] - 33) & 0xFF));
        } else {
            r += static_cast<char>(static_cast<unsigned char>(t[i] & 0xFF));
        }
    }
    return AnsiString(std::move(r));
}

AnsiString StringToBinaryData(const UnicodeString& s) { return StringToBinaryDataW(s); }

// Goes through the marker form first, so zero bytes do not appear in the UTF-8 text;
// UTF8ToBinaryData takes the same two steps in reverse.
std::string BinaryDataToUTF8(const AnsiString& data) { return BinaryDataToStringW(data).ToUtf8(); }

AnsiString UTF8ToBinaryData(const std::string& utf8) { return StringToBinaryDataW(UnicodeString::FromUtf8(utf8)); }

bool VersionStrToVersionNos(const UnicodeString& s, unsigned& major, unsigned& minor, unsigned& release,
                            unsigned& build) {
    major = minor = release = build = 0;
    UnicodeString rest = s.Trim();
    unsigned* outputs[] = {&major, &minor, &release, &build};
    bool ok = true;
    for (unsigned* out : outputs) {
        UnicodeString part = ConsumeLeftSubString(rest, u".", true);
        // The end of the text ends the reading, with the remaining numbers left at 0: "1.2" gives
        // 1, 2, 0, 0 and true. An empty text succeeds with four zeros.
        if (part.IsEmpty()) return ok;
        // The lenient reader is used, so "5beta" counts as 5. If a part fails, the numbers before
        // it have already been written.
        ok = StrToUInt(part, *out);
        if (!ok) return false;
    }
    // Text left after four parts makes the result false, although all four numbers are set.
    return rest.IsEmpty();
}

// The fourth number is read and checked but not handed out, so a bad build part still gives false.
bool VersionStrToVersionNos(const UnicodeString& s, unsigned& major, unsigned& minor, unsigned& release) {
    unsigned build = 0;
    return VersionStrToVersionNos(s, major, minor, release, build);
}

}  // namespace BTL

namespace BTL {
namespace {

// Turns a null list into an exception naming the calling function; it has to run before the first
// access to the list.
void RequireList(const TStrings* list, const char16_t* function) {
    if (!list) throw EArgumentNilException(UnicodeString(function) + u": no string list");
}

// An optional sign and digits, nothing else, within the 64-bit range.
bool WholeInt64(const std::u16string& t, int64_t& v) {
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) negative = t[i++] == u'-';
    if (i >= t.size()) return false;
    uint64_t limit = negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1 : uint64_t(std::numeric_limits<int64_t>::max());
    uint64_t mag = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < u'0' || t[i] > u'9') return false;
        unsigned d = t[i] - u'0';
        // Out of range is a failure here, where LenientSigned saturates, so that GetVariant can go
        // on to try a float instead of storing a wrong whole number.
        if (mag > (limit - d) / 10) return false;
        mag = mag * 10 + d;
    }
    v = negative ? int64_t(0 - mag) : int64_t(mag);
    return true;
}

}  // namespace

using namespace System;

// ---- Variants ----

UnicodeString GetStringW(const Variant& v) {
    TVarType t = v.Type();
    // The two binary float types take the route through FloatToStr; every other type is left to
    // VarToStr.
    if (t == varSingle || t == varDouble) return ::FloatToStr(static_cast<long double>(v.AsDouble()));
    return VarToStr(v);
}

Variant GetVariant(const UnicodeString& s) {
    int64_t i = 0;
    // Whole numbers come first, because "42" would also read as a double and lose its type.
    // "9223372036854775808" is one too large for 64 bits and goes on to the float reader.
    if (WholeInt64(s.Trim().str(), i)) return Variant(i);
    double d = 0;
    if (ToDouble(s, d)) return Variant(d);
    // Text that is no number keeps its blanks, as the trimming above was done on a copy.
    return Variant(s);
}

// ---- Lists ----

void Exchange1stSubStrs(TStrings* list, const UnicodeString& oldText, const UnicodeString& newText, int max) {
    RequireList(list, u"Exchange1stSubStrs");
    // max limits each string on its own, including those in which oldText does not occur.
    for (int i = 0; i < list->Count(); ++i) list->Put(i, Exchange1stSubStr(list->Get(i), oldText, newText, max));
}

UnicodeString ApplyMacro(const UnicodeString& text, const UnicodeString& macro, const UnicodeString& expansion) {
    int open = Pos(macro, u'(');
    // A macro without a parameter list is plain text replacement.
    if (open == 0) return ExchangeAll(text, macro, expansion);
    UnicodeString name = macro.SubString(1, open - 1);
    if (name.IsEmpty()) return text;
    TStringList formal;
    // The names between the brackets are the formal parameters: "SUM(a,b)" gives a and b, which
    // the expansion refers to as %a and %b.
    formal.CommaText(DelimSubString2(macro, u'(', u')', 1));
    std::u16string work = text.str();
    const std::u16string& n = name.str();
    size_t from = 0;
    for (;;) {
        size_t at = work.find(n, from);
        if (at == std::u16string::npos) break;
        // The first closing bracket after the name ends the call, so arguments cannot contain
        // brackets of their own.
        size_t close = work.find(u')', at + n.size());
        if (close == std::u16string::npos) break;  // an unclosed call: nothing more to expand
        size_t lp = work.find(u'(', at + n.size());
        TStringList actual;
        if (lp != std::u16string::npos && lp < close) actual.CommaText(UnicodeString(work.substr(lp + 1, close - lp - 1)));
        UnicodeString expanded = expansion;
        // Only pairs are replaced: surplus arguments are ignored, and a placeholder without an
        // argument stays in the expansion.
        int count = std::min(formal.Count(), actual.Count());
        for (int k = 0; k < count; ++k) expanded = ExchangeAll(expanded, u"%" + formal[k], actual[k]);
        // Replaces everything from the name through the closing bracket: with the expansion
        // "(%a+%b)", "SUM(1,2)*3" becomes "(1+2)*3".
        work.replace(at, close + 1 - at, expanded.str());
        // Searching on after the expansion: an expansion that names the macro stays as it is.
        from = at + expanded.str().size();
    }
    return UnicodeString(std::move(work));
}

// ---- Delimited text ----

UnicodeString GetDelimitedTextEx(TStrings* list, char16_t delim, char16_t quote) {
    RequireList(list, u"GetDelimitedTextEx");
    std::u16string r;
    for (int i = 0; i < list->Count(); ++i) {
        if (i > 0) r += delim;
        UnicodeString item = list->Get(i);
        // An item is quoted only if it contains the delimiter; the others go out unchanged.
        r += item.str().find(delim) != std::u16string::npos ? AnsiQuotedStr(item, quote).str() : item.str();
    }
    return UnicodeString(std::move(r));
}

void SetDelimitedTextEx(TStrings* list, const UnicodeString& text, char16_t delim, char16_t quote) {
    RequireList(list, u"SetDelimitedTextEx");
    CStringsUpdate update(list);
    list->Clear();
    const std::u16string& t = text.str();
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < t.size() && t[i] <= u' ') ++i;
    };
    skipBlanks();
    while (i < t.size()) {
        UnicodeString item;
        if (t[i] == quote) {
            // i is passed along and has to come back behind the quoted part, as the loop goes on
            // from there.
            item = AnsiExtractQuotedStr(text, i, quote);
        } else {
            // A blank ends an unquoted item just as the delimiter does, so "a b" gives two items.
            // Two delimiters in a row give an empty item, because the scan then stops where it
            // began.
            size_t b = i;
            while (i < t.size() && t[i] > u' ' && t[i] != delim) ++i;
            item = UnicodeString(t.substr(b, i - b));
        }
        list->Add(item);
        skipBlanks();
        // At most one delimiter is taken per item, with blanks on either side, so "a , b" gives
        // two items. A delimiter at the end of the text does not add an empty one.
        if (i < t.size() && t[i] == delim) {
            ++i;
            skipBlanks();
        }
    }
}

UnicodeString GetDelimitedText(TStrings* list, const UnicodeString& sep) {
    std::u16string r;
    // A null list gives an empty text here, while GetDelimitedTextEx raises. Items are joined
    // without quoting, so one that contains sep cannot be told apart afterwards.
    if (!list) return UnicodeString();
    for (int i = 0; i < list->Count(); ++i) {
        if (i > 0) r += sep.str();
        r += list->Get(i).str();
    }
    return UnicodeString(std::move(r));
}

UnicodeString CommaText(TStrings* list, const UnicodeString& sep) { return GetDelimitedText(list, sep); }
UnicodeString CommaText(TStrings* list) { return GetDelimitedText(list, u","); }

UnicodeString LinesToCommaText(const UnicodeString& s) {
    // Only a CR LF pair marks the text as having several lines; with single line feeds it comes
    // back unchanged and unquoted.
    if (s.str().find(u"\r\n") == std::u16string::npos) return s;
    TStringList lines;
    lines.Text(s);
    return lines.CommaText();
}

// Measured, not cut: the result is as long as the pattern and arguments make it.
UnicodeString LoadSPrintf_Args(int id, const std::vector<FormatArg>& args) {
    return FormatChecked(LoadStr(id), args, 0);
}

}  // namespace BTL
