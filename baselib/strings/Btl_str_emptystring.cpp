#include "baselib/strings/Btl_str_emptystring.h"

// Constant-initialised, so they are usable from any other unit's static initialisation.
constinit const UnicodeString kEmptyString;
constinit const AnsiString kEmptyAnsiString;
const char* const kEmptyACharString = "";
const char16_t* const kEmptyWCharString = u"";
const char16_t* const kEmptyCharString = u"";
