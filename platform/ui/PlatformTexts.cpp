/*
 * Picks the German or English half of a table row, the enumerator's number being the row, and asks
 * the regional settings again at each call. Button captions take the same way once the button id
 * has been turned into a row.
 */
#include "platform/ui/PlatformTexts.h"

#include "platform/win/International.h"
#include "platform/win/WinTypes.h"

namespace ui {
namespace {

struct Pair {
    const char16_t* german;
    const char16_t* english;
};

// In the order of PlatformText.
const Pair kTexts[] = {
    {u"OK", u"OK"},
    {u"Abbrechen", u"Cancel"},
    {u"Abbrechen", u"Abort"},
    {u"Wiederholen", u"Retry"},
    {u"Ignorieren", u"Ignore"},
    {u"Ja", u"Yes"},
    {u"Nein", u"No"},
    {u"Schließen", u"Close"},
    {u"Hilfe", u"Help"},
    {u"Wiederholen", u"Try again"},
    {u"Weiter", u"Continue"},
    {u"Alle", u"All"},
    {u"Nein für alle", u"No to All"},
    {u"Ja für alle", u"Yes to All"},
    {u"Warnung", u"Warning"},
    {u"Fehler", u"Error"},
    {u"Information", u"Information"},
    {u"Bestätigung", u"Confirm"},
    {u"Meldung", u"Message"},
    {u"Öffnen", u"Open"},
    {u"Speichern unter", u"Save As"},
    {u"Die Datei wurde nicht gefunden.\nÜberprüfen Sie den Dateinamen, und wiederholen Sie den Vorgang.",
     u"File not found.\nCheck the file name and try again."},
    {u"Der Pfad ist nicht vorhanden.\nÜberprüfen Sie den Pfad, und wiederholen Sie den Vorgang.",
     u"The path does not exist.\nCheck the path and try again."},
    {u"Sie haben keine Berechtigung, an diesem Speicherort zu speichern.\nWählen Sie einen anderen Ordner.",
     u"You don't have permission to save in this location.\nChoose another folder."},
    {u"In die Datei kann nicht geschrieben werden: ", u"Unable to write to "},
};
// Stops the build when a row is added or dropped without its enumerator, provided
// CannotWriteIniFile stays the last one. The order of the rows has to be kept by hand.
static_assert(sizeof kTexts / sizeof kTexts[0] == static_cast<size_t>(PlatformText::CannotWriteIniFile) + 1);

}  // namespace

bool GermanInterface() {
    // Just the first two letters count, in either case: "de-AT" and "DE" are German, "en-US" and
    // an empty name are not.
    std::u16string locale = GetRegionalSettings().localeName;
    return locale.size() >= 2 && (locale[0] == u'd' || locale[0] == u'D') && (locale[1] == u'e' || locale[1] == u'E');
}

UnicodeString Text(PlatformText text) {
    const Pair& p = kTexts[static_cast<size_t>(text)];
    return GermanInterface() ? p.german : p.english;
}

UnicodeString ButtonCaption(int id) {
    // The ids run without a gap in the order of the first eleven enumerators, so IDYES (6) less
    // IDOK (1) gives 5, Yes.
    if (id < IDOK || id > IDCONTINUE) return UnicodeString();
    return Text(static_cast<PlatformText>(id - IDOK));
}

}  // namespace ui
