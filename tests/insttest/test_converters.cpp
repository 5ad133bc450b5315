// Every converter family: an instrument measurement in, the host's result record and the value
// the installation test received out (code, value, unit, designation, verdict, extra field).
#include "InstTestFixture.h"

namespace {

using namespace insttest_test;

// The call runs in a static initialiser, before main starts the tests, because googletest wants
// its environments registered by then. It takes ownership of the object, so nothing here deletes
// it.
const auto* gEnvironment = ::testing::AddGlobalTestEnvironment(new InstTestEnvironment);

// Case::conductor is the index into this table, so a new name belongs at the end: one put in the
// middle would shift the meaning of the numbers already used. Entry 12 gives the parameter
// "Leiter=L1-L3", entry 13 "Leiter=L+N-PE"; entry 0 only holds the place for "no parameter".
const char* const kConductor[] = {"",     "L-PE", "L1-PE", "L2-PE", "L3-PE", "N-PE",  "L-N",
                                  "L1-N", "L2-N", "L3-N",  "L1-L2", "L2-L3", "L1-L3", "L+N-PE"};

// The fields up to the conductor, with extra and kind, are the input; the others are what the host
// must hold afterwards. The last two have defaults, so a row may stop after the caption.
struct Case {
    const char* keyword;
    const char* variable;
    const char* value;
    const char* unit;
    int conductor;  // 0: no conductor parameter
    // Expected both in the record and in the value handed to the host. Where a row defines an
    // extra field, the code is 1000000 plus the field number, as 1000018 with field 18.
    int code;
    const char* writtenValue;
    const char* writtenUnit;
    const char* prefix;  // the designation is the prefix and the column text
    int field;           // extra value field defined, -1 none
    const char* caption;
    const char* extra = "";  // one more parameter "name=value", or ""
    int kind = 0;
};

// The parameters' column text that follows the prefix in every designation.
std::string ColumnText(const Case& c) {
    // This must follow the order in which Run adds the parameters. Each one ends in "; ", the last
    // too: conductor 12 gives "Pruefart=Standard; Leiter=L1-L3; ".
    std::string text = "Pruefart=Standard; ";
    if (c.conductor) text += std::string("Leiter=") + kConductor[c.conductor] + "; ";
    if (*c.extra) text += std::string(c.extra) + "; ";
    return text;
}

// Run leaves its outcome in the host's tables and returns nothing; its data set and module are
// gone by the time the test reads the rows back.
class Converters : public InstTest {
protected:
    // Converts the one measurement of the case and hands its results to the host.
    void Run(const Case& c) {
        // A fresh host test for every case, so that the queries limited to Current() see no lines,
        // values or fields of the case before.
        host::insttest::Open(0, c.kind);
        DataSet set;
        auto* cabinet = set.Add<VARN_M::CStr_DISTRIBUTIONCABINET>(nullptr, "UV1", "Unterverteilung");
        auto* circuit = set.Add<VARN_M::CStr_CIRCUIT>(cabinet, "F3", "Steckdosen");
        VARN_M::CMeasurementObject* m = set.Measurement(circuit, c.keyword);
        m->ParameterList.push_back(Parameter("Pruefart", "Standard"));
        if (c.conductor) m->ParameterList.push_back(Parameter("Leiter", kConductor[c.conductor]));
        // The text is cut at the first "=": "Messart=mit RAMPE" becomes the name "Messart" and the
        // value "mit RAMPE". A row needs the sign: without it npos + 1 wraps to 0, and name and
        // value would both be the whole text.
        if (*c.extra) {
            std::string e = c.extra;
            size_t eq = e.find('=');
            m->ParameterList.push_back(Parameter(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str()));
        }
        VARN_M::CStr_RESULT r = Result(c.variable, c.value, c.unit);
        // Every case carries this limit in mA, whatever the unit of its value, and the value's own
        // unit must come out unaffected. How limits themselves are converted is checked in a test
        // of its own below.
        r.lowerlimit = "15";
        r.lowerlimitunit = "mA";
        m->ResultList.push_back(r);
        Tester t;
        t.settings.ImportExportNameAs = 2;
        t.SetImportKind(c.kind);
        // The module is handed a pointer to an element that the data set owns. The set is declared
        // before the module and therefore outlives it.
        t.TakeMeasurements({m});
        // A failed ASSERT leaves only this function, not the test that called it, so the caller
        // still goes on to its queries and may report follow-up failures.
        ASSERT_TRUE(t.ConvertMeasurements());
        ASSERT_FALSE(t.State().Results.empty()) << c.keyword << " " << c.variable;
        StoreRecords(t);
    }
    static std::string Current() { return std::to_string(host::insttest::Current()); }
};

TEST_F(Converters, EachFunctionWritesItsCodeUnitDesignationAndField) {
    const Case cases[] = {
        // Insulation resistance: conductor pair by name or by the conductor parameter, MOhm.
        {"RISO", "RISO L1PE", "250", "MOhm", 0, 70108, "250", "MOhm", "L1PE ", -1, ""},
        {"riso", "UISO L1PE", "500", "V", 0, 70208, "500", "V", "L1PE ", -1, ""},
        {"RISO", "LPE", "300", "MOhm", 0, 0, "300", "MOhm", "", -1, ""},
        {"RISO", "RISO L2PE NPE", "120", "MOhm", 0, 70109, "120", "MOhm", "L2PE ", -1, ""},
        {"RISO", "RISO", "2", "GOhm", 12, 70103, "2000", "MOhm", "", -1, ""},
        {"RISO", "RISO", "1", "MOhm", 13, 1000009, "1", "MOhm", "", 9, "Riso L+N-PE"},
        {"RISO", "UISO", "500", "V", 13, 1000010, "500", "V", "", 10, "Iso. Spannung L+N-PE"},
        {"REISO", "REISO", "0.5", "MOhm", 0, 1000018, "500", "kOhm", "", 18, "Erdungswiderstand REISO"},
        {"REISO", "UEISO", "12", "MOhm", 0, 1000019, "12", "MOhm", "", 19, "Erderspannung UEISO"},
        {"UISO", "IISO UISO", "1.2", "mA", 0, 1000020, "1,2", "mA", "", 20, "Isolationsstrom IISO"},
        // Low resistance and insulation monitors.
        {"RLO", "RLO+", "0.12", "Ohm", 0, 1000011, "0,12", "Ohm", "RLO+ ", 11, "Durchgang RLO+ (mit Rampenverlauf)",
         "Messart=mit RAMPE"},
        {"RLO-25A", "RLO- Offset", "0.02", "Ohm", 0, 1000000, "0,02", "Ohm", "OFFSET ", 0, "OFFSET"},
        {"RLO", "RLO-", "0.1", "Ohm", 0, 1000012, "0,1", "Ohm", "RLO- ", 12, "Durchgang RLO-"},
        {"RLO", "RLO", "0.35", "mOhm", 0, 30000, "0,35", "mOhm", "", -1, ""},
        {"RLO", "OFFSET", "0.01", "Ohm", 0, 1000000, "0,01", "Ohm", "OFFSET ", 0, "OFFSET"},
        {"RLO", "I", "200", "mA", 0, 130000, "200", "mA", "", -1, ""},
        {"IMD", "IMD Dauer", "3", "s", 0, 1000001, "3", "s", "IMD Dauer ", 1, "IMD Dauer"},
        {"IMD", "FTA", "50", "Hz", 0, 100001, "50", "Hz", "", -1, ""},
        {"IMD", "RLPE", "2", "kOhm", 0, 70107, "0,002", "MOhm", "", -1, ""},
        {"IMD", "ILPE", "0.4", "mA", 0, 1000005, "0,4", "mA", "I L-PE ", 5, "I L-PE"},
        // Residual-current tests.
        {"IF", "UIDN", "3.2", "V", 0, 82003, "3,2", "V", "", -1, ""},
        {"IF", "ID", "0.5", "A", 0, 82002, "500", "mA", "", -1, ""},
        {"RCM-UIDN", "UI?N", "3", "V", 0, 82003, "3", "V", "UIDN ", -1, ""},
        {"IDN", "TA RE", "18.4", "ms", 0, 81003, "18,4", "ms", "", -1, "", "Faktor=2.0x"},
        {"I?N", "TA", "22", "ms", 0, 81000, "22", "ms", "", -1, ""},
        // Earth resistance; the battery voltages of RE-BAT are filed crosswise on purpose.
        {"RE", "RE_BAT", "4", "Ohm", 0, 90000, "4", "Ohm", "", -1, ""},
        {"RE", "U_BAT (H)", "3.6", "V", 0, 1000023, "3,6", "V", "U_BAT (H)", 23, "Batteriespannung (H)"},
        {"RE-BAT", "U_BAT (S)", "3.5", "V", 0, 1000007, "3,5", "V", "U(H) ", 7, "U(H)"},
        {"RE-BAT", "U_BAT (H)", "3.4", "V", 0, 1000006, "3,4", "V", "U(S) ", 6, "U(S)"},
        {"RE-BAT", "REZANGE", "12", "Ohm", 0, 90000, "12", "Ohm", "", -1, ""},
        // Loop and line impedance.
        {"ZLN", "ZLN", "0.5", "Ohm", 8, 60004, "0,5", "Ohm", "", -1, ""},
        {"ZLN", "ZLN", "0.5", "Ohm", 2, 60000, "0,5", "Ohm", "", -1, ""},
        {"ZLN", "ZLN Offset", "0.03", "Ohm", 0, 1000000, "0,03", "Ohm", "ZLN-OFFSET ", 0, "OFFSET"},
        {"ZLN", "IK", "1.5", "kA", 0, 60001, "1500", "A", "", -1, ""},
        {"ZLN", "DU", "2.5", "%", 0, 121000, "2,5", "%", "DU ", -1, ""},
        {"ZLPE", "ZLPE", "350", "mOhm", 3, 50006, "0,35", "Ohm", "", -1, ""},
        {"ZLOOP", "Z+", "0.8", "Ohm", 0, 50000, "0,8", "Ohm", "", -1, ""},
        {"ZST", "ZST", "1.2", "MOhm", 0, 70003, "1200", "kOhm", "", -1, ""},
        // Voltages.
        {"ULN", "u", "230", "V", 0, 100000, "230", "V", "", -1, ""},
        {"U", "U1", "230", "V", 0, 0, "230", "V", "", -1, ""},
        {"U", "ULPE", "231", "V", 3, 100107, "231", "V", "", -1, ""},
        {"U", "ULPE", "231", "V", 0, 100101, "231", "V", "", -1, ""},
        {"U", "UL2L1", "400", "V", 5, 100103, "400", "V", "", -1, ""},
        {"U", "UNPE", "1", "V", 0, 100102, "1", "V", "", -1, ""},
        {"URES", "TU URES", "0.8", "s", 0, 1000002, "0,8", "s", "tU ", 2, "Entladezeit"},
        {"URES", "UF", "12", "V", 0, 100000, "12", "V", "", -1, ""},
        // Meter, clamp, fault current and dielectric strength.
        {"ZAEHLER", "PF", "1", "kW", 0, 130003, "1", "kW", "PTEST ", -1, ""},
        {"ZANGE", "ZANGE", "0.3", "A", 0, 130000, "0,3", "A", "ZANGE ", -1, ""},
        {"ZANGE", "US", "230", "V", 0, 120000, "230", "V", "U", -1, ""},
        {"ZANGE", "IS", "3", "kVA", 0, 120002, "3", "kVA", "S", -1, ""},
        {"IL", "IL", "0.2", "mA", 0, 1000004, "0,2", "mA", "", 4, "Fehlerstrom"},
        {"HV-AC", "UMAX", "1500", "V", 0, 1000013, "1500", "V", "UMAX ", 13,
         "Vorzugebende Prüfspannung bei der Prüfung auf Spannungsfestigkeit"},
        {"HV-AC", "IF", "10", "mA", 0, 1000014, "10", "mA", "", 14, "Abschaltstrom bei der Prüfung auf Spannungsfestigkeit"},
        // Under kind 2 the designation is the variable itself.
        {"RE-BAT", "U_BAT (S)", "3.5", "V", 0, 1000007, "3,5", "V", nullptr, 7, "U(H)", "", 2},
    };
    // The records of earlier cases stay in EI_TRI_Result while the loop runs, so that table is
    // read from its newest row; the host's own tables are narrowed to the current test instead.
    for (const Case& c : cases) {
        // Keyword and variable do not always single out a row: "ZLN / ZLN" and "U / ULPE" occur
        // twice with different conductors. The expected code in the failure text tells them apart.
        SCOPED_TRACE(std::string(c.keyword) + " / " + c.variable);
        Run(c);
        // For "RISO L2PE NPE" this is "L2PE " and "Pruefart=Standard; ". A null prefix selects the
        // plain variable, here "U_BAT (S)", without any parameter text.
        const std::string designation = c.prefix ? c.prefix + ColumnText(c) : c.variable;
        // The newest record not designated as wave signal is the one of this case. For ZLN / IK,
        // 1.5 kA, the row reads "60001|1500|A|Pruefart=Standard; |1|1". The verdict is 1 because
        // the fixture marks both the result and its measurement as "true".
        EXPECT_EQ(Rows("SELECT F_STD_MEASURING, F_VALUE, F_UNIT, F_COMMENT, F_TEST_RSLT, F_HIDDEN_CAPTION "
                       "FROM EI_TRI_Result WHERE F_COMMENT <> 'RCD - WELLE SIGNAL ' ORDER BY K_ID DESC LIMIT 1"),
                  std::vector<std::string>{std::to_string(c.code) + "|" + c.writtenValue + "|" + c.writtenUnit + "|" +
                                           designation + "|1|1"});
        // The host received the value with its code and unit, then the verdict.
        EXPECT_EQ(Rows("SELECT v.F_CODE, v.F_TEXT, v.F_UNIT FROM InstTestValue v JOIN InstTestLine l ON l.K_ID = "
                       "v.K_LINE_ID WHERE l.K_INST_TEST_ID = " + Current() +
                       " AND v.F_CODE NOT IN (1002, 1001, 2001, 2002, 1005, 1006) ORDER BY v.K_ID LIMIT 2"),
                  (std::vector<std::string>{std::to_string(c.code) + "|" + c.writtenValue + "|" + c.writtenUnit,
                                            "2000|1|"}));
        // The unit column is read as well and must be empty, hence the "|" at the end of the
        // expected text, as in "4|Fehlerstrom|".
        std::vector<std::string> fields = Rows("SELECT F_NUMBER, F_CAPTION, F_UNIT FROM InstTestField WHERE K_INST_TEST_ID = " +
                                               Current());
        // Both branches compare the complete list, so a field defined for a code that needs none
        // fails just as a missing one does.
        if (c.field < 0)
            EXPECT_EQ(fields, std::vector<std::string>{});
        else
            EXPECT_EQ(fields, std::vector<std::string>{std::to_string(c.field) + "|" + c.caption + "|"});
    }
}

// Limits are scaled by their own units; a relation sign stays on the value and goes from limits.
TEST_F(Converters, LimitsAreScaledByTheirOwnUnits) {
    DataSet set;
    VARN_M::CMeasurementObject* m = set.Measurement(nullptr, "ZLPE");
    VARN_M::CStr_RESULT r = Result("ZLPE", "<0.20", "Ohm");
    // The upper limit loses its sign and goes from kOhm to Ohm, 1.5 to "1500"; the lower one goes
    // from mOhm to Ohm, 100 to "0,1". The value keeps its "<" and loses the trailing zero: "<0,2".
    r.upperlimit = ">1.5";
    r.upperlimitunit = "kOhm";
    r.lowerlimit = "100";
    r.lowerlimitunit = "mOhm";
    m->ResultList.push_back(r);
    VARN_M::CStr_RESULT id = Result("ID", "0.5", "A");
    id.lowerlimit = "15";
    id.lowerlimitunit = "mA";
    Tester t;
    // Imports add to the module's result list, so one StoreRecords after the second import saves
    // both records, in the order of the calls. For the second, 0.5 A becomes 500 mA while its
    // limit, already in mA, stays 15.
    t.ImportMeasurement(*m);
    DataSet second;
    VARN_M::CMeasurementObject* rcd = second.Measurement(nullptr, "IF");
    rcd->ResultList.push_back(id);
    t.ImportMeasurement(*rcd);
    StoreRecords(t);
    EXPECT_EQ(Rows("SELECT F_VALUE, F_UNIT, F_UPPER_LIMIT, F_LOWER_LIMIT FROM EI_TRI_Result ORDER BY K_ID"),
              (std::vector<std::string>{"<0,2|Ohm|1500|0,1", "500|mA||15"}));
}

// The first two measurements share the fixture's default time and so count as one result; the
// third is 30 seconds later and counts again. The field is still defined three times, "4|3", so
// the definition must not depend on the duplicate check letting the result through.
TEST_F(Converters, ARepeatedResultIsSkippedButItsFieldIsDefinedAgain) {
    DataSet set;
    VARN_M::CMeasurementObject* a = set.Measurement(nullptr, "IL");
    a->ResultList.push_back(Result("IL", "0.2", "mA"));
    VARN_M::CMeasurementObject* b = set.Measurement(nullptr, "IL");
    b->ResultList.push_back(Result("IL", "0.2", "mA"));
    VARN_M::CMeasurementObject* later = set.Measurement(nullptr, "IL", "03.11.2026 08:13:00");
    later->ResultList.push_back(Result("IL", "0.2", "mA"));
    Tester t;
    for (auto* m : {a, b, later}) t.ImportMeasurement(*m);
    ASSERT_EQ(t.State().Results.size(), 2u) << "the same variable, value and moment is one result";
    EXPECT_EQ(Rows("SELECT F_NUMBER, F_DEFINED FROM InstTestField"), std::vector<std::string>{"4|3"});
}

TEST_F(Converters, TheVerdictIsRatedOnlyWhenResultAndMeasurementAgree) {
    // State 1 is passed, 2 is failed and 0 is not rated. Letter case does not matter, so "false"
    // and "FALSE" agree and give 2. Agreement alone is not enough: "ja" with "ja" is neither of
    // the two known words and gives 0, as do two empty texts.
    const struct {
        const char* result;
        const char* measurement;
        int state;
    } cases[] = {{"True", "true", 1}, {"true", "false", 0}, {"", "", 0}, {"false", "FALSE", 2}, {"ja", "ja", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(VARN_M::CMPwrInstTester::GetPassedState(c.result, c.measurement), c.state)
            << c.result << " / " << c.measurement;
}

}  // namespace
