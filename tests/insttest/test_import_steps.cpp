// The steps around the converters: which converters a measurement reaches, the data of the
// tested object, the choice of measurements, the numbering, the lines the host receives and the
// report fields, and the module's answers.
#include <algorithm>

#include "InstTestFixture.h"
#include "dialogs/U_VARNM_PROGRESSBAR.h"
#include "instrument/VARN_M_DriverServices.h"

namespace {

using namespace insttest_test;

// Held in a variable only so that the registration happens while the program's statics are set up,
// ahead of the first test. googletest deletes the environment.
const auto* gEnvironment = ::testing::AddGlobalTestEnvironment(new InstTestEnvironment);

// Reads the codes from the module's own list, in the order of import, so a test can check them
// without saving the records first.
std::vector<std::string> Codes(const Tester& t) {
    std::vector<std::string> out;
    for (const auto& row : t.State().Results) out.push_back(std::to_string(row.Result->GetF_STD_MEASURING()));
    return out;
}

// Asks the host on every call, because some tests open a new host test for each pass of their loop
// and a stored number would point to the old one.
std::string Current() { return std::to_string(host::insttest::Current()); }

class Steps : public InstTest {};

// The three results have the same value and moment but different variables, so none is taken for a
// repeat. The verification follows once, after the third, and not after each result.
TEST_F(Steps, AMeterTestAddsItsVerificationAfterItsLastResult) {
    DataSet set;
    VARN_M::CMeasurementObject* m = set.Measurement(nullptr, "Zaehler");
    for (const char* v : {"P1", "P2", "P3"}) m->ResultList.push_back(Result(v, "1", "kW"));
    // The record's value is built from the third text and the second, in that order: "Anlauf ok".
    // The last text gives the verdict 1.
    m->VerificationList.push_back({"Drehfeld Zaehleranlauf", "ok", "Anlauf", "true"});
    Tester t;
    t.ImportMeasurement(*m);
    EXPECT_EQ(Codes(t), (std::vector<std::string>{"130003", "130003", "130003", "1000008"}));
    // Records are saved in list order, which gives the verification the highest K_ID; the query
    // below relies on that.
    StoreRecords(t);
    EXPECT_EQ(Rows("SELECT F_VALUE, F_COMMENT, F_TEST_RSLT, F_HIDDEN_CAPTION FROM EI_TRI_Result ORDER BY K_ID DESC LIMIT 1"),
              std::vector<std::string>{"Anlauf ok|DREHFELD |1|0"});
}

// Two results without a converter, but with the wave parameter, must leave one record and not two.
TEST_F(Steps, KeywordsWithoutConverterStillWriteTheWaveSignalOnce) {
    DataSet set;
    VARN_M::CMeasurementObject* m = set.Measurement(nullptr, "RLO-10A");
    m->ResultList.push_back(Result("RLO", "0.1", "Ohm"));
    m->ResultList.push_back(Result("RLO", "0.2", "Ohm"));
    m->ParameterList.push_back(Parameter("RCD - Welle Signal", "Halbwelle"));
    // A measurement without results yields nothing at all, although its keyword has a converter
    // and it carries a parameter and a verification.
    VARN_M::CMeasurementObject* empty = set.Measurement(nullptr, "RISO");
    empty->ParameterList.push_back(Parameter("Leiter", "L1-PE"));
    empty->VerificationList.push_back({"DREHFELD", "rechts", "", "true"});
    Tester t;
    t.ImportMeasurement(*m);
    t.ImportMeasurement(*empty);
    EXPECT_EQ(Codes(t), std::vector<std::string>{"1000016"}) << "no converter for RLO-10A, none for no results";
    StoreRecords(t);
    // The value is the parameter's name and its value joined by ": ". The field below has number
    // 16, which matches the code 1000016.
    EXPECT_EQ(Rows("SELECT F_VALUE, F_COMMENT, F_HIDDEN_CAPTION FROM EI_TRI_Result"),
              std::vector<std::string>{"RCD - Welle Signal: Halbwelle|RCD - WELLE SIGNAL |1"});
    EXPECT_EQ(Rows("SELECT F_NUMBER, F_CAPTION FROM InstTestField"), std::vector<std::string>{"16|RCD - Welle Signal"});
}

TEST_F(Steps, VoltageMeasurementsEnterTheRotatingFieldOnceAndVerifyIt) {
    DataSet set;
    VARN_M::CMeasurementObject* m = set.Measurement(nullptr, "U-DREHFELD");
    m->ResultList.push_back(Result("UL1L2", "400", "V"));
    m->VerificationList.push_back({"Drehfeld", "rechts", "L1L2L3", "true"});
    Tester t;
    // The same measurement is imported twice on purpose. The first pass gives 100103 and 10001;
    // the second finds variable, value and moment already there and adds only the verification's
    // 10001.
    t.ImportMeasurement(*m);
    t.ImportMeasurement(*m);
    EXPECT_EQ(Codes(t), (std::vector<std::string>{"100103", "10001", "10001"}))
        << "the repeated value is skipped, the verification has no duplicate check";
    // Two imports must leave a single row for this code in the host's list of measuring functions.
    EXPECT_EQ(Rows("SELECT K_ID, F_DSGN, F_VALUE_TYPE, F_CUSTOM FROM LU_EI_STD_MEASURING WHERE K_ID = 10001"),
              std::vector<std::string>{"10001|Drehfeld|3|0"});
}

// The circuit and the conductor hang under the same cabinet but on different branches, so each
// case shows which ancestors the module draws its texts from.
TEST_F(Steps, TheParameterRecordTakesTheNearestTestedObject) {
    DataSet set;
    auto* customer = set.Add<VARN_M::CStr_CUSTOMER>(nullptr, "K1", "Stadtwerke");
    auto* building = set.Add<VARN_M::CStr_BUILDING>(customer, "A1", "Rathaus");
    auto* cabinet = set.Add<VARN_M::CStr_DISTRIBUTIONCABINET>(building, "UV1", "Keller");
    auto* circuit = set.Add<VARN_M::CStr_CIRCUIT>(cabinet, "F2", "Licht");
    // The characteristic is set so that its absence can be seen: OcpCharacteristic stays empty in
    // all cases. Of the currents, only the rated fault current is checked; "30mA" arrives as "30",
    // and under kind 0 alone.
    circuit->characteristic = "B";
    circuit->nominalcurrent = "16A";
    circuit->nominalfaultcurrent = "30mA";
    circuit->typeofconduction = "NYM-J";
    auto* busbar = set.Add<VARN_M::CStr_EP_BUSBAR>(cabinet, "PAS", "Schiene");
    auto* conductor = set.Add<VARN_M::CStr_EP_CONDUCTOR>(busbar, "PA1", "Wasser");
    VARN_M::CMeasurementObject* onCircuit = set.Measurement(circuit, "RISO");
    // A measurement's own text becomes the comment, in brackets with a blank after them under
    // kinds 0 and 1, bare under kind 2. The text "AutoSave 3" below is dropped and leaves the
    // comment empty.
    onCircuit->txt = "Nachmessung";
    VARN_M::CMeasurementObject* onConductor = set.Measurement(conductor, "RLO");
    onConductor->txt = "AutoSave 3";
    // For the circuit the path is just its own text. For the conductor it runs from the cabinet
    // down, "Keller.Schiene.Wasser", without building and customer, and only there is the cabinet
    // number filled in.
    struct Case {
        int kind;
        VARN_M::CMeasurementObject* m;
        const char* comment;
        const char* fault;
        const char* ocp;
        const char* path;
        const char* cabinet;
        const char* circuit;
    } const cases[] = {
        {0, onCircuit, "[Nachmessung] ", "30", "", "Licht", "", "F2"},
        {1, onCircuit, "[Nachmessung] ", "", "", "Licht", "", "F2"},
        {2, onCircuit, "Nachmessung", "", "", "Licht", "", "F2"},
        {0, onConductor, "", "", "", "Keller.Schiene.Wasser", "UV1", ""},
    };
    for (const Case& c : cases) {
        Tester t;
        t.settings.ImportExportNameAs = 2;
        t.SetImportKind(c.kind);
        VARN_M::CParameter p = t.BuildMeasurementParameter(*c.m);
        EXPECT_EQ(p.MeasurementText.ToUtf8(), c.comment) << c.kind;
        EXPECT_EQ(p.RcdRatedFaultCurrent.ToUtf8(), c.fault) << c.kind;
        EXPECT_EQ(p.OcpCharacteristic.ToUtf8(), c.ocp) << c.kind;
        EXPECT_EQ(p.DesignationPath.ToUtf8(), c.path) << c.kind;
        EXPECT_EQ(p.CabinetNo.ToUtf8(), c.cabinet) << c.kind;
        EXPECT_EQ(p.CircuitNo.ToUtf8(), c.circuit) << c.kind;
        // The name is the text of the direct parent under every kind, "Licht" or "Wasser",
        // whatever the path shows.
        EXPECT_EQ(p.NameText.ToUtf8(), c.m->GetParent()->txt.str()) << c.kind;
    }
}

// Whether the warning was already shown is remembered in the module object, so the whole test uses
// one Tester and starts new imports on it to make the warning due again.
TEST_F(Steps, TheDesignationWarningComesOncePerImportAndItsCancelEndsTheWrite) {
    DataSet set;
    auto* circuit = set.Add<VARN_M::CStr_CIRCUIT>(nullptr, "F2", "Licht");
    VARN_M::CMeasurementObject* a = set.Measurement(circuit, "RISO");
    VARN_M::CMeasurementObject* b = set.Measurement(circuit, "RISO");
    Tester t;
    t.settings.ImportExportNameAs = 0;
    // One message is announced for the two calls that follow. A second warning would be a dialog
    // the script does not expect, and the fixture's TearDown reports that as a failure.
    script->ExpectMessage(u"als Bezeichnung \"-\"", "Yes");
    (void)t.BuildMeasurementParameter(*a);
    (void)t.BuildMeasurementParameter(*b);  // no second warning
    // The next import starts without it (its source choice is cancelled here).
    const auto nextImport = [&] {
        // Import2 starts the new import before it asks for the source. Cancelling there returns 1,
        // and nothing has been read or written, but the warning may come again.
        script->ExpectForm(u"TDLG_Choice", {{"press", u"fcxBtn_Cancel", u""}});
        EXPECT_EQ(t.Import2(false), 1);
    };
    nextImport();
    script->ExpectMessage(u"als Bezeichnung \"-\"", "Cancel");
    // Cancel in the warning comes out of BuildMeasurementParameter as an exception with a fixed
    // text. Called directly, it reaches the test; inside the write below it must be caught by the
    // module.
    try {
        (void)t.BuildMeasurementParameter(*a);
        ADD_FAILURE() << "Cancel goes on";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, u"DO_CANCEL");
    }
    // The write treats it as the user's cancel: nothing more, and no failure.
    a->ResultList.push_back(Result("RISO", "100", "MOhm"));
    // The circuit has no building or customer above it, so its measurements are chosen by this
    // flag and not by an installation key.
    VARN_M::CFilterObjects chosen;
    chosen.WithoutInstallation = 1;
    nextImport();
    script->ExpectMessage(u"als Bezeichnung \"-\"", "Cancel");
    // The answer is false without a further dialog, and the empty value table shows that the
    // cancel came before anything was handed to the host.
    EXPECT_FALSE(t.WriteInstallationData(set.data, chosen));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM InstTestValue"), std::vector<std::string>{"0"});
}

// Every group without a measurement gets its placeholder right behind it, the last one too, and
// the rest of the list keeps its order.
TEST_F(Steps, EachGroupWithoutMeasurementGetsItsPlaceholderBehindIt) {
    // The circuit F1 is empty with another group behind it, F3 is empty at the very end of the
    // list, and F2 between them has a measurement and must stay as it is.
    DataSet set;
    auto* customer = set.Add<VARN_M::CStr_CUSTOMER>(nullptr, "K1", "Kunde");
    auto* building = set.Add<VARN_M::CStr_BUILDING>(customer, "A1", "Anlage");
    auto* cabinet = set.Add<VARN_M::CStr_DISTRIBUTIONCABINET>(building, "UV1", "UV1");
    auto* rcd = set.Add<VARN_M::CStr_RCD>(cabinet, "Q1", "Q1");
    auto* c1 = set.Add<VARN_M::CStr_CIRCUIT>(rcd, "F1", "F1");
    auto* c2 = set.Add<VARN_M::CStr_CIRCUIT>(rcd, "F2", "F2");
    auto* m2 = set.Measurement(c2, "RISO");
    auto* cabinet2 = set.Add<VARN_M::CStr_DISTRIBUTIONCABINET>(building, "UV2", "UV2");
    auto* c3 = set.Add<VARN_M::CStr_CIRCUIT>(cabinet2, "F3", "F3");
    // SelectMeasurements inserts into this same list. The copy of the pointers taken beforehand is
    // what lets the loop recognise the inserted elements.
    const std::vector<VARN_M::CStr_DBBase*> before = set.data.Database.ObjectList;
    Tester t;
    VARN_M::CFilterObjects found;
    ASSERT_TRUE(t.SelectMeasurements(set.data, found));
    std::vector<std::pair<const VARN_M::CStr_DBBase*, const VARN_M::CStr_DBBase*>> seen;  // element or placeholder's parent
    for (const VARN_M::CStr_DBBase* e : set.data.Database.ObjectList) {
        const bool placeholder = std::find(before.begin(), before.end(), e) == before.end();
        ASSERT_TRUE(!placeholder || e->GetTypeId() == VARN_M::kMeasurement);
        // The address of a placeholder cannot be known in advance, so it is noted as null with its
        // parent, and an old element as itself with null. {nullptr, c1} therefore means "the
        // placeholder of F1".
        seen.emplace_back(placeholder ? nullptr : e, placeholder ? e->GetParent() : nullptr);
    }
    using P = std::pair<const VARN_M::CStr_DBBase*, const VARN_M::CStr_DBBase*>;
    // Nine elements become eleven. Comparing the complete sequence checks position, parent and
    // number of the placeholders in one step, and also that no old element moved.
    const std::vector<P> expected = {{customer, nullptr}, {building, nullptr}, {cabinet, nullptr}, {rcd, nullptr},
                                     {c1, nullptr},       {nullptr, c1},        {c2, nullptr},     {m2, nullptr},
                                     {cabinet2, nullptr}, {c3, nullptr},        {nullptr, c3}};
    EXPECT_EQ(seen, expected);
}

// The groups of the element list, as the instrument writes customer, installation and their parts.
TEST_F(Steps, GroupsWithoutMeasurementGetAPlaceholder) {
    // The numbers in the names c4, c7, cabinet8 and c9 are the positions in the list before the
    // selection, counted from 0. The two measurements on c4 take positions 5 and 6.
    DataSet set;
    auto* customer = set.Add<VARN_M::CStr_CUSTOMER>(nullptr, "K1", "Kunde");
    auto* building = set.Add<VARN_M::CStr_BUILDING>(customer, "A1", "Anlage");
    auto* cabinet = set.Add<VARN_M::CStr_DISTRIBUTIONCABINET>(building, "UV1", "UV1");
    auto* rcd = set.Add<VARN_M::CStr_RCD>(cabinet, "Q1", "Q1");
    auto* c4 = set.Add<VARN_M::CStr_CIRCUIT>(rcd, "F1", "F1");
    set.Measurement(c4, "RISO");
    set.Measurement(c4, "RLO");
    auto* c7 = set.Add<VARN_M::CStr_CIRCUIT>(rcd, "F2", "F2");
    auto* cabinet8 = set.Add<VARN_M::CStr_DISTRIBUTIONCABINET>(building, "UV2", "UV2");
    auto* c9 = set.Add<VARN_M::CStr_CIRCUIT>(cabinet8, "F3", "F3");
    set.Measurement(c9, "RISO");
    Tester t;
    VARN_M::CFilterObjects found;
    ASSERT_TRUE(t.SelectMeasurements(set.data, found));
    const auto& list = set.data.Database.ObjectList;
    // Eleven elements and one placeholder. It takes position 8, right behind c7, and pushes
    // cabinet8 from 8 to 9.
    ASSERT_EQ(list.size(), 12u);
    EXPECT_EQ(list[8]->GetTypeId(), VARN_M::kMeasurement);
    EXPECT_EQ(list[8]->GetParent(), c7) << "the lone circuit gets the placeholder";
    EXPECT_EQ(list[9], cabinet8);
    // Everything lies under one building, so there is one key, and nothing is counted as being
    // without an installation. With a single choice the key is passed on without asking.
    ASSERT_EQ(found.Count(), 1);
    EXPECT_EQ(found.WithoutInstallation, 0);
    VARN_M::CFilterObjects chosen;
    EXPECT_TRUE(t.ChooseInstallations(found, chosen)) << "one installation: no dialog";
    EXPECT_EQ(chosen.Count(), 1);
}

TEST_F(Steps, InstallationKeysAndTheChoiceBetweenThem) {
    DataSet set;
    auto* customer = set.Add<VARN_M::CStr_CUSTOMER>(nullptr, "K1", "Kunde");
    auto* building = set.Add<VARN_M::CStr_BUILDING>(customer, "A1", "Anlage");
    VARN_M::CMeasurementObject* inBuilding = set.Measurement(building, "RISO");
    VARN_M::CMeasurementObject* onCustomer = set.Measurement(customer, "RISO");
    VARN_M::CMeasurementObject* loose = set.Measurement(nullptr, "RISO");
    Tester t;
    VARN_M::CFilterObjects found;
    // The keys are stored in the order of these calls: found[0] is the building's, found[1] the
    // customer's. The measurement without a parent adds no key and sets the flag instead.
    for (auto* m : {inBuilding, onCustomer, loose}) t.AddInstallationOf(*m, found);
    ASSERT_EQ(found.Count(), 2) << "a customer without installation is an installation of its own";
    EXPECT_EQ(found.WithoutInstallation, 1);
    // More than one choice: the filter dialog decides; cancelled, nothing goes on.
    script->ExpectForm(u"TDLG_Filter", {{"press", u"fcxBtn_Cancel", u""}});
    VARN_M::CFilterObjects chosen;
    EXPECT_FALSE(t.ChooseInstallations(found, chosen));
    // A filter written by hand, with the flag set and no key, admits only measurements outside any
    // installation.
    VARN_M::CFilterObjects onlyLoose;
    onlyLoose.WithoutInstallation = 1;
    EXPECT_TRUE(t.IsMeasurementChosen(*loose, onlyLoose));
    EXPECT_FALSE(t.IsMeasurementChosen(*inBuilding, onlyLoose));
    // The customer's key is added to the same filter, so a flag and a key can hold side by side.
    onlyLoose.Add(found[1]);
    EXPECT_TRUE(t.IsMeasurementChosen(*onCustomer, onlyLoose));
}

TEST_F(Steps, ADataSetWithoutMeasurementsSaysSo) {
    DataSet set;
    auto* customer = set.Add<VARN_M::CStr_CUSTOMER>(nullptr, "K1", "Kunde");
    set.Add<VARN_M::CStr_BUILDING>(customer, "A1", "Anlage");
    Tester t;
    VARN_M::CFilterObjects found;
    script->ExpectMessage(u"keine Messungen", "OK");
    EXPECT_FALSE(t.SelectMeasurements(set.data, found));
    // No placeholder is inserted when the data set has no measurement at all; the list keeps its
    // two elements.
    EXPECT_EQ(set.data.Database.ObjectList.size(), 2u);
}

// Three moments for four results: equal moments share a number, the numbers follow the time.
TEST_F(Steps, ResultsAreNumberedByTheirMoment) {
    DataSet set;
    VARN_M::CMeasurementObject* late = set.Measurement(nullptr, "RISO", "03.11.2026 10:00:00");
    late->ResultList.push_back(Result("RISO", "100", "MOhm"));
    VARN_M::CMeasurementObject* early = set.Measurement(nullptr, "RISO", "03.11.2026 08:00:00");
    early->ResultList.push_back(Result("RISO", "200", "MOhm"));
    early->ResultList.push_back(Result("UISO", "500", "V"));
    VARN_M::CMeasurementObject* middle = set.Measurement(nullptr, "RLO", "03.11.2026 09:00:00");
    middle->ResultList.push_back(Result("RLO", "0.1", "Ohm"));
    Tester t;
    // Handed over out of order on purpose: the numbers must come from the test dates and not from
    // the position in this list.
    t.TakeMeasurements({late, early, middle});
    ASSERT_TRUE(t.ConvertMeasurements());
    StoreRecords(t);
    // K_ID settles the order within a shared number: the two results of 08:00 both have 1 and come
    // back as they were converted, 200 before 500.
    EXPECT_EQ(Rows("SELECT F_VALUE, F_GROUPING_NO FROM EI_TRI_Result ORDER BY F_GROUPING_NO, K_ID"),
              (std::vector<std::string>{"200|1", "500|1", "0,1|2", "100|3"}));
    // Counts results, not measurements: three measurements with four results give 4.
    EXPECT_EQ(t.State().ImportedCount, 4);
}

// What starts a line of the host's test under each kind.
TEST_F(Steps, LinesStartByKind) {
    // Four results of three measurements on two circuits. With the new-line setting each result
    // has its own line, so 4; without it kind 0 makes 3, one per measurement; kinds 1 and 2 make
    // 2, one per circuit. Kind 1 fills in the object's kind and number and leaves the caption
    // empty.
    const struct {
        int kind;
        bool newLine;
        std::vector<std::string> lines;
    } cases[] = {
        {0, true, {"Licht||", "Licht||", "Licht||", "Steckdose||"}},
        // Each measurement's first result starts a line, and so does a change of the tested object.
        {0, false, {"Licht||", "Licht||", "Steckdose||"}},
        {1, false, {"|5|F2", "|5|F3"}},
        {2, false, {"Licht||", "Steckdose||"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.newLine ? " new line" : ""));
        host::insttest::Open(0, c.kind);
        DataSet set;
        auto* light = set.Add<VARN_M::CStr_CIRCUIT>(nullptr, "F2", "Licht");
        auto* socket = set.Add<VARN_M::CStr_CIRCUIT>(nullptr, "F3", "Steckdose");
        VARN_M::CMeasurementObject* a = set.Measurement(light, "RISO", "03.11.2026 08:00:00");
        a->ResultList.push_back(Result("RISO", "100", "MOhm"));
        a->ResultList.push_back(Result("UISO", "500", "V"));
        // Same circuit and same moment as the measurement before, so only the change of
        // measurement can separate the two. Kind 0 starts a line here; kinds 1 and 2 go on with
        // the current one.
        VARN_M::CMeasurementObject* b = set.Measurement(light, "RLO", "03.11.2026 08:00:00");
        b->ResultList.push_back(Result("RLO", "0.1", "Ohm"));
        VARN_M::CMeasurementObject* d = set.Measurement(socket, "RLO", "03.11.2026 09:00:00");
        d->ResultList.push_back(Result("RLO", "0.2", "Ohm"));
        Tester t;
        t.settings.ImportExportNameAs = 2;
        t.settings.ImportPInstNewLine = c.newLine;
        t.SetImportKind(c.kind);
        t.TakeMeasurements({a, b, d});
        ASSERT_TRUE(t.ConvertMeasurements());
        std::vector<std::string> lines = Rows("SELECT IFNULL(F_CAPTION, ''), IFNULL(F_OBJECT_KIND, ''), "
                                              "IFNULL(F_OBJECT_NO, '') FROM InstTestLine WHERE K_INST_TEST_ID = " +
                                              Current() + " ORDER BY F_LINE_NO");
        // How the lines are divided must not change what is handed over: four results with three
        // of the codes counted below make 12 under every kind.
        EXPECT_EQ(lines, c.lines);
        // Every result hands over its value, its verdict, its time and its date.
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM InstTestValue v JOIN InstTestLine l ON l.K_ID = v.K_LINE_ID WHERE "
                       "l.K_INST_TEST_ID = " + Current() + " AND v.F_CODE IN (2000, 1005, 1006)"),
                  std::vector<std::string>{"12"});
    }
}

// With the setting on, the user keeps results in the result filter; a cancel hands over none.
TEST_F(Steps, TheResultFilterDecidesWhatTheHostReceives) {
    // The two passes differ only in the button. Cancel makes the conversion answer false with 0
    // values at the host; OK with the selection left untouched passes on both results.
    const struct {
        const char* button;
        bool answer;
        const char* values;
    } cases[] = {{"fB_Cancel", false, "0"}, {"fB_Ok", true, "2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // A new host test for each pass, so that the count belongs to this button alone.
        host::insttest::Open(0, 0);
        DataSet set;
        VARN_M::CMeasurementObject* m = set.Measurement(nullptr, "RISO");
        m->ResultList.push_back(Result("RISO", "100", "MOhm"));
        m->ResultList.push_back(Result("UISO", "500", "V"));
        Tester t;
        t.settings.MeasurementFilter = true;
        t.TakeMeasurements({m});
        // The form must be announced before ConvertMeasurements, which opens it and returns only
        // once it has been answered.
        script->ExpectForm(u"TDLG_ResultFilter", {{"press", UnicodeString::FromUtf8(c.button), u""}});
        EXPECT_EQ(t.ConvertMeasurements(), c.answer);
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM InstTestValue v JOIN InstTestLine l ON l.K_ID = v.K_LINE_ID WHERE "
                       "l.K_INST_TEST_ID = " + Current() + " AND v.F_CODE IN (70107, 70207)"),
                  std::vector<std::string>{c.values});
    }
}

TEST_F(Steps, TheReportGetsTheHighestValuesOfKindZero) {
    DataSet set;
    VARN_M::CMeasurementObject* earth = set.Measurement(nullptr, "RE", "03.11.2026 08:00:00");
    // A value with a relation sign does not take part: otherwise "<50" would win over 12.4. The
    // remaining two are compared as numbers, since as text "3" would rank above "12.4".
    earth->ResultList.push_back(Result("RE", "<50", "Ohm"));
    earth->ResultList.push_back(Result("RE 2", "12.4", "Ohm"));
    earth->ResultList.push_back(Result("RE 3", "3", "Ohm"));
    VARN_M::CMeasurementObject* drop = set.Measurement(nullptr, "ZLN", "03.11.2026 08:10:00");
    drop->ResultList.push_back(Result("DU", "2.5", "%"));
    Tester t;
    t.TakeMeasurements({earth, drop});
    ASSERT_TRUE(t.ConvertMeasurements());
    // The conversion itself writes these columns, so no records are stored first. The percentage
    // is written together with its unit, "2,5%", and a column without a matching result stays
    // NULL, read here as "none".
    EXPECT_EQ(Rows("SELECT F_ERDUNGS_WIDERSTAND, IFNULL(F_RCD_U_L, 'none'), F_ERPROBUNG_10_TEXT, F_ERPROBUNG_10, "
                   "F_ERPROBUNG_11 FROM InstTest WHERE K_ID = " + Current()),
              std::vector<std::string>{"12,4|none|2,5%|X|X"});
}

TEST_F(Steps, InstallationNameAndTesterGoToTheTestOnlyWhenShared) {
    // Kind 0 writes the installation's name but no tester, and leaves a name that is already
    // there. Kind 1 writes no name, and the tester only if all measurements have the same one.
    struct Case {
        int kind;
        const char* presetName;
        const char* secondTester;
        const char* name;
        const char* tester;
    } const cases[] = {
        {0, nullptr, "Ines Maurer", "Rathaus", "<null>"},
        {0, "Altbau", "Ines Maurer", "Altbau", "<null>"},
        {1, nullptr, "Ines Maurer", "<null>", "Ines Maurer"},
        {1, nullptr, "Otto Lenz", "<null>", "<null>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind));
        host::insttest::Open(0, c.kind);
        // Stands for a name entered in the host before the import; it has to be in the table
        // before the write below.
        if (c.presetName)
            host::db::Exec("UPDATE InstTest SET F_ANLAGE = '" + std::string(c.presetName) + "' WHERE K_ID = " + Current());
        DataSet set;
        auto* building = set.Add<VARN_M::CStr_BUILDING>(nullptr, "A1", "Rathaus");
        VARN_M::CMeasurementObject* a = set.Measurement(building, "RISO");
        a->ResultList.push_back(Result("RISO", "100", "MOhm"));
        VARN_M::CMeasurementObject* b = set.Measurement(building, "RLO");
        b->ResultList.push_back(Result("RLO", "0.1", "Ohm"));
        // The first measurement keeps the fixture's default tester, so this value alone decides
        // whether the two agree.
        b->tester = c.secondTester;
        VARN_M::CFilterObjects chosen;
        // Built by hand instead of by SelectMeasurements: number and text must equal those of the
        // building for its measurements to pass the filter.
        VARN_M::CFilterObject key;
        key.Installation.id = "A1";
        key.Installation.txt = "Rathaus";
        chosen.Add(key);
        Tester t;
        t.settings.ImportExportNameAs = 2;
        t.SetImportKind(c.kind);
        ASSERT_TRUE(t.WriteInstallationData(set.data, chosen));
        EXPECT_EQ(Rows("SELECT IFNULL(F_ANLAGE, '<null>'), IFNULL(F_TESTER_NAME, '<null>') FROM InstTest WHERE K_ID = " +
                       Current()),
                  std::vector<std::string>{std::string(c.name) + "|" + c.tester});
    }
}

// Nothing fills the chosen machines yet: while none is chosen, the machine filter keeps all.
TEST_F(Steps, TheMachineFilterAppliesOnlyToChosenMachines) {
    DataSet set;
    auto* press = set.Add<VARN_M::CStr_MACHINE>(nullptr, "M1", "Presse");
    press->guid = "{P}";
    auto* saw = set.Add<VARN_M::CStr_MACHINE>(nullptr, "M2", "Säge");
    saw->guid = "{S}";
    set.Measurement(press, "RISO")->ResultList.push_back(Result("RISO", "100", "MOhm"));
    set.Measurement(saw, "RISO")->ResultList.push_back(Result("RISO", "200", "MOhm"));
    VARN_M::CFilterObjects chosen;
    // Neither machine has a building or customer above it, so without this flag the installation
    // filter would already drop both measurements.
    chosen.WithoutInstallation = 1;
    Tester t;
    t.SetImportKind(2);
    t.settings.ImportExportNameAs = 2;
    t.settings.DisplayMachineFilter = true;
    // The machine filter is switched on but has no machine yet, so both measurements must remain.
    ASSERT_TRUE(t.WriteInstallationData(set.data, chosen));
    EXPECT_EQ(t.State().Measurements.size(), 2u);
    t.ChooseMachine(*saw);
    // The same module writes a second time. The list must hold 1 and not 3 measurements, so each
    // write starts it afresh.
    ASSERT_TRUE(t.WriteInstallationData(set.data, chosen));
    ASSERT_EQ(t.State().Measurements.size(), 1u);
    EXPECT_EQ(t.State().Measurements[0]->GetParent(), saw);
}

TEST_F(Steps, TheModuleAnswersTheHost) {
    Tester t;
    EXPECT_TRUE(t.HasHelp());
    EXPECT_TRUE(t.HasOptionsDialog());
    EXPECT_EQ(t.Import(), 0);
    // The identity is shared by the module and reached by reference. It is emptied here so that
    // the answer below does not depend on what was detected before.
    VARN_M::TesterIdentity() = AW::CTesterInfo();
    AW::CTesterInfo info;
    // The caller's structure is filled with other contents first, to show that the whole of it is
    // overwritten, the reserved entries included.
    info.manufacturer = u"left over";
    info.reserved[2] = 5;
    EXPECT_TRUE(t.GetTesterInfo(&info));
    EXPECT_EQ(info.manufacturer, u"");
    EXPECT_EQ(info.reserved[2], 0);
    script->ExpectMessage(u"Hilfedatei wurde nicht gefunden", "OK");
    t.ExecuteHelp(0);
    script->ExpectForm(u"TDLG_Settings", {{"press", u"fcxBtn_Cancel", u""}});
    t.ExecuteOptionsDialog();
    // The add-in's own caption and file version.
    EXPECT_TRUE(t.GetCaption().Contains(u"KELDRIX ZENTA")) << t.GetCaption().ToUtf8();
    EXPECT_FALSE(t.GetVersionText().IsEmpty());
    // A kind the host does not know imports nothing and shows nothing, and forgets the results
    // an earlier conversion left.
    DataSet set;
    VARN_M::CMeasurementObject* m = set.Measurement(nullptr, "RISO");
    m->ResultList.push_back(Result("RISO", "100", "MOhm"));
    // Puts one result into the module directly, so that the clearing by the next import has
    // something to clear.
    t.ImportMeasurement(*m);
    ASSERT_EQ(t.State().Results.size(), 1u);
    EXPECT_EQ(t.Import3(3), 0);
    EXPECT_TRUE(t.State().Results.empty());
    // The unknown kind is stored although nothing is imported for it.
    EXPECT_EQ(t.State().ImportKind, 3);
}

// The number of ports is not known to the bar, so the position starts over after the maximum. With
// a maximum of 2, five tries show 1, 2, 1, 2, 1.
TEST_F(Steps, ThePortSearchWrapsTheBarAndShowsPortAndBaudRate) {
    TDLG_PROGRESSBAR form(nullptr);
    form.SetMax(2);
    VARN_M::CDetectionHandler handler(form);
    std::vector<int> positions;
    for (int port = 1; port <= 5; ++port) {
        handler.ShowPortTry(u"COM " + UnicodeString::FromUtf8(std::to_string(port)), u"115200");
        positions.push_back(form.GetPosition());
    }
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 1, 2, 1}));
    EXPECT_EQ(form.GetText2(), u"Suche das Messgerät an COM 5");
    EXPECT_EQ(form.FLabel3->GetCaption(), u"Baudrate: 115200");
    // Without a baud rate the label is emptied completely; neither the word nor the rate of the
    // previous port may stay.
    handler.ShowPortTry(u"COM 6", u"");
    EXPECT_EQ(form.FLabel3->GetCaption(), u"");
}

// A module the host asks for an import without a kind imports as for kind 0: no information
// page, straight to the source.
TEST_F(Steps, Import2WithoutAKindImportsAsKindZero) {
    Tester t;
    // The setting is on so that the page would appear if it applied here; the script expects the
    // source choice as the only form.
    t.settings.ShowImportInfoDLG = true;
    script->ExpectForm(u"TDLG_Choice", {{"press", u"fcxBtn_Cancel", u""}});
    EXPECT_EQ(t.Import2(true), 1) << "a cancelled source choice is no failure";
}

// A failure inside the import is shown and answered 0, whatever its kind of exception.
TEST_F(Steps, FailuresAreShownAndAnsweredZero) {
    // ReadSettings is a virtual call made inside the import, which makes it a handy place to
    // throw. The flag picks the platform's Exception or a standard one; they are unrelated enough
    // that both need to be tried.
    struct Failing : Tester {
        VARN_M::CInstTestSettings ReadSettings() override {
            if (platform) throw Exception(u"Die Einstellungsdatei ist gesperrt.");
            throw std::runtime_error("out of handles");
        }
        bool platform = true;
    };
    Failing t;
    script->ExpectMessage(u"Die Einstellungsdatei ist gesperrt.", "OK");
    EXPECT_EQ(t.Import3(0), 0);
    t.platform = false;
    script->ExpectMessage(u"out of handles", "OK");
    // The second failure runs under another kind. The same module object is used again, so the
    // first failure must not have left it unusable.
    EXPECT_EQ(t.Import3(2), 0);
}

}  // namespace
