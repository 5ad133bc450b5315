/*
 * Loads the product descriptor into public fields and derives from them the help and database
 * paths, the external program's command line and the settings of the running Application. Help and
 * database fields hold names relative to their folders, which the getters put in front. The
 * language decides which help file is used and is itself looked up below UserDataPath, so that
 * field has to be loaded before the language is asked for.
 */
#include "baselib/config/BTL_ApplicationIni.h"

#include <memory>
#include <mutex>
#include <string>

#include "baselib/config/BTL_INI_WIN_IniFile.h"
#include "baselib/config/BTL_IniFile_Old.h"
#include "baselib/config/Btl_paths.h"
#include "baselib/system/Win_sys_utilitiesw.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Shell.h"

namespace BTL {
namespace {

// Hands out its local static pointer by reference, so Set writes and Get reads the same slot.
// Nothing here deletes the object, so it has to outlive its use through Get.
CApplicationIni*& Replacement() {
    static CApplicationIni* p = nullptr;
    return p;
}

bool RunningInDevelopmentEnvironment() {
    char16_t buf[4096];
    DWORD n = GetModuleFileNameW(nullptr, buf, 4096);
    return ::ExtractFileName(UnicodeString(buf, static_cast<int>(n))) == CApplicationIni::DevelopmentEnvironmentExe();
}

UnicodeString Text(CWIN_IniFile& ini, const char* key, const char16_t* def = u"") {
    return ini.ReadString(key, UnicodeString(def));
}

}  // namespace

const char16_t* CApplicationIni::DevelopmentEnvironmentExe() { return u"ZentaIDE.exe"; }

CApplicationIni::CApplicationIni() { Load(); }

// The replacement is tested before the static is reached, so one set early keeps the process-wide
// instance from being built and its file from being read. Set(nullptr) brings the process-wide
// instance back.
CApplicationIni& CApplicationIni::Get() {
    if (Replacement()) return *Replacement();
    static CApplicationIni instance;
    return instance;
}

void CApplicationIni::Set(CApplicationIni* instance) { Replacement() = instance; }

// Under the development environment the answer is "de" whatever the language file says. Otherwise
// the path is joined without adding a separator, so UserDataPath has to end with a backslash:
// "D:\Data\" leads to "D:\Data\Ini\Language.ini".
UnicodeString CApplicationIni::FindLanguage() const {
    UnicodeString language = u"de";
    if (RunningInDevelopmentEnvironment()) return language;
    UnicodeString file = (!UserDataPath.IsEmpty() ? UserDataPath : GetRootPath() + u"UserData\\") + u"Ini\\Language.ini";
    if (::FileExists(file)) {
        CIniFile ini(u"MAIN", file, nullptr);
        language = ini.GetVclString(u"Language", u"de");
    }
    return language;
}

void CApplicationIni::Load() {
    CWIN_IniFile ini(GetProductPath() + u"Application.ini", u"Application");
    KernelName = Text(ini, "KernelName");
    VendorNo = ini.ReadInt("VendorNo", 0);
    Vendor = Text(ini, "Vendor");
    VendorEx = Text(ini, "VendorEx");
    VendorURL = Text(ini, "VendorURL");
    AppVersion = ini.ReadInt("AppVersion", 0);
    AppNo = ini.ReadInt("AppNo", 0);
    AppName = Text(ini, "AppName");
    AppName_VerNo = Text(ini, "AppName_VerNo");
    AppFileName = Text(ini, "AppFileName");
    AppAttributes = Text(ini, "AppAttributes");
    // The default -1 lets AssignToCurrApplication tell a missing key from an explicit 0 and leave
    // the taskbar switch untouched.
    MainFormOnTaskBar = ini.ReadInt("MainFormOnTaskBar", -1);
    Title = Text(ini, "Title");
    IB_ErrorHelpFile = Text(ini, "IB_ErrorHelpFile", u"IB_Error.chm");
    IconFile = Text(ini, "IconFile");
    DefaultDBFile = Text(ini, "DefaultDBFile");
    UserDataPath = Text(ini, "UserDataPath");
    UserDataLocation = ini.ReadHex("UserDataLocation", 0);
    UserDataSubPath = Text(ini, "UserDataSubPath");
    HomePageURL = Text(ini, "HomePageURL");
    NewsURL = Text(ini, "NewsURL");
    ForumURL = Text(ini, "ForumURL");
    SupportURL = Text(ini, "SupportURL");
    Extra = Text(ini, "Extra");
    ExtraURL = Text(ini, "ExtraURL");
    AutoURL = Text(ini, "AutoURL");
    ChangeInfoURL = Text(ini, "ChangeInfoURL");
    RemoteControlExe = Text(ini, "RemoteControlExe", u"TeamViewerQS.exe");
    RemoteControlCaption = Text(ini, "RemoteControlCaption", u"TeamViewer");

    // Has to come after UserDataPath is read above, because FindLanguage builds its path from that
    // field.
    UnicodeString language = FindLanguage();
    HelpFile = ini.ReadString(u"HelpFile_" + language, UnicodeString());
    // A missing key and a name without a file below the help folder both end in the fallback,
    // which is not itself looked for on disk.
    if (HelpFile.IsEmpty() || !::FileExists(GetHelpPath() + HelpFile))
        HelpFile = u"Hilfe_" + language + u"\\HTML\\Help_" + language + u".html";

    ExternalAppInstallPath = Text(ini, "ExternalAppInstallPath");
    ExternalAppExe = Text(ini, "ExternalAppExe");
    ExternalAppParams = Text(ini, "ExternalAppParams");
    ExternalAppCaption = Text(ini, "ExternalAppCaption");
    // An explicit install path wins; otherwise the folder part of the program is taken,
    // "C:\Tools\" for "C:\Tools\a.exe".
    if (ExternalAppInstallPath.IsEmpty() && !ExternalAppExe.IsEmpty())
        ExternalAppInstallPath = ::ExtractFilePath(ExternalAppExe);
}

UnicodeString CApplicationIni::getHelpFileEx() const { return GetHelpPath() + HelpFile; }

// An empty name answers an empty path, not the bare help folder.
UnicodeString CApplicationIni::getIB_ErrorHelpFile() const {
    return IB_ErrorHelpFile.IsEmpty() ? UnicodeString() : GetHelpPath() + IB_ErrorHelpFile;
}

// Title and help file are set before the icon, since a missing icon name or file ends the method
// early.
void CApplicationIni::AssignToCurrApplication() const {
    if (!Application) return;
    if (MainFormOnTaskBar != -1) Application->SetMainFormOnTaskBar(MainFormOnTaskBar != 0);
    Application->SetTitle(getTitle());
    Application->SetHelpFile(getHelpFileEx());
    if (IconFile.IsEmpty()) return;
    UnicodeString file = GetProductPath() + IconFile;
    if (!::FileExists(file)) return;
    try {
        Application->GetIcon()->LoadFromFile(file);
    } catch (const EInvalidGraphic&) {
        // A file that holds no icon leaves the application's icon as it was.
    }
}

UnicodeString CApplicationIni::ExternalAppCommandLine() const {
    if (ExternalAppExe.IsEmpty()) return UnicodeString();
    // Unquoted, a program below a folder with blanks would be split at the first blank and
    // another program started in its place.
    UnicodeString program = ExternalAppExe;
    // Pos counts from 1 and answers 0 for no match. program[1] exists because an empty program has
    // returned above.
    if (program.Pos(u" ") > 0 && program[1] != u'"') program = u"\"" + program + u"\"";
    return ExternalAppParams.IsEmpty() ? program : program + u" " + ExternalAppParams;
}

void CApplicationIni::OpenExternalApp() const {
    UnicodeString commandLine = ExternalAppCommandLine();
    if (commandLine.IsEmpty()) return;
    std::u16string line = commandLine.str();  // the platform wants a writable line
    WIN::ExecApplication(nullptr, line.data(), SW_SHOWNORMAL);
}

UnicodeString CApplicationIni::getDefaultDBFileEx() const { return GetUserDBPath() + DefaultDBFile; }

// Opens the descriptor again on each call, because the key is put together from the caller's key
// base. With key base "Help", sub folder "Mod" and language "de" it reads "Help_de" and falls back
// to "Mod\Hilfe_de/HTML/Help_de.html" below the help folder. An empty key base goes straight to
// the fallback.
UnicodeString CApplicationIni::GetHelpFile(const UnicodeString& subFolder, const UnicodeString& keyBase) const {
    CWIN_IniFile ini(GetProductPath() + u"Application.ini", u"Application");
    UnicodeString language = FindLanguage();
    UnicodeString name;
    if (!keyBase.IsEmpty()) name = ini.ReadString(keyBase + u"_" + language, UnicodeString());
    if (name.IsEmpty() || !::FileExists(GetHelpPath() + name))
        name = (subFolder.IsEmpty() ? UnicodeString() : subFolder + u"\\") + u"Hilfe_" + language + u"/HTML/Help_" +
               language + u".html";
    return GetHelpPath() + name;
}

}  // namespace BTL
