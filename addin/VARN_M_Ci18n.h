// The add-in's texts by number, from its language files in "Data\IDS\" beside the library:
// "AddIn_KELDRIX_ZENTA_<language>.ids". Each lookup builds its own reader.
#pragma once

#include "addin/BTL_Ci18nIniFile.h"

namespace VARN_M {

// The add-in's text numbers are nine-digit integers (300000012, 600020010, ...).
using EIDS = int;

// In the user-interface language.
class Ci18n : public BTL::Gi18nIniFile<EIDS> {
public:
    Ci18n();
};

// In the language of the host database's country, for texts stored in the database.
class Ci18nDB : public BTL::Gi18nIniFile<EIDS> {
public:
    Ci18nDB();
    // Asked of the host once per process.
    static UnicodeString DatabaseLanguage();
};

// One text in the user-interface language.
UnicodeString Text(EIDS number);
// One text in the database's language.
UnicodeString TextDB(EIDS number);

// The text with its place "%1" taken by the value; the value is inserted as it is, never read as
// a format. A text without the place gets the value after it.
UnicodeString WithValue(const UnicodeString& text, const UnicodeString& value);
// One text in the user-interface language with its value.
UnicodeString Text(EIDS number, const UnicodeString& value);

}  // namespace VARN_M
