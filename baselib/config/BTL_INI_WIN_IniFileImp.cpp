/*
 * Works on an ini file straight through the Windows private-profile functions, with the file and
 * the current section taken from the base class. Nothing of the file's content is kept here, only
 * the result of the last Save and what is known of the file's byte-order mark. The lists of
 * sections and keys share ReadList; a refused write of a value or erasure of a section ends in
 * WriteError, which throws.
 */
#include "baselib/config/BTL_INI_WIN_IniFileImp.h"

#include <vector>

#include "platform/ids/IDS_PROC.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/FileNames.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Profile.h"

namespace BTL {
namespace {

// Counted in characters. The reads pass one less as the size, which includes the closing zero, so
// a value is cut at 65534 characters.
constexpr DWORD kListBuffer = 65536;

// For the profile functions a null section or key asks for a list of names, so null and an empty
// text mean different things.
const char16_t* OrNull(const UnicodeString& s) { return s.IsEmpty() ? nullptr : s.c_str(); }

}  // namespace

CWIN_IniFileImp::~CWIN_IniFileImp() = default;

void CWIN_IniFileImp::Save() {
    DWORD a = GetFileAttributesW(GetFile().c_str());
    if (a & FILE_ATTRIBUTE_READONLY) {
        if (!SetFileAttributesW(GetFile().c_str(), a & ~FILE_ATTRIBUTE_READONLY)) {
            saveResult_ = GetLastError();
            return;
        }
    }
    saveResult_ = 0;
    Flush();
}

// Null for section, key and value is the platform's request to write out its cache.
void CWIN_IniFileImp::Flush() { WritePrivateProfileStringW(nullptr, nullptr, nullptr, OrNull(GetFile())); }

bool CWIN_IniFileImp::GetUseUnicode() {
    // unicode_ stays -1 until the file could be opened; a missing or locked file is tried again at
    // the next call, while 0 and 1 are final.
    if (unicode_ == -1 && ::FileExists(GetFile())) {
        HANDLE h = CreateFileW(GetFile().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            unsigned char bom[3] = {0, 0, 0};
            DWORD n = 0;
            ReadFile(h, bom, 3, &n, nullptr);
            CloseHandle(h);
            bool mark = (n >= 2 && ((bom[0] == 0xFF && bom[1] == 0xFE) || (bom[0] == 0xFE && bom[1] == 0xFF))) ||
                        (n == 3 && bom[0] == 0xEF && bom[1] == 0xBB && bom[2] == 0xBF);
            unicode_ = mark ? 1 : 0;
        }
    }
    return unicode_ == 1;
}

bool CWIN_IniFileImp::FileReadOnly() {
    DWORD a = GetFileAttributesW(GetFile().c_str());
    // On failure the attributes have all bits set, so without the first test a missing file would
    // pass for read-only.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY);
}

bool CWIN_IniFileImp::FileExists() { return ::FileExists(GetFile()); }

bool CWIN_IniFileImp::KeyExists(const UnicodeString& section, const UnicodeString& key) {
    // Five characters are enough, as only the presence of a value is asked for; a longer one is
    // cut and still counts.
    char16_t buf[5];
    return GetPrivateProfileStringW(OrNull(section), OrNull(key), u"", buf, 5, OrNull(GetFile())) > 0;
}

void CWIN_IniFileImp::ReadList(const char16_t* section, TStrings* list) {
    CStringsUpdate update(list);
    list->Clear();
    std::vector<char16_t> buf(kListBuffer, 0);
    DWORD n = GetPrivateProfileStringW(section, nullptr, nullptr, buf.data(), kListBuffer - 1, OrNull(GetFile()));
    // The names stand one after another, each closed by a zero, with one more zero at the end: in
    // "ab", 0, "c", 0, 0 they start at 0 and 3, and position 5 stops the loop.
    size_t pos = 0;
    while (pos < n && buf[pos]) {
        UnicodeString name(buf.data() + pos);
        list->Add(name);
        pos += static_cast<size_t>(name.Length()) + 1;
    }
}

void CWIN_IniFileImp::ReadSections(TStrings* list) { ReadList(nullptr, list); }

void CWIN_IniFileImp::ReadKeys(const UnicodeString& section, TStrings* list) {
    // An empty section lists the section names, as the platform does.
    ReadList(OrNull(section), list);
}

void CWIN_IniFileImp::WriteError() {
    if (_g_IDS.instance && _g_IDS.instance->Has(u"ids_BTL", u"kIDS_IniFileWriteError"))
        throw Exception(I18N_ValueEvalSect(u"ids_BTL", u"kIDS_IniFileWriteError", GetFile().c_str()));
    // Without the catalogue's text the message still names the file.
    throw Exception(IDS_Marker(u"ids_BTL", u"kIDS_IniFileWriteError") + u" " + GetFile());
}

void CWIN_IniFileImp::EraseSection(const UnicodeString& section) {
    if (!WritePrivateProfileStringW(section.c_str(), nullptr, nullptr, OrNull(GetFile()))) WriteError();
}

void CWIN_IniFileImp::DeleteKey(const UnicodeString& key) {
    WritePrivateProfileStringW(GetSection().c_str(), key.c_str(), nullptr, OrNull(GetFile()));
}

int CWIN_IniFileImp::ReadInteger(const UnicodeString& key, int defaultValue) {
    // The platform converts the number here, so a text that is no number gives 0 and not the
    // default, as the base class would answer.
    return static_cast<int>(GetPrivateProfileIntW(OrNull(GetSection()), OrNull(key), defaultValue, OrNull(GetFile())));
}

UnicodeString CWIN_IniFileImp::ReadString(const UnicodeString& key, const UnicodeString& defaultValue) {
    std::vector<char16_t> buf(kListBuffer, 0);
    DWORD n = GetPrivateProfileStringW(OrNull(GetSection()), OrNull(key), defaultValue.c_str(), buf.data(),
                                       kListBuffer - 1, OrNull(GetFile()));
    return UnicodeString(buf.data(), static_cast<int>(n));
}

void CWIN_IniFileImp::WriteString(const UnicodeString& key, const UnicodeString& value) {
    if (!WritePrivateProfileStringW(GetSection().c_str(), key.c_str(), value.c_str(), OrNull(GetFile()))) WriteError();
}

bool CWIN_IniFileImp::CreateNewUnicodeIniFile() {
    if (FileExists()) return false;
    HANDLE h = CreateFileW(GetFile().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                           0, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw EFCreateError(u"Cannot create file \"" + GetFile() + u"\"");
    // The profile functions write UTF-16 only into a file that already begins with this mark;
    // otherwise they store the text in the ANSI code page.
    const unsigned char bom[2] = {0xFF, 0xFE};
    DWORD written = 0;
    BOOL ok = WriteFile(h, bom, 2, &written, nullptr);
    CloseHandle(h);
    if (!ok || written != 2) throw EWriteError(u"Cannot write to file \"" + GetFile() + u"\"");
    return true;
}

void CWIN_IniFileImp::DiscardCache() { GetPrivateProfileIntW(u"s", u"k", 0, u"file"); }

}  // namespace BTL
