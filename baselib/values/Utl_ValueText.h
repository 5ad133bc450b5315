// The number and date readings that the tagged value and the variant utilities need of text:
// the lenient integer readers, the float reader with either separator, the general float text.
// Floats and dates go through the platform's conversions; only the leniency is added here.
#pragma once

#include <cstdint>

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/UnicodeString.h"

namespace UTL::valuetext {

// Leading white space, then a digit or a sign followed by a digit; the number ends at the first
// character that is not a digit. Beyond the type's range the value saturates.
bool ToInt(const UnicodeString& s, int& value);
bool ToInt64(const UnicodeString& s, int64_t& value);
// The first point (or, failing that, the first comma) is the decimal separator; blanks around
// the number are allowed; thousands separators are not.
bool ToDouble(const UnicodeString& s, double& value);
bool IsDouble(const UnicodeString& s);
// The platform float text with a point as the decimal separator, whatever the settings (files).
bool ToFloatWithPoint(const UnicodeString& s, long double& value);
// A date (and time) in the user's short date format; false for a text that is no date.
bool ToDateTime(const UnicodeString& s, TDateTime& value);
// General float text with the current (or the given) decimal separator.
UnicodeString FloatToStr(double value);
UnicodeString FloatToStr(double value, char16_t decimalSeparator);
UnicodeString DateTimeToStr(const TDateTime& value);
UnicodeString DateToStr(const TDateTime& value);

}  // namespace UTL::valuetext
