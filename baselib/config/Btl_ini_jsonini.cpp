#include "baselib/config/Btl_ini_jsonini.h"

#include <vector>

#include "baselib/config/BTL_INI_WIN_IniFile.h"
#include "baselib/config/Btl_pathsutilities.h"
#include "baselib/config/ConfigText.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/IntParse.h"
#include "platform/win/Kernel32.h"

namespace BTL {
namespace {

UnicodeString BareName(const UnicodeString& fileName) { return ChangeFileExt(::ExtractFileName(fileName), u""); }

// Sign and decimal digits, nothing else.
bool IsIntStrong(const UnicodeString& s, int64_t& value) {
    const std::u16string& t = s.str();
    size_t i = (!t.empty() && (t[0] == u'-' || t[0] == u'+')) ? 1 : 0;
    if (i >= t.size()) return false;
    for (size_t j = i; j < t.size(); ++j)
        if (t[j] < u'0' || t[j] > u'9') return false;
    return vcl::ParseInt64(t, value);
}

bool IsDouble(const UnicodeString& s, double& value) {
    if (s.Trim().IsEmpty()) return false;
    double a = configtext::ToDoubleDef(s, 1.0), b = configtext::ToDoubleDef(s, 2.0);
    if (a != b) return false;  // the default came back: no number
    value = a;
    return true;
}

// Names in the folder matching the mask, neither read-only nor hidden, no sub-folders.
std::vector<UnicodeString> FilesOf(const UnicodeString& folder, const UnicodeString& mask) {
    std::vector<UnicodeString> out;
    WIN32_FIND_DATAW d;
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
                int64_t i;
                double d;
                if (text == u"true" || text == u"false") {
                    imp_->WriteBool(keys[k], text == u"true");
                } else if (IsIntStrong(text, i)) {
                    imp_->WriteInt64(keys[k], i);
                } else if (IsDouble(text, d)) {
                    imp_->WriteFloat(keys[k], d);
                } else {
                    imp_->WriteString(keys[k], text);
                }
            }
        }
    }
}

}  // namespace BTL
