/*
 * Turns text into integers, floats and dates and back. The two integer readers share one template
 * that scans digits itself, ignores trailing text and saturates at the type's limits. Float
 * readings go to the platform's TextToFloat with a local copy of the format settings, so choosing
 * a separator affects that one call only. The readers report failure by returning false; the date
 * functions pass straight through to the platform.
 */
#include "baselib/values/Utl_ValueText.h"

#include <cwctype>
#include <limits>

#include "platform/vcl/DateTimeFormat.h"
#include "platform/vcl/SysUtils.h"

namespace UTL::valuetext {

namespace {

// Accepts the ASCII digits alone, which makes the subtraction of u'0' in the reader yield 0 to 9.
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Reads "  -12abc" as -12, but refuses "- 5" and an empty text. On false, value is left untouched.
template <class T>
bool ReadLenient(const UnicodeString& s, T& value) {
    const std::u16string& t = s.str();
    size_t i = 0;
    while (i < t.size() && std::iswspace(static_cast<wint_t>(t[i]))) ++i;
    if (i >= t.size()) return false;
    bool negative = false;
    if (t[i] == u'+' || t[i] == u'-') {
        if (i + 1 >= t.size() || !IsDigit(t[i + 1])) return false;
        negative = t[i] == u'-';
        ++i;
    } else if (!IsDigit(t[i])) {
        return false;
    }
    // Accumulate negatively so that the smallest value fits.
    const T lowest = std::numeric_limits<T>::min();
    T acc = 0;
    bool saturated = false;
    for (; i < t.size() && IsDigit(t[i]); ++i) {
        T digit = static_cast<T>(t[i] - u'0');
        // Tests before multiplying, as signed overflow is undefined. For a 32-bit int at
        // -214748364, digit 8 still fits and gives -2147483648, while 9 saturates. The loop then
        // runs on over the remaining digits without using them.
        if (!saturated && (acc < (lowest + digit) / 10)) saturated = true;
        if (!saturated) acc = static_cast<T>(acc * 10 - digit);
    }
    // A positive 2147483648 reaches the lowest int without saturating but has no positive
    // counterpart, hence the separate test that yields 2147483647.
    if (saturated)
        value = negative ? lowest : std::numeric_limits<T>::max();
    else if (negative)
        value = acc;
    else
        value = acc == lowest ? std::numeric_limits<T>::max() : static_cast<T>(-acc);
    return true;
}

// Replaces one character at most: with a comma as separator "1.5" becomes "1,5". A comma is looked
// for only if there is no point.
UnicodeString AdaptSeparator(const UnicodeString& s, char16_t separator) {
    std::u16string t = s.str();
    size_t p = t.find(u'.');
    if (p == std::u16string::npos) p = t.find(u',');
    if (p != std::u16string::npos) t[p] = separator;
    return UnicodeString(std::move(t));
}

}  // namespace

bool ToInt(const UnicodeString& s, int& value) { return ReadLenient<int>(s, value); }
bool ToInt64(const UnicodeString& s, int64_t& value) { return ReadLenient<int64_t>(s, value); }

bool ToDouble(const UnicodeString& s, double& value) {
    TFormatSettings settings = GetFormatSettings();
    long double v = 0;
    if (!::TextToFloat(AdaptSeparator(s, settings.DecimalSeparator), v, settings)) return false;
    // Assigned only after a successful reading, so a failure leaves the caller's value alone.
    value = static_cast<double>(v);
    return true;
}

bool IsDouble(const UnicodeString& s) {
    double v = 0;
    return ToDouble(s, v);
}

bool ToFloatWithPoint(const UnicodeString& s, long double& value) {
    TFormatSettings settings = GetFormatSettings();
    settings.DecimalSeparator = u'.';
    return ::TextToFloat(s, value, settings);
}

bool ToDateTime(const UnicodeString& s, TDateTime& value) { return TryStrToDateTime(s, value); }

UnicodeString FloatToStr(double value) { return ::FloatToStr(static_cast<long double>(value)); }

UnicodeString FloatToStr(double value, char16_t decimalSeparator) {
    TFormatSettings settings = GetFormatSettings();
    settings.DecimalSeparator = decimalSeparator;
    return ::FloatToStr(static_cast<long double>(value), settings);
}

UnicodeString DateTimeToStr(const TDateTime& value) { return ::DateTimeToStr(value); }
UnicodeString DateToStr(const TDateTime& value) { return ::DateToStr(value); }

}  // namespace UTL::valuetext
