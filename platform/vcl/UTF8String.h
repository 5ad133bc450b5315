// The platform's UTF-8 string: an 8-bit string whose bytes are UTF-8.
#pragma once

#include "platform/vcl/AnsiString.h"

using UTF8String = AnsiString;
