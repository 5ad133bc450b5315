// Wide printf formatting on UTF-16 texts, as the platform's _vsnwprintf does it: "%s" and "%ls"
// take a UTF-16 text (const char16_t*), "%hs" an 8-bit text in the ANSI code page, "%c" a
// character, "%d" "%i" "%u" "%x" "%X" "%o" integers (with "l", "ll", "I64", "h" sizes), "%e" "%f"
// "%g" doubles, "%p" a pointer, "%%" a percent sign; flags, width and precision as printf has
// them, "*" included. A null text argument prints "(null)". There is no length limit.
#pragma once

#include <cstdarg>

#include "platform/vcl/UnicodeString.h"

UnicodeString WideFormatV(const char16_t* format, va_list args);
UnicodeString WideFormat(const char16_t* format, ...);
