/*
 * Turns one style record into answers: whether the style is available, and which resource name
 * fits its design. The static calls hold no state of their own and pass straight on to the master
 * style manager and the notification list.
 */
#include "baselib/system/Vs_cstyleinfo.h"

#include "baselib/system/Vs_cmasterstylemanager.h"
#include "baselib/system/Vs_cstylechangednotification.h"
#include "baselib/system/Vs_cvclstylemanager.h"

namespace VclStyles {
namespace {

// A Light style keeps the base name as it is. The suffix is spelled again in the static
// BuildStyleResourceName, so the two must change together.
UnicodeString FormatOf(EStyleDesign design) { return design == Dark ? u"%s_DARK" : u"%s"; }

}  // namespace

// The format is derived from the design once, here; assigning mStyleDesign later does not change
// the names that the member BuildStyleResourceName gives.
CStyleInfo::CStyleInfo(const UnicodeString& vclStyle, const UnicodeString& primarySkin, const UnicodeString& skin,
                       EStyleDesign design)
    : mVclStyleName(vclStyle),
      mDevExPrimarySkinName(primarySkin),
      mDevExSkinName(skin),
      mResourceFormat(FormatOf(design)),
      mStyleDesign(design) {}

bool CStyleInfo::Exists() const {
    // A style not yet loaded still counts when its file is valid; an empty mFileName fails that
    // second test.
    return CVclStyleManager::Exists(mVclStyleName) || CVclStyleManager::IsValidStyle(mFileName);
}

UnicodeString CStyleInfo::BuildStyleResourceName(const UnicodeString& baseName) const {
    // The format's one "%s" is replaced as text, never used as a printf format.
    int at = mResourceFormat.Pos(u"%s");
    if (at == 0) return baseName;
    // Positions count from 1: for "%s_DARK" and the base name "OPEN", at is 1, so empty text,
    // "OPEN" and the rest from position 3 give "OPEN_DARK".
    return mResourceFormat.SubString(1, at - 1) + baseName + mResourceFormat.SubString(at + 2, mResourceFormat.Length());
}

UnicodeString CStyleInfo::BuildStyleResourceName(const UnicodeString& baseName, EStyleDesign design) {
    return design == Dark ? baseName + u"_DARK" : baseName;
}

const CStyleInfo* CStyleInfo::Get() { return CMasterStyleManager::GetStyleInfo(); }

void CStyleInfo::RegisterNotification(TComponent* component, FStyleChanged callback) {
    CStyleChangedNotification::Register(component, std::move(callback));
}

void CStyleInfo::UnRegisterNotification(TComponent* component) { CStyleChangedNotification::UnRegister(component); }

}  // namespace VclStyles
