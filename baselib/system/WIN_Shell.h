// Opening, printing and exploring through the shell with failures raised, and the translated
// explanation of the shell's start results.
#pragma once

#include "platform/vcl/UnicodeString.h"
#include "platform/win/Shell.h"

namespace WIN {

// The shell's result when above 32; otherwise raises XWinError with the code, the function
// "ShellExecute" and the file on the message's last line.
HINSTANCE ShellExecuteW(const UnicodeString& verb, const UnicodeString& file, const UnicodeString& parameters,
                        const UnicodeString& folder, int show);
HINSTANCE ShellOpen(const UnicodeString& file);
HINSTANCE ShellPrint(const UnicodeString& file);
HINSTANCE ShellExplore(const UnicodeString& folder);
HINSTANCE ShellExplore(const UnicodeString& folder, const UnicodeString& parameters);

// Empty for a success (above 32); else "ShellExecute[: file]\n\n" and the catalogue's text of the code.
UnicodeString ShellErrorMessage(HINSTANCE result, const UnicodeString& file);

}  // namespace WIN
