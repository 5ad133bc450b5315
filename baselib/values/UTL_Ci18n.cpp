#include "baselib/values/UTL_Ci18n.h"

namespace UTL {

// 8-bit texts of the system code page (0xFC is the u with diaeresis).
const GStringMap<EXStrings>& XMsg() {
    static const GStringMap<EXStrings> table = [] {
        GStringMap<EXStrings> t;
        t.Add(kXS_InternalError, "Ein interner Fehler ist aufgetreten.\nBitte wenden Sie sich an den Hersteller.\n");
        t.Add(kXS_IniFileReadOnly,
              "Die Ini-Datei \n'%s'\nist schreibgesch\xFCtzt.\nEntfernen Sie bitte den Schreibschutz, damit die Daten "
              "gespeichert werden k\xF6nnen.");
        return t;
    }();
    return table;
}

const char* Ci18n::GetString(EXStrings id) { return XMsg().Get(id); }

}  // namespace UTL
