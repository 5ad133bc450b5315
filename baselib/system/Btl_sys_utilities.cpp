/*
 * Wraps Windows calls for folders, module names, processes and errors so that callers get plain
 * texts and truth values. The folder and name functions answer a failed call with an empty text,
 * to which some Path functions still add their backslash. Process starts and error texts are
 * passed on to the WIN namespace. Since several functions here share a platform function's name,
 * the leading :: is what reaches the platform instead of this namespace.
 */
#include "baselib/system/Btl_sys_utilities.h"

#include <string>
#include <vector>

#include "baselib/config/Btl_pathsutilities.h"
#include "baselib/system/Win_error.h"
#include "baselib/system/Win_exception.h"
#include "baselib/system/Win_sys_utilitiesa.h"
#include "baselib/system/Win_sys_utilitiesw.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Shell.h"
#include "platform/win/ShellFolders.h"

namespace BTL {
namespace {

// An empty path stays empty, so a folder that was not found does not turn into the root "\".
UnicodeString WithBackslash(const UnicodeString& path) {
    return path.IsEmpty() || path.EndsWith(u"\\") ? path : path + u"\\";
}

}  // namespace

UnicodeString GetCurrentDirectoryW() {
    std::vector<char16_t> buf(4096);
    DWORD n = ::GetCurrentDirectoryW(static_cast<DWORD>(buf.size()), buf.data());
    // When the buffer is too small, Windows returns the size needed, closing zero included; on
    // success it returns the length without it. A path of 5000 characters first gives 5001, the
    // buffer grows to 5002, and the second call gives 5000.
    if (n >= buf.size()) {
        buf.resize(n + 1);
        n = ::GetCurrentDirectoryW(static_cast<DWORD>(buf.size()), buf.data());
    }
    // Zero means failure. A length that still does not fit, because the directory changed between
    // the two calls, also gives an empty text.
    return n && n < buf.size() ? UnicodeString(buf.data(), static_cast<int>(n)) : UnicodeString();
}

UnicodeString GetCurrentPath() { return GetCurrentDirectoryW() + u"\\"; }

UnicodeString GetWindowsDirectoryW() {
    char16_t path[MAX_PATH + 1] = {};
    if (SHGetFolderPathW(nullptr, CSIDL_WINDOWS, nullptr, SHGFP_TYPE_CURRENT, path) < 0) return UnicodeString();
    return UnicodeString(path);
}

UnicodeString GetWindowsPath() { return GetWindowsDirectoryW() + u"\\"; }

UnicodeString GetWindowsTempPath() {
    char16_t buf[MAX_PATH] = {};
    DWORD n = GetEnvironmentVariableW(u"TEMP", buf, MAX_PATH);
    // A value that does not fit makes the call return the size needed, so n >= MAX_PATH means that
    // the buffer holds no usable text.
    return (n > 0 && n < MAX_PATH ? UnicodeString(buf, static_cast<int>(n)) : UnicodeString()) + u"\\";
}

UnicodeString GetModuleFileName2(uintptr_t module) {
    std::vector<char16_t> buf(4096);
    DWORD n = ::GetModuleFileNameW(reinterpret_cast<HMODULE>(module), buf.data(), static_cast<DWORD>(buf.size()));
    // A name that was cut fills the whole buffer (n equals its size) and is dropped rather than
    // returned incomplete.
    UnicodeString name = n && n < buf.size() ? UnicodeString(buf.data(), static_cast<int>(n)) : UnicodeString();
    return name.Pos(u"\\") ? GetFullPath(name) : name;
}

UnicodeString GetModuleFileNameW(HINSTANCE module) { return GetModuleFileName2(reinterpret_cast<uintptr_t>(module)); }

UnicodeString GetModulePath(HINSTANCE module) {
    UnicodeString name = GetModuleFileNameW(module);
    int cut = name.LastDelimiter(u"\\");
    // Positions count from 1 and the backslash is kept: in "C:\App\x.exe" the last one is at 7,
    // which gives "C:\App\".
    return cut ? name.SubString(1, cut) : name;
}

UnicodeString GetShellPath(int csidl) {
    char16_t path[MAX_PATH + 1] = {};
    HRESULT r = SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    // S_FALSE is accepted because the shell uses it for a known folder that does not exist yet;
    // the path is filled in all the same.
    if (r != S_OK && r != S_FALSE) return UnicodeString();
    return WithBackslash(UnicodeString(path));
}

UnicodeString GetCommonAppDataPath() { return GetShellPath(CSIDL_COMMON_APPDATA); }

bool CreateProcessW(char* application, char* commandLine, int show) {
    return WIN::CreateProcessW(application, commandLine, show);
}
bool CreateProcessW(char* application, char* commandLine, PROCESS_INFORMATION& info) {
    return WIN::CreateProcessW(application, commandLine, info);
}
bool CreateProcessW(char16_t* application, char16_t* commandLine, int show) {
    return WIN::CreateProcessW(application, commandLine, show);
}
bool CreateProcessW(char16_t* application, char16_t* commandLine, PROCESS_INFORMATION& info) {
    return WIN::CreateProcessW(application, commandLine, info);
}

bool WinExecAndWait(const UnicodeString& commandLine, int show) {
    std::u16string writable(commandLine.c_str());  // the platform may write into it
    return WIN::WinExecAndWait(writable.data(), show);
}
bool WinExecAndWait(const UnicodeString& commandLine) { return WinExecAndWait(commandLine, 1); }

UnicodeString GetProcessName(DWORD processId) {
    UnicodeString name;
    HANDLE process = ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (!process) return name;
    HMODULE module = nullptr;
    DWORD needed = 0;
    // The first module listed is the executable itself, so room for one handle is enough; the call
    // succeeds even when the process has more modules.
    if (::EnumProcessModules(process, &module, sizeof module, &needed)) {
        char16_t buf[MAX_PATH] = {};
        DWORD n = ::GetModuleBaseNameW(process, module, buf, MAX_PATH);
        name = UnicodeString(buf, static_cast<int>(n));
    }
    ::CloseHandle(process);
    return name;
}

bool ProcessIsRunning(const UnicodeString& executable) {
    // A full buffer may have cut the list: read again with more room, so that no running
    // process is missed on a busy machine.
    std::vector<DWORD> ids(1024);
    DWORD bytes = 0;
    for (;;) {
        const DWORD room = static_cast<DWORD>(ids.size() * sizeof(DWORD));
        // A failed listing answers false, which callers cannot tell from "not running".
        if (!::EnumProcesses(ids.data(), room, &bytes)) return false;
        if (bytes < room) break;
        ids.resize(ids.size() * 2);
    }
    for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i) {
        // Id 0 is the idle process, which cannot be opened. Other processes that cannot be read
        // yield an empty name and so go unnoticed.
        if (ids[i] != 0 && AnsiCompareStr(GetProcessName(ids[i]), executable) == 0) return true;
    }
    return false;
}

void RestartApplication() {
    // The executable itself is started, with no shell between and no arguments.
    UnicodeString exe = GetModuleFileNameW(nullptr);
    // The quotes keep a path with spaces together as the first argument. The text is a writable
    // copy because Windows may change the command line in place.
    std::u16string commandLine = u"\"" + exe.str() + u"\"";
    if (!WIN::CreateProcessW(exe.c_str(), commandLine.data(), SW_SHOWNORMAL)) {
        // The code is taken before anything else can overwrite it; a 0 is replaced so that the
        // exception always carries an error.
        DWORD code = ::GetLastError();
        throw WIN::XWinError(code ? code : ERROR_FILE_NOT_FOUND, u"ShellExecute");
    }
    // Reached only after a successful start. Terminate merely asks the message loop to end, so the
    // old and the new process may run side by side for a while.
    if (Application) Application->Terminate();
}

UnicodeString GetSystemMessage(unsigned long code) { return WIN::GetSystemMessage(code); }
UnicodeString GetLastError() { return WIN::GetLastError(); }
void ThrowLastError(const char* file, int line) { WIN::ThrowLastError(UnicodeString(file ? file : ""), line); }

}  // namespace BTL
