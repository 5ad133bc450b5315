// The platform's integer conversion with the position of the first character it could not use.
#pragma once

#include "platform/vcl/UnicodeString.h"

namespace Pasu_stringtointeger {

// An optional sign, then decimal digits or a hexadecimal number introduced by "$", "0x" or "x"
// (either case); leading spaces are skipped. errorPos is 0 when the whole text converted, else the
// 1-based position of the first character that did not (past the end for an empty or cut text).
// Decimal values must fit a signed 32-bit integer; hexadecimal ones 32 bits (wrapping to signed).
// Never raises; value is written only when errorPos is 0.
void StringToInteger(const UnicodeString& text, int& value, int& errorPos);

}  // namespace Pasu_stringtointeger
