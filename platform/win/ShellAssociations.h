// The program associated with a document, found as the shell finds it in the registry's
// classes: HKEY_CLASSES_ROOT\<extension> names a file type whose "shell\open\command" holds
// the program's command line (its first word, quoted or not, is the program). Programs
// (".exe", ".com", ".bat", ".cmd") are their own program. A document without an entry has the
// handler program of ZENTA_SHELL_COMMAND when one is configured (Shell.h).
#pragma once

#include "platform/win/WinTypes.h"

// Above 32 on success, with the program's full path in the buffer (MAX_PATH characters);
// else 2 for a missing file, 3 for a missing folder, 31 when no program is associated.
HINSTANCE FindExecutableW(LPCWSTR file, LPCWSTR directory, LPWSTR result);
