/*
 * Gives callers with 8-bit text the measured-value, limit and unit functions. Number formatting
 * and unit reading happen in UTF-16: the arguments are widened, the 16-bit function is called and
 * its result is narrowed again. The limit text built from two strings, the character counts and
 * the letter test work on the bytes directly.
 */
#include "baselib/strings/BTL_STR_UtilitiesA2.h"

#include "baselib/strings/BTL_STR_UtilitiesW2.h"
#include "baselib/strings/Btl_str_utilitiesa.h"
#include "platform/vcl/UnicodeString.h"

namespace BTL {

AnsiString MeasureFloatToStrA(long double x, int precision, int decimals) {
    return AnsiString(MeasureFloatToStrW(x, precision, decimals));
}

AnsiString GetLimitTextA(double max, double min, const AnsiString* unit) {
    // A null unit has to stay null, because the 16-bit side appends a blank and the unit for a
    // non-null pointer, even if the text behind it is empty.
    UnicodeString u = unit ? UnicodeString(*unit) : UnicodeString();
    return AnsiString(GetLimitTextW(max, min, unit ? &u : nullptr));
}

AnsiString GetDateTimeLimitTextA(double max, double min, const AnsiString* unit) {
    UnicodeString u = unit ? UnicodeString(*unit) : UnicodeString();
    return AnsiString(GetDateTimeLimitTextW(max, min, unit ? &u : nullptr));
}

AnsiString GetLimitText(const AnsiString& max, const AnsiString& min) {
    AnsiString mx = max.Trim(), mn = min.Trim();
    if (mn.IsEmpty()) return IsDouble(mx) ? AnsiString("<= ") + mx : AnsiString();
    if (mx.IsEmpty()) return IsDouble(mn) ? AnsiString(">= ") + mn : AnsiString();
    if (!IsDouble(mx) || !IsDouble(mn)) return AnsiString();
    // The test is on the text, not the value: other spellings of zero go on to the range below.
    if (mx == "0" && mn == "0") return AnsiString();
    return mn + " ... " + mx;
}

double GetUnitPrefixFactor(const AnsiString& unit) {
    AnsiString t = unit.TrimLeft();
    // Where char is signed this byte is -75, so without the cast it would not equal 0xB5.
    if (!t.IsEmpty() && static_cast<unsigned char>(t[1]) == 0xB5) return 1e-6;  // whatever the code page
    return GetUnitPrefixFactor(UnicodeString(t));
}

bool ValueWithUnitToDouble(const AnsiString& s, double& v) { return ValueWithUnitToDouble(UnicodeString(s), v); }
bool ValueWithUnitToDoble(const AnsiString& s, double& v) { return ValueWithUnitToDouble(s, v); }

int CountChar(const char* s, char c) {
    if (!s || !c) return 0;
    int n = 0;
    for (; *s; ++s)
        if (*s == c) ++n;
    return n;
}

int CountChar(const AnsiString& s, char c) {
    int n = 0;
    for (char x : s.str())
        if (x == c) ++n;
    return n;
}

bool IsText(const AnsiString& s) {
    for (char c : s.str())
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return false;
}

}  // namespace BTL
