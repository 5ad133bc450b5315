/*
 * Keeps a value solely as its text: each constructor formats at once, and each conversion parses
 * that text anew. The original type is not remembered, so a value made from a double can be read
 * as an integer, which then stops at the decimal mark. The integer reader is written out here and
 * saturates; the other conversions rely on library readers that may raise.
 */
#include "baselib/strings/BTL_STR_AStrVariant.h"

#include <cstdio>
#include <limits>

#include "baselib/strings/Btl_str_emptystring.h"
#include "baselib/strings/Btl_str_utilitiesa.h"
#include "baselib/values/BTL_VARI_Utilities.h"
#include "platform/vcl/CurrencyText.h"
#include "platform/vcl/DateTimeFormat.h"
#include "platform/vcl/SysUtils.h"

namespace BTL {

CAStrVariant::CAStrVariant(short v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%hd", v);
    text_ = AnsiString(buf);
}

CAStrVariant::CAStrVariant(int v) : text_(AnsiString(std::to_string(v))) {}
CAStrVariant::CAStrVariant(long long v) : text_(AnsiString(std::to_string(v))) {}
CAStrVariant::CAStrVariant(float v) : text_(::FloatToStr(static_cast<double>(v))) {}
CAStrVariant::CAStrVariant(double v) : text_(::FloatToStr(v)) {}
CAStrVariant::CAStrVariant(bool v) : text_(v ? "1" : "0") {}
CAStrVariant::CAStrVariant(unsigned char v) : text_(AnsiString(std::to_string(static_cast<unsigned>(v)))) {}
CAStrVariant::CAStrVariant(const TDateTime& t) : text_(::DateTimeValueToStr(t)) {}
CAStrVariant::CAStrVariant(const Variant& v) : text_(BTL::VarToStrDef(v, kEmptyString)) {}
CAStrVariant::CAStrVariant(const Currency& v) : text_(::CurrToStr(v)) {}

CAStrVariant::operator int64_t() const {
    const std::string& s = text_.str();
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= 9 && s[i] <= 13))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // The largest magnitude allowed: 2^63 for a negative number, one less for a positive one.
    uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    uint64_t acc = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        unsigned d = static_cast<unsigned>(s[i] - '0');
        // Tests before multiplying, so acc cannot overflow. For 9223372036854775808, acc is
        // 922337203685477580 and d is 8; (limit - 8) / 10 gives 922337203685477579, so the result
        // saturates. With a minus sign the quotient is 922337203685477580 and the digit is
        // accepted.
        if (acc > (limit - d) / 10) {
            acc = limit;
            break;
        }
        acc = acc * 10 + d;
    }
    // Negated as unsigned because 2^63 has no positive int64_t counterpart.
    return negative ? static_cast<int64_t>(0 - acc) : static_cast<int64_t>(acc);
}

CAStrVariant::operator double() const { return static_cast<double>(BTL::ToDouble(text_)); }
CAStrVariant::operator float() const { return static_cast<float>(static_cast<double>(*this)); }
CAStrVariant::operator Currency() const { return ::StrToCurr(UnicodeString(text_)); }
CAStrVariant::operator TDateTime() const { return ::StrToDateTime(UnicodeString(text_)); }

}  // namespace BTL
