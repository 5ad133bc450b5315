// Number and date texts that the Variant conversions need, following the platform's rules:
// general float format with 15 significant digits, the short date and long time formats of the
// regional settings. Kept private to the Variant until the shared text conversions exist, so that
// the two can be merged into one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/vcl/DateTime.h"

namespace vcl::vartext {

// General format, 15 significant digits: fixed notation for decimal exponents -5 < e < 15,
// otherwise "1.5E-7" style; no trailing zeros, no trailing separator.
std::u16string FormatFloat(long double value, char16_t decimalSeparator);
// An optional sign, digits with at most one separator and an optional exponent; blanks around
// the number are allowed. False for anything else, value untouched.
bool ParseFloat(std::u16string_view text, char16_t decimalSeparator, long double& value);
// Short date format, a blank and the long time format; the time is left out at midnight.
std::u16string FormatDateTime(const TDateTime& value);
// The date alone in the short date format.
std::u16string FormatDate(const TDateTime& value);
// A date in the order of the short date format with the date separator, optionally followed by
// a time "h:m" or "h:m:s" with the time separator; or a time alone. False for anything else.
bool ParseDateTime(std::u16string_view text, TDateTime& value);
// Fixed notation with up to four decimals, as currency amounts are written.
std::u16string FormatCurrency(int64_t scaled, char16_t decimalSeparator);

}  // namespace vcl::vartext
