/*
 * Puts the ini front end on a CJsonIniImp and copies ini files from disk into its document. The
 * import selects one member per file and one per section through setFile and setSection, then
 * writes typed values straight to imp_, so a key lands wherever those two calls last pointed. The
 * last file and section visited stay selected when it returns.
 */
#include "baselib/config/Btl_ini_jsonini.h"

#include <vector>

#include "baselib/config/BTL_INI_WIN_IniFile.h"
#include "baselib/config/Btl_pathsutilities.h"
#include "baselib/strings/Btl_str_utilitiesw.h"
#include "platform/vcl/FileNames.h"
#include "platform/win/Kernel32.h"

namespace BTL {
namespace {

// Drops path and extension, so "Main.ini" and "Main.cfg" both become "Main" and share one member
// of the document.
UnicodeString BareName(const UnicodeString& fileName) { return ChangeFileExt(::ExtractFileName(fileName), u""); }

// Names in the folder matching the mask, neither read-only nor hidden, no sub-folders.
std::vector<UnicodeString> FilesOf(const UnicodeString& folder, const UnicodeString& mask) {
    std::vector<UnicodeString> out;
    WIN32_FIND_DATAW d;
    // Folder and mask are simply joined, so the folder must already end in a path delimiter.
    HANDLE h = FindFirstFileW((folder + mask).c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) return out;
    do {
        if (!(d.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN)))
            out.emplace_back(d.cFileName);
    } while (FindNextFileW(h, &d));
    FindClose(h);
    return out;
}

}  // namespace

CJsonIni::CJsonIni(const UnicodeString& jsonFileName) : AIni(new CJsonIniImp(jsonFileName)) {
    // The base constructor has already run, so imp_ can be kept here a second time under its
    // concrete type.
    jsonImp_ = static_cast<CJsonIniImp*>(imp_);
}

CJsonIni::CJsonIni(const UnicodeString& jsonFileName, const UnicodeString& iniFileName) : CJsonIni(jsonFileName) {
    setFile(BareName(iniFileName));
}

CJsonIni::~CJsonIni() = default;

void CJsonIni::ImportIniFiles(const UnicodeString& folder, const UnicodeString& mask) {
    UnicodeString dir = AddPathDelimiter(folder);
    for (const auto& name : FilesOf(dir, mask)) {
        CWIN_IniFile ini(dir + name);
        setFile(BareName(name));
        TStringList sections;
        ini.ReadSections(&sections);
        for (int s = 0; s < sections.Count(); ++s) {
            ini.setSection(sections[s]);
            setSection(sections[s]);
            TStringList keys;
            ini.ReadKeys(sections[s], &keys);
            for (int k = 0; k < keys.Count(); ++k) {
                UnicodeString text = ini.ReadString(keys[k], UnicodeString());
                // The order of the tests decides the stored type: "12" becomes an integer before
                // IsDouble is asked, "1.5" a real. The comparison is case-sensitive, so "True"
                // ends up as a string.
                if (text == u"true" || text == u"false") {
                    imp_->WriteBool(keys[k], text == u"true");
                } else if (IsIntStrong(text)) {
                    imp_->WriteInt64(keys[k], StrToInt64Def(text, 0));
                } else if (IsDouble(text)) {
                    imp_->WriteFloat(keys[k], static_cast<double>(ToDouble(text)));
                } else {
                    imp_->WriteString(keys[k], text);
                }
            }
        }
    }
}

}  // namespace BTL
