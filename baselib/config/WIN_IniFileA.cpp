/*
 * Offers ini file access with ANSI strings by converting arguments to wide text, calling ini_ and
 * converting the results back. The folder for bare file names is shared by all objects and guarded
 * by a mutex. SetPath has to come before Init, which reads the folder once.
 */
#include "baselib/config/WIN_IniFileA.h"

#include <mutex>

#include "platform/vcl/FileNames.h"

namespace WIN {
namespace {

std::mutex& Lock() {
    static std::mutex m;
    return m;
}

AnsiString& Folder() {
    static AnsiString f;
    return f;
}

}  // namespace

void CIniFileA::SetPath(const AnsiString& folder) {
    std::lock_guard<std::mutex> lock(Lock());
    Folder() = folder;
}

void CIniFileA::Init(const AnsiString& section, const AnsiString& fileName) {
    AnsiString name = fileName;
    if (!name.IsEmpty() && ::ExtractFilePath(UnicodeString(name)).IsEmpty()) {
        std::lock_guard<std::mutex> lock(Lock());
        name = Folder() + name;
    }
    ini_.Init(W(section), W(name), UnicodeString());
}

bool CIniFileA::GetString(const AnsiString& key, AnsiString& value) const {
    UnicodeString v;
    bool ok = ini_.GetString(W(key), v);
    // The caller's value is overwritten even when the result is false.
    value = AnsiString(v);
    return ok;
}

bool CIniFileA::GetString(const AnsiString& key, AnsiString& value, const AnsiString& def) const {
    UnicodeString v;
    bool ok = ini_.GetString(W(key), v, W(def));
    value = AnsiString(v);
    return ok;
}

AnsiString CIniFileA::GetVclString(const AnsiString& key) { return AnsiString(ini_.GetVclString(W(key))); }

AnsiString CIniFileA::GetVclString(const AnsiString& key, const AnsiString& def) {
    return AnsiString(ini_.GetVclString(W(key), W(def)));
}

}  // namespace WIN
