// BTL::CAStrVariant: an 8-bit text made from the library's scalar types that converts back to
// 64-bit integers, floats, currency and date-time values.
#pragma once

#include <cstdint>

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/Currency.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/vcl/Variant.h"

namespace BTL {

class CAStrVariant {
public:
    CAStrVariant() = default;
    CAStrVariant(const CAStrVariant&) = default;
    CAStrVariant& operator=(const CAStrVariant&) = default;
    CAStrVariant(short v);
    CAStrVariant(int v);
    CAStrVariant(long long v);
    CAStrVariant(float v);
    CAStrVariant(double v);
    CAStrVariant(bool v);
    // The decimal number of the byte, not the character.
    CAStrVariant(unsigned char v);
    CAStrVariant(const AnsiString& s) : text_(s) {}
    CAStrVariant(const UnicodeString& s) : text_(s) {}
    CAStrVariant(const char* s) : text_(s) {}
    CAStrVariant(const char16_t* s) : text_(UnicodeString(s)) {}
    CAStrVariant(const TDateTime& t);
    // The Variant's text, empty for one that has none (null, empty, arrays).
    CAStrVariant(const Variant& v);
    CAStrVariant(const Currency& v);

    // Leading white space and a sign, then digits up to the first other character; 0 without
    // digits; saturated at the limits. Never raises.
    operator int64_t() const;
    // A point or a comma as decimal mark; raise EConvertError for a text that is no number.
    operator float() const;
    operator double() const;
    // The platform's currency reader (current separator only); raises EConvertError.
    operator Currency() const;
    // The platform's date-time reader; raises EConvertError.
    operator TDateTime() const;

    const AnsiString& Text() const { return text_; }

private:
    AnsiString text_;
};

}  // namespace BTL
