// Starting programs, in the wide form. The command line must be writable, as the platform
// requires. Also who and where the program runs: user, computer, domain, shell folders, memory.
#pragma once

#include "platform/vcl/UnicodeString.h"
#include "platform/win/Processes.h"
#include "platform/win/SystemInfo.h"

namespace WIN {

// New process group, the show mode applied; both handles closed. False when the start fails.
bool CreateProcessW(const char16_t* application, char16_t* commandLine, const char16_t* folder, int show);
bool CreateProcessW(const char16_t* application, char16_t* commandLine, int show);
// The handles are left to the caller.
bool CreateProcessW(const char16_t* application, char16_t* commandLine, PROCESS_INFORMATION& info);
// Starts with the executable's folder as working folder; a failed start raises.
void ExecApplication(const char16_t* executable, char16_t* parameters, int show);
// Starts and waits without time limit; a failed start raises, a failed wait answers false.
bool ExecAndWait(const char16_t* application, char16_t* commandLine, int show);
bool WinExecAndWait(char16_t* commandLine, int show);
bool WinExecAndWait(char16_t* commandLine);

// The user's DNS domain from USERDNSDOMAIN; false (argument unchanged) when it is not set.
bool GetDomainName(UnicodeString& domain);
UnicodeString GetDomainNameW();
bool GetUserNameW(UnicodeString& name);
UnicodeString GetUserNameW();
UnicodeString GetUserNameWTLE();
// The DNS host name; failure raises.
UnicodeString GetComputerNameW();
bool IsNT();
bool IsVista();
// The path the registry records for one of the user's shell folders ("Desktop"), with
// %USERPROFILE% expanded; empty when there is none. Never raises.
UnicodeString GetUserShellFolderPathW(const char16_t* valueName);
// Failure raises.
void GlobalMemoryStatus(MEMORYSTATUSEX& status);

}  // namespace WIN
