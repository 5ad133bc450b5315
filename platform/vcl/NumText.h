// The platform's number-to-text conversions that ini files use (IntToStr, StrToIntDef,
// FloatToStr, StrToFloat). Floats follow the decimal separator of the regional settings.
#pragma once

#include <cstdint>

#include "platform/vcl/UnicodeString.h"

UnicodeString IntToStr(int value);
UnicodeString IntToStr(int64_t value);
int StrToIntDef(const UnicodeString& text, int defaultValue);
int64_t StrToInt64Def(const UnicodeString& text, int64_t defaultValue);

// General format, 15 significant digits, the current decimal separator, no thousands.
UnicodeString FloatToStr(double value);
// Leading and trailing blanks allowed; the current decimal separator; an exponent may follow.
bool TryStrToFloat(const UnicodeString& text, double& value);
// Raises EConvertError for a text that is no number.
double StrToFloat(const UnicodeString& text);
