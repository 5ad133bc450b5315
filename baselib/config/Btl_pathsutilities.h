// Small path helpers: trailing delimiters, full names, folder parts and the last components.
#pragma once

#include "platform/vcl/UnicodeString.h"

namespace BTL {


UnicodeString AddPathDelimiter(const UnicodeString& path);
UnicodeString DelPathDelimiter(const UnicodeString& path);
// A bare file name made full below the current folder; anything else unchanged.
UnicodeString GetFullPath(const UnicodeString& path);
// The folder part with its final delimiter; empty for a bare name or the empty text.
UnicodeString ExtractFilePath(const UnicodeString& path);
UnicodeString GetEndSubPath(const UnicodeString& path, int count);

}  // namespace BTL
