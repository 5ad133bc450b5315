/*
 * Writes measured numbers and limits as text and reads numbers with a unit back. Limits go through
 * one shared routine that gets both the values and their finished texts, so numeric and time
 * limits follow the same rules. Reading cuts the first number out of the text, then takes the word
 * behind it apart into prefix and unit and scales the number. The decimal mark comes from the
 * current format settings on each call.
 */
#include "baselib/strings/BTL_STR_UtilitiesW2.h"

#include <cmath>

#include "baselib/strings/Btl_str_stringutilitiesfind.h"
#include "baselib/strings/Btl_str_utilitiesw.h"
#include "platform/vcl/DateTimeFormat.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/SysUtils.h"

namespace BTL {
namespace {

// Units that a measured value may carry; a letter in front of one of them is a prefix.
const char16_t* const kKnownUnits[] = {
    u"V",   u"A",  u"W",  u"VA", u"var", u"Wh", u"\u03A9", u"\u2126", u"Ohm", u"ohm", u"Hz", u"s",  u"m",
    u"g",   u"F",  u"H",  u"S",  u"T",   u"Pa", u"bar",    u"J",      u"C",   u"K",   u"\u00B0C", u"l",
    u"L",   u"N",  u"lx", u"cd", u"mol", u"Wb", u"dB",     u"min",    u"h",   u"d",   u"VAr",
};

bool IsKnownUnit(const std::u16string& u) {
    for (const char16_t* k : kKnownUnits)
        if (u == k) return true;
    return false;
}

bool IsUnitChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == 0xB5 || c == 0x3A9 || c == 0x2126 ||
           c == 0xB0;
}

// The factor of the unit word that follows a number.
double PrefixFactorOfUnit(const UnicodeString& text) {
    // The unit word ends at the first character that is not a letter or unit sign, so "5 km/h" is
    // read as "km" and gives 5000.
    const std::u16string t = text.TrimLeft().str();
    size_t n = 0;
    while (n < t.size() && IsUnitChar(t[n])) ++n;
    std::u16string word = t.substr(0, n);
    // The whole word is looked up before it is split. Otherwise "cd" would be taken as the prefix
    // c before the known unit "d" and scaled by 0.01.
    if (word.empty() || IsKnownUnit(word)) return 1;
    // The two-letter prefix needs its own test: for "dam" the split below would look up "am", find
    // no unit and return 1.
    if (word.size() > 2 && word[0] == u'd' && word[1] == u'a' && IsKnownUnit(word.substr(2))) return 10;
    if (word.size() > 1 && IsKnownUnit(word.substr(1))) return GetUnitPrefixFactor(UnicodeString(word));
    return 1;
}

UnicodeString LimitText(double max, double min, const UnicodeString& maxText, const UnicodeString& minText,
                        const UnicodeString* unit) {
    UnicodeString r;
    // Zero stands for a missing limit. Two zeros give an empty text without the unit, and 10 with
    // 0 gives " <= 10.0" rather than a range.
    if (max == 0 && min == 0) return r;
    if (max == min) {
        r = u" = " + maxText;
    } else if (max != 0 && min != 0) {
        // Limits passed in the wrong order are swapped here, so the smaller one comes first. Max
        // 10, min 2 and unit V give "2.0 ... 10.0 V" with a point as decimal mark.
        r = max < min ? maxText + u" ... " + minText : minText + u" ... " + maxText;
    } else if (max != 0) {
        r = u" <= " + maxText;
    } else {
        r = u" >= " + minText;
    }
    if (unit) r += u" " + *unit;
    return r;
}

}  // namespace

UnicodeString MeasureFloatToStrW(long double x, int precision, int decimals) {
    // NaN compares false with both bounds below, so it must be caught before them.
    if (std::isnan(x)) return u"NAN";
    // Large values lose their fraction whatever precision and decimals ask for: 1234567.89 becomes
    // "1234567".
    if (x < -999999 || x > 999999) return ::FormatFloat(u"0", std::trunc(x));
    if (precision < 0) precision = 6;
    TFormatSettings fs = GetFormatSettings();
    UnicodeString text = decimals == -1 ? ::FloatToStrF(x, ffGeneral, precision, 0, fs)
                                        : ::FloatToStrF(x, ffFixed, precision, decimals, fs);
    // Must return before the tail below, which would append a decimal mark and a zero to a whole
    // number.
    if (decimals == 0) return text;
    bool hasSep = Pos(text, fs.DecimalSeparator) > 0;
    bool hasExp = Pos(text, u'E') > 0;
    // Trailing zeros go, but one digit stays behind the mark: "2.50" becomes "2.5" and "3.00"
    // becomes "3.0". Texts with an exponent are left alone, since "1.5E-10" would lose its last
    // zero.
    if (hasSep && !hasExp) {
        std::u16string t = text.str();
        while (!t.empty() && t.back() == u'0') t.pop_back();
        if (!t.empty() && t.back() == fs.DecimalSeparator) t += u'0';
        return UnicodeString(std::move(t));
    }
    if (!hasSep && !hasExp) return text + UnicodeString(fs.DecimalSeparator) + u"0";
    return text;
}

UnicodeString GetLimitTextW(double max, double min, const UnicodeString* unit) {
    return LimitText(max, min, MeasureFloatToStrW(max, -1, -1), MeasureFloatToStrW(min, -1, -1), unit);
}

UnicodeString GetDateTimeLimitTextW(double max, double min, const UnicodeString* unit) {
    // A limit of 0.0, which is midnight, counts as missing here too, because LimitText judges the
    // numbers and not the texts.
    return LimitText(max, min, ::TimeToStr(TDateTime(max)), ::TimeToStr(TDateTime(min)), unit);
}

UnicodeString GetLimitText(const UnicodeString& max, const UnicodeString& min) {
    UnicodeString mx = max.Trim(), mn = min.Trim();
    if (mn.IsEmpty()) return IsDouble(mx) ? u"<= " + mx : UnicodeString();
    if (mx.IsEmpty()) return IsDouble(mn) ? u">= " + mn : UnicodeString();
    if (!IsDouble(mx) || !IsDouble(mn)) return UnicodeString();
    if (mx == u"0" && mn == u"0") return UnicodeString();
    // The trimmed texts are joined as typed. Unlike LimitText, nothing here compares or swaps
    // them.
    return mn + u" ... " + mx;
}

double GetUnitPrefixFactor(const UnicodeString& unit) {
    UnicodeString t = unit.TrimLeft();
    if (t.IsEmpty()) return 1;
    // Strings are indexed from 1. Only the prefix letter is judged, so a bare "m" gives 0.001;
    // PrefixFactorOfUnit therefore recognises whole units before it calls this.
    switch (t[1]) {
        case u'E': return 1e18;
        case u'P': return 1e15;
        case u'T': return 1e12;
        case u'G': return 1e9;
        case u'M': return 1e6;
        case u'K':
        case u'k': return 1e3;
        case u'h': return 100;
        case u'd': return (t.Length() > 1 && t[2] == u'a') ? 10 : 0.1;
        case u'c': return 0.01;
        case u'm': return 0.001;
        case u'\u00B5': return 1e-6;
        case u'n': return 1e-9;
        case u'p': return 1e-12;
        case u'f': return 1e-15;
        case u'a': return 1e-18;
        default: return 1;
    }
}

double GetUnitFactor(const UnicodeString& from, const UnicodeString& to) {
    // No prefix factor is zero, so the division is defined. From "kV" to "mV" it is 1000 / 0.001,
    // which is 1000000.
    return GetUnitPrefixFactor(from) / GetUnitPrefixFactor(to);
}

bool ValueWithUnitToDouble(const UnicodeString& s, double& v) {
    UnicodeString t = s.TrimLeft();
    int pos = 0;
    UnicodeString number = Cut1stFloat(t, pos);
    double value = 0;
    // On failure v is left untouched.
    if (number.IsEmpty() || !ToDouble(number, value)) return false;
    // pos is where the number starts, so adding its length gives the first character after it. The
    // count overshoots on purpose and means up to the end.
    UnicodeString rest = t.SubString(pos + number.Length(), t.Length());
    v = rest.IsEmpty() ? value : value * PrefixFactorOfUnit(rest);
    return true;
}

bool ValueWithUnitToDoble(const UnicodeString& s, double& v) { return ValueWithUnitToDouble(s, v); }

double ValueWithUnitToDoubleDef(const UnicodeString& s, double def) {
    double v = def;
    return ValueWithUnitToDouble(s, v) ? v : def;
}

int CountChar(const char16_t* s, char16_t c) {
    if (!s || !c) return 0;
    int n = 0;
    for (; *s; ++s)
        if (*s == c) ++n;
    return n;
}

int CountChar(const UnicodeString& s, char16_t c) {
    int n = 0;
    for (char16_t x : s.str())
        if (x == c) ++n;
    return n;
}

int CountChar(const UnicodeString& s, char c) {
    // A byte above 127 has no fixed UTF-16 counterpart without a code page, so it counts as not
    // found.
    if (static_cast<unsigned char>(c) > 127) return 0;
    return CountChar(s, static_cast<char16_t>(c));
}

bool IsText(const UnicodeString& s) {
    for (char16_t c : s.str())
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return true;
    return false;
}

}  // namespace BTL
