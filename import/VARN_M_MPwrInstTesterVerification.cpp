// Results that do not come from a measured value: the verification of a rotating field, a meter
// start-up or a break, and the wave form of a residual-current test.
#include "hostdb/ZVRO_Tables.h"
#include "import/VARN_M_MPwrInstTester.h"
#include "platform/vcl/DateTimeFormat.h"

namespace VARN_M {
// The first list entry that names one of the three known words and gets a record ends the search.
// Entries with other variables are passed over, and if none fits the result is null.
ZVRO::AwCEI_TRI_Result* CMPwrInstTester::ConvertVerification(CMeasurementObject& m, int i, TDateTime t) {
    AnsiString passed;
    // An index outside ResultList leaves the text empty, which leads to the test result 0 below.
    if (i >= 0 && static_cast<size_t>(i) < m.ResultList.size()) passed = m.ResultList[static_cast<size_t>(i)].passed;
    for (const CStr_VERIFICATION& v : m.VerificationList) {
        const UnicodeString variable = UnicodeString(v.variable).UpperCase();
        int code = 0;
        if (variable.Contains(u"ZAEHLERANLAUF"))
            code = 1000008;
        else if (variable.Contains(u"DREHFELD"))
            code = 10001;
        else if (variable.Contains(u"BREAK"))
            code = 1000017;
        else
            continue;
        ZVRO::AwCEI_TRI_Result* record = ZVRO::AwCEI_TRI_Result::Create(HostDatabase());
        if (!record) continue;
        record->SetF_STD_MEASURING(code);
        record->SetF_VALUE(v.setpoint + " " + v.value);
        const UnicodeString lower = UnicodeString(passed).LowerCase();
        // The word "true" is looked for first and gives 1, then "false" gives 2. A text with
        // neither, including an empty one, gives 0.
        record->SetF_TEST_RSLT(lower.Contains(u"true") ? 1 : lower.Contains(u"false") ? 2 : 0);
        record->SetF_LOWER_LIMIT(AnsiString());
        record->SetF_UPPER_LIMIT(AnsiString());
        SetResultDateTime(record, t);
        record->SetF_COMMENT("DREHFELD ");
        record->SetF_HIDDEN_CAPTION(i == 0);
        return record;
    }
    return nullptr;
}

ZVRO::AwCEI_TRI_Result* CMPwrInstTester::ConvertWaveSignal(CMeasurementObject& m, int i, TDateTime t) {
    for (const CStr_PARAMETER& p : m.ParameterList) {
        if (!UnicodeString(p.description).UpperCase().Contains(u"RCD - WELLE SIGNAL")) continue;
        const UnicodeString key =
            UnicodeString(p.description) + u" - " + UnicodeString(p.value) + u" - " + DateTimeToStr(t);
        // The key joins description, value and time, and insert reports whether it is new. The
        // same signal at the same moment therefore yields one record per run, as
        // ConvertMeasurements empties the set before it starts. The key is kept even if no record
        // can be created afterwards.
        if (!state_.WrittenKeys.insert(key).second) return nullptr;
        ZVRO::AwCEI_TRI_Result* record = ZVRO::AwCEI_TRI_Result::Create(HostDatabase());
        if (!record) return nullptr;
        DefExtraValueField(16, UnicodeString(p.description), u"");
        record->SetF_STD_MEASURING(1000016);
        record->SetF_VALUE(p.description + ": " + p.value);
        SetResultDateTime(record, t);
        record->SetF_COMMENT("RCD - WELLE SIGNAL ");
        record->SetF_HIDDEN_CAPTION(i == 0);
        return record;
    }
    return nullptr;
}

}  // namespace VARN_M
