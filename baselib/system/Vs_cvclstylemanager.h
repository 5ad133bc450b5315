// The VCL style manager as the style machinery uses it: names, files, switching, colours and the
// popup-menu hook.
#pragma once

#include "platform/vcl/Graphics.h"
#include "platform/vcl/UnicodeString.h"

class TStrings;

namespace VclStyles {

class CVclStyleManager {
public:
    static int GetStyleNames(TStrings* list);
    static int GetStyleIndex(TStrings* list);
    static bool Exists(const UnicodeString& styleName);
    static bool IsValidStyle(const UnicodeString& fileName);
    // Activates the file's style, loading the file only when no style of its name is held.
    static bool LoadAndSetStyle(const UnicodeString& fileName);
    static void SetStyle(const UnicodeString& styleName);
    static void TrySetStyle(const UnicodeString& styleName);
    static UnicodeString GetStyleName();
    static bool IsCustomStyle();
    static TColor GetSystemColor(TColor color);
    static bool GetSystemColors(TColor& first, TColor& second);
    static void UnRegisterSysPopupStyleHook();
};

}  // namespace VclStyles
