/*
 * Turns the name of a result variable into a numeric code, with the caption, prefix and unit hints
 * that go with it. Each measurement type has a table of keyword rows, put together from small
 * builder functions that take a row, change one aspect and return it. Find walks a table from the
 * top and returns the first row that fits the variable and the calling import. CodeOf then takes
 * the row's fixed code or works it out from the variable, the factor or the conductor index. Row
 * order is therefore part of the rules, and variables must arrive in upper case, as the keywords
 * are written that way.
 */
#include "import/VARN_M_StdMeasuringTable.h"

#include <initializer_list>
#include <iterator>

#include "import/VARN_M_ImportTexts.h"

namespace VARN_M {
namespace {

using Row = CStdMeasuringRow;

// The code of a quantity measured between the conductors of the measurement's conductor index.
enum EConductorColumn { kRiso, kUiso, kZlpe, kZln, kUlpe };

// The index counts from 1 to 13, and any other value uses the fallback row. Index 7 gives 60003 in
// column kZln; index 0 gives 50000 in column kZlpe but 0, meaning no code, in column kRiso.
int ByConductor(EConductorColumn column, int conductor) {
    // The five columns follow the order of EConductorColumn, which is used directly as the
    // subscript. A new enumerator needs a new column at the same place here and in the fallback
    // row.
    static const int table[13][5] = {
        {70107, 70207, 50000, 60000, 100101}, {70108, 70208, 50005, 60000, 100106},
        {70109, 70209, 50006, 60000, 100107}, {70110, 70210, 50007, 60000, 100108},
        {70105, 70205, 50000, 60000, 100102}, {70106, 70206, 50000, 60000, 100101},
        {70111, 70211, 50000, 60003, 100109}, {70112, 70212, 50000, 60004, 100110},
        {70113, 70213, 50000, 60005, 100111}, {70102, 70202, 50000, 60000, 100103},
        {70104, 70204, 50000, 60000, 100105}, {70103, 70203, 50000, 60000, 100104},
        {1000009, 1000010, 50000, 60000, 100101}};
    static const int other[5] = {0, 0, 50000, 60000, 100101};
    return conductor >= 1 && conductor <= 13 ? table[conductor - 1][column] : other[column];
}

template <EConductorColumn Column>
int Conductor(const UnicodeString&, int, int conductor) {
    // The column is a template argument so that each instance has the plain signature that By
    // stores as a function pointer.
    return ByConductor(Column, conductor);
}

// Rows whose code depends on whether the variable names the resistance or the test voltage.
template <int Riso, int Uiso>
int RisoOrUiso(const UnicodeString& v, int, int) {
    // RISO is tested first and wins if both words occur; with neither the code is 0. In the L1PE
    // row, "L1PE UISO" gives 70208.
    return v.Contains(u"RISO") ? Riso : v.Contains(u"UISO") ? Uiso : 0;
}

// Hands the caller's factor code through unchanged, for rows where the variable alone does not
// settle the code.
int Factor(const UnicodeString&, int factor, int) { return factor; }

// The keywords are alternatives, and one of them is enough for a match. The list must not be
// longer than the array in the row, as the loop does not check it.
Row C(std::initializer_list<const char16_t*> any, int code, const char16_t* prefix = u"") {
    Row r;
    size_t k = 0;
    for (const char16_t* a : any) r.any[k++] = a;
    r.code = code;
    r.prefix = prefix;
    return r;
}

// Adds a second condition: besides one of the keywords, this word must occur too. Such a row has
// to stand before the general row with the same keyword, or it would not be reached.
Row Also(Row r, const char16_t* also) {
    r.also = also;
    return r;
}

// Asks for the whole variable instead of a part of it. In the table of type U, the bare "U" stands
// before "ULN" and would swallow it if it were matched as a part.
Row Equal(Row r) {
    r.test = Row::Equals;
    return r;
}

// The function takes precedence over the row's fixed code, which is why rows built with it carry 0
// there.
Row By(Row r, int (*codeOf)(const UnicodeString&, int, int)) {
    r.codeOf = codeOf;
    return r;
}

// Only records which unit text to look for and which unit is wanted; no value is converted here.
Row Units(Row r, const char16_t* contains, const char16_t* target) {
    r.unitContains = contains;
    r.unitTarget = target;
    return r;
}

Row Caption(Row r, const char16_t* literal) {
    r.caption = Row::Literal;
    r.captionText = literal;
    return r;
}

// The caption is the database text of the row's own code.
Row StdCaption(Row r, bool ramp = false) {
    // The text is not stored in the row, only the request to look it up by the code, so this also
    // suits rows read by both imports.
    r.caption = Row::StdText;
    r.rampSuffix = ramp;
    return r;
}

Row LangCaption(Row r, int number) {
    r.caption = Row::LangText;
    r.captionNumber = number;
    return r;
}

// A row that only one of the imports reads.
Row Only(EStdMeasuringReader reader, Row r) {
    // Readers is a set of bits that Find tests. Narrowing it lets one table hold different rows
    // for the same keyword, one for each import.
    r.readers = reader;
    return r;
}

Row DataSet(Row r) { return Only(kDataSetImport, r); }
Row InstTest(Row r) { return Only(kInstTestImport, r); }

// The data-set import also knows the residual-current voltage by its Greek letter.
Row DeltaVoltage() { return DataSet(C({u"UI\u0394N"}, 82003)); }

// Each table is a function with static data, built on the first call. It thus does not depend on
// the order in which files are initialised, and the returned reference and the row pointers in it
// stay valid while the program runs.
#define ZENTA_TABLE(name, ...)                                      \
    const CStdMeasuringTable& name() {                               \
        static const Row rows[] = {__VA_ARGS__};                     \
        static const CStdMeasuringTable table{rows, std::size(rows)}; \
        return table;                                                \
    }

}  // namespace

// One fitting key is enough, and unused null slots are skipped. The comparison respects case, so
// the keyword has to be in upper case like the keys.
bool Holds(const CKeywordTest& test, const UnicodeString& keyword) {
    for (const char16_t* key : test.keys) {
        if (!key) continue;
        switch (test.test) {
            case CKeywordTest::Contains:
                if (keyword.Contains(key)) return true;
                break;
            case CKeywordTest::Equals:
                if (keyword == key) return true;
                break;
            case CKeywordTest::BeginsWith:
                if (keyword.StartsWith(key)) return true;
                break;
        }
    }
    return false;
}

namespace StdMeasuring {

// Rows that name a conductor pair come first and fix the code themselves; the last two fall back
// on the conductor index. "RISO L1PE" gives 70108 whatever the index, while "RISO" alone with
// index 10 gives 70102.
ZENTA_TABLE(Riso,
            Units(By(C({u"LPE"}, 0), &RisoOrUiso<70107, 70207>), u"OHM", u"MOhm"),
            Units(By(C({u"L1PE"}, 0, u"L1PE "), &RisoOrUiso<70108, 70208>), u"OHM", u"MOhm"),
            Units(By(C({u"L2PE"}, 0, u"L2PE "), &RisoOrUiso<70109, 70209>), u"OHM", u"MOhm"),
            Units(By(C({u"L3PE"}, 0, u"L3PE "), &RisoOrUiso<70110, 70210>), u"OHM", u"MOhm"),
            Units(By(C({u"NPE"}, 0), &RisoOrUiso<70105, 70205>), u"OHM", u"MOhm"),
            Caption(Units(By(C({u"RISO"}, 0), &Conductor<kRiso>), u"OHM", u"MOhm"), u"Riso L+N-PE"),
            Caption(Units(By(C({u"UISO"}, 0), &Conductor<kUiso>), u"OHM", u"MOhm"), u"Iso. Spannung L+N-PE"))

ZENTA_TABLE(Reiso, StdCaption(Units(C({u"REISO"}, 1000018), u"OHM", u"kOhm")), StdCaption(C({u"UEISO"}, 1000019)))

// A variable that names both is the voltage's for the data-set import, the current's for the other.
ZENTA_TABLE(Uiso,
            DataSet(C({u"UISO"}, 1000021)),
            StdCaption(C({u"IISO"}, 1000020)),
            InstTest(StdCaption(C({u"UISO"}, 1000021))))

ZENTA_TABLE(Rlo,
            StdCaption(C({u"RLO+"}, 1000011, u"RLO+ "), true),
            Caption(Also(C({u"RLO-"}, 1000000, u"OFFSET "), u"OFFSET"), u"OFFSET"),
            StdCaption(C({u"RLO-"}, 1000012, u"RLO- "), true),
            C({u"RLO"}, 30000),
            Caption(C({u"OFFSET"}, 1000000, u"OFFSET "), u"OFFSET"),
            C({u"I"}, 130000))

ZENTA_TABLE(Imd,
            Units(C({u"RLPE"}, 70107), u"OHM", u"MOhm"),
            Units(C({u"UL1PE"}, 100106), u"OHM", u"MOhm"),
            Units(C({u"UL2PE"}, 100107), u"OHM", u"MOhm"),
            Units(C({u"UL1L2"}, 100103), u"OHM", u"MOhm"),
            Caption(Units(C({u"ILPE"}, 1000005, u"I L-PE "), u"OHM", u"MOhm"), u"I L-PE"),
            Caption(Units(C({u"IMD DAUER"}, 1000001, u"IMD Dauer "), u"OHM", u"MOhm"), u"IMD Dauer"),
            Units(C({u"F"}, 100001), u"OHM", u"MOhm"),
            Units(C({u"TA"}, 81000), u"OHM", u"MOhm"))

ZENTA_TABLE(RcmUidn,
            C({u"UIDN", u"UI?N"}, 82003, u"UIDN "),
            DeltaVoltage(),
            C({u"RE"}, 90000),
            C({u"ULN"}, 100100),
            C({u"F"}, 100001))

ZENTA_TABLE(If,
            C({u"UIDN", u"UI?N"}, 82003),
            DeltaVoltage(),
            Units(C({u"ID", u"I?"}, 82002), u"A", u"mA"),
            C({u"RE"}, 90000),
            C({u"ULN"}, 100100),
            C({u"F"}, 100001))

ZENTA_TABLE(Idn,
            C({u"UIDN", u"UI?N"}, 82003),
            DeltaVoltage(),
            By(C({u"TA"}, 0), &Factor),
            C({u"RE"}, 90000),
            C({u"ULN"}, 100100),
            C({u"F"}, 100001))

ZENTA_TABLE(Re,
            C({u"RE"}, 90000),
            C({u"UE"}, 90004),
            C({u"ULN"}, 100100),
            C({u"UIDN", u"UI?N"}, 82003, u"UIDN "),
            DeltaVoltage(),
            C({u"F"}, 100001),
            InstTest(LangCaption(C({u"U_BAT (S)"}, 1000022, u"U_BAT (S)"), texts::kBatteryVoltageS)),
            InstTest(LangCaption(C({u"U_BAT (H)"}, 1000023, u"U_BAT (H)"), texts::kBatteryVoltageH)))

// The installation-test import files the battery voltages crosswise on purpose: "U_BAT (H)" under
// "U(S)" and "U_BAT (S)" under "U(H)", as the host's fields of this measurement expect them.
ZENTA_TABLE(ReBat,
            C({u"REZANGE"}, 90000),
            C({u"RE_BAT"}, 90000),
            DataSet(C({u"U(S)", u"U_BAT (S)"}, 1000006)),
            DataSet(C({u"U(H)", u"U_BAT (H)"}, 1000007)),
            InstTest(Caption(C({u"U(S)", u"U_BAT (H)"}, 1000006, u"U(S) "), u"U(S)")),
            InstTest(Caption(C({u"U(H)", u"U_BAT (S)"}, 1000007, u"U(H) "), u"U(H)")),
            C({u"F(M)"}, 100001))

ZENTA_TABLE(Zln,
            Caption(Also(C({u"ZLN"}, 1000000, u"ZLN-OFFSET "), u"OFFSET"), u"OFFSET"),
            By(C({u"ZLN"}, 0), &Conductor<kZln>),
            Units(C({u"IK"}, 60001), u"A", u"A"),
            C({u"ULN"}, 100100),
            Caption(Also(C({u"DU", u"?U"}, 1000000, u"DU-OFFSET "), u"OFFSET"), u"OFFSET"),
            C({u"DU", u"?U"}, 121000, u"DU "),
            Caption(C({u"OFFSET"}, 1000000, u"OFFSET "), u"OFFSET"),
            C({u"F"}, 100001))

ZENTA_TABLE(Zlpe,
            Units(By(C({u"ZLPE", u"Z-", u"Z+"}, 0), &Conductor<kZlpe>), u"OHM", u"Ohm"),
            Units(C({u"IK"}, 50001), u"A", u"A"),
            C({u"ULN"}, 100100),
            C({u"F"}, 100001))

ZENTA_TABLE(Zst, Units(C({u"ZST"}, 70003), u"OHM", u"kOhm"), C({u"ULN"}, 100100), C({u"F"}, 100001))

ZENTA_TABLE(U,
            C({u"UL3L1", u"UL1L3"}, 100104),
            C({u"UL1L2", u"UL2L1"}, 100103),
            C({u"UL2L3", u"UL3L2"}, 100105),
            Equal(C({u"U"}, 100000)),
            C({u"ULN"}, 100100),
            By(C({u"ULPE"}, 0), &Conductor<kUlpe>),
            C({u"UNPE"}, 100102),
            C({u"USPE"}, 100150),
            C({u"F"}, 100001))

ZENTA_TABLE(Ures,
            StdCaption(C({u"TU"}, 1000002, u"tU ")),
            StdCaption(C({u"URES"}, 1000003, u"URES ")),
            C({u"U"}, 100000),
            C({u"F"}, 100001))

ZENTA_TABLE(Zaehler, C({u"P"}, 130003, u"PTEST "), C({u"ULN"}, 100100), C({u"F"}, 100001))

ZENTA_TABLE(Zange,
            C({u"ZANGE"}, 130000, u"ZANGE "),
            C({u"IL"}, 130000, u"IL "),
            C({u"U"}, 120000, u"U"),
            C({u"S"}, 120002, u"S"))

ZENTA_TABLE(Il, Caption(C({u"IL"}, 1000004), u"Fehlerstrom"), C({u"F"}, 100001))

ZENTA_TABLE(HvAc,
            Caption(C({u"UMAX"}, 1000013, u"UMAX "), u"Vorzugebende Prüfspannung bei der Prüfung auf Spannungsfestigkeit"),
            Caption(C({u"I"}, 1000014), u"Abschaltstrom bei der Prüfung auf Spannungsfestigkeit"),
            Caption(C({u"F"}, 1000015), u"Phi"))

#undef ZENTA_TABLE

const CStdMeasuringRow* Find(const CStdMeasuringTable& table, EStdMeasuringReader reader,
                             const UnicodeString& upperVariable) {
    // The first fitting row wins. In the Rlo table "RLO- OFFSET" stops at the offset row with
    // 1000000, "RLO-" fails there for lack of the second word and gets 1000012 from the next row,
    // and "RLO" falls through to 30000. Short keywords such as "F" fit many names, so a new row
    // must be placed with care.
    for (size_t k = 0; k < table.count; ++k) {
        const Row& row = table.rows[k];
        if (!(row.readers & reader)) continue;
        if (row.also && !upperVariable.Contains(row.also)) continue;
        for (const char16_t* a : row.any) {
            if (!a) continue;
            if (row.test == Row::Equals ? upperVariable == a : upperVariable.Contains(a)) return &row;
        }
    }
    // Null means that the table has no row for this variable and import; GetStdMeasuringCodeOf
    // turns it into code 0.
    return nullptr;
}

// Expects the same upper-case variable that Find was given, because a row's function may search it
// again. For "TA" in the Idn table the result is simply factorCode.
int CodeOf(const CStdMeasuringRow& row, const UnicodeString& upperVariable, int factorCode, int conductorIndex) {
    return row.codeOf ? row.codeOf(upperVariable, factorCode, conductorIndex) : row.code;
}

}  // namespace StdMeasuring

}  // namespace VARN_M
