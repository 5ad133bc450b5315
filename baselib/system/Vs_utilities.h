// The style machinery's public face: master styles, VCL styles and the grid library's skins.
#pragma once

#include "baselib/system/Vs_cstyleinfo.h"
#include "platform/dx/cxLookAndFeels.h"
#include "platform/vcl/Graphics.h"

class TMenuItem;
class TStrings;

namespace VclStyles {

// Registers the default master styles as well, so RegisterDefaultMasterStyles need not follow it.
void Init();
void RegisterDefaultMasterStyles();
// Call it after the defaults: files matching a registered name then only add their path to that
// entry.
void RegisterFromDirectory(const UnicodeString& directory);
void RegisterMasterStyle(const UnicodeString& name, const UnicodeString& vclStyle, const UnicodeString& primarySkin,
                         EStyleDesign design);
// The grid skin is given separately here, between the primary skin and the design.
void RegisterMasterStyle(const UnicodeString& name, const UnicodeString& vclStyle, const UnicodeString& primarySkin,
                         const UnicodeString& skin, EStyleDesign design);
void AddMasterStyleMenusTo(TMenuItem* parent);
int GetMasterStyleNames(TStrings* list);
int GetMasterStyleIndex(TStrings* list);
// False for an empty or unregistered name.
bool SetMasterStyle(const UnicodeString& name);
UnicodeString GetMasterStyleName();
int GetMasterStyleID();
// Returned by reference; copy the values that must outlast a style change.
const CStyleInfo& GetMasterStyleInfo();
UnicodeString BuildMasterStyleResourceName(const UnicodeString& baseName);
// Ignores the current style: "OPEN" with Dark gives "OPEN_DARK", and with Light gives "OPEN".
UnicodeString BuildMasterStyleResourceName(const UnicodeString& baseName, EStyleDesign design);

// Clears the list first and returns the active style's index in it, or -1.
int GetVclStyleNames(TStrings* list);
int GetVclStyleIndex(TStrings* list);
// Reports no result; compare GetVclStyleName() afterwards to see whether the switch took place.
void SetVclStyle(const UnicodeString& name);
UnicodeString GetVclStyleName();
// Without an active custom style the colour comes back unchanged.
TColor GetVclSystemColor(TColor color);
bool GetVclSystemColors(TColor& first, TColor& second);
void UnRegisterSysPopupStyleHook();

int GetDevExPrimarySkinNames(TStrings* list);
int GetDevExPrimarySkinIndex(TStrings* list);
void SetDevExPrimarySkin(const UnicodeString& name);
UnicodeString GetDevExPrimarySkinName();
void SubscribePrimarySkinLookAndFeel(TcxLookAndFeel* lookAndFeel);

int GetDevExSkinNames(TStrings* list);
int GetDevExSkinIndex(TStrings* list);
void SetDevExSkin(const UnicodeString& name);
UnicodeString GetDevExSkinName();
void SuppressDevExSkin(TcxLookAndFeel* lookAndFeel);

}  // namespace VclStyles
