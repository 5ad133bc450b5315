// The host's standard-measuring code of an instrument result: the measurement type (upper-cased)
// chooses the function's table, whose rows the data-set import reads for the result variable.
#include "import/VARN_M_DBImport.h"
#include "import/VARN_M_StdMeasuringTable.h"

namespace VARN_M {

namespace {

// Types are tried in this order; the first that fits names the table.
struct CTypeRow {
    CKeywordTest type;
    const CStdMeasuringTable& (*table)();
};

using K = CKeywordTest;

const CTypeRow kTypes[] = {
    {{K::Contains, {u"UISO"}}, &StdMeasuring::Uiso},
    {{K::Contains, {u"RISO"}}, &StdMeasuring::Riso},
    {{K::Equals, {u"RLO", u"RLO-25A"}}, &StdMeasuring::Rlo},
    {{K::Contains, {u"IMD"}}, &StdMeasuring::Imd},
    {{K::Contains, {u"RCM-UIDN"}}, &StdMeasuring::RcmUidn},
    {{K::Contains, {u"URES"}}, &StdMeasuring::Ures},
    {{K::Equals, {u"RE"}}, &StdMeasuring::Re},
    {{K::Contains, {u"ZLN"}}, &StdMeasuring::Zln},
    {{K::Contains, {u"ZLPE", u"ZLOOP"}}, &StdMeasuring::Zlpe},
    {{K::Contains, {u"IF"}}, &StdMeasuring::If},
    {{K::Contains, {u"IDN", u"I?N", u"I\u0394N"}}, &StdMeasuring::Idn},
    {{K::Contains, {u"ZST"}}, &StdMeasuring::Zst},
    {{K::Contains, {u"ZAEHLER"}}, &StdMeasuring::Zaehler},
    {{K::Contains, {u"ZANGE"}}, &StdMeasuring::Zange},
    {{K::BeginsWith, {u"U"}}, &StdMeasuring::U},
    {{K::Equals, {u"RE-BAT"}}, &StdMeasuring::ReBat},
    {{K::Equals, {u"IL"}}, &StdMeasuring::Il},
    {{K::Equals, {u"HV-AC"}}, &StdMeasuring::HvAc},
    {{K::Contains, {u"REISO"}}, &StdMeasuring::Reiso},
};

}  // namespace

int GetStdMeasuringCodeOf(const UnicodeString& type, const UnicodeString& variable, int factor, int conductor) {
    const UnicodeString t = type.UpperCase();
    for (const CTypeRow& row : kTypes) {
        if (!Holds(row.type, t)) continue;
        const UnicodeString v = variable.UpperCase();
        const CStdMeasuringRow* found = StdMeasuring::Find(row.table(), kDataSetImport, v);
        return found ? StdMeasuring::CodeOf(*found, v, factor, conductor) : 0;
    }
    return 0;
}

}  // namespace VARN_M
