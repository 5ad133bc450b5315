// Measured values, limits and units (16-bit): values written with a bounded number of digits,
// limit texts, SI unit prefixes and values with a unit read from text.
#pragma once

#include "platform/vcl/UnicodeString.h"

namespace BTL {

UnicodeString MeasureFloatToStrW(long double x, int precision, int decimals);
UnicodeString GetLimitTextW(double max, double min, const UnicodeString* unit);
UnicodeString GetDateTimeLimitTextW(double max, double min, const UnicodeString* unit);
UnicodeString GetLimitText(const UnicodeString& max, const UnicodeString& min);
// The factor of the first character of the unit taken as an SI prefix (E P T G M K/k h da d c m
// µ n p f a); 1 for anything else and for the empty text.
double GetUnitPrefixFactor(const UnicodeString& unit);
double GetUnitFactor(const UnicodeString& from, const UnicodeString& to);
// The first number of the text, times the prefix factor of the unit that follows it. A first
// letter counts as a prefix only when a known unit follows it: "5 m" is 5, "5 mA" is 0.005,
// "5 dB" is 5. An unknown unit leaves the number as it is.
bool ValueWithUnitToDouble(const UnicodeString& s, double& v);
bool ValueWithUnitToDoble(const UnicodeString& s, double& v);
double ValueWithUnitToDoubleDef(const UnicodeString& s, double def);
int CountChar(const char16_t* s, char16_t c);
int CountChar(const UnicodeString& s, char16_t c);
int CountChar(const UnicodeString& s, char c);
bool IsText(const UnicodeString& s);

}  // namespace BTL
