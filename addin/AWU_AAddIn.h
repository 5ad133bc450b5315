// The framework layer between the host interface and the add-in's own object: names, caption
// and version texts from the library's own version record.
#pragma once

#include "addin/AW_AAddIn.h"
#include "baselib/config/BTL_Rsrc_Utilities.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/StringList.h"
#include "platform/win/ShellIcons.h"

namespace AWU {

class AAddIn : public AW::AAddIn {
public:
    AAddIn();
    ~AAddIn() override;

    // Framework initialisation (the settings file), then AfterFrameworkInit.
    void Init() override;
    UnicodeString GetAddInName() override;
    UnicodeString GetCaption() override;
    int64_t GetVersionNo() override;
    UnicodeString GetVersionText() override;
    UnicodeString GetCopyrightText() override;

    virtual UnicodeString GetPlainAddInName();
    virtual UnicodeString GetAddInCaption();
    virtual UnicodeString GetProductSubtitle();
    virtual void AfterFrameworkInit() {}
    // Appends the full names of the working files a support request collects.
    virtual void AddSupportFiles(TStrings* files) { (void)files; }

    UnicodeString GetCompanyName() const { return versionInfo_.CompanyName; }
    UnicodeString GetProductName() const { return versionInfo_.ProductName; }
    UnicodeString GetFileVersion() const { return versionInfo_.FileVersion; }
    UnicodeString GetShortAddInName();
    // The library's icon resource "ADDINICON" as a new icon handle (the caller's to destroy);
    // null when the library carries none.
    static HICON GetAddInIcon();
    // The file date of the version record, read as a date.
    TDateTime GetFileDate();

    // Names of the add-in's files and folders.
    UnicodeString GetAddInBaseName(bool keepDot);
    UnicodeString GetLanguageName();
    UnicodeString GetIniFileName();
    UnicodeString GetComLogFileName();
    UnicodeString GetDatFileName();
    UnicodeString GetDocsPath(bool withSeparator);
    UnicodeString GetDataPath(bool withSeparator);
    UnicodeString GetHelpFileName();
    UnicodeString GetHtmlHelpFileName();
    UnicodeString GetManualFileName();
    UnicodeString GetReadmeFileName();
    UnicodeString GetHintsFileName();
    // The first documentation file that exists: HTML help, CHM help, manual, hints, read-me.
    UnicodeString GetDocumentationFileName();

    bool HasHelp() override { return !GetDocumentationFileName().IsEmpty(); }
    // Opens the documentation at a help topic (0: no topic) by the kind of its file.
    void ShowHelp(int helpContext);
    // Opens a document with the shell; a failure is shown with the shell's explanation.
    void OpenDocument(const UnicodeString& file);
    // The shell's explanation of a failed start (nothing for a success), under the add-in's caption.
    void ReportShellResult(HINSTANCE result, const UnicodeString& file);

    static AAddIn* CurrentFramework();
    const BTL::CVersionInfo& VersionInfo() const { return versionInfo_; }

private:
    BTL::CVersionInfo versionInfo_;
};

}  // namespace AWU
