// Starting programs, in the wide form. The command line must be writable, as the platform
// requires.
#pragma once

#include "platform/win/Processes.h"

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

}  // namespace WIN
