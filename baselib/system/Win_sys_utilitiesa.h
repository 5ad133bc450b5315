// Starting programs, in the 8-bit form (the ANSI code page).
#pragma once

#include "platform/vcl/AnsiString.h"
#include "platform/win/Processes.h"

namespace WIN {

bool CreateProcessW(const char* application, char* commandLine, const char* folder, int show);
bool CreateProcessW(const char* application, char* commandLine, int show);
bool CreateProcessW(const char* application, char* commandLine, PROCESS_INFORMATION& info);
void ExecApplication(const char* executable, char* parameters, int show);
bool ExecAndWait(const char* application, char* commandLine, int show);
bool WinExecAndWait(char* commandLine, int show);
bool WinExecAndWait(char* commandLine);

// The logon name in the ANSI code page; true on success, the argument unchanged otherwise.
bool GetUserNameW(AnsiString& name);
AnsiString GetUserNameA();
AnsiString GetUserNameATLE();
// The NetBIOS name; failure raises.
AnsiString GetComputerNameA();
AnsiString GetUserShellFolderPathA(const AnsiString& valueName);

}  // namespace WIN
