// One converter per measurement function: the function's table of standard-measuring rows, run
// by the one procedure every converter shares (code, designation, units, extra field, verdict).
#include "addin/VARN_M_Ci18n.h"
#include "hostdb/ZVRO_Tables.h"
#include "import/VARN_M_ImportTexts.h"
#include "import/VARN_M_MPwrInstTester.h"
#include "import/VARN_M_StdMeasuringTable.h"
#include "instrument/VARN_M_Parsing.h"
#include "instrument/VARN_M_StdMeasuring.h"
#include "platform/vcl/DateTimeFormat.h"

namespace VARN_M {
namespace {

using Row = CStdMeasuringRow;

// Turns one result of a measurement into a host record, driven by a table row for its variable.
// The generated converters differ only in the table they pass to RunConverter, which takes code,
// prefix and unit factors from the row, drops duplicates and lets CreateResult build the record.
// It reads the column text, factor code and conductor index from state_, so ImportMeasurement must
// have set them. Codes from kExtraField up stand for extra value fields, numbered by the
// remainder: 1000025 is field 25.
constexpr int kExtraField = 1000000;

// The factor of a unit that contains the row's letters, which becomes the target unit.
double Convert(UnicodeString& unit, const Row& row) {
    // The unit is upper-cased for the test, so the row's letters must be upper case to match.
    // Without a match the factor is 1 and the unit stays as it was.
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

ZVRO::AwCEI_TRI_Result* CMPwrInstTester::RunConverter(const CStdMeasuringTable& table, CMeasurementObject& m, int i,
                                                      TDateTime t) {
    // A null answer is allowed: AppendResult ignores it.
    if (i < 0 || static_cast<size_t>(i) >= m.ResultList.size()) return nullptr;
    const CStr_RESULT& r = m.ResultList[static_cast<size_t>(i)];
    UnicodeString prefix;
    UnicodeString unit(r.unit), upperUnit(r.upperlimitunit), lowerUnit(r.lowerlimitunit);
    // These defaults stand when the table has no row for the variable; the record is then made
    // with code 0, no prefix and unscaled numbers.
    double fv = 1.0, fu = 1.0, fl = 1.0;
    int code = 0;
    const UnicodeString variable = UnicodeString(r.variable).UpperCase();
    if (const Row* row = StdMeasuring::Find(table, kInstTestImport, variable)) {
        code = StdMeasuring::CodeOf(*row, variable, state_.FactorCode, state_.ConductorIndex);
        prefix = row->prefix;
        // Value and limits are converted separately, because each brings its own unit and may need
        // another factor.
        fv = Convert(unit, *row);
        fu = Convert(upperUnit, *row);
        fl = Convert(lowerUnit, *row);
        // Defined before the duplicate check, so also for a result that is then skipped.
        if (row->caption != Row::NoCaption && code >= kExtraField)
            DefExtraValueField(code - kExtraField, CaptionOf(*row, code, state_.ColumnText), u"");
    }
    const UnicodeString key = UnicodeString(r.variable) + u" - " + UnicodeString(r.value) + u" - " + DateTimeToStr(t);
    // The key joins variable, value and test time. insert reports false for a key already present,
    // so a repeat is skipped even if it comes from another measurement.
    if (!state_.WrittenKeys.insert(key).second) return nullptr;
    const UnicodeString designation = state_.ImportKind == 2 ? UnicodeString(r.variable) : prefix + state_.ColumnText;
    ZVRO::AwCEI_TRI_Result* record = CreateResult(code, unit, designation, t, fl, fu, fv, r);
    if (!record) return nullptr;
    record->SetF_TEST_RSLT(GetPassedState(r.passed, m.passed));
    // Set on the result with index 0 only. If that one was skipped as a duplicate, no other result
    // of the measurement takes its place.
    record->SetF_HIDDEN_CAPTION(i == 0);
    return record;
}

#define ZENTA_CONVERTER(name, table) \
    ZVRO::AwCEI_TRI_Result* CMPwrInstTester::name(CMeasurementObject& m, int i, TDateTime t) { return RunConverter(StdMeasuring::table(), m, i, t); }

ZENTA_CONVERTER(ConvertRISO, Riso)
ZENTA_CONVERTER(ConvertREISO, Reiso)
ZENTA_CONVERTER(ConvertUISO, Uiso)
ZENTA_CONVERTER(ConvertRLO, Rlo)
ZENTA_CONVERTER(ConvertIMD, Imd)
ZENTA_CONVERTER(ConvertRCM_UIDN, RcmUidn)
ZENTA_CONVERTER(ConvertIF, If)
ZENTA_CONVERTER(ConvertIDN, Idn)
ZENTA_CONVERTER(ConvertRE, Re)
ZENTA_CONVERTER(ConvertRE_BAT, ReBat)
ZENTA_CONVERTER(ConvertZLN, Zln)
ZENTA_CONVERTER(ConvertZLPE, Zlpe)
ZENTA_CONVERTER(ConvertZST, Zst)
ZENTA_CONVERTER(ConvertU, U)
ZENTA_CONVERTER(ConvertURES, Ures)
ZENTA_CONVERTER(ConvertZAEHLER, Zaehler)
ZENTA_CONVERTER(ConvertZANGE, Zange)
ZENTA_CONVERTER(ConvertIL, Il)
ZENTA_CONVERTER(ConvertHV_AC, HvAc)

#undef ZENTA_CONVERTER

}  // namespace VARN_M
