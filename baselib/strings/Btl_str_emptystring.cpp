#include "baselib/strings/Btl_str_emptystring.h"

// Other units use these from their own static initialisation. Where the standard library can
// build an empty string at compile time the compiler initialises them so; where it cannot (clang
// with this standard library), the priority makes them the library's first dynamic
// initialisations.
[[gnu::init_priority(101)]] const UnicodeString kEmptyString;
[[gnu::init_priority(101)]] const AnsiString kEmptyAnsiString;
const char* const kEmptyACharString = "";
const char16_t* const kEmptyWCharString = u"";
const char16_t* const kEmptyCharString = u"";
