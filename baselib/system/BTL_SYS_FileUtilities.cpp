/*
 * Tests, repairs and builds file names and paths, mostly as thin layers over the platform's
 * functions of the same names, which are called with a leading :: to tell them apart. The name
 * tests share one list of forbidden characters and one set of device names. Both CreatePath forms
 * cut a path into steps with TakeStep and use PathExists to pass over folders that are already
 * there. Failures come back as false, an error code or empty text, except where a stream or
 * CheckFileExists raises an exception.
 */
#include "baselib/system/BTL_SYS_FileUtilities.h"

#include "baselib/config/BTL_Ci18n.h"
#include "baselib/config/BTL_Log.h"
#include "baselib/config/Btl_language.h"
#include "baselib/config/Btl_registry.h"
#include "baselib/config/ConfigText.h"
#include "baselib/forms/BTL_MessageBox.h"
#include "baselib/values/BTL_Sets.h"
#include "baselib/values/BTL_Stream.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/DateTimeFormat.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/FileSearch.h"
#include "platform/vcl/IOUtils.h"
#include "platform/win/Kernel32.h"

namespace BTL {
namespace {

constexpr char16_t kForbidden[] = u"\\/:*?\"<>|";
constexpr char16_t kReplaced[] = u"\\/:*?\"<>|\n\r";
constexpr int kErrorIcon = 16;
constexpr unsigned short kReadShareAll = 64;  // open for reading, others may do anything

// Kept for the life of the process once the first validity test has built it.
const CStringSet& ReservedNames() {
    static const CStringSet names(
        u"AUX,CON,NUL,PRN,COM1,COM2,COM3,COM4,COM5,COM6,COM7,COM8,COM9,LPT1,LPT2,LPT3,LPT4,LPT5,LPT6,LPT7,LPT8,LPT9");
    return names;
}

bool Contains(const char16_t* set, char16_t c) {
    for (const char16_t* p = set; *p; ++p)
        if (*p == c) return true;
    return false;
}

// Moves the rest up to and including its first backslash (or all of it) onto the prefix.
void TakeStep(UnicodeString& prefix, UnicodeString& rest) {
    // Pos counts from 1 and gives 0 for no match. With rest "Data\Logs" slash is 5, so prefix
    // gains "Data\" and rest becomes "Logs"; the next step takes all four characters and leaves
    // rest empty, which ends the callers' loops.
    int slash = rest.Pos(u"\\");
    int n = slash ? slash : rest.Length();
    prefix += rest.SubString(1, n);
    rest = rest.SubString(n + 1, rest.Length() - n);
}

// Reads the present attributes first, so that bits named in neither on nor off keep their value.
int SetAttr(const UnicodeString& fileName, int on, int off) {
    int current = FileGetAttr(fileName);
    if (current == faInvalid) {
        DWORD code = ::GetLastError();
        // A code of 0 would read as success to the caller, so it is replaced.
        return static_cast<int>(code ? code : ERROR_FILE_NOT_FOUND);
    }
    return FileSetAttr(fileName, (current | on) & ~off);
}

}  // namespace

bool IsFileNameCharValid(char16_t c) { return !Contains(kForbidden, c); }

bool IsFileNameValid(const UnicodeString& fileName) {
    for (const char16_t* p = kForbidden; *p; ++p)
        if (fileName.Contains(UnicodeString(*p))) return false;
    // The extension is cut off before the lookup, so CON.txt is refused just like CON.
    return ReservedNames().count(ExtractFileName(fileName, true)) == 0;
}

bool IsFileNameValidOrMessageBox(const UnicodeString& fileName, const UnicodeString& messageFormat) {
    if (IsFileNameValid(fileName)) return true;
    MessageBox1_VA(messageFormat, kErrorIcon, fileName);
    return false;
}

UnicodeString GetValidFileName(const UnicodeString& fileName, char replacement) {
    // Going through signed char makes the result the same whether plain char is signed or not:
    // 0xE4 is -28, which is 0xFFE4 in 16 bits. ASCII replacements such as "_" keep their value.
    const char16_t wide = static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(replacement)));
    std::u16string s = fileName.str();
    for (char16_t& c : s)
        if (Contains(kReplaced, c)) c = wide;
    return UnicodeString(s);
}

bool FileReadOnly(const UnicodeString& fileName) { return configtext::FileReadOnly(fileName); }

int64_t GetFileSize(const UnicodeString& fileName) {
    CFileStream stream(fileName, kReadShareAll);
    return stream->Size();
}

bool FileExists(const UnicodeString& fileName) { return ::FileExists(fileName); }

bool FileExistsEx(const UnicodeString& fileName, bool showMessage) {
    bool exists = BTL::FileExists(fileName);
    if (!exists && showMessage)
        Ci18nRep::MessageBox1_VASect(u"ids_BTL", u"kIDS_FileNotFound", kErrorIcon, fileName.c_str());
    return exists;
}

void CheckFileExists(const UnicodeString& fileName) {
    if (BTL::FileExists(fileName) || !Ci18nRep::Initialized()) return;
    throw Exception(I18N_ValueEvalSect(u"ids_BTL", u"kIDS_CheckFileExists_FileNotFound", fileName.c_str()));
}

bool PathExists(const UnicodeString& path) {
    if (path.IsEmpty()) return false;
    // A search for a name that ends in a backslash finds nothing, so "C:\Data\" is looked up as
    // "C:\Data".
    UnicodeString p = path.EndsWith(u"\\") ? path.SubString(1, path.Length() - 1) : path;
    TSearchRec rec;
    bool found = FindFirst(p, faHidden | faDirectory, rec) == 0;
    FindClose(rec);
    return found;
}

// The position of the first colon, counted from 1, decides most cases: "C:\Data" has it at 2 and
// is local. The extended prefix must be tested before the plain double backslash, because it
// starts with one too: "\\?\C:\Data" has its colon at 6 and is local, while "\\?\UNC\server\share"
// has none and is a net path.
bool IsNetPath(const UnicodeString& path) {
    const int colon = path.Pos(u":");
    const int n = path.Length();
    if (colon == 2) return false;
    // "\\?\C:\..." is a local drive path: its colon follows the prefix and the drive letter.
    if (n > 4 && TPath::IsExtendedPrefixed(path)) return colon != 6;
    if (n > 2 && (path.StartsWith(u"\\\\") || path.StartsWith(u"//"))) return true;
    return colon > 2;
}

// The platform also fails when the folder already exists, so the callers here ask PathExists
// first.
bool CreateDirectoryW(const UnicodeString& path) { return ::CreateDirectoryW(path.c_str(), nullptr) != FALSE; }

bool CreatePath(const UnicodeString& path) {
    UnicodeString prefix, rest = path;
    if (int colon = rest.Pos(u":")) {
        // For "C:\Data\Logs" n is 3: prefix starts as "C:\" and is not tested by itself, then
        // "C:\Data\" and "C:\Data\Logs" are tested and made in turn. Without a colon prefix starts
        // empty.
        int n = colon + 1;  // the drive and its backslash
        prefix = rest.SubString(1, n);
        rest = rest.SubString(n + 1, rest.Length() - n);
    }
    while (!rest.IsEmpty()) {
        TakeStep(prefix, rest);
        if (!PathExists(prefix) && !CreateDirectoryW(prefix)) return false;
    }
    return true;
}

bool CreatePath(const UnicodeString& basePath, const UnicodeString& relativePath) {
    // The base is made in a single call, so its own parent must exist already; an empty base is
    // passed over.
    if (!basePath.IsEmpty() && !PathExists(basePath) && !CreateDirectoryW(basePath)) return false;
    UnicodeString prefix = basePath, rest = relativePath;
    while (!rest.IsEmpty()) {
        TakeStep(prefix, rest);
        if (!PathExists(prefix) && !ForceDirectories(prefix)) return false;
    }
    return true;
}

UnicodeString FileNameAddDate(const UnicodeString& fileName) {
    UnicodeString ext = ExtractFileExt(fileName);
    TDateTime whole = StrToDateTime(DateTimeToStr(Now()));  // whole seconds
    // Only the last extension moves behind the stamp: "a.tar.gz" keeps "a.tar" in front of it and
    // ends in ".gz".
    return ::ExtractFilePath(fileName) + ExtractFileName(fileName, true) +
           FormatDateTime(u"_yyyy-mm-dd_hh-mm-ss", whole) + ext;
}

UnicodeString ExtractFileName(const UnicodeString& path, bool withoutExtension) {
    UnicodeString name = ::ExtractFileName(path);
    if (!withoutExtension) return name;
    // Counted from 1, with 0 for no dot: "report.txt" has its dot at 7 and keeps 6 characters;
    // ".profile" has it at 1 and gives empty text.
    int dot = name.LastDelimiter(u".");
    return dot ? name.SubString(1, dot - 1) : name;
}

int FileSetAttrOn(const UnicodeString& fileName, int attributes) { return SetAttr(fileName, attributes, 0); }
int FileSetAttrOff(const UnicodeString& fileName, int attributes) { return SetAttr(fileName, 0, attributes); }

UnicodeString AppRegInstalledPath(const UnicodeString& appId) {
    try {
        CRegistry registry;
        // The installer adds "_is1" to the application's id for its uninstall key, so callers pass
        // the bare id.
        UnicodeString key = UnicodeString(u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + appId + u"_is1\\";
        return registry.ReadStrValue(HKEY_LOCAL_MACHINE, key, u"Inno Setup: App Path") + u"\\";
    } catch (const RegistryError& e) {
        Log(e.getText() + u" " + e.getErrMsg());
        return UnicodeString();
    }
}

// A successful read ends in a backslash and is therefore not empty; empty text stands for a failed
// registry access.
bool AppIsInstalled(const UnicodeString& appId) { return !AppRegInstalledPath(appId).IsEmpty(); }

}  // namespace BTL
