// The user-interface language: the code in the user's Language.ini (section "MAIN", key
// "Language"), the process-wide current language, the tables of names and acronyms and the
// language-specific folders. The one-line log is BTL_Log.h.
#pragma once

#include "platform/vcl/UnicodeString.h"

namespace BTL {

enum ELanguage {
    lngNone = 0,
    lngGerman = 1,
    lngEnglish = 2,
    lngDutch = 3,
    lngFrench = 4,
    lngItalian = 5,
    lngSpanish = 6,
    lngHungarian = 7,
    lngRomanian = 8,
    lngKlingon = 9,  // the test language
};

// An empty name means the default Language.ini of the user's ini folder; "de" when absent.
UnicodeString ReadLanguage(UnicodeString fileName);
void WriteLanguage(UnicodeString code, UnicodeString fileName);
void SetDefLanguage();
void SetCurLanguage(ELanguage language);
void SetCurrLanguage(ELanguage language);
ELanguage GetCurLanguage();
ELanguage GetCurrLanguage();
ELanguage GetLanguage(const UnicodeString& code);
UnicodeString GetI18NLanguageName(ELanguage language);
UnicodeString GetLanguageAcronym(ELanguage language);
UnicodeString GetLanguageA3Acronym(ELanguage language);
UnicodeString GetCurLanguageA3Acronym();
UnicodeString GetCurrLanguageA3Acronym();
UnicodeString GetI18NLanguageDataPath(ELanguage language);
UnicodeString GetI18NLanguageDataPath();
UnicodeString GetI18NLanguageBinPath(ELanguage language);
UnicodeString GetProgramDBDefPath();
UnicodeString GetProgramDBDefPath(const UnicodeString& subFolder);

}  // namespace BTL
