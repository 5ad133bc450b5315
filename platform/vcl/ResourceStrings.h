// String resources of the modules: texts by number, registered by the module that carries them
// (as its resource script would). LoadStr answers the empty text for a number without a text.
#pragma once

#include "platform/vcl/UnicodeString.h"

void RegisterResourceString(int id, const UnicodeString& text);
UnicodeString LoadStr(int id);
