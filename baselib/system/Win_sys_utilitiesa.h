// Starting programs, in the 8-bit form (the ANSI code page).
#pragma once

#include "platform/win/Processes.h"

namespace WIN {

bool CreateProcessW(const char* application, char* commandLine, const char* folder, int show);
bool CreateProcessW(const char* application, char* commandLine, int show);
bool CreateProcessW(const char* application, char* commandLine, PROCESS_INFORMATION& info);
void ExecApplication(const char* executable, char* parameters, int show);
bool ExecAndWait(const char* application, char* commandLine, int show);
bool WinExecAndWait(char* commandLine, int show);
bool WinExecAndWait(char* commandLine);

}  // namespace WIN
