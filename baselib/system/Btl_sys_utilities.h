// The standard folders of the system and of the running module as texts. Functions whose
// names end in Path end their answer with a backslash.
#pragma once

#include "platform/vcl/UnicodeString.h"
#include "platform/win/Processes.h"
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

// Program starts, handed to the WIN functions of the same names.
bool CreateProcessW(char* application, char* commandLine, int show);
bool CreateProcessW(char* application, char* commandLine, PROCESS_INFORMATION& info);
bool CreateProcessW(char16_t* application, char16_t* commandLine, int show);
bool CreateProcessW(char16_t* application, char16_t* commandLine, PROCESS_INFORMATION& info);
bool WinExecAndWait(const UnicodeString& commandLine, int show);
bool WinExecAndWait(const UnicodeString& commandLine);

// The name part of the process's executable; empty when the process cannot be read.
UnicodeString GetProcessName(DWORD processId);
// True when a running process's executable has exactly that name part (with case).
bool ProcessIsRunning(const UnicodeString& executable);
// Starts the application's executable again, without arguments, and asks the running
// application to end; a failed start raises XWinError and the application goes on.
void RestartApplication();

// The Windows error functions under the library's names.
UnicodeString GetSystemMessage(unsigned long code);
UnicodeString GetLastError();
void ThrowLastError(const char* file, int line);

}  // namespace BTL
