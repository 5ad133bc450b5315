// The grid library's skins: the application's one skin controller, and the primary skin that
// subscribed look-and-feel objects follow.
#pragma once

#include <set>

#include "platform/dx/cxLookAndFeels.h"

class TStrings;

namespace VclStyles {

class CSkinManager {
public:
    // Made on first use, owned by the application object.
    static TdxSkinController* GetSkinController();
    static void InitVclStyleAdapter();
    static int GetSkinNames(TStrings* list);
    static int GetSkinIndex(TStrings* list);
    static bool Exists(const UnicodeString& skinName);
    // An empty name is the native look.
    static void SetSkin(const UnicodeString& skinName);
    static UnicodeString GetSkinName();
    static void SuppressDevExSkin(TcxLookAndFeel* lookAndFeel);

    static TdxSkinController* SkinController;
};

}  // namespace VclStyles
