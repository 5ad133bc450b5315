// The platform's float-to-text conversion: general format, up to 15 significant digits, the
// user's decimal separator.
#pragma once

#include "platform/vcl/UnicodeString.h"

// Fixed notation while the value has at most 15 digits before the point and is not below
// 0.00001; otherwise scientific ("1,5E-6", "1E20"). No trailing zeros, no point when not needed.
UnicodeString FloatToStr(double value);
