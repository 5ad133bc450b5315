// Measured values, limits and units (8-bit twins of BTL_STR_UtilitiesW2.h).
#pragma once

#include "platform/vcl/AnsiString.h"

namespace BTL {

AnsiString MeasureFloatToStrA(long double x, int precision, int decimals);
AnsiString GetLimitTextA(double max, double min, const AnsiString* unit);
AnsiString GetDateTimeLimitTextA(double max, double min, const AnsiString* unit);
AnsiString GetLimitText(const AnsiString& max, const AnsiString& min);
// The micro sign is the byte 0xB5.
double GetUnitPrefixFactor(const AnsiString& unit);
bool ValueWithUnitToDouble(const AnsiString& s, double& v);
bool ValueWithUnitToDoble(const AnsiString& s, double& v);
int CountChar(const char* s, char c);
int CountChar(const AnsiString& s, char c);
bool IsText(const AnsiString& s);

}  // namespace BTL
