#include "platform/vcl/CurrencyText.h"

#include <algorithm>
#include <string>

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/SysUtils.h"

UnicodeString CurrToStr(const Currency& value) { return CurrToStr(value, GetFormatSettings()); }

// Fixed notation with up to four decimals, exact for the whole range of the scaled amount.
UnicodeString CurrToStr(const Currency& value, const TFormatSettings& settings) {
    int64_t scaled = value.Val;
    bool negative = scaled < 0;
    uint64_t magnitude = negative ? uint64_t(0) - uint64_t(scaled) : uint64_t(scaled);
    std::string out = std::to_string(magnitude / 10000);
    if (negative) out.insert(out.begin(), '-');
    unsigned frac = unsigned(magnitude % 10000);
    UnicodeString text(out.c_str());
    if (frac != 0) {
        std::string f = std::to_string(frac + 10000).substr(1);
        while (!f.empty() && f.back() == '0') f.pop_back();
        text += UnicodeString(std::u16string(1, settings.DecimalSeparator)) + UnicodeString(f.c_str());
    }
    return text;
}

bool TryStrToCurr(const UnicodeString& s, Currency& value) { return TryStrToCurr(s, value, GetFormatSettings()); }

namespace {

// The amount of an accepted float text, exactly: its digits shifted by the exponent to four
// decimals, the dropped digits rounded half to even. False beyond the 64-bit scaled range.
bool ExactScaled(std::u16string_view t, char16_t sep, int64_t& scaled) {
    size_t i = 0;
    while (i < t.size() && t[i] <= u' ') ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) negative = t[i++] == u'-';
    std::string digits;
    long exponent = 0;
    bool fraction = false;
    for (; i < t.size(); ++i) {
        char16_t c = t[i];
        if (c >= u'0' && c <= u'9') {
            if (!(digits.empty() && c == u'0')) digits += char(c);
            else if (fraction) --exponent;  // leading zeros after the separator
            if (fraction && !digits.empty()) --exponent;
        } else if (c == sep && !fraction) {
            fraction = true;
        } else {
            break;
        }
    }
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) expNegative = t[i++] == u'-';
        long e = 0;
        for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) e = std::min(e * 10 + (t[i] - u'0'), 100000L);
        exponent += expNegative ? -e : e;
    }
    if (digits.empty()) {
        scaled = 0;
        return true;
    }
    // value = digits * 10^(exponent + 4) in units of 1/10000.
    long shift = exponent + 4;
    long keep = long(digits.size()) + shift;  // digits left of the rounding point
    if (keep > 20) return false;
    unsigned __int128 acc = 0;
    for (long k = 0; k < keep; ++k) acc = acc * 10 + (k < long(digits.size()) ? unsigned(digits[size_t(k)] - '0') : 0u);
    if (keep >= 0 && keep < long(digits.size())) {
        char first = digits[size_t(keep)];
        bool rest = digits.find_first_not_of('0', size_t(keep) + 1) != std::string::npos;
        if (first > '5' || (first == '5' && (rest || (acc & 1)))) ++acc;
    }
    unsigned __int128 limit = negative ? (unsigned __int128)(uint64_t(1) << 63) : (unsigned __int128)((uint64_t(1) << 63) - 1);
    if (acc > limit) return false;
    scaled = negative ? int64_t(uint64_t(0) - uint64_t(acc)) : int64_t(uint64_t(acc));
    return true;
}

}  // namespace

bool TryStrToCurr(const UnicodeString& s, Currency& value, const TFormatSettings& settings) {
    // The platform's float reader decides what is a number; the amount is then taken exactly.
    long double v = 0;
    if (!TextToFloat(s, v, settings)) return false;
    int64_t scaled = 0;
    if (!ExactScaled(s.view(), settings.DecimalSeparator, scaled)) return false;
    value = Currency::FromScaled(scaled);
    return true;
}

Currency StrToCurr(const UnicodeString& s) {
    Currency c;
    if (!TryStrToCurr(s, c)) throw EConvertError(u"'" + s + u"' is not a valid floating point value");
    return c;
}

Currency StrToCurrDef(const UnicodeString& s, const Currency& defaultValue) {
    Currency c;
    return TryStrToCurr(s, c) ? c : defaultValue;
}
