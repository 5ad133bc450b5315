#include "platform/vcl/CurrencyText.h"

#include <algorithm>
#include <string>

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/VariantText.h"

UnicodeString CurrToStr(const Currency& value) { return CurrToStr(value, GetFormatSettings()); }

UnicodeString CurrToStr(const Currency& value, const TFormatSettings& settings) {
    return UnicodeString(vcl::vartext::FormatCurrency(value.Val, settings.DecimalSeparator));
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
    if (!vcl::vartext::ParseFloat(s.view(), settings.DecimalSeparator, v)) return false;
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
