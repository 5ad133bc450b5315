// Opening, printing and exploring through the shell with failures raised, and the translated
// explanation of the shell's start results.
#pragma once

#include "platform/vcl/StringList.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/Shell.h"
#include "platform/win/ShellDrop.h"

namespace WIN {

// The list gets exactly the full names of the dropped files, in the shell's order; the drop
// handle is released, also when the list raises.
void DragQueryFiles(HDROP drop, TStrings* list);
// The full path of the program associated with the document; raises XWinError with the shell's
// code (2 for a missing file, 31 for no association) and the system's text.
UnicodeString FindExecutableW(const UnicodeString& document);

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
