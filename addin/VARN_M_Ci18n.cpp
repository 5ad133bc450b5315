/*
 * Serves the add-in's texts by number. The base constructor forms a file name from the user's
 * language; each constructor here then rebinds that name to the add-in's own folder, Ci18nDB after
 * swapping the language part.
 */
#include "addin/VARN_M_Ci18n.h"

#include "addin/AW_AAddIn.h"
#include "addin/AW_UserRights.h"
#include "platform/vcl/FileNames.h"

namespace VARN_M {
namespace {

const char16_t kBaseName[] = u"AddIn_KELDRIX_ZENTA";

UnicodeString IdsFolder() {
    AW::AAddIn* addIn = AW::AAddIn::Current();
    // With no current add-in the path is relative, starting at "Data".
    return (addIn ? addIn->GetAddInPath() : UnicodeString()) + u"Data\\IDS\\";
}

}  // namespace

Ci18n::Ci18n() : BTL::Gi18nIniFile<EIDS>(kBaseName) {
    // The product's IDS folder only decides the name; the file is the add-in's own.
    UnicodeString name = ExtractFileName(getFileName());
    Rebind(u"IDS", name, nullptr, IdsFolder());
}

UnicodeString Ci18nDB::DatabaseLanguage() {
    static UnicodeString language;
    // An empty answer is not kept, so the next call asks again.
    if (language.IsEmpty()) language = AW::GetDatabaseLanguage();
    return language;
}

Ci18nDB::Ci18nDB() : BTL::Gi18nIniFile<EIDS>(kBaseName) {
    UnicodeString wanted = DatabaseLanguage();
    UnicodeString name = ExtractFileName(getFileName());
    name = AW::SetIdsFileLanguage(kBaseName, wanted, name);
    Rebind(u"IDS", name, nullptr, IdsFolder());
}

UnicodeString TextDB(EIDS number) {
    Ci18nDB texts;
    return texts.GetString(number);
}

UnicodeString Text(EIDS number) {
    Ci18n texts;
    return texts.GetString(number);
}

UnicodeString WithValue(const UnicodeString& text, const UnicodeString& value) {
    // Pos counts from 1, and 0 means not found. "No %1 found" with "x" has place 4 and becomes "No
    // x found"; a second "%1" would stay.
    int place = text.Pos(u"%1");
    if (place == 0) return text + u" " + value;
    UnicodeString r = text;
    r.Delete(place, 2);
    r.Insert(value, place);
    return r;
}

UnicodeString Text(EIDS number, const UnicodeString& value) { return WithValue(Text(number), value); }

}  // namespace VARN_M
