// Processes: opening them, their working sets, and finding, counting and ending them by the
// name part of their executable (without case, so a full path and a bare name agree).
#pragma once

#include <cstddef>

#include "platform/vcl/UnicodeString.h"
#include "platform/win/Processes.h"

namespace WIN {

// Platform failures raise XLastError.
HANDLE OpenProcess(DWORD access, int inherit, DWORD processId);
void K32GetProcessMemoryInfo(HANDLE process, PROCESS_MEMORY_COUNTERS& counters);
size_t K32GetProcessMemoryInfo(HANDLE process);
size_t K32GetProcessMemoryInfo(DWORD processId);
size_t K32GetProcessMemoryInfo();
// 0 when the process cannot be opened or read; never raises.
size_t GetProcessMemoryInfoWithoutException(DWORD processId);
HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);

bool IsExeRunning(const UnicodeString& executable);
int CountProcesses(const UnicodeString& executable);
// Ends the first (or every) matching process; whether the last ending tried succeeded.
bool KillProcess(const UnicodeString& executable, bool all);

}  // namespace WIN
