// The framework layer between the host interface and the add-in's own object: names, caption
// and version texts from the library's own version record.
#pragma once

#include "addin/AW_AAddIn.h"
#include "baselib/config/BTL_Rsrc_Utilities.h"

namespace AWU {

class AAddIn : public AW::AAddIn {
public:
    AAddIn();
    ~AAddIn() override;

    UnicodeString GetAddInName() override;
    UnicodeString GetCaption() override;
    int64_t GetVersionNo() override;
    UnicodeString GetVersionText() override;
    UnicodeString GetCopyrightText() override;

    virtual UnicodeString GetPlainAddInName();
    virtual UnicodeString GetAddInCaption();
    virtual UnicodeString GetProductSubtitle();

    UnicodeString GetCompanyName() const { return versionInfo_.CompanyName; }
    UnicodeString GetProductName() const { return versionInfo_.ProductName; }
    UnicodeString GetFileVersion() const { return versionInfo_.FileVersion; }
    UnicodeString GetShortAddInName();

    static AAddIn* CurrentFramework();
    const BTL::CVersionInfo& VersionInfo() const { return versionInfo_; }

private:
    BTL::CVersionInfo versionInfo_;
};

}  // namespace AWU
