/*
 * Forms a language file's name from a base name and the configured language, then binds the
 * ID-keyed reader to it.
 */
#include "addin/BTL_Ci18nIniFile.h"

#include "baselib/config/Btl_language.h"
#include "baselib/config/Btl_paths.h"

namespace BTL {

Ci18nIniFile::Ci18nIniFile(const UnicodeString& name, const char16_t* keyFormat, const UnicodeString& languageIni) {
    UnicodeString language = ReadLanguage(GetUserIniPath() + languageIni);
    Rebind(u"IDS", name + u"_" + language + u".ids", keyFormat, GetProgramIDSPath());
}

void Ci18nIniFile::Rebind(const UnicodeString& section, const UnicodeString& fileName, const char16_t* keyFormat,
                          const UnicodeString& folder) {
    Init(section, fileName, folder);
    // Rebind also runs on an already bound object, so null sets the default explicitly instead of
    // leaving keyFormat_ alone.
    if (keyFormat) {
        keyFormat_ = keyFormat;
    } else {
        SetDefaultKeyFormat();
    }
}

}  // namespace BTL
