// The platform's currency texts. A currency is written with up to four decimals and no trailing
// zeros, with the current decimal separator (1.5 as "1,5", 2 as "2", -0.0001 as "-0,0001"); it
// is read as a float text with the current separator (blanks around, sign, exponent) and rounded
// to four decimals, half to even.
#pragma once

#include "platform/vcl/Currency.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/UnicodeString.h"

UnicodeString CurrToStr(const Currency& value);
UnicodeString CurrToStr(const Currency& value, const TFormatSettings& settings);
// False for a text that is no number or lies beyond the currency's range; value untouched.
bool TryStrToCurr(const UnicodeString& s, Currency& value);
bool TryStrToCurr(const UnicodeString& s, Currency& value, const TFormatSettings& settings);
// Raises EConvertError.
Currency StrToCurr(const UnicodeString& s);
Currency StrToCurrDef(const UnicodeString& s, const Currency& defaultValue);
