/*
 * Swaps a macro in a text for the folder it stands for, and back. Both directions walk the table
 * that DefaultPathMacros builds afresh from the path getters and stop at the first entry that
 * changes the text, so one call replaces at most one occurrence and the table order decides which.
 */
#include "baselib/config/Btl_pathmacros.h"

#include "baselib/config/Btl_paths.h"
#include "baselib/config/Btl_pathsutilities.h"

namespace BTL {

std::vector<std::pair<UnicodeString, UnicodeString>> DefaultPathMacros(bool withShortDataMacros) {
    std::vector<std::pair<UnicodeString, UnicodeString>> t = {
        {u"%Root", GetRootPath()},
        {u"%Bin", GetBinPath()},
        {u"%AddIns", GetAddInsPath()},
        {u"%ProgramData", GetProgramDataPath()},
        {u"%TestData", GetTestDataPath()},
        {u"%UserData", GetUserDataPath()},
        {u"%Temp", GetTempPathW()},
    };
    if (withShortDataMacros) {
        t.emplace_back(u"%DATA", GetUserDataPath());
        t.emplace_back(u"%PDATA", GetProgramDataPath());
        t.emplace_back(u"%TDATA", GetTestDataPath());
    }
    return t;
}

UnicodeString ReplaceMacroToPath(const UnicodeString& text) {
    for (const auto& [macro, folder] : DefaultPathMacros(true)) {
        int at = text.Pos(macro);
        if (at == 0) continue;
        UnicodeString r = text;
        r.Delete(at, macro.Length());
        r.Insert(DelPathDelimiter(folder), at);
        if (r != text) return r;
    }
    return text;
}

UnicodeString ReplacePathToMacro(const UnicodeString& text) {
    UnicodeString upper = text.UpperCase();
    for (const auto& [macro, folder] : DefaultPathMacros(false)) {
        UnicodeString plain = DelPathDelimiter(folder);
        if (plain.IsEmpty()) continue;
        int at = upper.Pos(plain.UpperCase());
        if (at == 0) continue;
        // The position comes from the upper-cased copy but is applied to the original, so the rest
        // of the text keeps its case.
        UnicodeString r = text;
        r.Delete(at, plain.Length());
        r.Insert(macro, at);
        if (r != text) return r;
    }
    return text;
}

}  // namespace BTL
