// The run-time library's path record, as much of it as the library uses.
#pragma once

#include "platform/vcl/DynamicArray.h"
#include "platform/vcl/UnicodeString.h"

struct TPath {
    // True for a path with the extended-length prefix "\\?\" (drive paths) or "\\?\UNC\".
    static bool IsExtendedPrefixed(const UnicodeString& path);
};

// The run-time library's directory record, as much of it as the library uses.
struct TDirectory {
    // True for an existing folder; a link to a folder counts when followLink is set.
    static bool Exists(const UnicodeString& path, bool followLink = true);
    // The full names of the files in the folder itself (no subfolders) that match the mask, hidden
    // ones too, in the order the platform lists them; empty for a missing folder.
    static DynamicArray<UnicodeString> GetFiles(const UnicodeString& path, const UnicodeString& mask);
};
