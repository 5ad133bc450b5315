// The user's rights in the host, and the language part of language file names.
#pragma once

#include "addin/AW_HostProxy.h"
#include "platform/vcl/UnicodeString.h"

namespace AW {

class CUserRights {
public:
    CUserRights(int hostHandle = 0, bool create = true);
    ~CUserRights();
    CUserRights(const CUserRights&) = delete;
    CUserRights& operator=(const CUserRights&) = delete;

    bool HasPrivilege(const UnicodeString& group, const UnicodeString& right, int level, int fourth);

    int hostHandle = 0;
};

// The language of a file named base name, one separator, language, ".ids"; "de" otherwise.
UnicodeString GetIdsFileLanguage(const UnicodeString& baseName, const UnicodeString& fileName);
// The file name with its language part replaced (every occurrence, case-sensitive).
UnicodeString SetIdsFileLanguage(const UnicodeString& baseName, const UnicodeString& language,
                                 const UnicodeString& fileName);
// "de" for country 276, "en_GB" for 826, "de" for every other code.
UnicodeString LanguageOfCountry(int countryCode);
// The country code of the host database (276 when the database does not say).
int GetCountryCode();
UnicodeString GetDatabaseLanguage();

}  // namespace AW
