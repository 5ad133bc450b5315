/*
 * Binds files below a default folder of this class's own and reads 8-bit text through the ANSI
 * profile functions, without the detour over wide text that CIniFileW takes. SetPath must run
 * before Init, which copies the folder into the bound name.
 */
#include "baselib/config/WIN_IniFileOld.h"

#include <mutex>

#include "platform/vcl/AnsiString.h"
#include "platform/win/Profile.h"

namespace WIN {
namespace {

std::mutex& Lock() {
    static std::mutex m;
    return m;
}

UnicodeString& Folder() {
    static UnicodeString f;
    return f;
}

}  // namespace

void CIniFileOld::SetPath(const UnicodeString& folder) {
    std::lock_guard<std::mutex> lock(Lock());
    Folder() = folder;
}

void CIniFileOld::Init(const UnicodeString& section, const UnicodeString& fileName) {
    UnicodeString folder;
    if (!fileName.IsEmpty()) {
        std::lock_guard<std::mutex> lock(Lock());
        folder = Folder();
    }
    ini_.Init(section, fileName, folder);
}

namespace {

bool NarrowRead(const CIniFileW& ini, const char* section, const char* key, const char* def, char* buffer,
                unsigned size) {
    // Kept in a local because the platform call needs its characters until it returns.
    AnsiString file(ini.GetIniFileName());
    DWORD n = ini.GetIniFileName().IsEmpty() ? GetProfileStringA(section, key, def, buffer, size)
                                             : GetPrivateProfileStringA(section, key, def, buffer, size, file.c_str());
    return n > 0;
}

}  // namespace

bool CIniFileOld::GetSections(char* buffer, unsigned size) const {
    // Null section and null key ask the platform for all section names.
    return NarrowRead(ini_, nullptr, nullptr, "", buffer, size);
}

bool CIniFileOld::GetKeys(char* buffer, unsigned size) const {
    AnsiString section(ini_.GetSection());
    return NarrowRead(ini_, section.c_str(), nullptr, "", buffer, size);
}

bool CIniFileOld::GetString(const AnsiString& key, char* buffer, unsigned size, const char* def) const {
    AnsiString section(ini_.GetSection());
    return NarrowRead(ini_, section.c_str(), key.c_str(), def, buffer, size);
}

}  // namespace WIN
