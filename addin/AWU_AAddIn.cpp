#include "addin/AWU_AAddIn.h"

#include <cstdio>

#include "platform/vcl/IntParse.h"
#include "platform/win/Kernel32.h"

namespace AWU {
namespace {

AAddIn* gCurrentFramework = nullptr;
const int kModuleMarker = 0;

}  // namespace

AAddIn::AAddIn() {
    gCurrentFramework = this;
    char16_t buffer[256];
    DWORD n = GetModuleFileNameW(ModuleOfAddress(&kModuleMarker), buffer, 256);
    if (n > 0 && n < 256) BTL::ReadVersionInfo(UnicodeString(buffer, static_cast<int>(n)), versionInfo_);
}

AAddIn::~AAddIn() = default;

AAddIn* AAddIn::CurrentFramework() { return gCurrentFramework; }

UnicodeString AAddIn::GetAddInName() {
    UnicodeString name = UnicodeString(u"BROVEK GmbH") + u"::" + GetPlainAddInName();
    for (auto& c : name.str())
        if (c == u' ') c = u'_';
    return name;
}

UnicodeString AAddIn::GetCaption() {
    AAddIn* fw = gCurrentFramework ? gCurrentFramework : this;
    return fw->versionInfo_.CompanyName + u" - " + GetPlainAddInName();
}

int64_t AAddIn::GetVersionNo() {
    int32_t v = 0;
    if (!vcl::ParseInt32(versionInfo_.FileVersion.str(), v)) return 0;
    return static_cast<int64_t>(v);
}

UnicodeString AAddIn::GetVersionText() { return UnicodeString(u"Version ") + versionInfo_.FileVersion; }

UnicodeString AAddIn::GetCopyrightText() { return versionInfo_.LegalCopyright; }

UnicodeString AAddIn::GetPlainAddInName() {
    AAddIn* fw = gCurrentFramework ? gCurrentFramework : this;
    UnicodeString product = fw->versionInfo_.ProductName;
    UnicodeString result;
    int open = product.Pos(u"[");
    int close = product.Pos(u"]");
    if (open > 0 && close > open) result = product.SubString(open + 1, close - open - 1);
    if (result.IsEmpty()) {
        int semi = product.Pos(u";");
        if (semi > 1) result = product.SubString(1, semi - 1);
    }
    if (result.IsEmpty()) result = product;
    return result.Trim();
}

UnicodeString AAddIn::GetAddInCaption() { return GetPlainAddInName() + u" - AddIn"; }

UnicodeString AAddIn::GetProductSubtitle() {
    AAddIn* fw = gCurrentFramework ? gCurrentFramework : this;
    UnicodeString product = fw->versionInfo_.ProductName;
    int close = product.Pos(u"]");
    return (close > 0 ? product.SubString(close + 1, product.Length()) : product).Trim();
}

UnicodeString AAddIn::GetShortAddInName() {
    UnicodeString name = GetAddInName();
    int p = name.Pos(u"::");
    return p > 0 ? name.SubString(p + 2, name.Length()) : name;
}

}  // namespace AWU
