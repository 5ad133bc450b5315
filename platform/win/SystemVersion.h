// The system's version queries: GetVersionExW, GetSystemInfo, GetNativeSystemInfo,
// GetProductInfo and the server-R2 system metric. Linux has no Windows version, so they answer a
// fixed one, chosen so that descriptions stay the same on every machine:
//   Windows 7 (6.1, build 7601, NT platform), "Service Pack 1", workstation, product type 48
//   (Professional), AMD64, the machine's own number of processors.
// Tests set another answer with winversion::SetAnswer; ResetAnswer returns to the fixed one.
#pragma once

#include <string>

#include "platform/win/WinTypes.h"

struct OSVERSIONINFOEXW {
    DWORD dwOSVersionInfoSize;  // 284
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
    WORD wServicePackMajor;
    WORD wServicePackMinor;
    WORD wSuiteMask;
    BYTE wProductType;
    BYTE wReserved;
};

struct SYSTEM_INFO {
    WORD wProcessorArchitecture;
    WORD wReserved;
    DWORD dwPageSize;
    void* lpMinimumApplicationAddress;
    void* lpMaximumApplicationAddress;
    DWORD_PTR dwActiveProcessorMask;
    DWORD dwNumberOfProcessors;
    DWORD dwProcessorType;
    DWORD dwAllocationGranularity;
    WORD wProcessorLevel;
    WORD wProcessorRevision;
};

constexpr WORD PROCESSOR_ARCHITECTURE_INTEL = 0;
constexpr WORD PROCESSOR_ARCHITECTURE_IA64 = 6;
constexpr WORD PROCESSOR_ARCHITECTURE_AMD64 = 9;
constexpr BYTE VER_NT_WORKSTATION = 1;
constexpr int SM_SERVERR2 = 89;

// Fails (FALSE) when the size field is neither the basic nor the extended record's size, or when
// the answer says the query fails.
BOOL GetVersionExW(OSVERSIONINFOEXW* info);
void GetSystemInfo(SYSTEM_INFO* info);
void GetNativeSystemInfo(SYSTEM_INFO* info);
BOOL GetProductInfo(DWORD major, DWORD minor, DWORD spMajor, DWORD spMinor, DWORD* productType);
int GetSystemMetrics(int index);

namespace winversion {

struct Answer {
    bool querySucceeds = true;
    DWORD major = 6, minor = 1, build = 7601, platformId = 2;
    std::u16string servicePack = u"Service Pack 1";
    WORD suiteMask = 0x0100;
    BYTE productType = VER_NT_WORKSTATION;
    DWORD productInfo = 48;
    int serverR2 = 0;
    // The architecture a 32-bit process sees (GetSystemInfo) and the machine's (GetNativeSystemInfo).
    WORD processArchitecture = PROCESSOR_ARCHITECTURE_AMD64;
    WORD nativeArchitecture = PROCESSOR_ARCHITECTURE_AMD64;
    DWORD processors = 0;  // 0: the machine's own count
    // Whether kernel32 offers these two functions.
    bool hasNativeSystemInfo = true;
    bool hasProductInfo = true;
};

void SetAnswer(const Answer& answer);
void ResetAnswer();
const Answer& CurrentAnswer();

}  // namespace winversion
