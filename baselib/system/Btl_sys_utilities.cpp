#include "baselib/system/Btl_sys_utilities.h"

#include <string>
#include <vector>

#include "baselib/config/Btl_pathsutilities.h"
#include "baselib/system/Win_error.h"
#include "baselib/system/Win_exception.h"
#include "baselib/system/Win_sys_utilitiesa.h"
#include "baselib/system/Win_sys_utilitiesw.h"
#include "platform/win/Kernel32.h"
#include "platform/win/ShellFolders.h"

namespace BTL {
namespace {

UnicodeString WithBackslash(const UnicodeString& path) {
    return path.IsEmpty() || path.EndsWith(u"\\") ? path : path + u"\\";
}

}  // namespace

UnicodeString GetCurrentDirectoryW() {
    std::vector<char16_t> buf(4096);
    DWORD n = ::GetCurrentDirectoryW(static_cast<DWORD>(buf.size()), buf.data());
    if (n >= buf.size()) {
        buf.resize(n + 1);
        n = ::GetCurrentDirectoryW(static_cast<DWORD>(buf.size()), buf.data());
    }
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
    return (n > 0 && n < MAX_PATH ? UnicodeString(buf, static_cast<int>(n)) : UnicodeString()) + u"\\";
}

UnicodeString GetModuleFileName2(uintptr_t module) {
    std::vector<char16_t> buf(4096);
    DWORD n = ::GetModuleFileNameW(reinterpret_cast<HMODULE>(module), buf.data(), static_cast<DWORD>(buf.size()));
    UnicodeString name = n && n < buf.size() ? UnicodeString(buf.data(), static_cast<int>(n)) : UnicodeString();
    return name.Pos(u"\\") ? GetFullPath(name) : name;
}

UnicodeString GetModuleFileNameW(HINSTANCE module) { return GetModuleFileName2(reinterpret_cast<uintptr_t>(module)); }

UnicodeString GetModulePath(HINSTANCE module) {
    UnicodeString name = GetModuleFileNameW(module);
    int cut = name.LastDelimiter(u"\\");
    return cut ? name.SubString(1, cut) : name;
}

UnicodeString GetShellPath(int csidl) {
    char16_t path[MAX_PATH + 1] = {};
    HRESULT r = SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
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

UnicodeString GetSystemMessage(unsigned long code) { return WIN::GetSystemMessage(code); }
UnicodeString GetLastError() { return WIN::GetLastError(); }
void ThrowLastError(const char* file, int line) { WIN::ThrowLastError(UnicodeString(file ? file : ""), line); }

}  // namespace BTL
