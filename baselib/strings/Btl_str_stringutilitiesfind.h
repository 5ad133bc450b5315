// The first integer or floating-point number inside a text, such as a measured value with its
// unit. Positions are 1-based.
#pragma once

#include "platform/vcl/UnicodeString.h"

namespace BTL {

// The first run of decimal digits, with a sign directly before it. Without digits pos and len
// are 0 and the answer is false.
bool Find1stInt(const UnicodeString& s, int& pos, int& len);
// The first number: integer part, a decimal mark (point, comma or the current separator)
// followed by digits, and an exponent "E"/"e" with an optional sign and at least one digit.
// A decimal mark directly before the first digits belongs to the number (".5" is 0.5), and so
// does a sign before that mark.
bool Find1stFloat(const UnicodeString& s, int& pos, int& len);
UnicodeString Cut1stFloat(const UnicodeString& s, int& pos);
UnicodeString Cut1stFloat(const UnicodeString& s);

}  // namespace BTL
