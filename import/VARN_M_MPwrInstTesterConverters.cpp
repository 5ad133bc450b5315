// One converter per measurement function: a selection table on the result's variable, run by
// the one procedure every converter shares (code, designation, units, extra field, verdict).
#include "addin/VARN_M_Ci18n.h"
#include "hostdb/ZVRO_Tables.h"
#include "import/VARN_M_ImportTexts.h"
#include "import/VARN_M_MPwrInstTester.h"
#include "instrument/VARN_M_Parsing.h"
#include "instrument/VARN_M_StdMeasuring.h"
#include "platform/vcl/DateTimeFormat.h"

namespace VARN_M {
namespace {

using T = CMPwrInstTester;
using Row = CConverterRow;

constexpr int kExtraField = 1000000;

// Rows whose code depends on whether the variable names the resistance or the test voltage.
template <int Riso, int Uiso>
int RisoOrUiso(const T&, const UnicodeString& v) {
    return v.Contains(u"RISO") ? Riso : v.Contains(u"UISO") ? Uiso : 0;
}

// The pair of the measurement's conductor parameter, in the order of the conductor index.
template <int Block>
int InsulationByConductor(const T& t, const UnicodeString&) {
    static const int kPair[] = {7, 8, 9, 10, 5, 6, 11, 12, 13, 2, 4, 3};
    if (t.ConductorIndex >= 1 && t.ConductorIndex <= 12) return Block + kPair[t.ConductorIndex - 1];
    if (t.ConductorIndex == 13) return Block == 70100 ? kExtraField + 9 : kExtraField + 10;
    return 0;
}

int LineImpedanceByConductor(const T& t, const UnicodeString&) {
    switch (t.ConductorIndex) {
        case 7: return 60003;
        case 8: return 60004;
        case 9: return 60005;
        default: return 60000;
    }
}

int LoopImpedanceByConductor(const T& t, const UnicodeString&) {
    switch (t.ConductorIndex) {
        case 2: return 50005;
        case 3: return 50006;
        case 4: return 50007;
        default: return 50000;
    }
}

int VoltageByConductor(const T& t, const UnicodeString&) {
    switch (t.ConductorIndex) {
        case 5: return 100102;
        case 10: return 100103;
        case 11: return 100105;
        case 12: return 100104;
        case 2: return 100106;
        case 3: return 100107;
        case 4: return 100108;
        case 7: return 100109;
        case 8: return 100110;
        case 9: return 100111;
        default: return 100101;
    }
}

int FactorCodeOf(const T& t, const UnicodeString&) { return t.FactorCode; }

Row C(std::initializer_list<const char16_t*> any, int code, const char16_t* prefix = u"") {
    Row r;
    size_t k = 0;
    for (const char16_t* a : any) r.any[k++] = a;
    r.code = code;
    r.prefix = prefix;
    return r;
}

Row Also(Row r, const char16_t* also) {
    r.also = also;
    return r;
}

Row Equal(Row r) {
    r.test = Row::Equals;
    return r;
}

Row By(Row r, int (*codeOf)(const T&, const UnicodeString&)) {
    r.codeOf = codeOf;
    return r;
}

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
    r.caption = Row::StdText;
    r.rampSuffix = ramp;
    return r;
}

Row LangCaption(Row r, int number) {
    r.caption = Row::LangText;
    r.captionNumber = number;
    return r;
}

#define ZENTA_TABLE(name, ...)                       \
    const CConverterTable& name() {                  \
        static const Row rows[] = {__VA_ARGS__};     \
        static const CConverterTable table{rows, std::size(rows)}; \
        return table;                                \
    }

ZENTA_TABLE(RisoTable,
            Units(By(C({u"LPE"}, 0), &RisoOrUiso<70107, 70207>), u"OHM", u"MOhm"),
            Units(By(C({u"L1PE"}, 0, u"L1PE "), &RisoOrUiso<70108, 70208>), u"OHM", u"MOhm"),
            Units(By(C({u"L2PE"}, 0, u"L2PE "), &RisoOrUiso<70109, 70209>), u"OHM", u"MOhm"),
            Units(By(C({u"L3PE"}, 0, u"L3PE "), &RisoOrUiso<70110, 70210>), u"OHM", u"MOhm"),
            Units(By(C({u"NPE"}, 0), &RisoOrUiso<70105, 70205>), u"OHM", u"MOhm"),
            Caption(Units(By(C({u"RISO"}, 0), &InsulationByConductor<70100>), u"OHM", u"MOhm"), u"Riso L+N-PE"),
            Caption(Units(By(C({u"UISO"}, 0), &InsulationByConductor<70200>), u"OHM", u"MOhm"),
                    u"Iso. Spannung L+N-PE"))

ZENTA_TABLE(ReisoTable, StdCaption(Units(C({u"REISO"}, 1000018), u"OHM", u"kOhm")), StdCaption(C({u"UEISO"}, 1000019)))

ZENTA_TABLE(UisoTable, StdCaption(C({u"IISO"}, 1000020)), StdCaption(C({u"UISO"}, 1000021)))

ZENTA_TABLE(RloTable,
            StdCaption(C({u"RLO+"}, 1000011, u"RLO+ "), true),
            Caption(Also(C({u"RLO-"}, 1000000, u"OFFSET "), u"OFFSET"), u"OFFSET"),
            StdCaption(C({u"RLO-"}, 1000012, u"RLO- "), true),
            C({u"RLO"}, 30000),
            Caption(C({u"OFFSET"}, 1000000, u"OFFSET "), u"OFFSET"),
            C({u"I"}, 130000))

ZENTA_TABLE(ImdTable,
            Units(C({u"RLPE"}, 70107), u"OHM", u"MOhm"),
            Units(C({u"UL1PE"}, 100106), u"OHM", u"MOhm"),
            Units(C({u"UL2PE"}, 100107), u"OHM", u"MOhm"),
            Units(C({u"UL1L2"}, 100103), u"OHM", u"MOhm"),
            Caption(Units(C({u"ILPE"}, 1000005, u"I L-PE "), u"OHM", u"MOhm"), u"I L-PE"),
            Caption(Units(C({u"IMD DAUER"}, 1000001, u"IMD Dauer "), u"OHM", u"MOhm"), u"IMD Dauer"),
            Units(C({u"F"}, 100001), u"OHM", u"MOhm"),
            Units(C({u"TA"}, 81000), u"OHM", u"MOhm"))

ZENTA_TABLE(RcmUidnTable,
            C({u"UIDN", u"UI?N"}, 82003, u"UIDN "),
            C({u"RE"}, 90000),
            C({u"ULN"}, 100100),
            C({u"F"}, 100001))

ZENTA_TABLE(IfTable,
            C({u"UIDN", u"UI?N"}, 82003),
            Units(C({u"ID", u"I?"}, 82002), u"A", u"mA"),
            C({u"RE"}, 90000),
            C({u"ULN"}, 100100),
            C({u"F"}, 100001))

ZENTA_TABLE(IdnTable,
            C({u"UIDN", u"UI?N"}, 82003),
            By(C({u"TA"}, 0), &FactorCodeOf),
            C({u"RE"}, 90000),
            C({u"ULN"}, 100100),
            C({u"F"}, 100001))

ZENTA_TABLE(ReTable,
            C({u"RE"}, 90000),
            C({u"UE"}, 90004),
            C({u"ULN"}, 100100),
            C({u"UIDN", u"UI?N"}, 82003, u"UIDN "),
            C({u"F"}, 100001),
            LangCaption(C({u"U_BAT (S)"}, 1000022, u"U_BAT (S)"), texts::kBatteryVoltageS),
            LangCaption(C({u"U_BAT (H)"}, 1000023, u"U_BAT (H)"), texts::kBatteryVoltageH))

// The battery voltages are filed crosswise on purpose: "U_BAT (H)" under "U(S)" and
// "U_BAT (S)" under "U(H)", as the host's fields of this measurement expect them.
ZENTA_TABLE(ReBatTable,
            C({u"REZANGE"}, 90000),
            C({u"RE_BAT"}, 90000),
            Caption(C({u"U(S)", u"U_BAT (H)"}, 1000006, u"U(S) "), u"U(S)"),
            Caption(C({u"U(H)", u"U_BAT (S)"}, 1000007, u"U(H) "), u"U(H)"),
            C({u"F(M)"}, 100001))

ZENTA_TABLE(ZlnTable,
            Caption(Also(C({u"ZLN"}, 1000000, u"ZLN-OFFSET "), u"OFFSET"), u"OFFSET"),
            By(C({u"ZLN"}, 0), &LineImpedanceByConductor),
            Units(C({u"IK"}, 60001), u"A", u"A"),
            C({u"ULN"}, 100100),
            Caption(Also(C({u"DU", u"?U"}, 1000000, u"DU-OFFSET "), u"OFFSET"), u"OFFSET"),
            C({u"DU", u"?U"}, 121000, u"DU "),
            Caption(C({u"OFFSET"}, 1000000, u"OFFSET "), u"OFFSET"),
            C({u"F"}, 100001))

ZENTA_TABLE(ZlpeTable,
            Units(By(C({u"ZLPE", u"Z-", u"Z+"}, 0), &LoopImpedanceByConductor), u"OHM", u"Ohm"),
            Units(C({u"IK"}, 50001), u"A", u"A"),
            C({u"ULN"}, 100100),
            C({u"F"}, 100001))

ZENTA_TABLE(ZstTable, Units(C({u"ZST"}, 70003), u"OHM", u"kOhm"), C({u"ULN"}, 100100), C({u"F"}, 100001))

ZENTA_TABLE(UTable,
            C({u"UL3L1", u"UL1L3"}, 100104),
            C({u"UL1L2", u"UL2L1"}, 100103),
            C({u"UL2L3", u"UL3L2"}, 100105),
            Equal(C({u"U"}, 100000)),
            C({u"ULN"}, 100100),
            By(C({u"ULPE"}, 0), &VoltageByConductor),
            C({u"UNPE"}, 100102),
            C({u"USPE"}, 100150),
            C({u"F"}, 100001))

ZENTA_TABLE(UresTable,
            StdCaption(C({u"TU"}, 1000002, u"tU ")),
            StdCaption(C({u"URES"}, 1000003, u"URES ")),
            C({u"U"}, 100000),
            C({u"F"}, 100001))

ZENTA_TABLE(ZaehlerTable, C({u"P"}, 130003, u"PTEST "), C({u"ULN"}, 100100), C({u"F"}, 100001))

ZENTA_TABLE(ZangeTable,
            C({u"ZANGE"}, 130000, u"ZANGE "),
            C({u"IL"}, 130000, u"IL "),
            C({u"U"}, 120000, u"U"),
            C({u"S"}, 120002, u"S"))

ZENTA_TABLE(IlTable, Caption(C({u"IL"}, 1000004), u"Fehlerstrom"), C({u"F"}, 100001))

ZENTA_TABLE(HvAcTable,
            Caption(C({u"UMAX"}, 1000013, u"UMAX "), u"Vorzugebende Prüfspannung bei der Prüfung auf Spannungsfestigkeit"),
            Caption(C({u"I"}, 1000014), u"Abschaltstrom bei der Prüfung auf Spannungsfestigkeit"),
            Caption(C({u"F"}, 1000015), u"Phi"))

#undef ZENTA_TABLE

bool Holds(const Row& row, const UnicodeString& variable) {
    if (row.also && !variable.Contains(row.also)) return false;
    for (const char16_t* a : row.any) {
        if (!a) continue;
        if (row.test == Row::Equals ? variable == a : variable.Contains(a)) return true;
    }
    return false;
}

// The factor of a unit that contains the row's letters, which becomes the target unit.
double Convert(UnicodeString& unit, const Row& row) {
    if (!row.unitContains || !unit.UpperCase().Contains(row.unitContains)) return 1.0;
    return GetUnitConversionFactor(unit, row.unitTarget);
}

UnicodeString CaptionOf(const Row& row, int code, const UnicodeString& columnText) {
    UnicodeString caption;
    switch (row.caption) {
        case Row::NoCaption: break;
        case Row::Literal: caption = row.captionText; break;
        case Row::StdText: caption = GetStdMeasuringText(code); break;
        case Row::LangText: caption = Text(row.captionNumber); break;
    }
    if (row.rampSuffix && columnText.UpperCase().Contains(u"RAMPE")) caption += u" (mit Rampenverlauf)";
    return caption;
}

}  // namespace

ZVRO::AwCEI_TRI_Result* CMPwrInstTester::RunConverter(const CConverterTable& table, CMeasurementObject& m, int i,
                                                      TDateTime t) {
    if (i < 0 || static_cast<size_t>(i) >= m.ResultList.size()) return nullptr;
    const CStr_RESULT& r = m.ResultList[static_cast<size_t>(i)];
    UnicodeString prefix;
    UnicodeString unit(r.unit), upperUnit(r.upperlimitunit), lowerUnit(r.lowerlimitunit);
    double fv = 1.0, fu = 1.0, fl = 1.0;
    int code = 0;
    const UnicodeString variable = UnicodeString(r.variable).UpperCase();
    for (size_t k = 0; k < table.count; ++k) {
        const Row& row = table.rows[k];
        if (!Holds(row, variable)) continue;
        code = row.codeOf ? row.codeOf(*this, variable) : row.code;
        prefix = row.prefix;
        fv = Convert(unit, row);
        fu = Convert(upperUnit, row);
        fl = Convert(lowerUnit, row);
        // Defined before the duplicate check, so also for a result that is then skipped.
        if (row.caption != Row::NoCaption && code >= kExtraField)
            DefExtraValueField(code - kExtraField, CaptionOf(row, code, ColumnText), u"");
        break;
    }
    const UnicodeString key = UnicodeString(r.variable) + u" - " + UnicodeString(r.value) + u" - " + DateTimeToStr(t);
    if (!WrittenKeys.insert(key).second) return nullptr;
    const UnicodeString designation = ImportKind == 2 ? UnicodeString(r.variable) : prefix + ColumnText;
    ZVRO::AwCEI_TRI_Result* record = CreateResult(code, unit, designation, t, fl, fu, fv, r);
    if (!record) return nullptr;
    record->SetF_TEST_RSLT(GetPassedState(r.passed, m.passed));
    record->SetF_HIDDEN_CAPTION(i == 0);
    return record;
}

#define ZENTA_CONVERTER(name, table) \
    ZVRO::AwCEI_TRI_Result* CMPwrInstTester::name(CMeasurementObject& m, int i, TDateTime t) { return RunConverter(table(), m, i, t); }

ZENTA_CONVERTER(ConvertRISO, RisoTable)
ZENTA_CONVERTER(ConvertREISO, ReisoTable)
ZENTA_CONVERTER(ConvertUISO, UisoTable)
ZENTA_CONVERTER(ConvertRLO, RloTable)
ZENTA_CONVERTER(ConvertIMD, ImdTable)
ZENTA_CONVERTER(ConvertRCM_UIDN, RcmUidnTable)
ZENTA_CONVERTER(ConvertIF, IfTable)
ZENTA_CONVERTER(ConvertIDN, IdnTable)
ZENTA_CONVERTER(ConvertRE, ReTable)
ZENTA_CONVERTER(ConvertRE_BAT, ReBatTable)
ZENTA_CONVERTER(ConvertZLN, ZlnTable)
ZENTA_CONVERTER(ConvertZLPE, ZlpeTable)
ZENTA_CONVERTER(ConvertZST, ZstTable)
ZENTA_CONVERTER(ConvertU, UTable)
ZENTA_CONVERTER(ConvertURES, UresTable)
ZENTA_CONVERTER(ConvertZAEHLER, ZaehlerTable)
ZENTA_CONVERTER(ConvertZANGE, ZangeTable)
ZENTA_CONVERTER(ConvertIL, IlTable)
ZENTA_CONVERTER(ConvertHV_AC, HvAcTable)

#undef ZENTA_CONVERTER

}  // namespace VARN_M
