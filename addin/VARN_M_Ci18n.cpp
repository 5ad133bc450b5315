#include "addin/VARN_M_Ci18n.h"

#include "addin/AW_AAddIn.h"
#include "platform/vcl/FileNames.h"

namespace VARN_M {
namespace {

const char16_t kBaseName[] = u"AddIn_KELDRIX_ZENTA";

UnicodeString IdsFolder() {
    AW::AAddIn* addIn = AW::AAddIn::Current();
    return (addIn ? addIn->GetAddInPath() : UnicodeString()) + u"Data\\IDS\\";
}

}  // namespace

Ci18n::Ci18n() : BTL::Gi18nIniFile<EIDS>(kBaseName) {
    // The product's IDS folder only decides the name; the file is the add-in's own.
    UnicodeString name = ExtractFileName(getFileName());
    Rebind(u"IDS", name, nullptr, IdsFolder());
}

UnicodeString Text(EIDS number) {
    Ci18n texts;
    return texts.GetString(number);
}

}  // namespace VARN_M
