// Shared empty texts, returned and compared with instead of building new empty strings.
#pragma once

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"

extern const UnicodeString kEmptyString;
extern const AnsiString kEmptyAnsiString;
extern const char* const kEmptyACharString;
extern const char16_t* const kEmptyWCharString;
// The default character type of the library is the 16-bit one.
extern const char16_t* const kEmptyCharString;
