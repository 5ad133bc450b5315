// The standard folders of the system and of the running module as texts. Functions whose
// names end in Path end their answer with a backslash.
#pragma once

#include "platform/vcl/UnicodeString.h"
#include "platform/win/WinTypes.h"

namespace BTL {

UnicodeString GetCurrentDirectoryW();
UnicodeString GetCurrentPath();
UnicodeString GetWindowsDirectoryW();
UnicodeString GetWindowsPath();
// The variable TEMP and a backslash (only the backslash when it is missing or too long).
UnicodeString GetWindowsTempPath();
UnicodeString GetModuleFileName2(uintptr_t module);
UnicodeString GetModuleFileNameW(HINSTANCE module);
UnicodeString GetModulePath(HINSTANCE module);
// Empty for a folder the shell does not know.
UnicodeString GetShellPath(int csidl);
UnicodeString GetCommonAppDataPath();

}  // namespace BTL
