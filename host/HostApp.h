// What the host knows of itself: its title, version, user, folders.
#pragma once

#include <string>

#include "platform/vcl/UnicodeString.h"

namespace host {

struct HostSettings {
    UnicodeString appTitle = u"TORVANEX";
    UnicodeString appVersion = u"10.4.0";
    UnicodeString employeeNo = u"1";
    // Windows path of the host's log folder, with a trailing separator.
    UnicodeString logPath;
    // The folder the host reports for the add-in; empty: the folder of the loaded library.
    UnicodeString addInPath;
};

HostSettings& Settings();

// The "CAddIn" host methods.
void RegisterAddInMethods();

// The host's knowledge of the add-in's entry keys (class, method), in its own table order.
struct EntryKey {
    const char* className;
    const char* methodName;
};
const EntryKey* KnownEntryKeys(size_t& count);

}  // namespace host
