// Who and where the program runs: the logon name and home folder, the computer's names and the
// memory status. The logon name is the effective user's; the NetBIOS name is the host name, upper
// case, cut to 15 characters, as the platform derives it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/WinTypes.h"

constexpr DWORD ERROR_BUFFER_OVERFLOW = 111;
constexpr DWORD MAX_COMPUTERNAME_LENGTH = 15;
constexpr DWORD UNLEN = 256;

enum COMPUTER_NAME_FORMAT {
    ComputerNameNetBIOS = 0,
    ComputerNameDnsHostname = 1,
    ComputerNameDnsDomain = 2,
    ComputerNameDnsFullyQualified = 3,
};

// size: the buffer's characters with the terminator; on success the characters written with it.
BOOL GetUserNameW(LPWSTR buffer, DWORD* size);
// size: the buffer's characters; on success the name's length without the terminator.
BOOL GetComputerNameA(char* buffer, DWORD* size);
BOOL GetComputerNameW(LPWSTR buffer, DWORD* size);
BOOL GetComputerNameExW(COMPUTER_NAME_FORMAT format, LPWSTR buffer, DWORD* size);

struct MEMORYSTATUSEX {
    DWORD dwLength;  // 64
    DWORD dwMemoryLoad;
    uint64_t ullTotalPhys;
    uint64_t ullAvailPhys;
    uint64_t ullTotalPageFile;
    uint64_t ullAvailPageFile;
    uint64_t ullTotalVirtual;
    uint64_t ullAvailVirtual;
    uint64_t ullAvailExtendedVirtual;
};
static_assert(sizeof(MEMORYSTATUSEX) == 64);

// Fails (ERROR_INVALID_PARAMETER) when the length field is not the record's size.
BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status);

namespace win {
// The effective user's logon name, UTF-8; empty when the system knows none.
std::string LogonName();
// The user's home folder (host path): $HOME, else the effective user's home in the password
// database; empty when neither names one. Every session has its profile folder; a place in the
// shared temporary folder would be one that another user can make first.
std::string HomeFolder();
}  // namespace win
