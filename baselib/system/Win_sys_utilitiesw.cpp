/*
 * Starts programs, with or without waiting, and answers questions about the user, computer,
 * domain, Windows version, shell folders and memory. The starts end in the platform's
 * CreateProcessW, and the registry helpers serve GetUserShellFolderPathW, which opens and closes
 * the key. Failures are reported in different ways, by a false or empty result or through
 * ThrowLastError, so check the function before relying on its result.
 */
#include "baselib/system/Win_sys_utilitiesw.h"

#include <string>
#include <vector>

#include "baselib/strings/Btl_str_utilitiesw.h"
#include "baselib/system/Win_exception.h"
#include "platform/vcl/FileNames.h"
#include "platform/win/Registry.h"
#include "platform/win/SystemVersion.h"

namespace WIN {
namespace {

constexpr DWORD kShowWindowAndFeedback = STARTF_USESHOWWINDOW | STARTF_FORCEONFEEDBACK;

// The platform heeds wShowWindow only with STARTF_USESHOWWINDOW among the flags, so flags passed
// here must include it for show to count.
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
    // The leading :: picks the platform's function; without it the name would mean the overloads
    // of this namespace.
    if (!::CreateProcessW(application, commandLine, nullptr, nullptr, FALSE, CREATE_NEW_PROCESS_GROUP, nullptr, folder,
                          &si, &pi))
        return false;
    // Closing the handles does not end the new process; it only gives up this program's
    // references, which would otherwise leak.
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
    // Cleared first, so that a failed start does not leave the caller with handles from an earlier
    // one.
    info = PROCESS_INFORMATION{};
    return ::CreateProcessW(application, commandLine, nullptr, nullptr, FALSE, CREATE_NEW_PROCESS_GROUP, nullptr,
                            nullptr, &si, &info) != FALSE;
}

void ExecApplication(const char16_t* executable, char16_t* parameters, int show) {
    // "C:\Tools\app.exe" makes "C:\Tools" the working folder. A null executable becomes an empty
    // text, whose folder is empty too.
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
    // The wait blocks the calling thread, so a thread with windows handles no messages until the
    // program ends. The exit code is not examined: true says that the wait succeeded, not that the
    // program did.
    bool waited = WaitForSingleObject(pi.hProcess, INFINITE) != WAIT_FAILED;
    CloseHandle(pi.hProcess);
    return waited;
}

bool WinExecAndWait(char16_t* commandLine, int show) { return ExecAndWait(nullptr, commandLine, show); }
bool WinExecAndWait(char16_t* commandLine) { return ExecAndWait(nullptr, commandLine, 1); }

}  // namespace WIN

namespace WIN {
namespace {

constexpr const char16_t* kUserShellFolders = u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr REGSAM kKeyRead = 0x20019;
constexpr DWORD kNameCapacity = 256;
constexpr DWORD kExpandCapacity = 32767;

UnicodeString ExpandedProfile() {
    std::u16string buffer(kExpandCapacity, u'\0');
    DWORD n = ExpandEnvironmentStringsW(u"%userprofile%", buffer.data(), kExpandCapacity);
    // When the buffer is too small the platform returns the size it needs, so a result above the
    // capacity is a failure as well.
    if (n == 0 || n > kExpandCapacity) return UnicodeString();
    return UnicodeString(buffer.c_str());
}

// The value names of an open key, in the registry's order.
std::vector<std::u16string> ValueNames(HKEY key) {
    std::vector<std::u16string> names;
    for (DWORD i = 0;; ++i) {
        char16_t name[16384];
        // Set anew in each round, because the call replaces the capacity with the length of the
        // name found. The registry limits value names to 16383 characters, so one always fits with
        // its terminator.
        DWORD length = 16384;
        if (RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    return names;
}

bool ReadStringValue(HKEY key, const std::u16string& name, UnicodeString& value) {
    DWORD type = 0, bytes = 0;
    // The first query fetches only the type and the size in bytes; the second, below, reads the
    // data.
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
    // The registry may hold a string without its terminator, so one zero unit is added: 20 bytes
    // give a buffer of 11 units.
    std::u16string data(bytes / sizeof(char16_t) + 1, u'\0');
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &bytes) !=
        ERROR_SUCCESS)
        return false;
    value = UnicodeString(data.c_str());
    return true;
}

}  // namespace

bool GetDomainName(UnicodeString& domain) {
    char16_t buffer[kNameCapacity + 1] = {};
    DWORD n = GetEnvironmentVariableW(u"USERDNSDOMAIN", buffer, kNameCapacity + 1);
    // A value of 256 characters just fits the 257 units. For a longer one the call returns the
    // needed size, which exceeds 256, and the domain stays unchanged.
    if (n == 0 || n > kNameCapacity) return false;
    domain = UnicodeString(buffer);
    return true;
}

UnicodeString GetDomainNameW() {
    UnicodeString domain;
    // The result is dropped on purpose of the return type: an unset variable simply leaves the
    // text empty.
    GetDomainName(domain);
    return domain;
}

bool GetUserNameW(UnicodeString& name) {
    char16_t buffer[kNameCapacity + 1] = {};
    DWORD size = kNameCapacity + 1;
    if (!::GetUserNameW(buffer, &size)) return false;
    name = UnicodeString(buffer);
    return true;
}

UnicodeString GetUserNameW() {
    UnicodeString name;
    GetUserNameW(name);
    return name;
}

UnicodeString GetUserNameWTLE() {
    UnicodeString name;
    if (!GetUserNameW(name)) ThrowLastError();
    return name;
}

UnicodeString GetComputerNameW() {
    DWORD size = 0;
    // Expected to fail for want of a buffer; it only stores the needed size.
    GetComputerNameExW(ComputerNameDnsHostname, nullptr, &size);
    std::u16string buffer(size + 1, u'\0');
    if (!GetComputerNameExW(ComputerNameDnsHostname, buffer.data(), &size)) ThrowLastError();
    buffer.resize(size);
    return UnicodeString(buffer.c_str());
}

bool IsNT() {
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = 276;
    return GetVersionExW(&info) && info.dwPlatformId == 2;
}

// Also true for versions after Vista, since any major version above 5 passes.
bool IsVista() {
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = 276;
    return GetVersionExW(&info) && info.dwPlatformId == 2 && info.dwMajorVersion > 5;
}

UnicodeString GetUserShellFolderPathW(const char16_t* valueName) {
    UnicodeString path;
    HKEY key = nullptr;
    if (!valueName || RegOpenKeyExW(HKEY_CURRENT_USER, kUserShellFolders, 0, kKeyRead, &key) != ERROR_SUCCESS)
        return path;
    // An exception must not skip RegCloseKey below, or the key would stay open.
    try {
        std::u16string wanted(valueName);
        for (const std::u16string& name : ValueNames(key)) {
            // This comparison is case-sensitive, unlike the registry's own lookup: "desktop" does
            // not find "Desktop".
            if (name != wanted) continue;
            UnicodeString value;
            if (!ReadStringValue(key, name, value)) continue;
            // The query returns the variable unexpanded. With the profile "C:\Users\x",
            // "%USERPROFILE%\Desktop" becomes "C:\Users\x\Desktop"; other variables are not
            // replaced by this step.
            path = BTL::ExchangeAll(value, u"%USERPROFILE%", ExpandedProfile());
        }
    } catch (...) {
        // Documented to answer an empty or partial result rather than raise.
    }
    RegCloseKey(key);
    return path;
}

void GlobalMemoryStatus(MEMORYSTATUSEX& status) {
    // The platform rejects the structure unless its size is set. During termination a failure
    // returns to the caller with the status not filled in.
    status.dwLength = sizeof(MEMORYSTATUSEX);
    if (!GlobalMemoryStatusEx(&status)) ThrowLastError();
}

}  // namespace WIN
