// The VCL style manager: the styles the application holds (the system style "Windows" always,
// and every style file loaded), the active style with its colours, and the system hooks that
// draw popup menus, dialogs and tooltips in the style. Another active style makes the windows of
// the shown forms anew (RecreateWnd), as the platform does.
// A style file here is a text file of two sections: [VCLStyle] with Name (required), Author,
// AuthorEMail, AuthorURL and Version, and [Colors] with system colour names and the colours the
// style gives them ("clBtnFace=$00303030").
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/TypInfo.h"
#include "platform/vcl/UnicodeString.h"

ZENTA_DECLARE_EXCEPTION(EStyleEngineException, Exception);

struct TStyleInfo {
    UnicodeString Name, Author, AuthorEMail, AuthorURL, Version;
};

class TCustomStyleServices {
public:
    explicit TCustomStyleServices(TStyleInfo info, std::map<TColor, TColor> colors = {}, bool system = false)
        : info_(std::move(info)), colors_(std::move(colors)), system_(system) {}
    UnicodeString Name() const { return info_.Name; }
    const TStyleInfo& Info() const { return info_; }
    bool Enabled() const { return true; }
    bool IsSystemStyle() const { return system_; }
    // The style's colour for a system colour; other colours as they are.
    TColor GetSystemColor(TColor color) const;

private:
    TStyleInfo info_;
    std::map<TColor, TColor> colors_;
    bool system_;
};

enum TSystemHook { shMenus, shDialogs, shToolTips };
using TSystemHooks = TSet<TSystemHook>;

class TStyleManager {
public:
    using TStyleServicesHandle = TCustomStyleServices*;

    static std::vector<UnicodeString> StyleNames();
    static TCustomStyleServices* ActiveStyle();
    // The held style of that name (names compare without case), or null.
    static TCustomStyleServices* Style(const UnicodeString& name);
    static bool IsValidStyle(const UnicodeString& fileName);
    static bool IsValidStyle(const UnicodeString& fileName, TStyleInfo& info);
    // Raises EStyleEngineException for an invalid file or a style of that name already held.
    static TStyleServicesHandle LoadFromFile(const UnicodeString& fileName);
    static void SetStyle(TStyleServicesHandle style);
    // Raises EStyleEngineException when no style of that name is held.
    static void SetStyle(const UnicodeString& name);
    // False when no style of that name is held; with the dialog, the platform says so first.
    static bool TrySetStyle(const UnicodeString& name, bool showErrorDialog = true);

    static TSystemHooks SystemHooks;
    static void UnRegisterStyleHook(const UnicodeString& windowClass);
    static bool IsStyleHookRegistered(const UnicodeString& windowClass);
    // How many style files were read into the manager (tests).
    static int LoadCount();
    // Back to the system style alone, every hook registered (tests).
    static void Reset();
};

// The active style's services.
TCustomStyleServices* StyleServices();
