/*
 * Wraps the platform's priority, process id and module path calls for the process and thread that
 * run the code. The priority methods hand a platform failure to ThrowLastError; the id and the
 * path come back without raising.
 */
#include "baselib/system/Win_cselfprocess.h"

#include "baselib/system/Win_exception.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Processes.h"

namespace WIN {

void CSelfProcess::SetPriorityClass(DWORD priorityClass) {
    if (!::SetPriorityClass(GetCurrentProcess(), priorityClass)) ThrowLastError();
}

DWORD CSelfProcess::GetPriorityClass() {
    DWORD c = ::GetPriorityClass(GetCurrentProcess());
    if (c == 0) ThrowLastError();
    return c;
}

void CSelfProcess::SetPriority(int priority) {
    if (!::SetThreadPriority(GetCurrentThread(), priority)) ThrowLastError();
}

int CSelfProcess::GetPriority() {
    int p = ::GetThreadPriority(GetCurrentThread());
    // Thread priorities may be zero or negative, so failure has a reserved value instead of 0.
    if (p == THREAD_PRIORITY_ERROR_RETURN) ThrowLastError();
    return p;
}

DWORD CSelfProcess::GetProcessId() { return GetCurrentProcessId(); }

UnicodeString CSelfProcess::GetProcessFileName() {
    // The application's executable is the main program's module.
    char16_t buffer[1024] = {};
    DWORD n = GetModuleFileNameW(nullptr, buffer, 1024);
    // A failed lookup gives an empty text.
    return n == 0 ? UnicodeString() : UnicodeString(buffer);
}

}  // namespace WIN
