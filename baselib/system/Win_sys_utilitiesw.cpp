#include "baselib/system/Win_sys_utilitiesw.h"

#include "baselib/system/Win_exception.h"
#include "platform/vcl/FileNames.h"

namespace WIN {
namespace {

constexpr DWORD kShowWindowAndFeedback = STARTF_USESHOWWINDOW | STARTF_FORCEONFEEDBACK;

STARTUPINFOW Startup(int show, DWORD flags) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = flags;
    si.wShowWindow = static_cast<WORD>(show);
    return si;
}

}  // namespace

bool CreateProcessW(const char16_t* application, char16_t* commandLine, const char16_t* folder, int show) {
    STARTUPINFOW si = Startup(show, STARTF_USESHOWWINDOW);
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(application, commandLine, nullptr, nullptr, FALSE, CREATE_NEW_PROCESS_GROUP, nullptr, folder,
                          &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

bool CreateProcessW(const char16_t* application, char16_t* commandLine, int show) {
    return CreateProcessW(application, commandLine, nullptr, show);
}

bool CreateProcessW(const char16_t* application, char16_t* commandLine, PROCESS_INFORMATION& info) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    info = PROCESS_INFORMATION{};
    return ::CreateProcessW(application, commandLine, nullptr, nullptr, FALSE, CREATE_NEW_PROCESS_GROUP, nullptr,
                            nullptr, &si, &info) != FALSE;
}

void ExecApplication(const char16_t* executable, char16_t* parameters, int show) {
    UnicodeString exe = executable ? executable : u"";
    // Without a folder in the executable the caller's folder serves.
    UnicodeString folder = ExcludeTrailingPathDelimiter(ExtractFilePath(exe));
    if (!CreateProcessW(executable, parameters, folder.IsEmpty() ? nullptr : folder.c_str(), show)) ThrowLastError();
}

bool ExecAndWait(const char16_t* application, char16_t* commandLine, int show) {
    STARTUPINFOW si = Startup(show, kShowWindowAndFeedback);
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(application, commandLine, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                          &si, &pi)) {
        ThrowLastError();
        return false;  // shown during termination
    }
    CloseHandle(pi.hThread);
    bool waited = WaitForSingleObject(pi.hProcess, INFINITE) != WAIT_FAILED;
    CloseHandle(pi.hProcess);
    return waited;
}

bool WinExecAndWait(char16_t* commandLine, int show) { return ExecAndWait(nullptr, commandLine, show); }
bool WinExecAndWait(char16_t* commandLine) { return ExecAndWait(nullptr, commandLine, 1); }

}  // namespace WIN
