/*
 * Answers the Win32 questions about user, computer and memory from the password database, the
 * environment, gethostname and sysinfo. Names are gathered as UTF-8, converted through codepage
 * and copied into the caller's buffer; a null or short buffer gets the needed size back instead.
 * The computer-name calls share one copy helper, while the user-name call copies for itself
 * because its success size counts the terminator. Nothing is cached, so each call asks the system
 * again.
 */
#include "platform/win/SystemInfo.h"

#include <pwd.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/CodePage.h"
#include "platform/win/Kernel32.h"

namespace win {

std::string LogonName() {
    // The password entry wins over $USER, which a process can set to whatever it likes. getpwuid
    // answers in static storage, so the name is copied into the returned string at once.
    if (passwd* pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
    if (const char* user = std::getenv("USER"); user && *user) return user;
    return {};
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives 0 with a null `found`, so the return code alone is not enough.
    // The result points into `buffer`, so it must become a string before the function ends.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return found->pw_dir;
    return {};
}

}  // namespace win

namespace {

std::string HostName() {
    char name[HOST_NAME_MAX + 1] = {};
    // One byte less than the array is offered, so the zeroed last byte ends the name even when
    // gethostname cuts it without a terminator.
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

std::string NetBiosName() {
    std::string host = HostName();
    // Without a dot, find gives npos and the whole name is kept. "build-server-number7.lan"
    // becomes "build-server-number7" and then "BUILD-SERVER-NU".
    host = host.substr(0, host.find('.'));
    if (host.size() > MAX_COMPUTERNAME_LENGTH) host.resize(MAX_COMPUTERNAME_LENGTH);
    // The parameter is unsigned char because toupper is undefined for negative values, which bytes
    // above 0x7F would be as plain char.
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::toupper(c); });
    return host;
}

// The computer-name calls: the length without the terminator on success, the needed size with it
// when the buffer is too small.
template <class Char>
BOOL CopyName(const std::basic_string<Char>& name, Char* buffer, DWORD* size, DWORD tooSmall) {
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // For the name "PC01" a size of 4 fails and is set to 5; a size of 5 succeeds and is set to 4.
    if (!buffer || *size < name.size() + 1) {
        *size = static_cast<DWORD>(name.size() + 1);
        SetLastError(tooSmall);
        return FALSE;
    }
    std::memcpy(buffer, name.c_str(), (name.size() + 1) * sizeof(Char));
    *size = static_cast<DWORD>(name.size());
    return TRUE;
}

}  // namespace

BOOL GetUserNameW(LPWSTR buffer, DWORD* size) {
    std::u16string name = codepage::Utf8ToUtf16(win::LogonName());
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (name.empty()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    // For "anna" the size becomes 5 both on failure and on success, unlike in CopyName.
    if (!buffer || *size < name.size() + 1) {
        *size = static_cast<DWORD>(name.size() + 1);
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, name.c_str(), (name.size() + 1) * sizeof(char16_t));
    *size = static_cast<DWORD>(name.size() + 1);
    return TRUE;
}

BOOL GetComputerNameA(char* buffer, DWORD* size) {
    return CopyName(codepage::FromUtf16(codepage::Utf8ToUtf16(NetBiosName())), buffer, size, ERROR_BUFFER_OVERFLOW);
}

BOOL GetComputerNameW(LPWSTR buffer, DWORD* size) {
    return CopyName(codepage::Utf8ToUtf16(NetBiosName()), buffer, size, ERROR_BUFFER_OVERFLOW);
}

BOOL GetComputerNameExW(COMPUTER_NAME_FORMAT format, LPWSTR buffer, DWORD* size) {
    std::string host = HostName();
    std::string name;
    switch (format) {
        case ComputerNameNetBIOS: name = NetBiosName(); break;
        case ComputerNameDnsHostname: name = host.substr(0, host.find('.')); break;
        // "pc.example.org" gives "example.org". A host name without a dot gives an empty domain,
        // which is still a success of length 0.
        case ComputerNameDnsDomain: name = host.find('.') == std::string::npos ? "" : host.substr(host.find('.') + 1); break;
        case ComputerNameDnsFullyQualified: name = host; break;
        default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
    }
    return CopyName(codepage::Utf8ToUtf16(name), buffer, size, ERROR_MORE_DATA);
}

BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status) {
    // The caller must fill in dwLength before the call.
    if (!status || status->dwLength != sizeof(MEMORYSTATUSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct sysinfo info {};
    if (sysinfo(&info) != 0) {
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
    }
    // sysinfo counts memory in blocks of mem_unit bytes; a unit of 0 is taken as single bytes.
    uint64_t unit = info.mem_unit ? info.mem_unit : 1;
    status->ullTotalPhys = info.totalram * unit;
    status->ullAvailPhys = (info.freeram + info.bufferram) * unit;
    // The page file figures are RAM plus swap, so they are never below the physical ones.
    status->ullTotalPageFile = (info.totalram + info.totalswap) * unit;
    status->ullAvailPageFile = (info.freeram + info.bufferram + info.freeswap) * unit;
    status->ullTotalVirtual = uint64_t{1} << 47;
    status->ullAvailVirtual = status->ullTotalVirtual;
    status->ullAvailExtendedVirtual = 0;
    // With 16 GiB in total and 4 GiB available this is 100 - 25 = 75 percent. The test for zero
    // avoids a division by zero.
    status->dwMemoryLoad = status->ullTotalPhys == 0
                               ? 0
                               : static_cast<DWORD>(100 - status->ullAvailPhys * 100 / status->ullTotalPhys);
    return TRUE;
}
