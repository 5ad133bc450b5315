/*
 * Gives the rest of the program free functions in place of the style manager classes. Each call
 * goes to one of four managers: master styles, VCL styles, the grid library's primary skin or its
 * skin. No state is held here, so what a getter returns is what its manager currently reports.
 * Init is the start-up step and combines two of the managers.
 */
#include "baselib/system/Vs_utilities.h"

#include "baselib/system/Vs_cmasterstylemanager.h"
#include "baselib/system/Vs_cprimaryskinmanager.h"
#include "baselib/system/Vs_cskinmanager.h"
#include "baselib/system/Vs_cvclstylemanager.h"

namespace VclStyles {

void Init() {
    // The skin adapter is set up before any master style is registered, and the default styles
    // name "VCLStyle" as a skin; keep this order.
    CSkinManager::InitVclStyleAdapter();
    RegisterDefaultMasterStyles();
}

// Can also be called without Init, but then the skin adapter is not set up by this call.
void RegisterDefaultMasterStyles() { CMasterStyleManager::RegisterDefaultStyles(false); }

void RegisterFromDirectory(const UnicodeString& directory) { CMasterStyleManager::RegisterFromDirectory(directory); }

void RegisterMasterStyle(const UnicodeString& name, const UnicodeString& vclStyle, const UnicodeString& primarySkin,
                         EStyleDesign design) {
    // Passes four arguments, which selects the manager's overload without a separate grid skin.
    CMasterStyleManager::RegisterStyle(name, vclStyle, primarySkin, design);
}

void RegisterMasterStyle(const UnicodeString& name, const UnicodeString& vclStyle, const UnicodeString& primarySkin,
                         const UnicodeString& skin, EStyleDesign design) {
    CMasterStyleManager::RegisterStyle(name, vclStyle, primarySkin, skin, design);
}

void AddMasterStyleMenusTo(TMenuItem* parent) { CMasterStyleManager::AddStyleMenusTo(parent); }

int GetMasterStyleNames(TStrings* list) { return CMasterStyleManager::GetStyleNames(list); }

int GetMasterStyleIndex(TStrings* list) { return CMasterStyleManager::GetStyleIndex(list); }

bool SetMasterStyle(const UnicodeString& name) {
    // An empty name is refused before the manager is asked, so it leaves the current style alone.
    // For other names the manager's null result becomes false.
    return !name.IsEmpty() && CMasterStyleManager::SetStyle(name) != nullptr;
}

// Dereferences the current style without a test, as the other master style getters here do; this
// rests on the rule that there is always a current style.
UnicodeString GetMasterStyleName() { return CMasterStyleManager::GetStyleInfo()->mName; }

int GetMasterStyleID() { return CMasterStyleManager::GetStyleInfo()->mID; }

// Hands out a reference to the manager's own record, not a copy.
const CStyleInfo& GetMasterStyleInfo() { return *CMasterStyleManager::GetStyleInfo(); }

UnicodeString BuildMasterStyleResourceName(const UnicodeString& baseName) {
    // Uses the resource format stored in the current style, so the answer can differ after a style
    // change.
    return CMasterStyleManager::GetStyleInfo()->BuildStyleResourceName(baseName);
}

UnicodeString BuildMasterStyleResourceName(const UnicodeString& baseName, EStyleDesign design) {
    // Depends on the arguments alone, so it can name the image for a design that is not the
    // current one.
    return CStyleInfo::BuildStyleResourceName(baseName, design);
}

int GetVclStyleNames(TStrings* list) { return CVclStyleManager::GetStyleNames(list); }
int GetVclStyleIndex(TStrings* list) { return CVclStyleManager::GetStyleIndex(list); }
// Changes only the VCL style through its manager and does not go through CMasterStyleManager,
// unlike SetMasterStyle.
void SetVclStyle(const UnicodeString& name) { CVclStyleManager::SetStyle(name); }
UnicodeString GetVclStyleName() { return CVclStyleManager::GetStyleName(); }
TColor GetVclSystemColor(TColor color) { return CVclStyleManager::GetSystemColor(color); }
// Both colours are input and output: they are replaced on true and untouched on false.
bool GetVclSystemColors(TColor& first, TColor& second) { return CVclStyleManager::GetSystemColors(first, second); }
void UnRegisterSysPopupStyleHook() { CVclStyleManager::UnRegisterSysPopupStyleHook(); }

// The primary skin and the skin below it have separate managers, so a name or index taken from one
// group must not be used with the other.
int GetDevExPrimarySkinNames(TStrings* list) { return CPrimarySkinManager::GetSkinNames(list); }
int GetDevExPrimarySkinIndex(TStrings* list) { return CPrimarySkinManager::GetSkinIndex(list); }
void SetDevExPrimarySkin(const UnicodeString& name) { CPrimarySkinManager::SetSkin(name); }
UnicodeString GetDevExPrimarySkinName() { return CPrimarySkinManager::GetSkinName(); }
void SubscribePrimarySkinLookAndFeel(TcxLookAndFeel* lookAndFeel) { CPrimarySkinManager::SubscribeLookAndFeel(lookAndFeel); }

int GetDevExSkinNames(TStrings* list) { return CSkinManager::GetSkinNames(list); }
int GetDevExSkinIndex(TStrings* list) { return CSkinManager::GetSkinIndex(list); }
void SetDevExSkin(const UnicodeString& name) { CSkinManager::SetSkin(name); }
UnicodeString GetDevExSkinName() { return CSkinManager::GetSkinName(); }
// Acts on the one look-and-feel object passed in, whereas SetDevExSkin takes just a name.
void SuppressDevExSkin(TcxLookAndFeel* lookAndFeel) { CSkinManager::SuppressDevExSkin(lookAndFeel); }

}  // namespace VclStyles
