/*
 * Puts the running Windows version into fixed English words. Read, called by the constructor,
 * takes the version record and the system information once, and the getters translate these,
 * asking Windows again only for the R2 flag and the product type. If the version query failed, the
 * texts are empty and the processor count is -1. A version or processor that the code does not
 * list gives an empty text too.
 */
#include "dialogs/AWU_WindowsVersion.h"

#include <map>

namespace AWU {
namespace {

// Bits of wSuiteMask. Several can be set at once, so the order in which GetEdition tests them
// decides the text.
constexpr WORD kEnterprise = 0x0002, kBlade = 0x0400, kPersonal = 0x0200, kDatacenter = 0x0080,
               kStorageServer = 0x2000, kComputeServer = 0x4000;

}  // namespace

void CWindowsVersion::Read() {
    // Filled before the version query, so system_ holds values even when that query fails and Read
    // returns early.
    GetSystemInfo(&system_);
    version_ = OSVERSIONINFOEXW{};
    // Windows tells by this size which record it is given and rejects the call if it is not set.
    version_.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXW);
    ok_ = GetVersionExW(&version_) != FALSE;
    if (!ok_) return;
    // kernel32 offers these only from certain versions on; the platform answer says whether.
    const winversion::Answer& a = winversion::CurrentAnswer();
    hasNative_ = a.hasNativeSystemInfo;
    hasProductInfo_ = a.hasProductInfo;
    // In a 32-bit process on 64-bit Windows the plain call reports a 32-bit processor, the native
    // one the real processor. GetEdition and GetBusWidth depend on that difference.
    if (hasNative_)
        GetNativeSystemInfo(&system_);
    else
        GetSystemInfo(&system_);
}

// Names majors 5 and 6 only; a record with major 10, for example, gives an empty text.
UnicodeString CWindowsVersion::GetProductName() const {
    if (!IsNtAbove4()) return UnicodeString();
    const DWORD major = version_.dwMajorVersion, minor = version_.dwMinorVersion;
    const bool ws = Workstation();
    if (major == 6) {
        switch (minor) {
            case 3: return ws ? u"Windows 8.1" : u"Windows Server 2012 R2";
            case 2: return ws ? u"Windows 8" : u"Windows Server 2012";
            case 1: return ws ? u"Windows 7" : u"Windows Server 2008 R2";
            case 0: return ws ? u"Windows Vista" : u"Windows Server 2008";
            default: return UnicodeString();
        }
    }
    if (major == 5) {
        switch (minor) {
            case 2:
                // The name carries no R2; GetEdition asks for the same flag.
                if (GetSystemMetrics(SM_SERVERR2) != 0) return u"Windows Server 2003";
                if (version_.wSuiteMask == kStorageServer) return u"Windows Storage Server 2003";
                // Version 5.2 is shared by Windows Server 2003 and the 64-bit Windows XP; a
                // workstation on an AMD64 processor tells the latter.
                if (ws && system_.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64) return u"Windows XP";
                return u"Windows Server 2003";
            case 1: return u"Windows XP";
            case 0: return u"Windows 2000";
            default: return UnicodeString();
        }
    }
    return UnicodeString();
}

UnicodeString CWindowsVersion::GetEdition() const {
    if (!IsNtAbove4()) return UnicodeString();
    const DWORD major = version_.dwMajorVersion, minor = version_.dwMinorVersion;
    const WORD suite = version_.wSuiteMask;
    if (major == 6) {
        // Stays 0 where GetProductInfo is not offered. 0 is not in the table, so the edition is
        // then empty, as for any other unlisted code such as 5.
        DWORD type = 0;
        if (hasProductInfo_) GetProductInfo(major, minor, 0, 0, &type);
        static const std::map<DWORD, const char16_t*> kTypes = {
            {1, u"Ultimate Edition"},
            {2, u"Home Basic Edition"},
            {3, u"Home Premium Edition"},
            {4, u"Enterprise Edition"},
            {6, u"Business Edition"},
            {7, u"Standard Edition"},
            {8, u"Datacenter Edition"},
            {9, u"Small Business Server"},
            {10, u"Enterprise Edition"},
            {11, u"Starter Edition"},
            {12, u"Datacenter Edition (core installation)"},
            {13, u"Standard Edition (core installation)"},
            {14, u"Enterprise Edition (core installation)"},
            {15, u"Enterprise Edition for Itanium-based Systems"},
            {17, u"Web Server Edition"},
            {18, u"Cluster Server Edition"},
            {25, u"Small Business Server Premium Edition"},
            {48, u"Professional"}};
        auto it = kTypes.find(type);
        return it == kTypes.end() ? UnicodeString() : UnicodeString(it->second);
    }
    if (major == 5 && minor == 2) {
        UnicodeString value;
        if (GetSystemMetrics(SM_SERVERR2) != 0)
            value = u"R2";
        else if (suite == kStorageServer)
            value = UnicodeString();
        else if (Workstation() && system_.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64)
            value = u"Professional Edition";
        // Workstations end here; the suite bits below distinguish servers only.
        if (Workstation()) return value;
        switch (system_.wProcessorArchitecture) {
            case PROCESSOR_ARCHITECTURE_IA64:
                // Datacenter goes before Enterprise because a system can carry both bits: a mask
                // of 0x0082 has 0x0080 and 0x0002 set and must give Datacenter.
                if (suite & kDatacenter) return u"Datacenter Edition for Itanium-based Systems";
                if (suite & kEnterprise) return u"Enterprise Edition for Itanium-based Systems";
                // Itanium has no Standard text here, so what remains is "R2" or an empty text.
                return value;
            case PROCESSOR_ARCHITECTURE_AMD64:
                if (suite & kDatacenter) return u"Datacenter Edition";
                if (suite & kEnterprise) return u"Enterprise Edition";
                return u"Standard Edition";
            default:
                // Tested first, so a mask with this bit gives Compute Cluster whatever other bits
                // are set.
                if (suite & kComputeServer) return u"Compute Cluster Edition";
                if (suite & kDatacenter) return u"Datacenter Edition";
                if (suite & kEnterprise) return u"Enterprise Edition";
                if (suite & kBlade) return u"Web Edition";
                return u"Standard Edition";
        }
    }
    // Tests the single bit: a mask of 0x0300 contains 0x0200 and gives Home Edition.
    if (major == 5 && minor == 1) return (suite & kPersonal) ? u"Home Edition" : u"Professional";
    if (major == 5 && minor == 0) {
        if (Workstation()) return u"Professional";
        if (suite & kDatacenter) return u"Datacenter Server";
        if (suite & kEnterprise) return u"Advanced Server";
        return u"Server";
    }
    return UnicodeString();
}

// Empty both when the query failed and when no service pack is installed; QuerySucceeded tells the
// two apart.
UnicodeString CWindowsVersion::GetServicePack() const {
    if (!ok_) return UnicodeString();
    return UnicodeString(version_.szCSDVersion);
}

// Describes the processor as Read found it, not this process: with the native call a 32-bit
// process on 64-bit Windows gets x64.
UnicodeString CWindowsVersion::GetBusWidth() const {
    if (!ok_) return UnicodeString();
    switch (system_.wProcessorArchitecture) {
        case PROCESSOR_ARCHITECTURE_AMD64:
        case PROCESSOR_ARCHITECTURE_IA64: return u"x64";
        case PROCESSOR_ARCHITECTURE_INTEL: return u"x32";
        default: return UnicodeString();
    }
}

int CWindowsVersion::GetProcessorCount() const { return ok_ ? static_cast<int>(system_.dwNumberOfProcessors) : -1; }

}  // namespace AWU
