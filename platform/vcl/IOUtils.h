// The run-time library's path record, as much of it as the library uses.
#pragma once

#include "platform/vcl/UnicodeString.h"

struct TPath {
    // True for a path with the extended-length prefix "\\?\" (drive paths) or "\\?\UNC\".
    static bool IsExtendedPrefixed(const UnicodeString& path);
};
