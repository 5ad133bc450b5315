/*
 * Maps language codes to enum values, names and folders, and holds the current language of the
 * process. The current language is an atomic, while the remembered folder paths and the code read
 * for the database folders sit in one State guarded by one mutex. WriteLanguage and SetDefLanguage
 * pass a code through GetLanguage into SetCurLanguage. The GetProgramDBDefPath functions instead
 * read the code from the ini file once and keep it, so a later language change does not move their
 * folders while the process runs.
 */
#include "baselib/config/Btl_language.h"

#include <atomic>
#include <mutex>

#include "baselib/config/BTL_ApplicationIni.h"
#include "baselib/config/BTL_IniFile_Old.h"
#include "baselib/config/Btl_paths.h"
#include "platform/vcl/FileNames.h"
#include "platform/win/Kernel32.h"

namespace BTL {
namespace {

struct LanguageRow {
    const char16_t* name;
    const char16_t* acronym;
    const char16_t* a3;
};

// Indexed by the ELanguage value, so the order of the rows must match the enum. Row 0 holds the
// empty texts for lngNone.
const LanguageRow kRows[] = {
    {u"", u"", u""},
    {u"German", u"DE", u"ger"},
    {u"English", u"EN", u"eng"},
    {u"Dutch", u"NL", u"nld"},
    {u"French", u"FR", u"fre"},
    {u"Italian", u"IT", u"ita"},
    {u"Spanish", u"ES", u"spa"},
    {u"Hungarian", u"HU", u"hun"},
    {u"Romanian", u"RO", u"rum"},
    {u"Klingon", u"XX", u"tlh"},
};

// A value outside the table is answered with the empty row instead of an access beyond the array.
// A new language needs this bound and the loop in GetLanguage raised as well.
const LanguageRow& Row(ELanguage l) { return (l >= 1 && l <= 9) ? kRows[l] : kRows[0]; }

std::atomic<int>& Current() {
    static std::atomic<int> c{lngGerman};
    return c;
}

// Not recursive: code that holds it must not call a function here that locks it again.
// ReadLanguage takes no lock, so it may be called while it is held.
std::mutex& Lock() {
    static std::mutex m;
    return m;
}

struct State {
    UnicodeString lastDataPath, lastBinPath;
    bool dbDefDone = false;
    UnicodeString dbDef;
    bool subCodeRead = false;
    UnicodeString subCode, subName, subPath;
};

State& S() {
    static State s;
    return s;
}

UnicodeString DefaultLanguageFile() { return GetUserIniPath() + u"Language.ini"; }

// Creates the folder when the path differs from the last one, which spares the disk on repeated
// calls. The caller must hold the lock, since last lives in the shared State. A folder deleted in
// between is not made again while the path stays the same.
UnicodeString CreatedOnChange(UnicodeString& last, const UnicodeString& path) {
    if (path != last) {
        ForceDirectories(path);
        last = path;
    }
    return path;
}

}  // namespace

UnicodeString ReadLanguage(UnicodeString fileName) {
    if (fileName.IsEmpty()) fileName = DefaultLanguageFile();
    char16_t buf[4096];
    DWORD n = GetModuleFileNameW(nullptr, buf, 4096);
    // Inside the development environment the answer is "de" whatever the ini file says.
    if (::ExtractFileName(UnicodeString(buf, static_cast<int>(n))) == CApplicationIni::DevelopmentEnvironmentExe())
        return u"de";
    CIniFile ini(u"MAIN", fileName, nullptr);
    UnicodeString value;
    ini.GetString(u"Language", value, u"de");
    return value;
}

void WriteLanguage(UnicodeString code, UnicodeString fileName) {
    if (fileName.IsEmpty()) fileName = DefaultLanguageFile();
    WIN::CIniFileW ini(u"MAIN", fileName);
    ini.WriteString(u"Language", code);
    // The code is stored as given, but one that GetLanguage does not know makes German the current
    // language.
    SetCurLanguage(GetLanguage(code));
}

void SetDefLanguage() { SetCurLanguage(GetLanguage(ReadLanguage(UnicodeString()))); }

// lngNone is replaced by German, so resetting to no language is not possible through here.
void SetCurLanguage(ELanguage language) { Current() = language == lngNone ? lngGerman : language; }
void SetCurrLanguage(ELanguage language) { SetCurLanguage(language); }
ELanguage GetCurLanguage() { return static_cast<ELanguage>(Current().load()); }
ELanguage GetCurrLanguage() { return GetCurLanguage(); }

ELanguage GetLanguage(const UnicodeString& code) {
    UnicodeString c = code.UpperCase();
    if (c == u"DE") return lngGerman;
    if (c == u"EN" || c == u"EN_GB") return lngEnglish;
    // German and English are handled above, so the search starts at 3: "fr" becomes "FR" and
    // matches row 4, lngFrench. Three-letter codes such as "ger" are not matched and give lngNone.
    for (int l = 3; l <= 9; ++l)
        if (c == kRows[l].acronym) return static_cast<ELanguage>(l);
    return lngNone;
}

UnicodeString GetI18NLanguageName(ELanguage language) { return Row(language).name; }
UnicodeString GetLanguageAcronym(ELanguage language) { return Row(language).acronym; }
UnicodeString GetLanguageA3Acronym(ELanguage language) { return Row(language).a3; }
UnicodeString GetCurLanguageA3Acronym() { return GetLanguageA3Acronym(GetCurLanguage()); }
UnicodeString GetCurrLanguageA3Acronym() { return GetCurLanguageA3Acronym(); }

UnicodeString GetI18NLanguageDataPath(ELanguage language) {
    // French, for example, gives "I18N\French\" below the user's data path, named by the English
    // language name and not by the acronym.
    UnicodeString path = GetUserDataPath() + u"I18N\\" + GetI18NLanguageName(language) + u"\\";
    std::lock_guard<std::mutex> lock(Lock());
    return CreatedOnChange(S().lastDataPath, path);
}

UnicodeString GetI18NLanguageDataPath() { return GetI18NLanguageDataPath(GetCurLanguage()); }

UnicodeString GetI18NLanguageBinPath(ELanguage language) {
    UnicodeString path = GetRootPath() + u"BIN_" + GetLanguageAcronym(language) + u"\\";
    std::lock_guard<std::mutex> lock(Lock());
    return CreatedOnChange(S().lastBinPath, path);
}

UnicodeString GetProgramDBDefPath() {
    std::lock_guard<std::mutex> lock(Lock());
    if (!S().dbDefDone) {
        UnicodeString code = ReadLanguage(UnicodeString());
        UnicodeString data = GetProgramDataPath();
        // These comparisons are case-sensitive and accept "ger" and "German", which GetLanguage
        // does not. Other codes go through the table: "nl" gives lngDutch, then "NLD", and so
        // "DBDef_NLD\".
        if (code == u"de" || code == u"ger" || code == u"German") {
            S().dbDef = data + u"DBDef\\";
        } else if (code == u"en_GB" || code == u"en") {
            S().dbDef = data + u"DBDef_Eng\\";
        } else if (code == u"fr") {
            S().dbDef = data + u"DBDef_FRE\\";
        } else {
            S().dbDef = data + u"DBDef_" + GetLanguageA3Acronym(GetLanguage(code)).UpperCase() + u"\\";
        }
        S().dbDefDone = true;
    }
    // The copy returned is made before the lock is released. This overload does not create the
    // folder, unlike the one with a subfolder.
    return S().dbDef;
}

UnicodeString GetProgramDBDefPath(const UnicodeString& subFolder) {
    std::lock_guard<std::mutex> lock(Lock());
    if (!S().subCodeRead) {
        S().subCode = ReadLanguage(UnicodeString());
        S().subCodeRead = true;
    }
    // One path is remembered, that of the last subfolder asked for. Another name rebuilds it and
    // makes sure the folder exists, so alternating between two names does this work on each call.
    if (S().subPath.IsEmpty() || subFolder != S().subName) {
        const UnicodeString& code = S().subCode;
        UnicodeString data = GetProgramDataPath();
        UnicodeString folder;
        if (code == u"de" || code == u"ger" || code == u"German") {
            folder = data + u"DBDef\\";
        } else if (code == u"en_GB" || code == u"en" || code == u"Englisch") {
            folder = data + u"DBDef_ENG\\";
        } else {
            folder = data + u"DBDef_" + GetLanguageA3Acronym(GetLanguage(code)).UpperCase() + u"\\";
        }
        // With the code "it" and the subfolder "Tables" this ends in "DBDef_ITA\Tables\".
        S().subPath = folder + subFolder + u"\\";
        S().subName = subFolder;
        ForceDirectories(S().subPath);
    }
    return S().subPath;
}

}  // namespace BTL
