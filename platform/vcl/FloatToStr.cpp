/*
 * Lets snprintf round the value to 15 significant digits, then takes digits and exponent apart and
 * lays them out again in fixed or scientific notation.
 */
#include "platform/vcl/FloatToStr.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win/International.h"

UnicodeString FloatToStr(double value) {
    if (std::isnan(value)) return u"NAN";
    if (std::isinf(value)) return value < 0 ? u"-INF" : u"INF";
    // Zero would fail the 0.00001 test below and come out as 0E0; negative zero loses its sign
    // here.
    if (value == 0) return u"0";
    constexpr int kPrecision = 15;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", kPrecision - 1, value);
    // buf: [-]d.dddddddddddddde[+-]xx
    std::string s(buf);
    bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    size_t e = s.find('e');
    int exponent = std::atoi(s.c_str() + e + 1);
    std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    char16_t sep = GetRegionalSettings().decimalSeparator;

    std::u16string out;
    if (negative) out += u'-';
    // The exponent is the one after rounding: 999999999999999.9 becomes 1.00000000000000e+15 and
    // is written 1E15, while 999999999999999 has exponent 14 and stays fixed.
    if (exponent + 1 <= kPrecision && std::fabs(value) >= 0.00001) {
        if (exponent < 0) {
            out += u'0';
            out += sep;
            // 0.00012 has the digits 12 and exponent -4, so three zeros follow the separator.
            out.append(static_cast<size_t>(-exponent - 1), u'0');
            for (char c : digits) out += static_cast<char16_t>(c);
        } else {
            // Puts back zeros stripped above: 1000 has the single digit 1 and exponent 3.
            for (int i = 0; i <= exponent; ++i) out += static_cast<char16_t>(i < static_cast<int>(digits.size()) ? digits[i] : '0');
            if (static_cast<int>(digits.size()) > exponent + 1) {
                out += sep;
                for (size_t i = static_cast<size_t>(exponent) + 1; i < digits.size(); ++i) out += static_cast<char16_t>(digits[i]);
            }
        }
    } else {
        out += static_cast<char16_t>(digits[0]);
        if (digits.size() > 1) {
            out += sep;
            for (size_t i = 1; i < digits.size(); ++i) out += static_cast<char16_t>(digits[i]);
        }
        out += u'E';
        if (exponent < 0) out += u'-';
        for (char c : std::to_string(std::abs(exponent))) out += static_cast<char16_t>(c);
    }
    return UnicodeString(out);
}
