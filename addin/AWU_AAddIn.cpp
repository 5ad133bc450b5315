/*
 * Derives the add-in's names, captions, file paths and documentation from the version record of
 * its own library and from the file name the host reports. The constructor reads that record once,
 * and the name and text methods cut their answers out of it on demand. Init opens the settings
 * file under a name built here, shows the first-use dialog if the settings ask for it, and then
 * calls AfterFrameworkInit. File names depend on the host's answers, so they are useful only once
 * the host link is up. Help starts with a search for an existing documentation file, whose
 * extension then decides how it is opened.
 */
#include "addin/AWU_AAddIn.h"

#include <cstdio>

#include "addin/AWU_IniFile.h"
#include "baselib/config/Btl_paths.h"
#include "baselib/config/Win_inifilew.h"
#include "baselib/forms/BTL_FormCreator.h"
#include "baselib/forms/BTL_MessageBox.h"
#include "baselib/system/WIN_Shell.h"
#include "dialogs/U_AWU_DLG_FirstUseInfo.h"
#include "dialogs/U_AWU_DLG_ReadMe.h"
#include "platform/win/Shell.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/DateTimeFormat.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/IntParse.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/Kernel32.h"
#include "platform/win/ShellAssociations.h"
#include "platform/win/ShellIcons.h"

namespace AWU {
namespace {

// The framework object constructed last. The name methods take the version record from it and fall
// back to their own object only while it is null.
AAddIn* gCurrentFramework = nullptr;
const int kModuleMarker = 0;

}  // namespace

AAddIn::AAddIn() {
    gCurrentFramework = this;
    char16_t buffer[256];
    // The marker's address leads to this library's file, where a null module would give the host's
    // executable. An answer of 256 means the path was cut off, so the version record is then left
    // unread and its texts stay as constructed.
    DWORD n = GetModuleFileNameW(ModuleOfAddress(&kModuleMarker), buffer, 256);
    if (n > 0 && n < 256) BTL::ReadVersionInfo(UnicodeString(buffer, static_cast<int>(n)), versionInfo_);
}

AAddIn::~AAddIn() = default;

AAddIn* AAddIn::CurrentFramework() { return gCurrentFramework; }

UnicodeString AAddIn::GetAddInName() {
    UnicodeString name = UnicodeString(u"BROVEK GmbH") + u"::" + GetPlainAddInName();
    // Spaces become underscores in the whole name, prefix included, so a plain name "Foo Bar" ends
    // up as "::Foo_Bar" behind the prefix. GetShortAddInName, and through it the settings file,
    // sees this underscored form.
    for (auto& c : name.str())
        if (c == u' ') c = u'_';
    return name;
}

UnicodeString AAddIn::GetCaption() {
    AAddIn* fw = gCurrentFramework ? gCurrentFramework : this;
    return fw->versionInfo_.CompanyName + u" - " + GetPlainAddInName();
}

int64_t AAddIn::GetVersionNo() {
    int32_t v = 0;
    if (!vcl::ParseInt32(versionInfo_.FileVersion.str(), v)) return 0;
    return static_cast<int64_t>(v);
}

UnicodeString AAddIn::GetVersionText() { return UnicodeString(u"Version ") + versionInfo_.FileVersion; }

UnicodeString AAddIn::GetCopyrightText() { return versionInfo_.LegalCopyright; }

UnicodeString AAddIn::GetPlainAddInName() {
    AAddIn* fw = gCurrentFramework ? gCurrentFramework : this;
    UnicodeString product = fw->versionInfo_.ProductName;
    UnicodeString result;
    // Positions count from 1 and 0 means not found. "[ABC] Tool" has its brackets at 1 and 5, so
    // three characters from 2 give "ABC". Without a usable bracket pair the text before a
    // semicolon counts, "ABC;x" giving "ABC", and failing that the whole product name.
    int open = product.Pos(u"[");
    int close = product.Pos(u"]");
    if (open > 0 && close > open) result = product.SubString(open + 1, close - open - 1);
    if (result.IsEmpty()) {
        int semi = product.Pos(u";");
        if (semi > 1) result = product.SubString(1, semi - 1);
    }
    if (result.IsEmpty()) result = product;
    return result.Trim();
}

UnicodeString AAddIn::GetAddInCaption() { return GetPlainAddInName() + u" - AddIn"; }

UnicodeString AAddIn::GetProductSubtitle() {
    AAddIn* fw = gCurrentFramework ? gCurrentFramework : this;
    UnicodeString product = fw->versionInfo_.ProductName;
    int close = product.Pos(u"]");
    // The length passed is larger than what remains and is clipped at the end of the text: "[ABC]
    // Tool" yields " Tool", trimmed to "Tool".
    return (close > 0 ? product.SubString(close + 1, product.Length()) : product).Trim();
}

UnicodeString AAddIn::GetShortAddInName() {
    UnicodeString name = GetAddInName();
    int p = name.Pos(u"::");
    return p > 0 ? name.SubString(p + 2, name.Length()) : name;
}

}  // namespace AWU

namespace AWU {

void AAddIn::Init() {
    {
        // Only the standard section is read. Reading may itself switch the dialog on again, when
        // the stored version differs from the library's, so the question below must come after
        // ReadAll.
        CIniFile settings(true, GetIniFileName());
        settings.ReadAll();
        if (settings.GetShowFirstUseDialog()) {
            // Off first, so that a crash inside the dialog does not bring it back forever.
            settings.SetShowFirstUseDialog(false);
            BTL::GAuto_FormPtr<TDLG_FirstUseInfo> dialog;
            // A true answer from the dialog turns it off for later starts, a false one keeps it
            // on.
            settings.SetShowFirstUseDialog(!dialog->Execute());
            settings.Write();
        }
    }
    AfterFrameworkInit();
}

TDateTime AAddIn::GetFileDate() {
    // The record's date is written day first with points; read it so whatever the user's settings.
    TFormatSettings saved = GetFormatSettings();
    TFormatSettings fixed = saved;
    fixed.DateSeparator = u'.';
    fixed.ShortDateFormat = u"dd/mm/yyyy";
    // The parser takes its format from these global settings, so they are swapped just for the one
    // call. TryStrToDate answers false instead of raising on a bad date, which lets the user's
    // settings be restored before the error is thrown.
    SetFormatSettings(fixed);
    TDateTime date;
    bool ok = TryStrToDate(versionInfo_.FileDate, date);
    SetFormatSettings(saved);
    if (!ok) throw EConvertError(u"'" + versionInfo_.FileDate + u"' is not a valid date");
    return date;
}

UnicodeString AAddIn::GetAddInBaseName(bool keepDot) {
    UnicodeString name = ExtractFileName(GetAddInFileName());
    int dot = name.LastDelimiter(u".");
    if (dot == 0) return UnicodeString();
    UnicodeString extension = name.SubString(dot, name.Length());
    // For "Foo.dll" the extension ".dll" is found at 4, so the first four characters "Foo."
    // remain, and the dot goes unless keepDot is set. The cut is at the first place the extension
    // text occurs: "Foo.dll.dll" also gives "Foo.". A name without a dot gives an empty text.
    int first = name.Pos(extension);
    UnicodeString base = name.SubString(1, first);
    if (!keepDot && base.EndsWith(u".")) base.SetLength(base.Length() - 1);
    return base;
}

HICON AAddIn::GetAddInIcon() {
    static const char kHere = 0;
    return LoadIconW(ModuleOfAddress(&kHere), u"ADDINICON");
}

UnicodeString AAddIn::GetLanguageName() {
    WIN::CIniFileW ini(u"MAIN", u"Language.ini", BTL::GetUserIniPath());
    UnicodeString language;
    // The file is asked on each call, so a changed language shows in the next documentation name.
    // German is the default handed to the read.
    ini.GetString(u"Language", language, u"German");
    return language;
}

// The base name is asked for with its dot, so the extension is added without one: "Foo." and "ini"
// make "Foo.ini".
UnicodeString AAddIn::GetIniFileName() { return BTL::GetUserIniPath() + GetAddInBaseName(true) + u"ini"; }
UnicodeString AAddIn::GetComLogFileName() { return BTL::GetLogPath() + GetAddInBaseName(true) + u"log"; }
UnicodeString AAddIn::GetDatFileName() { return BTL::GetTempPathW() + GetAddInBaseName(true) + u"dat"; }

UnicodeString AAddIn::GetDocsPath(bool withSeparator) {
    return GetAddInPath() + u"Docs" + (withSeparator ? u"\\" : u"");
}

UnicodeString AAddIn::GetDataPath(bool withSeparator) {
    return GetAddInPath() + u"Data" + (withSeparator ? u"\\" : u"");
}

UnicodeString AAddIn::GetHelpFileName() {
    return GetDocsPath(true) + GetAddInBaseName(false) + u"_" + GetLanguageName() + u".chm";
}

UnicodeString AAddIn::GetHtmlHelpFileName() {
    UnicodeString language = GetLanguageName();
    return GetDocsPath(true) + u"Help_" + language + u"\\HTML\\Help_" + language + u".html";
}

UnicodeString AAddIn::GetManualFileName() { return GetDocsPath(true) + u"Manual_" + GetLanguageName() + u".pdf"; }
UnicodeString AAddIn::GetReadmeFileName() { return GetDocsPath(true) + u"Readme_" + GetLanguageName() + u".rtf"; }
UnicodeString AAddIn::GetHintsFileName() { return GetDocsPath(true) + u"Hints_" + GetLanguageName() + u".rtf"; }

UnicodeString AAddIn::GetDocumentationFileName() {
    for (const UnicodeString& f :
         {GetHtmlHelpFileName(), GetHelpFileName(), GetManualFileName(), GetHintsFileName(), GetReadmeFileName()}) {
        if (FileExists(f)) return f;
    }
    return UnicodeString();
}

}  // namespace AWU

namespace AWU {

void AAddIn::ShowHelp(int helpContext) {
    UnicodeString file = GetDocumentationFileName();
    if (file.IsEmpty()) {
        // Nothing to open is told as the shell tells a missing document, naming the first one looked for.
        ReportShellResult(reinterpret_cast<HINSTANCE>(SE_ERR_FNF), GetHtmlHelpFileName());
        return;
    }
    UnicodeString extension = ExtractFileExt(file).UpperCase();
    HINSTANCE answer = nullptr;
    if (extension == u".HTML") {
        char16_t program[260] = {};
        answer = ::FindExecutableW(file.c_str(), nullptr, program);
        // Shell answers up to 32 are error codes. A failed search for the browser leaves its code
        // in answer for the report at the end.
        if (reinterpret_cast<intptr_t>(answer) > 32) {
            UnicodeString url = u"file:///" + StringReplace(file, u"\\", u"/", rfReplaceAll);
            if (helpContext != 0) url += u"?contextid=" + IntToStr(helpContext);
            url = StringReplace(url, u" ", u"%20", rfReplaceAll);
            answer = ShellExecuteW(nullptr, nullptr, program, url.c_str(), nullptr, SW_SHOWNORMAL);
        }
    } else if (extension == u".CHM") {
        UnicodeString args = file;
        if (helpContext != 0) args = u"-mapid " + IntToStr(helpContext) + u" ms-its:" + file;
        answer = ShellExecuteW(nullptr, u"open", u"hh.exe", args.c_str(), nullptr, SW_SHOWNORMAL);
    } else if (extension == u".PDF") {
        answer = ShellExecuteW(nullptr, nullptr, file.c_str(), u"", nullptr, SW_SHOWNORMAL);
    } else {
        // What remains is the rich text of the hints or the read-me, shown in the add-in's own
        // viewer. No shell call took place, so there is no result to report.
        BTL::GAuto_FormPtr<AWU::TDLG_ReadMe> viewer;
        viewer->Execute(file);
        return;
    }
    ReportShellResult(answer, file);
}

void AAddIn::OpenDocument(const UnicodeString& file) {
    ReportShellResult(ShellExecuteW(nullptr, u"open", file.c_str(), u"", nullptr, SW_SHOWNORMAL), file);
}

void AAddIn::ReportShellResult(HINSTANCE result, const UnicodeString& file) {
    UnicodeString message = WIN::ShellErrorMessage(result, file);
    if (!message.IsEmpty()) BTL::MessageBoxW(message.c_str(), GetAddInCaption().c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace AWU
