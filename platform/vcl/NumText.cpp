/*
 * Converts integers and doubles to text and back. The integer readers leave the parsing to the vcl
 * helpers and answer the caller's default when those refuse. The float functions go through the C
 * library and exchange its point for the regional decimal separator, in one direction for writing
 * and in the other for reading. StrToFloat adds nothing to TryStrToFloat but the exception.
 */
#include "platform/vcl/NumText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/IntParse.h"
#include "platform/win/International.h"

UnicodeString IntToStr(int value) { return UnicodeString(std::to_string(value).c_str()); }
UnicodeString IntToStr(int64_t value) { return UnicodeString(std::to_string(value).c_str()); }

int StrToIntDef(const UnicodeString& text, int defaultValue) {
    int32_t v;
    return vcl::ParseInt32(text.view(), v) ? v : defaultValue;
}

int64_t StrToInt64Def(const UnicodeString& text, int64_t defaultValue) {
    int64_t v;
    return vcl::ParseInt64(text.view(), v) ? v : defaultValue;
}

UnicodeString FloatToStr(double value) {
    if (std::isnan(value)) return u"NAN";
    if (std::isinf(value)) return value > 0 ? u"INF" : u"-INF";
    char buf[64];
    // Fifteen digits hide binary rounding: 0.1 + 0.2 gives "0.3". Doubles that differ only beyond
    // that share one text.
    std::snprintf(buf, sizeof buf, "%.15G", value);
    std::string s = buf;
    // The platform writes exponents as "E+NN" without padding beyond two digits, like %G does.
    char16_t sep = GetRegionalSettings().decimalSeparator;
    UnicodeString out;
    for (char c : s) out += (c == '.') ? sep : static_cast<char16_t>(c);
    return out;
}

bool TryStrToFloat(const UnicodeString& text, double& value) {
    UnicodeString t = text.Trim();
    if (t.IsEmpty()) return false;
    char16_t sep = GetRegionalSettings().decimalSeparator;
    std::string ascii;
    bool seenSep = false;
    for (char16_t c : t.str()) {
        // With a comma as separator "1,5" becomes "1.5", while "1.5" or a second comma is refused
        // below.
        if (c == sep && !seenSep) {
            ascii += '.';
            seenSep = true;
        } else if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'e' || c == u'E') {
            ascii += static_cast<char>(c);
        } else {
            return false;
        }
    }
    const char* begin = ascii.c_str();
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    // The whole text must be consumed: "1e" stops before the e and fails. An overflow such as
    // 1e999 fails too, with value left untouched.
    if (end == begin || *end != '\0' || std::isinf(v)) return false;
    value = v;
    return true;
}

double StrToFloat(const UnicodeString& text) {
    double v;
    if (!TryStrToFloat(text, v)) throw EConvertError(u"'" + text + u"' is not a valid floating point value");
    return v;
}
