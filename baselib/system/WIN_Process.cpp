/*
 * Opens processes, reads their working sets and finds or ends them by executable name. The
 * wrappers turn a platform failure into a raised error, except the variant made to return 0
 * instead. The name-based calls share ForEachProcess, whose callback returns true to go on and
 * false to stop.
 */
#include "baselib/system/WIN_Process.h"

#include "baselib/system/Win_exception.h"
#include "baselib/system/Win_foreachprocess.h"

namespace WIN {
namespace {

constexpr DWORD kQueryAndRead = PROCESS_QUERY_INFORMATION | PROCESS_VM_READ;

// Closes the handle on every way out of the scope, also when reading the memory figures raises.
struct Closer {
    HANDLE h;
    ~Closer() { CloseHandle(h); }
};

}  // namespace

HANDLE OpenProcess(DWORD access, int inherit, DWORD processId) {
    // The leading :: is essential; without it the call would find this function again and recurse
    // without end.
    HANDLE h = ::OpenProcess(access, inherit, processId);
    if (h == nullptr) {
        ThrowLastError();
    }
    // Still null if ThrowLastError returned instead of raising, so callers here test the handle.
    return h;
}

void K32GetProcessMemoryInfo(HANDLE process, PROCESS_MEMORY_COUNTERS& counters) {
    // The structure must state its own size before the call.
    counters.cb = sizeof counters;
    if (!::K32GetProcessMemoryInfo(process, &counters, sizeof counters)) ThrowLastError();
}

size_t K32GetProcessMemoryInfo(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    K32GetProcessMemoryInfo(process, counters);
    return counters.WorkingSetSize;
}

size_t K32GetProcessMemoryInfo(DWORD processId) {
    HANDLE h = OpenProcess(kQueryAndRead, 0, processId);
    if (h == nullptr) return 0;  // shown during termination
    Closer closer{h};
    return K32GetProcessMemoryInfo(h);
}

// GetCurrentProcess gives a pseudo handle, which needs no closing.
size_t K32GetProcessMemoryInfo() { return K32GetProcessMemoryInfo(GetCurrentProcess()); }

size_t GetProcessMemoryInfoWithoutException(DWORD processId) {
    // Calls the platform directly, because the wrapper above would raise for a process that has
    // ended or denies access.
    HANDLE h = ::OpenProcess(kQueryAndRead, FALSE, processId);
    if (h == nullptr) return 0;
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    BOOL ok = ::K32GetProcessMemoryInfo(h, &counters, sizeof counters);
    CloseHandle(h);
    return ok ? counters.WorkingSetSize : 0;
}

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId) {
    HANDLE h = ::CreateToolhelp32Snapshot(flags, processId);
    // This function signals failure with INVALID_HANDLE_VALUE, not null as OpenProcess does. On
    // success the caller must close the snapshot.
    if (h == INVALID_HANDLE_VALUE) ThrowLastError();
    return h;
}

bool IsExeRunning(const UnicodeString& executable) {
    bool found = false;
    ForEachProcess(executable, [&](const PROCESSENTRY32W&) {
        found = true;
        // One match is enough, so the walk ends here.
        return false;
    });
    return found;
}

int CountProcesses(const UnicodeString& executable) {
    int count = 0;
    ForEachProcess(executable, [&](const PROCESSENTRY32W&) {
        ++count;
        return true;
    });
    return count;
}

bool KillProcess(const UnicodeString& executable, bool all) {
    bool result = false;
    ForEachProcess(executable, [&](const PROCESSENTRY32W& e) {
        // Raises when a matching process cannot be opened, which ends the walk even with all set;
        // processes ended before that stay ended.
        HANDLE h = OpenProcess(PROCESS_TERMINATE, 0, e.th32ProcessID);
        if (h == nullptr) return true;  // shown during termination
        result = ::TerminateProcess(h, 0) != FALSE;
        CloseHandle(h);
        // Without all, the walk stops at the first success and passes over failures: if the first
        // match resists and the second ends, the result is true. With all, the last attempt
        // decides, so a success followed by a failure gives false.
        return all || !result;
    });
    return result;
}

}  // namespace WIN
