// The running Windows system in words, for the support e-mail: product name, edition, service
// pack, bus width and number of processors. All texts are English and fixed.
#pragma once

#include "platform/vcl/UnicodeString.h"
#include "platform/win/SystemVersion.h"

namespace AWU {

class CWindowsVersion {
public:
    CWindowsVersion() { Read(); }
    void Read();

    UnicodeString GetProductName() const;
    UnicodeString GetEdition() const;
    UnicodeString GetServicePack() const;
    UnicodeString GetBusWidth() const;
    int GetProcessorCount() const;

    bool QuerySucceeded() const { return ok_; }
    const OSVERSIONINFOEXW& VersionRecord() const { return version_; }

private:
    bool IsNtAbove4() const { return ok_ && version_.dwPlatformId == 2 && version_.dwMajorVersion > 4; }
    bool Workstation() const { return version_.wProductType == VER_NT_WORKSTATION; }

    OSVERSIONINFOEXW version_{};
    bool ok_ = false;
    bool hasNative_ = false;
    bool hasProductInfo_ = false;
    SYSTEM_INFO system_{};
};

}  // namespace AWU
