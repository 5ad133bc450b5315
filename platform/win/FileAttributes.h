// The attribute word of a file as this platform keeps it in the permission bits, and changing it
// without passing through a link.
#pragma once

#include <sys/types.h>

#include "platform/win/WinTypes.h"

namespace win {

// The permission bits for the attribute word: read-only takes every write bit away, its absence
// gives the owner's back; the other bits stay.
mode_t ModeForAttributes(mode_t mode, DWORD attributes);

// SetFileAttributesW on the entry itself: a link there is never followed (a link's own
// attributes are not kept here, so it answers ERROR_NOT_SUPPORTED), and a link put in its place
// while the change is made is not followed either.
BOOL SetEntryAttributes(LPCWSTR name, DWORD attributes);

}  // namespace win
