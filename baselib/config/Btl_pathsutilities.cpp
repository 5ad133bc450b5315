/*
 * Handles path texts and supplies the macro tables. String positions count from 1, so the
 * character at Length() is the last one. The macro functions fill a new CStringPairs on each call
 * and leave the search to it, so they work with the folders the path getters give at that moment.
 */
#include "baselib/config/Btl_pathsutilities.h"

#include <vector>

#include "baselib/config/Btl_paths.h"
#include "platform/vcl/FileNames.h"

namespace BTL {

UnicodeString AddPathDelimiter(const UnicodeString& path) {
    // An empty path stays empty: it has no last character to look at, and adding a delimiter would
    // turn it into the root of the current drive.
    if (path.IsEmpty()) return path;
    char16_t last = path[path.Length()];
    return (last == u'\\' || last == u'/') ? path : path + u"\\";
}

UnicodeString DelPathDelimiter(const UnicodeString& path) {
    if (path.IsEmpty()) return path;
    char16_t last = path[path.Length()];
    // Takes off one delimiter only.
    return (last == u'\\' || last == u'/') ? path.SubString(1, path.Length() - 1) : path;
}

UnicodeString GetFullPath(const UnicodeString& path) {
    if (path.IsEmpty() || !::ExtractFilePath(path).IsEmpty()) return path;
    return ::ExpandFileName(path);
}

UnicodeString ExtractFilePath(const UnicodeString& path) { return GetFullPath(::ExtractFilePath(path)); }

UnicodeString GetEndSubPath(const UnicodeString& path, int count) {
    UnicodeString rest = DelPathDelimiter(GetFullPath(path));
    std::vector<UnicodeString> parts;
    UnicodeString name = ::ExtractFileName(rest);
    // Peels names off the end until none is left; whatever then remains, such as a drive, becomes
    // the first part.
    while (!name.IsEmpty()) {
        parts.insert(parts.begin(), name);
        rest = DelPathDelimiter(BTL::ExtractFilePath(rest));
        name = ::ExtractFileName(rest);
    }
    if (!rest.IsEmpty()) parts.insert(parts.begin(), rest);
    // For C:\a\b\c.txt and count 2 the result is b\c.txt\, with a delimiter even after a file
    // name. A count beyond the number of parts gives the whole path.
    int start = static_cast<int>(parts.size()) - count;
    if (start < 0) start = 0;
    UnicodeString out;
    for (size_t i = static_cast<size_t>(start); i < parts.size(); ++i) out += parts[i] + u"\\";
    return out;
}

void AddDefaultPathMacrosTo(CStringPairs& macros) {
    macros.Add(u"%Root", GetRootPath());
    macros.Add(u"%Bin", GetBinPath());
    macros.Add(u"%AddIns", GetAddInsPath());
    macros.Add(u"%ProgramData", GetProgramDataPath());
    macros.Add(u"%TestData", GetTestDataPath());
    macros.Add(u"%UserData", GetUserDataPath());
    macros.Add(u"%Temp", GetTempPathW());
}

void AddDefaultPathMacrosTo2(CStringPairs& macros) {
    AddDefaultPathMacrosTo(macros);
    macros.Add(u"%DATA", GetUserDataPath());
    macros.Add(u"%PDATA", GetProgramDataPath());
    macros.Add(u"%TDATA", GetTestDataPath());
}

UnicodeString ReplaceMacroToPath(const UnicodeString& text) {
    CStringPairs macros;
    AddDefaultPathMacrosTo2(macros);
    return macros.ReplaceMacroToPath(text);
}

UnicodeString ReplacePathToMacro(const UnicodeString& text) {
    CStringPairs macros;
    AddDefaultPathMacrosTo(macros);
    return macros.ReplacePathToMacro(text);
}

}  // namespace BTL
