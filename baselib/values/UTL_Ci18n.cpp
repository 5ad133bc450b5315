#include "baselib/values/UTL_Ci18n.h"

#include <map>

namespace UTL {

namespace {

// 8-bit texts of the system code page (0xFC is the u with diaeresis).
const std::map<EXStrings, const char*>& Table() {
    static const std::map<EXStrings, const char*> table = {
        {kXS_InternalError, "Ein interner Fehler ist aufgetreten.\nBitte wenden Sie sich an den Hersteller.\n"},
        {kXS_IniFileReadOnly,
         "Die Ini-Datei \n'%s'\nist schreibgesch\xFCtzt.\nEntfernen Sie bitte den Schreibschutz, damit die Daten "
         "gespeichert werden k\xF6nnen."},
    };
    return table;
}

}  // namespace

const char* Ci18n::GetString(EXStrings id) {
    auto it = Table().find(id);
    return it == Table().end() ? nullptr : it->second;
}

}  // namespace UTL
