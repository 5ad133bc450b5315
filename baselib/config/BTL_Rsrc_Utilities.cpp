/*
 * Reads the version strings of executables into CVersionInfo records, for one file or for the
 * files matching a mask. ReadVersionInfoTagged loads the version block and lets ReadStrings fill
 * the fields; an exception there leaves the record made by FillFailed. The folder functions search
 * first and then append one record per readable file. The number functions take one version string
 * from a record and parse it into four parts, by default for the running executable.
 */
#include "baselib/config/BTL_Rsrc_Utilities.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "baselib/forms/U_btl_progressdlg.h"
#include "baselib/strings/Btl_str_utilitiesw.h"
#include "baselib/system/BTL_SYS_FolderWalks.h"
#include "platform/ui/UiDriver.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/International.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Version.h"

namespace BTL {
namespace {

// Captions and labels would take a single "&" as an accelerator.
UnicodeString DoubleAmpersands(const UnicodeString& s) {
    // "R&D" becomes "R&&D", which a label shows as "R&D".
    UnicodeString r;
    for (char16_t c : s.str()) {
        r += c;
        if (c == u'&') r += c;
    }
    return r;
}

UnicodeString CreationDate(const UnicodeString& fileName) {
    // A zero file time is 1 January 1601, so a file that cannot be opened yields "1601_01_01".
    // Otherwise the date is that of the creation time in UTC.
    FILETIME created{0, 0};
    HANDLE h = CreateFileW(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        GetFileTime(h, &created, nullptr, nullptr);
        CloseHandle(h);
    }
    SYSTEMTIME st{1601, 1, 1, 1, 0, 0, 0, 0};
    if (!FileTimeToSystemTime(&created, &st)) st = SYSTEMTIME{1601, 1, 1, 1, 0, 0, 0, 0};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%4.4d_%2.2d_%2.2d", st.wYear, st.wMonth, st.wDay);
    return UnicodeString(buf);
}

// Declared ahead because ReadVersionInfoTagged calls it before its definition.
bool ReadStrings(const UnicodeString& fileName, CVersionInfo& info, const char* blockData);

// Any failure while the strings are read leaves this record.
void FillFailed(CVersionInfo& info) {
    // Saved first, since the reset below wipes the whole record and the caller still needs to know
    // which file it stands for.
    UnicodeString name = info.FileName;
    int tag = info.Tag;
    info = CVersionInfo();
    info.FileName = name;
    info.Tag = tag;
    uint16_t y = 1900, m = 1, d = 1;
    TDateTime(y, m, d).DecodeDate(&y, &m, &d);
    RegionalSettings rs = GetRegionalSettings();
    // The locale's short date of 1 January 1900.
    UnicodeString date;
    UnicodeString fmt(rs.shortDateFormat);
    // Takes the format in runs of one repeated character, and the run length picks the padding.
    // "M/d/yyyy" with separator "/" gives "1/1/1900", and "dd.MM.yy" with "." gives "01.01.00".
    for (int i = 1; i <= fmt.Length();) {
        char16_t c = fmt[i];
        int run = 1;
        while (i + run <= fmt.Length() && fmt[i + run] == c) ++run;
        char buf[16];
        if (c == u'd') {
            std::snprintf(buf, sizeof buf, run >= 2 ? "%02d" : "%d", d);
            date += buf;
        } else if (c == u'M') {
            std::snprintf(buf, sizeof buf, run >= 2 ? "%02d" : "%d", m);
            date += buf;
        } else if (c == u'y') {
            std::snprintf(buf, sizeof buf, run >= 3 ? "%04d" : "%02d", run >= 3 ? y : y % 100);
            date += buf;
        } else if (c == u'/' || c == u'.') {
            // A run of '/' or '.' becomes one locale separator, whatever its length; other
            // characters are copied as they stand.
            date += rs.dateSeparator;
        } else {
            date += UnicodeString::StringOfChar(c, run);
        }
        i += run;
    }
    info.FileDate = date;
    info.CompanyName = u"KALVOR";
    info.LegalCopyright = u"KALVOR";
    info.LegalTrademarks = u"KALVOR";
    info.Comments = u"No Versioninfo available!";
}

}  // namespace

bool ReadVersionInfoTagged(const UnicodeString& fileName, CVersionInfo& info, int tag) {
    DWORD dummy = 0;
    DWORD size = GetFileVersionInfoSizeW(fileName.c_str(), &dummy);
    // A file without a version resource returns here, before the reset, so the caller's record is
    // left unchanged.
    if (size == 0) return false;
    // Every file's record starts empty: nothing carries over from the file read before.
    info = CVersionInfo();
    info.Tag = tag;
    info.FileName = fileName;
    std::unique_ptr<char[]> block(new char[size]);
    if (!GetFileVersionInfoW(fileName.c_str(), 0, size, block.get())) {
        // Waits for the user, also in the middle of a folder scan. The record then holds just the
        // file name and the tag.
        ui::Current().MessageBox(ui::MessageBoxRequest{u"Failed to retrieve file version info", UnicodeString(), MB_OK});
        return false;
    }
    try {
        return ReadStrings(fileName, info, block.get());
    } catch (const std::exception&) {
        // The result is still false, but the record now has texts that can be shown.
        FillFailed(info);
        return false;
    }
}

namespace {

bool ReadStrings(const UnicodeString& fileName, CVersionInfo& info, const char* blockData) {
    const void* block = blockData;

    void* buffer = nullptr;
    UINT length = 0;
    DWORD translation = 0xFFFFFFFFu;  // matches no string table
    // The entry is read as one DWORD, hence the minimum of 4 bytes; when several translations are
    // listed, the first one counts.
    if (VerQueryValueW(block, u"\\VarFileInfo\\Translation", &buffer, &length) && length >= 4)
        translation = *static_cast<DWORD*>(buffer);
    char prefix[64];
    // The low word, the language, comes first and the code page second: 0x04B00409 gives
    // "\StringFileInfo\040904B0\".
    std::snprintf(prefix, sizeof prefix, "\\StringFileInfo\\%.4X%.4X\\", translation & 0xFFFF, translation >> 16);

    auto query = [&](const char* name, const UnicodeString& fallback) {
        UnicodeString sub = UnicodeString(prefix) + name;
        void* value = nullptr;
        UINT len = 0;
        // A string missing from the table yields the fallback, so one absent entry does not fail
        // the whole read.
        if (!VerQueryValueW(block, sub.c_str(), &value, &len) || !value) return fallback;
        // The strings pass through their 8-bit form in the system code page.
        UnicodeString wide(static_cast<const char16_t*>(value));
        return UnicodeString(AnsiString(wide));
    };
    info.ProductName = DoubleAmpersands(query("ProductName", u"PRODUCTNAME_UNKNOWN"));
    info.OriginalFilename = query("OriginalFilename", u"ORIGINAL_FILENAME_UNKNOWN");
    info.InternalName = query("InternalName", u"INERNAL_NAME_UNKNOWN");
    info.Author = query("Autor", u"AUTHOR_UNKNOWN");
    info.FileVersion = query("FileVersion", u"FILEVERSION_UNKOWN");
    UnicodeString date = query("Dateidatum", UnicodeString());
    // The date string in the version block wins and is taken as written. The creation date stands
    // in for it in the form yyyy_mm_dd, so the field has no single format.
    info.FileDate = date.IsEmpty() ? CreationDate(fileName) : date;
    info.Builder = query("Builder", u"BUILDER_UNKNOWN");
    info.FileDescription = query("FileDescription", u"DESCRIPTION_UNKNOWN");
    // No default text exists for the legal notice: a missing one stays empty.
    info.LegalCopyright = DoubleAmpersands(query("LegalCopyright", UnicodeString()));
    info.CompanyName = DoubleAmpersands(query("CompanyName", u"COMPANYNAME_UNKONWN"));
    info.ProductVersion = query("ProductVersion", u"PRODUCTVERSION_UNKNOWN");
    info.LegalTrademarks = DoubleAmpersands(query("LegalTrademarks", u"Not available!"));
    info.Comments = DoubleAmpersands(query("Comments", u"COMMENTS_UNKNOWN"));
    return true;
}

UnicodeString WithoutDelimiters(UnicodeString f) {
    while (!f.IsEmpty() && (f[f.Length()] == u'\\' || f[f.Length()] == u'/')) f.SetLength(f.Length() - 1);
    return f;
}

}  // namespace

namespace {

void DescribeFiles(const TStrings& files, CFileList& list, int tag) {
    // One record can serve all files, because a read that returns true has reset it first. Files
    // whose read returns false are left out, so the list may grow by less than the number of files
    // found.
    CVersionInfo info;
    for (int i = 0; i < files.Count(); ++i)
        if (ReadVersionInfoTagged(files[i], info, tag)) list.push_back(info);
}

}  // namespace

// Appends to the list, so results of several folders can be gathered, with the tag telling them
// apart.
void GetFileDescriptions(const UnicodeString& folder, const UnicodeString& mask, CFileList& list, int tag) {
    TStringList files;
    SearchDirForFiles(WithoutDelimiters(folder), mask, &files);
    DescribeFiles(files, list, tag);
}

void GetFileDescriptionsProgressed(const UnicodeString& folder, const UnicodeString& mask, CFileList& list, int tag,
                                   const UnicodeString& caption) {
    TStringList files;
    // The caption belongs to the search; the version blocks are read after it has returned. An
    // empty caption selects the default text.
    SearchDirForFilesProgressed(WithoutDelimiters(folder), mask, &files,
                                caption.IsEmpty() ? UnicodeString(u"Suche Versionsinformationen ...") : caption);
    DescribeFiles(files, list, tag);
}

namespace {

bool VersionNumbers(const UnicodeString& text, unsigned& major, unsigned& minor, unsigned& release, unsigned& build) {
    return VersionStrToVersionNos(text, major, minor, release, build);
}

UnicodeString OwnExecutable() {
    char16_t buf[4096];
    // A null module means the executable of the process, even when this code runs inside a DLL.
    DWORD n = GetModuleFileNameW(nullptr, buf, 4096);
    return UnicodeString(buf, static_cast<int>(n));
}

}  // namespace

bool GetFileVersionNos(const UnicodeString& fileName, unsigned& major, unsigned& minor, unsigned& release,
                       unsigned& build) {
    CVersionInfo info;
    // A failed read hands the parser an empty text, and a missing version string hands it the
    // fallback text; the parser's result is what the caller gets.
    UnicodeString text = ReadVersionInfoTagged(fileName, info, 0) ? info.FileVersion : UnicodeString();
    return VersionNumbers(text, major, minor, release, build);
}

bool GetFileVersionNos(unsigned& major, unsigned& minor, unsigned& release, unsigned& build) {
    return GetFileVersionNos(OwnExecutable(), major, minor, release, build);
}

bool GetProductVersionNos(const UnicodeString& fileName, unsigned& major, unsigned& minor, unsigned& release,
                          unsigned& build) {
    CVersionInfo info;
    // Same path as GetFileVersionNos, but on the product version, which can differ from the file
    // version in the same block.
    UnicodeString text = ReadVersionInfoTagged(fileName, info, 0) ? info.ProductVersion : UnicodeString();
    return VersionNumbers(text, major, minor, release, build);
}

bool GetProductVersionNos(unsigned& major, unsigned& minor, unsigned& release, unsigned& build) {
    return GetProductVersionNos(OwnExecutable(), major, minor, release, build);
}

bool ReadVersionInfo(const UnicodeString& fileName, CVersionInfo& info) {
    // Stores 0 as the tag, for callers that do not group their records.
    return ReadVersionInfoTagged(fileName, info, 0);
}

bool ReadVersionInfo(const char16_t* fileName, CVersionInfo& info) {
    return ReadVersionInfoTagged(UnicodeString(fileName), info, 0);
}

}  // namespace BTL
