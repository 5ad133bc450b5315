// A one-line text log: each call appends one line to the file chosen with SetLogFile ("Log.txt"
// in the executable's folder until then). It never fails its caller.
#pragma once

#include "platform/vcl/UnicodeString.h"

namespace BTL {

// An empty name switches the log off.
void SetLogFile(const UnicodeString& fileName);
// The text in the ANSI code page and a line end; a file that cannot be opened writes nothing.
void Log(const UnicodeString& text);

}  // namespace BTL
