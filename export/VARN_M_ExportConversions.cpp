// RCD kinds and types and rated currents in the instrument's words.
#include "export/VARN_M_Export.h"
#include "instrument/VARN_M_Parsing.h"

namespace VARN_M {

// Longer kinds come before the shorter kinds they contain.
AnsiString CExport::MapRcdKind(const UnicodeString& designation) {
    // The first hit ends the search: PRCD-S also contains RCD-S and RCD, so in a later place it
    // would be reported as one of those.
    static const char16_t* const kKinds[] = {u"PRCD-S", u"RCD-S", u"G/R (VSK)", u"SRCD", u"PRCD-K", u"RCBO", u"RCD"};
    for (const char16_t* kind : kKinds)
        if (designation.Contains(kind)) return AnsiString(UnicodeString(kind));
    return AnsiString();
}

AnsiString CExport::MapRcdType(int rcdType, const UnicodeString& comment) {
    static const char* const kTypes[] = {"A", "AC", "B", "B+", "F"};
    // A number outside 0 to 4 gives an empty text; 3 gives B+.
    AnsiString result = rcdType >= 0 && rcdType < 5 ? AnsiString(kTypes[rcdType]) : AnsiString();
    if (!comment.IsEmpty()) {
        // A type tag found in the comment wins over the number; without one the number's type
        // stands.
        AnsiString tag = ExtractRcdTypeTag(comment);
        if (!tag.IsEmpty()) result = tag;
    }
    return result;
}

AnsiString CExport::NumberWithAmpere(const AnsiString& text) {
    // An empty text stays empty instead of becoming a bare unit.
    if (text.IsEmpty()) return AnsiString();
    return AnsiString(ExtractNumberText(UnicodeString(text)) + u"A");
}

AnsiString CExport::NumberWithMilliampere(const AnsiString& text) {
    if (text.IsEmpty()) return AnsiString();
    return AnsiString(ExtractNumberText(UnicodeString(text)) + u"mA");
}

}  // namespace VARN_M
