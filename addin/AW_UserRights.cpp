/*
 * Answers questions about the user's rights through a host object, and works out which language
 * applies to text files and to the database. The file functions read or replace the language part
 * of an ".ids" name; the database's language follows from the country code that a query returns.
 */
#include "addin/AW_UserRights.h"

#include <memory>

#include "addin/AW_HostObjects.h"
#include "platform/vcl/DB.h"

namespace AW {
namespace {

KW::CHostFunction<NewLinkFn> gNewLink("CUserRights", "NewLink");
KW::CHostFunction<DelLinkFn> gDelLink("CUserRights", "DelLink");

void Enter() {
    static bool done = false;
    if (done) return;
    done = true;
    GProxyEntries<CUserRights>::Enter("CUserRights", true);
    CRegisteredClass::Register("AW::CUserRights", &GProxyEntries<CUserRights>::Factory);
}

[[maybe_unused]] const bool kEntered = (Enter(), true);

}  // namespace

CUserRights::CUserRights(int handle, bool create) : hostHandle(BindHostHalf(gNewLink, handle, create, this)) {}

CUserRights::~CUserRights() { ReleaseHostHalf(gDelLink, hostHandle); }

bool CUserRights::HasPrivilege(const UnicodeString& group, const UnicodeString& right, int level, int fourth) {
    using Fn = int32_t (*)(intptr_t, const UnicodeString*, const UnicodeString*, intptr_t, intptr_t);
    static KW::CHostFunction<Fn> fn("CUserRights", "HasPrivilege");
    return fn.Get()(hostHandle, &group, &right, level, fourth) != 0;
}

// With base "app", "app_en_GB.ids" loses its suffix, then the base and one separator, leaving
// "en_GB". A name without the suffix or the base counts as "de", while "app.ids" yields an empty
// string.
UnicodeString GetIdsFileLanguage(const UnicodeString& baseName, const UnicodeString& fileName) {
    UnicodeString name = fileName;
    int ids = name.Pos(u".ids");
    if (ids == 0) return u"de";
    name.Delete(ids, 4);
    int base = baseName.IsEmpty() ? 0 : name.Pos(baseName);
    if (base == 0) return u"de";
    name.Delete(base, baseName.Length() + 1);
    return name;
}

UnicodeString SetIdsFileLanguage(const UnicodeString& baseName, const UnicodeString& language,
                                 const UnicodeString& fileName) {
    UnicodeString current = GetIdsFileLanguage(baseName, fileName);
    // An empty language must stop here: searching for an empty string would match forever without
    // advancing.
    if (current == language || current.IsEmpty()) return fileName;
    UnicodeString result;
    const std::u16string& s = fileName.str();
    const std::u16string& from = current.str();
    size_t pos = 0;
    while (true) {
        size_t hit = s.find(from, pos);
        if (hit == std::u16string::npos) break;
        result += UnicodeString(s.substr(pos, hit - pos)) + language;
        // The search goes on behind the match in the source name, so inserted text is not searched
        // again.
        pos = hit + from.size();
    }
    result += UnicodeString(s.substr(pos));
    return result;
}

UnicodeString LanguageOfCountry(int countryCode) { return countryCode == 826 ? u"en_GB" : u"de"; }

int GetCountryCode() {
    // Stays in force when the result has no CODE field, and leads to "de".
    int code = 276;
    CDatabase database(0, true);
    CTransaction scope(&database);
    // Declared last and so destroyed first, before the transaction and the database it depends on.
    std::unique_ptr<TDataSet> query(static_cast<TDataSet*>(database.CreateQuery(u"select CODE from SP_GET_COUNTRY", 0)));
    if (!query) throw Exception(u"the host gave no query for the database's country");
    query->Open();
    if (TField* field = query->FindField(u"CODE")) code = field->AsInteger();
    query->Close();
    return code;
}

UnicodeString GetDatabaseLanguage() { return LanguageOfCountry(GetCountryCode()); }

}  // namespace AW
