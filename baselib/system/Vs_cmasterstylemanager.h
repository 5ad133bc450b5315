// The one place where an application switches its whole look: the registered master styles, the
// current one, activation by name in a fixed order (VCL style, the grid library's skins when
// wanted, every registered component, the application's callback) and the style menu.
#pragma once

#include "baselib/system/Vs_cstyleinfomap.h"

class TMenuItem;
class TObject;
class TStrings;

namespace VclStyles {

class CMasterStyleManager {
public:
    static void SerOnStyleChanged(CStyleInfo::FStyleChanged callback);
    static void RegisterDefaultStyles(bool useDevExSkin);
    static void RegisterFromDirectory(const UnicodeString& directory);
    static void RegisterStyle(const UnicodeString& name, const CStyleInfo& info);
    static void RegisterStyle(const UnicodeString& name, const UnicodeString& vclStyle,
                              const UnicodeString& primarySkin, EStyleDesign design);
    static void RegisterStyle(const UnicodeString& name, const UnicodeString& vclStyle,
                              const UnicodeString& primarySkin, const UnicodeString& skin, EStyleDesign design);
    static int GetStyleNames(TStrings* list);
    static int GetStyleIndex(TStrings* list);
    // Null (and nothing changed) for a name that is not registered.
    static const CStyleInfo* SetStyle(const UnicodeString& name);
    static const CStyleInfo* FindStyleInfo(const UnicodeString& name);
    static const CStyleInfo* FindVclStyleInfo(const UnicodeString& vclStyleName);
    static const CStyleInfo* GetStyleInfo() { return StyleInfo; }
    static UnicodeString GetStyleName();
    static void AddStyleMenusTo(TMenuItem* parent);
    void DoMasterMenuStyleClick(TObject* sender);
    void DoDetailMenuStyleClick(TObject* sender);

    static CStyleInfo DefaultStyleInfo;
    static const CStyleInfo* StyleInfo;
    static UnicodeString mDirectoryName;
    static CStyleInfoMap StyleMap;
    static bool UseDevExSkin;
    static CStyleInfo::FStyleChanged OnStyleChanged;
};

}  // namespace VclStyles
