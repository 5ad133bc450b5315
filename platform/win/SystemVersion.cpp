/*
 * Answers the version queries from one Answer record shared by the whole process, which SetAnswer
 * replaces. The queries work on a copy taken under the lock, so a change made by another thread
 * cannot mix two answers in one result. Those with an output pointer check it before anything
 * else.
 */
#include "platform/win/SystemVersion.h"

#include <cstring>
#include <mutex>
#include <thread>

namespace winversion {
namespace {

std::mutex gLock;
Answer& Current() {
    // Built at first use, so the record is ready even for calls made while other globals are still
    // being constructed.
    static Answer answer;
    return answer;
}

}  // namespace

void SetAnswer(const Answer& answer) {
    std::lock_guard<std::mutex> lock(gLock);
    Current() = answer;
}

void ResetAnswer() { SetAnswer(Answer()); }

const Answer& CurrentAnswer() { return Current(); }

}  // namespace winversion

namespace {

winversion::Answer Snapshot() {
    std::lock_guard<std::mutex> lock(winversion::gLock);
    return winversion::Current();
}

void FillSystem(SYSTEM_INFO* info, WORD architecture, DWORD processors) {
    std::memset(info, 0, sizeof *info);
    info->wProcessorArchitecture = architecture;
    info->dwPageSize = 4096;
    info->dwAllocationGranularity = 65536;
    if (processors == 0) {
        // hardware_concurrency may give 0 when the count is unknown; one processor is reported
        // then.
        unsigned n = std::thread::hardware_concurrency();
        processors = n == 0 ? 1 : n;
    }
    info->dwNumberOfProcessors = processors;
    // One bit per processor: 4 gives 0xF. Shifting a 64-bit value by 64 is undefined, so from 64
    // on all bits are set directly.
    info->dwActiveProcessorMask = processors >= 64 ? ~DWORD_PTR(0) : ((DWORD_PTR(1) << processors) - 1);
}

}  // namespace

BOOL GetVersionExW(OSVERSIONINFOEXW* info) {
    if (!info) return FALSE;
    // The basic record is the extended one without its last five fields.
    const DWORD basic = offsetof(OSVERSIONINFOEXW, wServicePackMajor);
    DWORD size = info->dwOSVersionInfoSize;
    // Either 284, or 276 for the basic record.
    if (size != sizeof(OSVERSIONINFOEXW) && size != basic) return FALSE;
    winversion::Answer a = Snapshot();
    if (!a.querySucceeds) return FALSE;
    // Clears only as far as the caller's size says, so nothing past a basic record is written.
    std::memset(reinterpret_cast<char*>(info) + sizeof(DWORD), 0, size - sizeof(DWORD));
    info->dwMajorVersion = a.major;
    info->dwMinorVersion = a.minor;
    info->dwBuildNumber = a.build;
    info->dwPlatformId = a.platformId;
    // At most 127 of the 128 units are filled, so the zero left by memset ends the text.
    size_t n = a.servicePack.size() < 127 ? a.servicePack.size() : 127;
    std::memcpy(info->szCSDVersion, a.servicePack.data(), n * sizeof(WCHAR));
    if (size == sizeof(OSVERSIONINFOEXW)) {
        info->wSuiteMask = a.suiteMask;
        info->wProductType = a.productType;
    }
    return TRUE;
}

void GetSystemInfo(SYSTEM_INFO* info) {
    if (!info) return;
    winversion::Answer a = Snapshot();
    FillSystem(info, a.processArchitecture, a.processors);
}

void GetNativeSystemInfo(SYSTEM_INFO* info) {
    if (!info) return;
    winversion::Answer a = Snapshot();
    FillSystem(info, a.nativeArchitecture, a.processors);
}

BOOL GetProductInfo(DWORD major, DWORD, DWORD, DWORD, DWORD* productType) {
    if (!productType) return FALSE;
    winversion::Answer a = Snapshot();
    // Only systems from 6.0 on know product types.
    *productType = major >= 6 ? a.productInfo : 0;
    return major >= 6 ? TRUE : FALSE;
}

int GetSystemMetrics(int index) {
    if (index == SM_SERVERR2) return Snapshot().serverR2;
    return 0;
}
