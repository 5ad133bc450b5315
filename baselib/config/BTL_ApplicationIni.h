// The product's descriptor Application.ini (section "Application" in the product folder), read
// once per process: names, vendor, title, help files, the place of the per-user data, web
// addresses and auxiliary programs.
#pragma once

#include "platform/vcl/UnicodeString.h"

namespace BTL {

class CApplicationIni {
public:
    CApplicationIni();
    void Load();

    // The instance given to Set, else the process-wide one, read on first use.
    static CApplicationIni& Get();
    static void Set(CApplicationIni* instance);

    UnicodeString getAppName() const { return AppName; }
    UnicodeString getTitle() const { return Title; }
    UnicodeString getHelpFileEx() const;
    UnicodeString getIB_ErrorHelpFile() const;
    UnicodeString getDefaultDBFileEx() const;
    // The application's taskbar switch (unless -1), title and help file from these values.
    void AssignToCurrApplication() const;
    // Starts ExternalAppExe with ExternalAppParams; nothing when ExternalAppExe is empty. A failed
    // start raises the Windows error. The line is split into arguments, never run by a shell.
    void OpenExternalApp() const;
    // The command line OpenExternalApp starts: the program (quoted when it holds blanks) and the
    // parameters; empty without a program.
    UnicodeString ExternalAppCommandLine() const;
    // A help file by language: key (key base + "_" + language), else the fallback name below the sub folder.
    UnicodeString GetHelpFile(const UnicodeString& subFolder, const UnicodeString& keyBase) const;

    // The executable name by which the development environment is recognised.
    static const char16_t* DevelopmentEnvironmentExe();
    // The user-interface language from the language file below UserDataPath (or the root's
    // UserData folder); "de" without one.
    UnicodeString FindLanguage() const;

    UnicodeString KernelName;
    int VendorNo = 0;
    UnicodeString Vendor, VendorEx, VendorURL;
    int AppVersion = 0, AppNo = 0;
    UnicodeString AppName, AppName_VerNo, AppFileName, AppAttributes;
    int MainFormOnTaskBar = -1;
    UnicodeString Title;
    UnicodeString HelpFile;
    UnicodeString IB_ErrorHelpFile, IconFile, DefaultDBFile, UserDataPath;
    int UserDataLocation = 0;
    UnicodeString UserDataSubPath, HomePageURL, NewsURL, ForumURL, SupportURL, Extra, ExtraURL, AutoURL, ChangeInfoURL,
        RemoteControlExe, RemoteControlCaption, ExternalAppInstallPath, ExternalAppExe, ExternalAppParams,
        ExternalAppCaption;
};

}  // namespace BTL
