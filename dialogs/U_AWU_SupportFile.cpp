/*
 * Packs the add-in's settings, log and data files into a zip container on the desktop and opens a
 * mail that refers to it. SendSupportFile drives the steps: it looks for files, asks the user, has
 * WriteSupportFile build the container, announces the result and passes the link from
 * SupportMailLink to the mail program. Files are packed from temporary copies, and the settings
 * file goes in only as a copy without its password lines. The support address and web site are
 * read from the settings at each call, with built-in defaults behind them.
 */
#include "dialogs/U_AWU_SupportFile.h"

#include <algorithm>
#include <string>
#include <vector>

#include "addin/AWU_AAddIn.h"
#include "addin/VARN_M_Ci18n.h"
#include "addin/VARN_M_IniFile.h"
#include "baselib/config/Btl_paths.h"
#include "baselib/forms/BTL_MessageBox.h"
#include "baselib/system/BTL_SYS_Internet.h"
#include "baselib/system/Btl_sys_utilities.h"
#include "baselib/system/Win_sys_utilitiesw.h"
#include "dialogs/AWU_WindowsVersion.h"
#include "dialogs/VARN_M_DialogTexts.h"
#include "instrument/AWU_ZipWriter.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/CodePage.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Profile.h"
#include "platform/win/ShellFolders.h"
#include "platform/win/Shell.h"

namespace AWU {
namespace {

const char16_t kSection[] = u"ids_AWU";
const char16_t kDefaultSupportAddress[] = u"support@zenta-addin.example.org";
const char16_t kDefaultWebSite[] = u"https://zenta-addin.example.org/";

UnicodeString Replace(const UnicodeString& text, const UnicodeString& from, const UnicodeString& to) {
    return StringReplace(text, from, to, rfReplaceAll);
}

UnicodeString WithSeparator(const UnicodeString& folder) {
    return folder.EndsWith(u"\\") ? folder : folder + u"\\";
}

UnicodeString TempFolder() {
    std::u16string buffer(32768, u'\0');
    DWORD n = ExpandEnvironmentStringsW(u"%temp%", buffer.data(), static_cast<DWORD>(buffer.size()));
    // The count includes the closing zero, so n - 1 characters are text: "C:\Tmp" gives 7 for 6.
    // Zero means failure, and more than the buffer's size means that the text did not fit; both
    // lead to the fallback.
    if (n > 0 && n <= buffer.size()) {
        buffer.resize(n - 1);
        // An unset variable stays as it was written: no folder.
        if (!buffer.empty() && buffer.find(u'%') == std::u16string::npos) return UnicodeString(buffer.c_str());
    }
    // The user's temporary folder then, so that files are still packed from copies.
    return BTL::GetTempPathW();
}

// A line that names the container password as its key, in any section, in any case, also
// behind a comment sign: none of them may leave the machine.
bool NamesThePassword(const std::u16string& line) {
    // A line without "=" is taken as a key as a whole.
    size_t eq = line.find(u'=');
    UnicodeString key(line.substr(0, eq == std::u16string::npos ? line.size() : eq));
    // Blanks and comment signs are removed in turn until neither leads: "; # Key " becomes "# Key"
    // and then "Key".
    key = key.Trim();
    while (key.Length() > 0 && (key[1] == u';' || key[1] == u'#')) key = key.SubString(2, key.Length()).Trim();
    return key.UpperCase() == UnicodeString(VARN_M::CIniFile::kContainerPasswordKey).UpperCase();
}

// The lines of a document as its text has them, each ended by CR LF.
std::vector<std::u16string> LinesOf(const profile::Document& doc) {
    std::vector<std::u16string> lines;
    const std::u16string text = doc.Text();
    for (size_t start = 0, end; (end = text.find(u"\r\n", start)) != std::u16string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Removes every such line from the copy of the settings file, in its own encoding; true when
// the copy, read again, holds none.
bool RemoveContainerPassword(const UnicodeString& copy) {
    profile::Document doc;
    if (!doc.Load(copy.str())) return false;
    std::vector<std::u16string> lines = LinesOf(doc);
    // The copy is rewritten only if a line was dropped; otherwise it keeps its content as copied.
    if (std::erase_if(lines, NamesThePassword) > 0) {
        std::u16string kept;
        for (const auto& line : lines) kept += line + u"\r\n";
        doc.SetText(kept);
        if (!doc.Save(copy.str())) return false;
    }
    // A fresh document reads what is really on disk. Any failure answers false, and
    // WriteSupportFile then leaves the settings file out.
    profile::Document check;
    if (!check.Load(copy.str())) return false;
    const std::vector<std::u16string> after = LinesOf(check);
    return std::none_of(after.begin(), after.end(), NamesThePassword);
}

}  // namespace

UnicodeString SupportEMailAddress() {
    AAddIn* fw = AAddIn::CurrentFramework();
    if (!fw) return kDefaultSupportAddress;
    TIniFile ini(fw->GetIniFileName());
    UnicodeString address = ini.ReadString(u"STANDARD", u"Support e-mail", kDefaultSupportAddress).Trim();
    // The key may be present with nothing but blanks behind it, in which case ReadString does not
    // supply the default.
    return address.IsEmpty() ? UnicodeString(kDefaultSupportAddress) : address;
}

UnicodeString SupportWebSite() {
    AAddIn* fw = AAddIn::CurrentFramework();
    if (!fw) return kDefaultWebSite;
    TIniFile ini(fw->GetIniFileName());
    UnicodeString site = ini.ReadString(u"STANDARD", u"Web site", kDefaultWebSite).Trim();
    UnicodeString lower = site.LowerCase();
    bool web = (lower.StartsWith(u"https://") && lower.Length() > 8) || (lower.StartsWith(u"http://") && lower.Length() > 7);
    for (char16_t c : site.str()) web = web && c > u' ' && c != u'"';
    return web ? site : UnicodeString(kDefaultWebSite);
}

UnicodeString EscapeForMailto(const UnicodeString& text) {
    std::string utf8 = codepage::Utf16ToUtf8(text.str());
    static const char kHex[] = "0123456789ABCDEF";
    std::u16string out;
    // Works on UTF-8 bytes, so one character can give several escapes: "ä" is C3 A4 and becomes
    // "%C3%A4", "&" becomes "%26". The byte must be unsigned, or the shift below could give a
    // negative index.
    for (unsigned char c : utf8) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                     c == '_' || c == '~';
        if (plain) {
            out += static_cast<char16_t>(c);
        } else {
            out += u'%';
            out += static_cast<char16_t>(kHex[c >> 4]);
            out += static_cast<char16_t>(kHex[c & 15]);
        }
    }
    return UnicodeString(out.c_str());
}

std::vector<UnicodeString> ExistingSupportFiles() {
    std::vector<UnicodeString> files;
    AAddIn* fw = AAddIn::CurrentFramework();
    if (!fw) return files;
    TStringList offered;
    // The files the add-in adds come first. That order counts, because WriteSupportFile keeps the
    // first of several files with the same name.
    fw->AddSupportFiles(&offered);
    offered.Add(fw->GetIniFileName());
    offered.Add(fw->GetComLogFileName());
    offered.Add(fw->GetDatFileName());
    for (int i = 0; i < offered.Count(); ++i)
        if (FileExists(offered.Strings(i))) files.push_back(offered.Strings(i));
    return files;
}

// An empty path in the result means that no container was made; the path is set only at the very
// end.
SupportFile WriteSupportFile() {
    SupportFile result;
    AAddIn* fw = AAddIn::CurrentFramework();
    if (!fw) return result;
    const std::vector<UnicodeString> offered = ExistingSupportFiles();
    const UnicodeString settingsFile = fw->GetIniFileName();

    UnicodeString desktop = WIN::GetUserShellFolderPathW(u"Desktop");
    if (desktop.IsEmpty()) return result;
    UnicodeString path = WithSeparator(desktop) + fw->GetAddInBaseName(true) + u"ksf";
    // An older container of the same name has to go first; if it cannot be deleted, nothing is
    // written.
    if (FileExists(path) && !DeleteFileW(path.c_str())) return result;
    HZIP zip = CreateZipFile(path, nullptr);
    if (!zip) return result;
    UnicodeString staging = TempFolder();
    std::vector<UnicodeString> staged;
    for (const UnicodeString& file : offered) {
        if (!FileExists(file)) continue;
        UnicodeString entry = ExtractFileName(file);
        bool taken = false;
        // Entries carry the bare file name without a folder, so a second file of the same name is
        // skipped once the first is packed.
        for (const UnicodeString& e : result.entries) taken = taken || e == entry;
        if (taken) continue;
        // A copy is packed, so that a file the add-in is still writing is read whole.
        UnicodeString source = file;
        bool copied = false;
        if (!staging.IsEmpty()) {
            UnicodeString copy = WithSeparator(staging) + entry;
            // A file that already lies in the temporary folder must not be staged, or the clean-up
            // below would delete the original. If copying fails, the original is packed, except
            // for the settings file.
            if (copy != file && CopyFileW(file.c_str(), copy.c_str(), FALSE)) {
                source = copy;
                copied = true;
                staged.push_back(copy);
            }
        }
        if (file == settingsFile) {
            // The settings file may hold the container password: only a copy without it goes in.
            if (!copied || !RemoveContainerPassword(source)) continue;
        }
        if (AddFileToZip(zip, entry, source) == kZipOk) result.entries.push_back(entry);
    }
    CloseZipFile(zip);
    for (const UnicodeString& copy : staged) DeleteFileW(copy.c_str());
    // A container without entries is removed again, and the caller sees an empty path.
    if (result.entries.empty()) {
        if (FileExists(path)) DeleteFileW(path.c_str());
        return result;
    }
    result.path = path;
    return result;
}

UnicodeString SupportMailBody(const UnicodeString& supportFileName) {
    CWindowsVersion windows;
    UnicodeString block = u"\n\n\nSystem information:\n";
    block += u"    Operating system: " + windows.GetProductName() + u"\n";
    block += u"    Edition: " + windows.GetEdition() + u"\n";
    block += u"    Service Pack: " + windows.GetServicePack() + u"\n";
    block += u"    Bus width: " + windows.GetBusWidth() + u"\n";
    block += u"    Processors number: " + IntToStr(windows.GetProcessorCount()) + u"\n";
    return block + Replace(I18N_Value(kSection, u"IDS_SupportEMailBody"), u"%FILENAME%", supportFileName);
}

UnicodeString SupportMailLink(const UnicodeString& supportFilePath) {
    UnicodeString name;
    if (AAddIn* fw = AAddIn::CurrentFramework()) {
        UnicodeString caption = fw->GetCaption();
        int dash = caption.Pos(u" - ");
        name = dash > 0 ? caption.SubString(dash + 3, caption.Length()) : caption;
    }
    UnicodeString subject = I18N_Value(kSection, u"IDS_RequestForSupport") + u" " + name;
    UnicodeString body = SupportMailBody(ExtractFileName(supportFilePath));
    UnicodeString attachment = EscapeForMailto(supportFilePath);
    // The escapes around the address are a blank, "<" and ">", giving "Support <address>". The
    // mailto standard defines no attachment field, so the path is given under two names, and a
    // mail program may ignore both; the body names the file as well.
    return u"mailto:Support%20%3C" + EscapeForMailto(SupportEMailAddress()) + u"%3E?subject=" + EscapeForMailto(subject) +
           u"&body=" + EscapeForMailto(body) + u"&attachment=" + attachment + u"&attach=" + attachment;
}

void SendSupportFile() {
    try {
        // With nothing to pack the method ends before it asks. In the question, MB_DEFBUTTON2
        // makes No the default, so Enter alone writes nothing.
        if (ExistingSupportFiles().empty()) return;
        // The traffic log can hold customer data: the user decides before anything is written.
        if (BTL::MessageBoxW(VARN_M::Text(VARN_M::texts::kSupportFileWarning).c_str(),
                             MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
            return;
        SupportFile file = WriteSupportFile();
        if (file.path.IsEmpty()) return;
        // The link starts with "mailto:", which is 7 characters long, so the text from position 8
        // on is what ExecEMailTo gets below.
        UnicodeString link = SupportMailLink(file.path);
        UnicodeString notice =
            Replace(I18N_Value(kSection, u"IDS_SendSuppFileOnDesktop"), u"%FILENAME%", ExtractFileName(file.path));
        BTL::MessageBoxW(notice.c_str(), MB_OK | MB_ICONINFORMATION);
        // The link is complete (escaped as the mail program expects it), so it goes as the address.
        BTL::ExecEMailTo(link.SubString(8, link.Length()));
    } catch (const Exception&) {
        // An Exception from any of the steps above ends in this one message and does not reach the
        // caller.
        BTL::MessageBoxW(I18N_Value(kSection, u"IDS_ErrOnSupFileUse").c_str(), MB_OK | MB_ICONWARNING);
    }
}

}  // namespace AWU
