// Integer parsing with the platform's Val rules (platform/vcl/IntParse.h): code 0 when the whole
// text is a 32-bit integer, otherwise the 1-based position of the first character that spoils
// it; the value is then 0.
#pragma once

#include "platform/vcl/UnicodeString.h"

void StringToInteger(const UnicodeString& text, int& value, int& code);
