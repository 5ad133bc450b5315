// The database writer end to end through the emulator's host database: what a first import
// writes table by table, repeats, extensions, refusals, cancels and failures, checked with SQL.
#include <algorithm>
#include <string>

#include "ImportFixture.h"
#include "instrument/VARN_M_Privileges.h"
#include "xml/VARN_M_Xml_Import.h"

namespace {

using namespace import_test;
using namespace VARN_M;

// Runs the database writer against an in-memory host database and checks the outcome with SQL,
// message boxes and the writer's messages. Most tests build the small installation, adjust its
// elements, the settings or the scripted answers, call Import with a filter naming one customer
// and installation, and then compare table contents. Tests of repeats and extensions import again
// into the same database, so what the earlier run left there is part of their setup. Rollback
// tests share one list of tables that must be empty afterwards. The last tests call the type
// lookup and the measuring code functions directly, without an import.
const auto* gEnvironment = ::testing::AddGlobalTestEnvironment(new hostdb_test::HostEnvironment);

// A small installation: customer Smith (K1) with the plant A1; cabinet UV1 with an RCD F1, a
// circuit 1 below it holding a measurement, an equipment and a report item; a defect on the
// cabinet; a busbar with one conductor and a second conductor without busbar.
struct DataSet : import_test::DataSetBase {

    // Borrowed pointers into the list, kept so that tests can hang further measurements and
    // circuits on these two elements.
    CStr_CIRCUIT* circuit = nullptr;
    CStr_DISTRIBUTIONCABINET* cabinet = nullptr;

    // Builds a measurement with one result and returns it, so a test can add results or
    // verifications. The limit is 1 MOhm whatever the value: the standard 550 kOhm lies below it,
    // yet with passed "true" the first test expects result 1.
    CMeasurementObject* Measure(CStr_DBBase* parent, const char* type, const char* variable, const char* value,
                                const char* unit, const char* passed, const char* date) {
        auto* m = Add<CMeasurementObject>(parent, "m", "measurement");
        m->type = type;
        m->testdate = date;
        m->tester = "Miller";
        m->passed = passed;
        CStr_RESULT r;
        r.variable = variable;
        r.value = value;
        r.unit = unit;
        r.lowerlimit = "1";
        r.lowerlimitunit = "MOhm";
        m->ResultList.push_back(r);
        return m;
    }

    // The order of the Add calls matters. Counting from 0, the circuit is element 4, its
    // measurement 5 and the defect 8, and some tests remove the defect by that index. Insert new
    // elements at the end or adjust those tests.
    DataSet() {
        auto* customer = Add<CStr_CUSTOMER>(nullptr, "K1", "Smith");
        auto* building = Add<CStr_BUILDING>(customer, "A1", "Plant");
        cabinet = Add<CStr_DISTRIBUTIONCABINET>(building, "UV1", "Main board");
        auto* rcd = Add<CStr_RCD>(cabinet, "F1", "RCD kitchen");
        // Currents are given as text with a unit, as the type lookup has to parse them: 25 A and
        // 30 mA end up in the designation as "25/0,03 A".
        rcd->nominalcurrent = "25 A";
        rcd->nominalfaultcurrent = "30 mA";
        rcd->type = "A";
        rcd->characteristic = "RCD";
        circuit = Add<CStr_CIRCUIT>(rcd, "1", "Kitchen");
        circuit->characteristic = "B";
        circuit->nominalcurrent = "16A";
        circuit->typeofconduction = "NYM-J";
        circuit->numberofconduction = "3";
        circuit->crosssection = "1.5";
        Measure(circuit, "RISO", "RISO", "550", "kOhm", "true", "28.11.2026 10:00:05");
        auto* eq = Add<CStr_ELECTRICALEQUIPMENT>(circuit, "E1", "Oven");
        eq->count = "3";
        eq->location = "Room 1";
        auto* item = Add<CStr_REPORT>(circuit, "R1", "Visual check");
        // Report elements of this type are expected as a result row of category 1, while the one
        // of type "Fehler" below is expected in the defect table.
        item->type = "Besichtigung";
        item->passed = "true";
        item->testdate = "28.11.2026 09:00:00";
        item->tester = "Smith J.";
        auto* defect = Add<CStr_REPORT>(cabinet, "D1", "Cover missing");
        defect->type = "Fehler";
        defect->testdate = "28.11.2026 09:30:00";
        auto* bar = Add<CStr_EP_BUSBAR>(building, "PA1", "Main bar");
        auto* c1 = Add<CStr_EP_CONDUCTOR>(bar, "PA1.1", "Water");
        c1->typeofconduction = "H07V-K";
        c1->crosssection = "10";
        // Hangs directly from the building, so its row must be stored with a NULL busbar link,
        // unlike PA1.1, whose parent is the bar.
        Add<CStr_EP_CONDUCTOR>(building, "PA2", "Gas");
        device.manufacturer = "KELDRIX";
        device.type = "ZENTA 863";
        device.serialno = "21380457";
        device.firmware = "2.04.1";
        device.calibdate = "2026-03-02 00:00:00";
        device.recalibdate = "2027-03-02 00:00:00";
        // The filter has to match the customer and the building above in both number and
        // designation. A test that renames the building must change the filter too.
        filter.Customer.id = "K1";
        filter.Customer.txt = "Smith";
        filter.Installation.id = "A1";
        filter.Installation.txt = "Plant";
    }
};

// The name is quoted as an SQL identifier. It is pasted into the statement, so pass plain table
// names only.
int64_t Rows(const char* table) { return Count(std::string("SELECT COUNT(*) FROM \"") + table + "\""); }

// The tables an installation writes; none of them may hold a row after a rollback.
const char* const kWritten[] = {"Customer",      "EI_Facility",     "EI_FacilityTree", "EI_Distributor",
                                "EI_RCD",        "EI_Circuit",      "EI_Equipment",    "EI_EPB_Bar",
                                "EI_EPB_Conductor", "EI_TestReport", "EI_TRI_Result",  "EI_TRI_Defect",
                                "EI_RCD_Type",   "EI_OCP_Type",     "EI_CableType",    "EI_UsedTestEquipment"};

// Reports each table that still has rows by name, rather than stopping at the first. EI_Location
// and TestEquipment, which a first import also fills, are not in the list and so are not checked
// here.
void ExpectNothingWritten() {
    for (const char* t : kWritten) EXPECT_EQ(Rows(t), 0) << t;
}

// Covers the whole path once: row counts per table, links between rows, converted values, verdicts
// and messages. Other tests check only what differs from this result, so a change to the data set
// usually shows here first.
TEST_F(Import, FirstImportWritesEveryTableOfTheInstallation) {
    DataSet d;
    CDBImport writer;
    ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));

    // Expected rows follow from the data set: two conductors (PA1.1 and PA2), and two results,
    // namely the measurement and the visual check. The defect has a table of its own and does not
    // count as a result.
    struct Expect {
        const char* table;
        int64_t rows;
    } const tables[] = {{"Customer", 1},        {"EI_Facility", 1},     {"EI_FacilityTree", 1},
                        {"EI_Distributor", 1},  {"EI_RCD", 1},          {"EI_Circuit", 1},
                        {"EI_Equipment", 1},    {"EI_EPB_Bar", 1},      {"EI_EPB_Conductor", 2},
                        {"EI_TestReport", 1},   {"EI_TRI_Result", 2},   {"EI_TRI_Defect", 1},
                        {"EI_RCD_Type", 1},     {"EI_OCP_Type", 1},     {"EI_CableType", 1},
                        {"EI_Location", 1},     {"TestEquipment", 1},   {"EI_UsedTestEquipment", 1}};
    for (const Expect& e : tables)
        EXPECT_EQ(Rows(e.table), e.rows) << e.table;

    EXPECT_EQ(TextOf("SELECT F_ACRONYM || '/' || CUST_NO FROM Customer"), "Smith/K1");
    EXPECT_EQ(TextOf("SELECT F_NO || '/' || F_DSGN FROM EI_Facility"), "A1/Plant");
    // Links through the tree: the circuit hangs from the cabinet and the RCD of the same tree.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM EI_Circuit c JOIN EI_Distributor d ON c.K_DISTRIBUTOR_ID = d.K_ID "
                    "JOIN EI_RCD r ON c.K_RCD_ID = r.K_ID WHERE d.F_NO = 'UV1' AND r.F_NO = 'F1' "
                    "AND c.K_FACILITY_TREE_ID = d.K_FACILITY_TREE_ID"),
              1);
    // Designations are composed from the parts: characteristic "B" and current "16A" give "B 16",
    // with the unit dropped. Below, three leads of "1.5" give "3x1,5", with a decimal comma.
    EXPECT_EQ(TextOf("SELECT F_DSGN FROM EI_OCP_Type"), "B 16");
    EXPECT_EQ(TextOf("SELECT F_DSGN FROM EI_CableType"), "NYM-J 3x1,5");
    EXPECT_EQ(TextOf("SELECT F_DSGN FROM EI_RCD_Type"), "RCD A 25/0,03 A [300030423]");
    EXPECT_EQ(TextOf("SELECT F_COMMENT FROM EI_RCD_Type"), "[RCD-TYP:A]");
    EXPECT_EQ(TextOf("SELECT F_COUNT FROM EI_Equipment"), "3");
    // The measurement: 550 kOhm in MOhm, rated by its lower limit, with the insulation code.
    EXPECT_EQ(TextOf("SELECT F_VALUE || ' ' || F_UNIT || ' ' || F_TEST_RSLT || ' ' || F_STD_MEASURING "
                     "FROM EI_TRI_Result WHERE F_CATEGORY = 3"),
              "0,55 MOhm 1 70106");
    // The visual check passed on its own. The failing verdict checked next comes from the defect
    // alone, as the measurement passed too.
    EXPECT_EQ(TextOf("SELECT F_TEST_RSLT FROM EI_TRI_Result WHERE F_CATEGORY = 1"), "1");
    // One failed item (the defect) fails the report and the facility.
    EXPECT_EQ(TextOf("SELECT F_RESULT FROM EI_TestReport"), "3");
    EXPECT_EQ(TextOf("SELECT F_STATUS FROM EI_Facility"), "5");
    // Each tester appears once, joined by "; ". The defect has no tester and adds no name.
    EXPECT_EQ(TextOf("SELECT F_TESTER_NAME FROM EI_TestReport"), "Miller; Smith J.");
    // The facility must point to the new report and to the same tree the report was made for; a
    // link to any other tree would make the join return 0.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM EI_Facility f JOIN EI_TestReport r ON f.K_TEST_REPORT_ID = r.K_ID "
                    "AND f.K_CUR_TREE_ID = r.K_FACILITY_TREE_ID"),
              1);
    ASSERT_EQ(writer.GetMessages().size(), 3u);
    EXPECT_NE(writer.GetMessages()[0].ToUtf8().find("\"A1\""), std::string::npos);
}

// Imports equal data twice into one database and compares the row counts before and after. The
// first writer and data set live in their own block, so the second run can recognise rows only
// through the database.
TEST_F(Import, RepeatedImportAddsNoDuplicate) {
    {
        DataSet d;
        CDBImport writer;
        ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
    }
    // The counts are taken in the order of kWritten, because the loop after the second import
    // compares them by index.
    std::vector<int64_t> before;
    for (const char* t : kWritten) before.push_back(Rows(t));
    DataSet again;
    CDBImport writer;
    ASSERT_TRUE(writer.Import(again.db, again.filter, again.device));
    EXPECT_EQ(ui->askedNewTest, 1) << "an open report asks new test or extension";
    for (size_t i = 0; i < std::size(kWritten); ++i) EXPECT_EQ(Rows(kWritten[i]), before[i]) << kWritten[i];
    EXPECT_NE(writer.GetMessages()[2].ToUtf8().find("[300030058]"), std::string::npos) << "nothing new was written";
}

TEST_F(Import, ExtensionAddsToTheLastReportAndNewTestStartsAnother) {
    {
        DataSet d;
        CDBImport writer;
        ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
    }
    struct Case {
        int answer;
        int64_t reports;
    } const cases[] = {{1, 1}, {0, 2}};
    // Each round gets its own date, 01.12.2026 and then 02.12.2026, so its extra measurement
    // equals none stored earlier and must be written. The cases build on each other: the extension
    // has to come before the new test for the expected counts 1 and 2.
    int day = 1;
    for (const Case& c : cases) {
        DataSet d;
        std::string date = "0" + std::to_string(day++) + ".12.2026 10:00:00";
        d.Measure(d.circuit, "RISO", "RISO", "600", "kOhm", "true", date.c_str());
        ui->newTestAnswer = c.answer;
        CDBImport writer;
        ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
        EXPECT_EQ(Rows("EI_TestReport"), c.reports) << c.answer;
    }
    // The extension's new result joined the first report; the new report holds the data set's
    // two measurements again, since the old one is not in it.
    EXPECT_EQ(Column("SELECT COUNT(*) FROM EI_TRI_Result WHERE F_CATEGORY = 3 GROUP BY K_TEST_REPORT_ID "
                     "ORDER BY K_TEST_REPORT_ID"),
              (std::vector<std::string>{"2", "2"}));
}

// A result at midnight is stored without a time. An equal result with a time, written earlier,
// comes first among the equal ones; it must not hide the one without a time from the check.
TEST_F(Import, ResultWithoutATimeIsFoundBehindAnEqualOneWithATime) {
    {
        DataSet d;  // its measurement at 10:00:05
        CDBImport writer;
        ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
    }
    // The first round must add the midnight result although an equal one at 10:00:05 exists. The
    // second must recognise the row the first one stored. The counts are therefore one with a time
    // and one without after both rounds; a lookup that stopped at the timed row would store a
    // second row without a time.
    for (int run = 0; run < 2; ++run) {
        DataSet d;
        d.Measure(d.circuit, "RISO", "RISO", "550", "kOhm", "true", "28.11.2026 00:00:00");
        ui->newTestAnswer = 1;  // extension
        CDBImport writer;
        ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
        EXPECT_EQ(Count("SELECT COUNT(*) FROM EI_TRI_Result WHERE F_CATEGORY = 3 AND F_TIME IS NOT NULL"), 1) << run;
        EXPECT_EQ(Count("SELECT COUNT(*) FROM EI_TRI_Result WHERE F_CATEGORY = 3 AND F_TIME IS NULL"), 1) << run;
    }
}

TEST_F(Import, RefusedCreatePrivilegeRollsEverythingBack) {
    // The line for EI_TestReport lacks the 1 that the general line grants, which takes away
    // creating reports while changing them stays allowed. The user accepts the warning by default,
    // so the import starts and fails only when it has to create the report.
    Rights("* = 1,2,5\nEI_TestReport = 2,5\n");
    DataSet d;
    CDBImport writer;
    EXPECT_FALSE(writer.Import(d.db, d.filter, d.device));
    EXPECT_TRUE(ui->Shown(IDBImportServices::YesNoWarning, "[600020090]")) << "the pre-check names the refusal";
    // The report's tables have refusal texts of their own, as the others.
    EXPECT_TRUE(ui->Shown(IDBImportServices::YesNoWarning, "\n[600020102]"));
    // The error names the installation that is not written first, then why.
    EXPECT_TRUE(ui->Shown(IDBImportServices::Error, "[300010186] \""));
    // The quote and line break before the numbers pin the order: the installation's name ends
    // first, then the refusal texts follow.
    EXPECT_TRUE(ui->Shown(IDBImportServices::Error, "\"\n[600020090][600020102]"));
    ExpectNothingWritten();
}

// Out of memory in the middle of the write: the installation is rolled back, and the user is
// told which one is not written and why, in words.
TEST_F(Import, RunningOutOfMemoryWhileWritingIsToldInWords) {
    {
        DataSet d;
        CDBImport writer;
        ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
    }
    // Taken after the first import, since that one has filled the tables: a rollback here has to
    // restore these counts, not zero.
    const int64_t results = Rows("EI_TRI_Result"), reports = Rows("EI_TestReport");
    DataSet d;
    d.Measure(d.circuit, "RISO", "RISO", "550", "kOhm", "true", "28.11.2026 11:00:00");
    // The open report left by the first import is what leads to the question, and the scripted
    // services throw std::bad_alloc from it. The later measurement gives this run something new to
    // write.
    ui->outOfMemoryAtQuestion = true;  // asked within the transaction
    CDBImport writer;
    // Starts as true so that the check below passes only if Import really returned false; after an
    // exception the value would still be true.
    bool written = true;
    EXPECT_NO_THROW(written = writer.Import(d.db, d.filter, d.device));
    EXPECT_FALSE(written);
    // The box list is not cleared after the first import, so this also requires that the first
    // import showed no box.
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].kind, IDBImportServices::Error);
    // rfind with start position 0 can match only at the beginning, so this is a test for the
    // prefix: the text must open with the installation that was not written.
    EXPECT_EQ(ui->boxes[0].text.rfind("[300010186] \"", 0), 0u) << ui->boxes[0].text;
    EXPECT_NE(ui->boxes[0].text.find("\"\n[300010187]"), std::string::npos) << ui->boxes[0].text;
    EXPECT_EQ(Rows("EI_TRI_Result"), results);
    EXPECT_EQ(Rows("EI_TestReport"), reports);
}

// Every table the import writes names a refused right in the user's words.
TEST(ImportTables, EveryWrittenTableHasRefusalTexts) {
    // Checks both rights for each table, since a table may have a text for a refused insert and
    // none for a refused update. A number of 0 counts as no text. A table added to kDBImportTables
    // is covered without a change here.
    for (int table : kDBImportTables)
        for (int privilege : {kPrivilegeInsert, kPrivilegeUpdate})
            EXPECT_NE(PrivilegeRefusalTextNumber(table, privilege), 0) << table << " privilege " << privilege;
}

TEST_F(Import, RefusedChangeSkipsThatRecordOnly) {
    // Customer and facility exist beforehand with the numbers of the data set, so the import has
    // to change the facility instead of creating it. Only then does the missing right to change
    // matter.
    host::db::Exec("INSERT INTO Customer (CUST_ID, F_ACRONYM, CUST_NO) VALUES (50, 'Smith', 'K1')");
    host::db::Exec("INSERT INTO EI_Facility (K_ID, K_CUSTOMER_ID, F_NO, F_DSGN) VALUES (60, 50, 'A1', 'Old name')");
    // EI_Facility keeps 1 but loses 2, the opposite of the refused create test: creating stays
    // allowed, changing does not. The import must then succeed and leave only this record as it
    // was.
    Rights("* = 1,2,5\nEI_Facility = 1,5\n");
    DataSet d;
    CDBImport writer;
    ASSERT_TRUE(writer.Import(d.db, d.filter, d.device)) << "the user went on after the warning";
    EXPECT_EQ(TextOf("SELECT F_DSGN FROM EI_Facility"), "Old name");
    EXPECT_EQ(Rows("EI_Circuit"), 1) << "the rest of the installation is written";
    EXPECT_FALSE(ui->Shown(IDBImportServices::Error, ""));
}

TEST_F(Import, DeclinedPreCheckStartsNothing) {
    Rights("* = 1,2,5\nCustomer = 2,5\n");
    // Answering no to the warning has to end the import before anything is written. It returns
    // false, but as this was the user's own choice, no error box may follow.
    ui->answerYes = false;
    DataSet d;
    CDBImport writer;
    EXPECT_FALSE(writer.Import(d.db, d.filter, d.device));
    EXPECT_TRUE(ui->Shown(IDBImportServices::YesNoWarning, "[600020042]"));
    EXPECT_FALSE(ui->Shown(IDBImportServices::Error, ""));
    ExpectNothingWritten();
}

TEST_F(Import, CancelMidwayRollsBack) {
    // 0 cancels at the first step, before anything was counted; 3 and 8 cancel after that many
    // steps, with work already under way. Each has to leave the tables empty, which also gives the
    // next round a clean start.
    for (int at : {0, 3, 8}) {
        ui->cancelAfterSteps = at;
        // The step counter runs on across imports. Without the reset, the next round would compare
        // its limit with steps from the round before.
        ui->steps = 0;
        DataSet d;
        CDBImport writer;
        EXPECT_FALSE(writer.Import(d.db, d.filter, d.device)) << at;
        ExpectNothingWritten();
    }
}

// Results are numbered in groups by their test moment, whatever order the data set gives them
// in and whether or not the user filters them first; they are stored in the order they were made.
TEST_F(Import, ResultsAreGroupedByTheirTestMoment) {
    for (bool filtered : {false, true}) {
        SCOPED_TRACE(filtered ? "with the result filter" : "without the result filter");
        // Opens a new empty database for each round, so the counts and the K_ID order of the
        // filtered round do not include rows of the unfiltered one.
        host::db::Open(":memory:");
        ui->settings.MeasurementFilter = filtered;
        DataSet d;  // its own measurement at 28.11.2026 10:00:05
        d.Measure(d.circuit, "RISO", "RISO", "0.7", "MOhm", "true", "27.11.2026 08:00:00");
        d.Measure(d.circuit, "RISO", "RISO", "0.8", "MOhm", "true", "29.11.2026 10:00:00");
        d.Measure(d.circuit, "RISO", "RISO", "0.9", "MOhm", "true", "27.11.2026 08:00:00");
        CDBImport writer;
        ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
        // Sorted by moment, 27.11. 08:00 is group 1, 28.11. 10:00:05 group 2 and 29.11. 10:00
        // group 3. The list order 28, 27, 29, 27 therefore gives 2, 1, 3, 1, and the two results
        // of the same moment share a group.
        EXPECT_EQ(Column("SELECT F_GROUPING_NO FROM EI_TRI_Result WHERE F_CATEGORY = 3 ORDER BY K_ID"),
                  (std::vector<std::string>{"2", "1", "3", "1"}));
        EXPECT_EQ(Column("SELECT F_VALUE FROM EI_TRI_Result WHERE F_CATEGORY = 3 ORDER BY K_ID"),
                  (std::vector<std::string>{"0,55", "0,7", "0,8", "0,9"}));
        // The counter is not reset between rounds. The expected 0 and then 1 hold because the
        // round without the filter runs first.
        EXPECT_EQ(ui->filterShown, filtered ? 1 : 0);
    }
}

TEST_F(Import, ResultFilterDecidesWhatIsStoredAndTheVerdict) {
    ui->settings.MeasurementFilter = true;
    {
        // The user keeps only the first row (in date order): the passed measurement; the failed
        // one never reaches the host, and the verdict follows what was stored.
        DataSet d;
        delete d.db.ObjectList[8];  // no defect this time
        // The list owns its elements, so the slot must be cleared after the delete or the element
        // would be freed twice. Clearing it instead of erasing keeps the other indices, and the
        // writer has to pass over the null entry.
        d.db.ObjectList[8] = nullptr;
        d.Measure(d.circuit, "RISO", "RISO", "0.2", "MOhm", "false", "29.11.2026 10:00:00");
        // The filter gets the rows in date order: the passed one of 28.11. comes before the failed
        // one of 29.11., so keeping one row drops the failure. The two stored results are this
        // measurement and the visual check.
        ui->keepRows = 1;
        CDBImport writer;
        ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
        EXPECT_EQ(Rows("EI_TRI_Result"), 2);
        EXPECT_EQ(TextOf("SELECT F_VALUE FROM EI_TRI_Result WHERE F_CATEGORY = 3"), "0,55");
        EXPECT_EQ(TextOf("SELECT F_RESULT FROM EI_TestReport"), "1");
    }
}

TEST_F(Import, ResultFilterCancelledStoresNoResultButItemsAndDefects) {
    ui->settings.MeasurementFilter = true;
    // Cancelling the filter is no cancel of the import: the import still succeeds and stores the
    // rest. Only the measurements (category 3) are missing, while the visual check and the defect
    // stay.
    ui->filterAnswer = EResultFilter::Cancelled;
    DataSet d;
    CDBImport writer;
    ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM EI_TRI_Result WHERE F_CATEGORY = 3"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM EI_TRI_Result WHERE F_CATEGORY = 1"), 1);
    EXPECT_EQ(Rows("EI_TRI_Defect"), 1);
    bool told = false;
    // Searches all messages, as the position of the note about the results left out is not part of
    // what is tested.
    for (const UnicodeString& m : writer.GetMessages()) told = told || m.ToUtf8().find("300001251") != std::string::npos;
    EXPECT_TRUE(told);
}

TEST_F(Import, ResultFilterFailureRollsBackWithItsMessage) {
    ui->settings.MeasurementFilter = true;
    // Unlike Cancelled, Failed has to undo the installation. The text expected below is the one
    // the scripted filter puts into its message argument, so it must travel from there to the
    // error box.
    ui->filterAnswer = EResultFilter::Failed;
    DataSet d;
    CDBImport writer;
    EXPECT_FALSE(writer.Import(d.db, d.filter, d.device));
    EXPECT_TRUE(ui->Shown(IDBImportServices::Error, "template database missing"));
    ExpectNothingWritten();
}

// A host that refuses the commit and keeps the transaction open (a deferred constraint here):
// the writer says so, naming the installation, and rolls back, so nothing stays open.
TEST_F(Import, RefusedCommitRollsBackAndSaysSo) {
    // SQLite checks foreign keys only when this is on, and changing it inside a transaction has no
    // effect, so it is set before the import starts.
    host::db::Exec("PRAGMA foreign_keys = ON");
    host::db::Exec("CREATE TABLE CommitGuard(p INTEGER REFERENCES Customer(CUST_ID) DEFERRABLE INITIALLY DEFERRED)");
    // Creating the facility inserts -1 into CommitGuard, a customer that does not exist. As the
    // constraint is deferred, that insert itself succeeds and only the commit is refused, which is
    // the moment this test needs.
    host::db::Exec("CREATE TRIGGER RefuseCommit AFTER INSERT ON EI_Facility BEGIN INSERT INTO CommitGuard VALUES (-1); END");
    DataSet d;
    CDBImport writer;
    bool written = true;
    EXPECT_NO_THROW(written = writer.Import(d.db, d.filter, d.device));
    EXPECT_FALSE(written);
    // A refused commit must be told apart from a cancel: Import returns false for both, but only a
    // cancel may set Cancelled.
    EXPECT_FALSE(writer.Cancelled());
    // Without the rollback SQLite would keep the transaction open after the refused commit, and
    // whatever used the database next would run inside it.
    EXPECT_FALSE(host::db::InTransaction());
    EXPECT_TRUE(ui->Shown(IDBImportServices::Error, "[300010186] \"Plant\"\n")) << (ui->boxes.empty() ? "" : ui->boxes.back().text);
    // The trigger goes first, as it inserts into the table dropped after it. Dropping both and
    // turning foreign keys off restores the database for later use.
    host::db::Exec("DROP TRIGGER RefuseCommit");
    host::db::Exec("DROP TABLE CommitGuard");
    host::db::Exec("PRAGMA foreign_keys = OFF");
    ExpectNothingWritten();
}

// A Cancel that no step raised (pressed while the last box was up) leaves the installation
// committed and tells the command to end the pass; a cancel raised midway does too.
TEST_F(Import, ACancelEndsThePassWhetherOrNotAStepRaisedIt) {
    {
        ui->cancelPressed = true;
        DataSet d;
        CDBImport writer;
        // Cancelled and the return value are independent: here the import returns true because the
        // installation was committed, yet Cancelled is also true so that the caller stops before
        // the next one.
        EXPECT_TRUE(writer.Import(d.db, d.filter, d.device));
        EXPECT_TRUE(writer.Cancelled());
        EXPECT_EQ(Rows("EI_Facility"), 1);
    }
    {
        ui->cancelPressed = false;
        // Three steps pass and the fourth throws. The single facility counted below is the one the
        // first block committed, so the cancel must not undo it or add another.
        ui->cancelAfterSteps = 3;
        ui->steps = 0;
        DataSet d;
        d.filter.Installation.id = "A2";
        CDBImport writer;
        EXPECT_FALSE(writer.Import(d.db, d.filter, d.device));
        EXPECT_TRUE(writer.Cancelled());
        EXPECT_EQ(Rows("EI_Facility"), 1);
    }
}

// What a writer kept of an installation that was rolled back is gone with it: the same writer
// makes the parts and types again and links the records it stores to rows that exist.
TEST_F(Import, AWriterAfterARollbackLinksOnlyToRowsThatExist) {
    ui->settings.MeasurementFilter = true;
    ui->filterAnswer = EResultFilter::Failed;  // fails once the structure and its types are made
    // Declared outside the block on purpose: both imports go through this one writer, so anything
    // it remembers from the first could reach the second.
    CDBImport writer;
    {
        DataSet d;
        ASSERT_FALSE(writer.Import(d.db, d.filter, d.device));
    }
    ExpectNothingWritten();
    ui->filterAnswer = EResultFilter::Confirmed;
    DataSet d;
    ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
    // Each LEFT JOIN keeps records whose link finds no row, and the IS NULL condition counts just
    // those. An id remembered from the rolled back run would appear here as a count above 0.
    for (const char* sql :
         {"SELECT COUNT(*) FROM EI_Circuit c LEFT JOIN EI_CableType t ON t.K_ID = c.K_CABLE_TYPE_ID WHERE t.K_ID IS NULL",
          "SELECT COUNT(*) FROM EI_Circuit c LEFT JOIN EI_OCP_Type t ON t.K_ID = c.K_OCP_TYPE_ID WHERE t.K_ID IS NULL",
          "SELECT COUNT(*) FROM EI_Circuit c LEFT JOIN EI_Distributor t ON t.K_ID = c.K_DISTRIBUTOR_ID "
          "WHERE t.K_ID IS NULL",
          "SELECT COUNT(*) FROM EI_TRI_Result r LEFT JOIN EI_Circuit t ON t.K_ID = r.K_TREE_PART_ID "
          "WHERE r.F_CATEGORY = 3 AND t.K_ID IS NULL"})
        EXPECT_EQ(Count(sql), 0) << sql;
    // The queries above would also give 0 on empty tables. These counts show that the second
    // import really wrote the type and the measurement.
    EXPECT_EQ(Rows("EI_CableType"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM EI_TRI_Result WHERE F_CATEGORY = 3"), 1);
}

TEST_F(Import, ProtectedReportIsNeverContinued) {
    {
        DataSet d;
        CDBImport writer;
        ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
    }
    // Without the right to create trees the tree stays; the protected report is not extended.
    Rights("* = 1,2,5\nEI_FacilityTree = 2,5\n");
    // Set directly in the database after the first import, so the second one meets a protected
    // report it did not see being protected.
    host::db::Exec("UPDATE EI_TestReport SET F_PROTECTED = 1");
    ui->answerYes = true;
    DataSet d;
    d.Measure(d.circuit, "RISO", "RISO", "700", "kOhm", "true", "05.12.2026 10:00:00");
    CDBImport writer;
    ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
    // The question about a new test or an extension makes no sense for a report that cannot be
    // continued: the writer must start a new report without asking.
    EXPECT_EQ(ui->askedNewTest, 0);
    EXPECT_EQ(Rows("EI_TestReport"), 2);
    // Two is what the first import stored, the measurement and the visual check. The new result of
    // 05.12. must go into the second report.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM EI_TRI_Result r JOIN EI_TestReport t ON r.K_TEST_REPORT_ID = t.K_ID "
                    "WHERE t.F_PROTECTED = 1"),
              2)
        << "the protected report keeps what it had";
}

TEST_F(Import, ExistingFacilityWithoutDetailsStillLinksWhatTheImportCreated) {
    host::db::Exec("INSERT INTO Customer (CUST_ID, F_ACRONYM, CUST_NO) VALUES (50, 'Smith', 'K1')");
    host::db::Exec("INSERT INTO EI_Facility (K_ID, K_CUSTOMER_ID, F_NO, F_DSGN) VALUES (60, 50, 'A1', 'Kept name')");
    // Switches off updating the details of existing records. The current tree and report are
    // links, not details, so they must be set even so; the inner joins find facility 60 only if
    // both point to existing rows.
    ui->settings.ImportEI_UpdateDetails = false;
    DataSet d;
    CDBImport writer;
    ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM EI_Facility f JOIN EI_FacilityTree t ON f.K_CUR_TREE_ID = t.K_ID "
                    "JOIN EI_TestReport r ON f.K_TEST_REPORT_ID = r.K_ID WHERE f.K_ID = 60"),
              1);
    EXPECT_EQ(TextOf("SELECT F_DSGN FROM EI_Facility"), "Kept name");
}

TEST_F(Import, EmptyChosenNameKeepsTheDesignation) {
    host::db::Exec("INSERT INTO Customer (CUST_ID, F_ACRONYM, CUST_NO) VALUES (50, 'Smith', 'K1')");
    host::db::Exec("INSERT INTO EI_Facility (K_ID, K_CUSTOMER_ID, F_NO, F_DSGN) VALUES (60, 50, 'A1', 'Kept name')");
    // With this setting the name chosen for the facility comes out empty. An empty name must not
    // overwrite the designation already stored, although updating details is not switched off
    // here.
    ui->settings.ImportExportNameAs = 0;
    DataSet d;
    CDBImport writer;
    ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
    EXPECT_EQ(TextOf("SELECT F_DSGN FROM EI_Facility"), "Kept name");
}

TEST_F(Import, CustomerOfAnotherNumberIsNeverTakenSilently) {
    // Smith, Smith*, ... up to the 20-character limit all carry other numbers.
    std::string acronym = "Smith", number = "K1";
    // Number and acronym grow by one star per round, but the number sets the end: from "K1" with 2
    // characters to 20 gives 19 customers, X0 to X18. The variants the writer can try are thus
    // taken by customers with other numbers.
    for (int i = 0; number.size() <= 20; ++i, acronym += "*", number += "*")
        host::db::Exec("INSERT INTO Customer (CUST_ID, F_ACRONYM, CUST_NO) VALUES (" + std::to_string(100 + i) +
                       ", '" + acronym + "', 'X" + std::to_string(i) + "')");
    ui->customerChoice = 0;
    DataSet d;
    CDBImport writer;
    // Import returns true although nothing was written for the facility: declining to choose a
    // customer, scripted as 0, is not treated as an error. The user is told by an information box
    // instead.
    ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
    EXPECT_TRUE(ui->Shown(IDBImportServices::Information, "[300001501]"));
    EXPECT_EQ(Rows("EI_Facility"), 0) << "no customer chosen: nothing written for it";
}

TEST_F(Import, CustomerNumberClashGetsAStar) {
    // Same acronym but another number, so this is a different customer. The imported one has to be
    // stored beside it, as "Smith*" with number "K1*".
    host::db::Exec("INSERT INTO Customer (CUST_ID, F_ACRONYM, CUST_NO) VALUES (50, 'Smith', 'K7')");
    // The second run looks for K1 again and must recognise the starred customer made by the first.
    // Otherwise it would add a third row, such as one with two stars.
    for (int run = 0; run < 2; ++run) {
        DataSet d;
        CDBImport writer;
        ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
    }
    EXPECT_EQ(Column("SELECT F_ACRONYM || '/' || CUST_NO FROM Customer ORDER BY CUST_ID"),
              (std::vector<std::string>{"Smith/K7", "Smith*/K1*"}));
}

TEST_F(Import, BondingConductorWithoutBusbarIsStored) {
    DataSet d;
    CDBImport writer;
    ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
    // The missing bar must be stored as NULL, and the conductor must not be dropped for lack of
    // one. The second query checks the counterpart, whose link has to reach the existing bar.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM EI_EPB_Conductor WHERE F_NO = 'PA2' AND K_EPB_BAR_ID IS NULL"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM EI_EPB_Conductor c JOIN EI_EPB_Bar b ON c.K_EPB_BAR_ID = b.K_ID "
                    "WHERE c.F_NO = 'PA1.1'"),
              1);
}

TEST_F(Import, VerificationsAreWrittenOncePerMeasurementAndNotRepeated) {
    for (int run = 0; run < 2; ++run) {
        DataSet d;
        CMeasurementObject* m = d.Measure(d.circuit, "PRCD", "RISO", "550", "kOhm", "true", "28.11.2026 11:00:00");
        // The copy gives the measurement two results with one verification. Written once per
        // result, the verification would appear twice in the first run already; the second run
        // checks that it is recognised as stored.
        CStr_RESULT second = m->ResultList[0];
        second.variable = "RISO2";
        m->ResultList.push_back(second);
        m->VerificationList.push_back({"DREHFELD", "rechts", "", "true"});
        CDBImport writer;
        ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM EI_TRI_Result WHERE F_DSGN = 'DREHFELD'"), 1);
}

TEST_F(Import, OneWriterWritesTwoInstallationsEachIntoItsOwnTree) {
    DataSet d;
    // The parent of the cabinet is the plant, and its parent is the customer, so the depot becomes
    // a second installation of the same customer.
    auto* second = d.Add<CStr_BUILDING>(d.cabinet->GetParent()->GetParent(), "A2", "Depot");
    // Uses the number UV1 again on purpose. Numbers have to be unique only within one
    // installation, so both keep it, each in its own tree, and no warning about changed numbers
    // may appear.
    auto* cabinet = d.Add<CStr_DISTRIBUTIONCABINET>(second, "UV1", "Depot board");
    d.Measure(cabinet, "RISO", "RISO", "800", "kOhm", "false", "30.11.2026 08:00:00");
    CDBImport writer;
    ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
    CFilterObject depot = d.filter;
    depot.Installation.id = "A2", depot.Installation.txt = "Depot";
    ASSERT_TRUE(writer.Import(d.db, depot, d.device));
    EXPECT_EQ(Rows("EI_Facility"), 2);
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT K_FACILITY_TREE_ID) FROM EI_Distributor WHERE F_NO = 'UV1'"), 2);
    EXPECT_FALSE(ui->Shown(IDBImportServices::Warning, "[300040106]"));
    // The depot's report holds only its own failed measurement; the plant's stays its own.
    EXPECT_EQ(Column("SELECT F_RESULT FROM EI_TestReport ORDER BY K_ID"), (std::vector<std::string>{"3", "3"}));
    EXPECT_EQ(Column("SELECT COUNT(*) FROM EI_TRI_Result GROUP BY K_TEST_REPORT_ID ORDER BY K_TEST_REPORT_ID"),
              (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(writer.GetMessages().size(), 3u) << "the second installation starts with an empty message list";
}

// The filter names an installation by number and designation under its customer's: two
// installations of the data set alike in both are written as one, their elements in list order;
// one of that name under another customer, or under none, stays out.
TEST_F(Import, InstallationsOfOneNameUnderOneCustomerAreWrittenAsOne) {
    DataSet d;
    // Same parent, number and designation as the plant, so the filter matches both buildings. UV2
    // must end up in the same facility and tree as UV1.
    auto* twin = d.Add<CStr_BUILDING>(d.cabinet->GetParent()->GetParent(), "A1", "Plant");
    d.Measure(d.Add<CStr_DISTRIBUTIONCABINET>(twin, "UV2", "Second board"), "RISO", "RISO", "700", "kOhm", "true",
              "28.11.2026 11:00:00");
    auto* other = d.Add<CStr_CUSTOMER>(nullptr, "K2", "Jones");
    d.Measure(d.Add<CStr_DISTRIBUTIONCABINET>(d.Add<CStr_BUILDING>(other, "A1", "Plant"), "UV3", "Other board"),
              "RISO", "RISO", "600", "kOhm", "true", "28.11.2026 12:00:00");
    d.Measure(d.Add<CStr_DISTRIBUTIONCABINET>(d.Add<CStr_BUILDING>(nullptr, "A1", "Plant"), "UV4", "Loose board"),
              "RISO", "RISO", "500", "kOhm", "true", "28.11.2026 13:00:00");
    CDBImport writer;
    ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
    EXPECT_EQ(Rows("EI_Facility"), 1);
    // UV3 under customer K2 and UV4 under a building without a customer are missing here, although
    // their buildings are called A1 and Plant as well. This shows that the customer is part of the
    // match.
    EXPECT_EQ(Column("SELECT F_NO FROM EI_Distributor ORDER BY K_ID"), (std::vector<std::string>{"UV1", "UV2"}));
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT K_FACILITY_TREE_ID) FROM EI_Distributor"), 1);
}

TEST_F(Import, DesignationModeNumbersByTextAndFindsLocationsByName) {
    // With this setting the number fields are filled from the element texts, so the facility is
    // stored as "Plant" instead of "A1" and the circuit as "Kitchen" instead of "1".
    ui->settings.ImportExportNoAs = 1;
    // The second run has to find the location by its designation "Room 1"; if the lookup missed,
    // EI_Location would hold two rows.
    for (int run = 0; run < 2; ++run) {
        DataSet d;
        CDBImport writer;
        ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
    }
    EXPECT_EQ(TextOf("SELECT F_NO FROM EI_Facility"), "Plant");
    EXPECT_EQ(TextOf("SELECT F_NO FROM EI_Circuit"), "Kitchen");
    EXPECT_EQ(Rows("EI_Location"), 1) << "found again by its designation";
    EXPECT_EQ(TextOf("SELECT F_DSGN FROM EI_Location"), "Room 1");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM EI_Equipment e JOIN EI_Location l ON e.K_LOCATION_ID = l.K_ID"), 1);
}

TEST_F(Import, DuplicateNumbersInOneInstallationGetAStar) {
    DataSet d;
    // Puts the second circuit 1 below another cabinet. It gets a star all the same, which shows
    // that numbers are compared across the whole installation and not per cabinet.
    auto* other = d.Add<CStr_DISTRIBUTIONCABINET>(d.cabinet->GetParent(), "UV2", "Sub board");
    d.Add<CStr_CIRCUIT>(other, "1", "Second circuit one");
    CDBImport writer;
    ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
    EXPECT_EQ(Column("SELECT F_NO FROM EI_Circuit ORDER BY K_ID"), (std::vector<std::string>{"1", "1*"}));
    EXPECT_TRUE(ui->Shown(IDBImportServices::Warning, "[300030424]"));
}

// An object without a number gets one from the facility's counter; the objects after it are
// compared with that number, not with the empty one it came with.
TEST_F(Import, ObjectsWithoutNumbersGetCountedNumbersAndLaterObjectsMeetThem) {
    struct Case {
        const char* second;
        std::vector<std::string> stored;
        bool box;
    };
    int installation = 0;
    // The first circuit is given an empty number and gets 1 from the counter. A second empty one
    // gets 2, with no warning, since no given number was changed. A second one that brings 1 meets
    // the counted number, becomes 1* and is reported.
    for (const Case& c : {Case{"", {"1", "2"}, false}, Case{"1", {"1", "1*"}, true}}) {
        SCOPED_TRACE(c.second);
        ui->boxes.clear();
        DataSet d;
        // Each case in an installation of its own, so both start from the counter's first number.
        const std::string number = "N" + std::to_string(++installation);
        // The building and the filter have to change together, or the writer would not find the
        // installation. N1 and N2 make two separate facilities in the same database.
        d.cabinet->GetParent()->id = number.c_str();
        d.filter.Installation.id = number.c_str();
        d.circuit->id = "";
        d.Add<CStr_CIRCUIT>(d.cabinet, c.second, "Second circuit");
        // Highest circuit id before the import, 0 for an empty table. The query after the import
        // reads only ids above it, so circuits of the case before stay out.
        const int64_t before = Count("SELECT COALESCE(MAX(K_ID), 0) FROM EI_Circuit");
        CDBImport writer;
        ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
        EXPECT_EQ(Column("SELECT F_NO FROM EI_Circuit WHERE K_ID > " + std::to_string(before) + " ORDER BY K_ID"),
                  c.stored);
        EXPECT_EQ(ui->Shown(IDBImportServices::Warning, "[300030424]"), c.box);
    }
}

// One box per installation names the installation and each element whose number changed once,
// also one that took two tries; the numbers stand as the instrument had them.
TEST_F(Import, TheBoxOfChangedNumbersNamesTheInstallationAndEachChangeOnce) {
    DataSet d;
    // With circuit 1 of the data set, this one becomes 1*. The next finds both 1 and 1* taken and
    // becomes 1**, after two tries, but it still may be listed only once.
    d.Add<CStr_CIRCUIT>(d.cabinet, "1", "Second circuit one");
    d.Add<CStr_CIRCUIT>(d.cabinet, "1", "Third circuit one");
    CDBImport writer;
    ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
    std::vector<std::string> warnings;
    for (const auto& b : ui->boxes)
        if (b.kind == IDBImportServices::Warning) warnings.push_back(b.text);
    ASSERT_EQ(warnings.size(), 1u);
    // The full text is compared so that order and separators count too: installation and customer
    // first, then one line per changed circuit. Both lines show 1, not the starred numbers stored.
    EXPECT_EQ(warnings[0], "\"Plant\" (Smith)\n[300040106]\n\n[300030424][300040107]1 | Second circuit one\n"
                           "1 | Third circuit one\n");
}

// Each object of a number already taken gets the first free number of stars, also where the
// taken ones came with stars of their own or stand between; the box names each changed object
// once, with its number as the instrument had it.
TEST_F(Import, EachDuplicateNumberGetsTheFirstFreeNumberOfStars) {
    struct Case {
        std::vector<const char*> numbers;  // of the circuits after the cabinet's circuit 1
        std::vector<std::string> stored;
        std::vector<int> changed;  // the circuits the box lists
    } const cases[] = {
        {{"1", "1", "1"}, {"1", "1*", "1**", "1***"}, {0, 1, 2}},
        {{"1", "1*", "1"}, {"1", "1*", "1**", "1***"}, {0, 1, 2}},
        {{"1**", "1", "1"}, {"1", "1**", "1*", "1***"}, {1, 2}},
        {{"1*", "1", "1*"}, {"1", "1*", "1**", "1***"}, {1, 2}},
        {{"2", "2", "1", "2*"}, {"1", "2", "2*", "1*", "2**"}, {1, 2, 3}},
    };
    int installation = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.back());
        // Boxes pile up over the cases; without clearing them the check for exactly one warning
        // would fail from the second case on.
        ui->boxes.clear();
        DataSet d;
        // Each case in an installation of its own.
        const std::string number = "N" + std::to_string(++installation);
        d.cabinet->GetParent()->id = number.c_str();
        d.filter.Installation.id = number.c_str();
        std::string listed;
        for (size_t i = 0; i < c.numbers.size(); ++i) {
            const std::string name = "Circuit " + std::to_string(i);
            d.Add<CStr_CIRCUIT>(d.cabinet, c.numbers[i], name.c_str());
            std::string asMeasured = c.numbers[i];
            // The box shows numbers without stars, also for an element that came with some: a
            // given 1* is expected in the list as 1.
            asMeasured.erase(std::remove(asMeasured.begin(), asMeasured.end(), '*'), asMeasured.end());
            if (std::find(c.changed.begin(), c.changed.end(), static_cast<int>(i)) != c.changed.end())
                listed += asMeasured + " | " + name + "\n";
        }
        const int64_t before = Count("SELECT COALESCE(MAX(K_ID), 0) FROM EI_Circuit");
        CDBImport writer;
        ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
        EXPECT_EQ(Column("SELECT F_NO FROM EI_Circuit WHERE K_ID > " + std::to_string(before) + " ORDER BY K_ID"),
                  c.stored);
        std::vector<std::string> warnings;
        for (const auto& b : ui->boxes)
            if (b.kind == IDBImportServices::Warning) warnings.push_back(b.text);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], "\"Plant\" (Smith)\n[300040106]\n\n[300030424][300040107]" + listed);
    }
}

TEST_F(Import, RealisticSampleFileIsWritten) {
    CCompleteXMLObject data;
    CXml_Import reader;
    ASSERT_EQ(reader.Import(data, UnicodeString::FromUtf8(ZENTA_SAMPLES_DIR "/dataset-small.xml"), false), 0);
    CFilterObject filter;
    // Takes the first building that has a parent and builds the filter from both, so the test does
    // not depend on the names in the sample file. Null entries are possible in the list and are
    // skipped.
    for (CStr_DBBase* e : data.Database.ObjectList)
        if (e && e->GetTypeId() == kBuilding && e->GetParent()) {
            filter.Installation.id = e->id, filter.Installation.txt = e->txt;
            filter.Customer.id = e->GetParent()->id, filter.Customer.txt = e->GetParent()->txt;
            break;
        }
    CDBImport writer;
    ASSERT_TRUE(writer.Import(data.Database, filter, data.TestDevice));
    EXPECT_EQ(Rows("EI_Facility"), 1);
    // For equipment and results only the presence of rows is checked, so their exact number in the
    // sample file may change; one facility and one used test device are required.
    EXPECT_GT(Rows("EI_Equipment"), 0);
    EXPECT_GT(Rows("EI_TRI_Result"), 0);
    EXPECT_EQ(Rows("EI_UsedTestEquipment"), 1);
    EXPECT_EQ(TextOf("SELECT F_SERIAL_NO FROM TestEquipment"), "21380457");
}

TEST_F(Import, NewReportTakesTheGeneralTestStepsTheIntervalAndTheDueDate) {
    using host::db::Exec;
    // The rows form a chain the writer has to follow: facility 60 has type 7, whose list item 21
    // names task 20; item 31 leads from there to spec 30, group 40, step 50 and work step 60. A
    // broken link would leave the new report without the general step.
    Exec("INSERT INTO Customer (CUST_ID, F_ACRONYM, CUST_NO) VALUES (50, 'Smith', 'K1')");
    Exec("INSERT INTO EI_FacilityType (K_ID, F_DSGN) VALUES (7, 'Office')");
    Exec("INSERT INTO EI_Facility (K_ID, K_CUSTOMER_ID, K_FACILITY_TYPE_ID, F_HAZARD_CLASS, F_NO, F_DSGN) "
         "VALUES (60, 50, 7, 2, 'A1', 'Plant')");
    // Hazard class 2 has no unit of its own: class 1 says six months.
    Exec("INSERT INTO EI_Task (K_ID, K_TASK_KIND_ID, F_AUTO_UPDATE, F_INTERVAL_1, F_INTERVAL_UNIT_1, "
         "F_INTERVAL_2, F_INTERVAL_UNIT_2) VALUES (20, 1, 1, 6, 2, 99, -1)");
    Exec("INSERT INTO EI_TaskListItem_FacilityType (K_ID, K_OWNER_ID, F_ENABLED, K_TASK_ID) VALUES (21, 7, 1, 20)");
    Exec("INSERT INTO EI_TestSpec (K_ID, F_DSGN) VALUES (30, 'Spec')");
    Exec("INSERT INTO EI_TaskTestSpecItem (K_ID, K_TASK_ID, F_ENABLED, K_TEST_SPEC_ID) VALUES (31, 20, 1, 30)");
    Exec("INSERT INTO EI_TestStepGroup (K_ID, K_FORM_SPEC_ID, F_DSGN) VALUES (40, 30, 'Visual')");
    Exec("INSERT INTO EI_QWorkStep (K_ID, F_DSGN, F_VAR_NAME, F_VALUE_TYPE, F_DEFAULT_S) "
         "VALUES (60, 'Protective conductor', 'PE', 3, 'ok')");
    Exec("INSERT INTO EI_TestStep (K_ID, K_TEST_STEP_GROUP_ID, K_WORK_STEP_CID, K_WORK_STEP_ID, F_WBE) "
         "VALUES (50, 40, 521, 60, 1)");
    // Belongs to facility 60 through K_OWNER_ID and to the same task kind as task 20, so the
    // import has to update this row instead of adding another.
    Exec("INSERT INTO EI_DueDate (K_ID, K_OWNER_ID, K_TASK_KIND_ID, F_USER_STATUS) VALUES (70, 60, 1, 'I')");
    ui->settings.TaskKind = u"BROVEK";
    DataSet d;
    delete d.db.ObjectList[8];  // no defect: the report passes
    d.db.ObjectList[8] = nullptr;
    CDBImport writer;
    ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));

    // The general step is stored with category 0. Designation and default value "ok" come from the
    // work step, the group name from the test step group.
    EXPECT_EQ(TextOf("SELECT r.F_DSGN || '|' || r.F_VALUE || '|' || g.F_DSGN FROM EI_TRI_Result r "
                     "JOIN EI_TRI_Group g ON r.K_TRI_GROUP_ID = g.K_ID WHERE r.F_CATEGORY = 0"),
              "Protective conductor|ok|Visual");
    // The report begins on the day of the measurements, 28.11.2026. Six months from class 1 lead
    // to 28.05.2027; the 99 of class 2 must not be used, since its unit is -1.
    double begin = EncodeDate(2026, 11, 28).Val, next = EncodeDate(2027, 5, 28).Val;
    EXPECT_EQ(TextOf("SELECT F_RESULT FROM EI_TestReport"), "1");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM EI_TestReport WHERE F_BEGIN_DATE = " + std::to_string(begin) +
                    " AND F_NEXT_DATE = " + std::to_string(next)),
              1);
    EXPECT_EQ(TextOf("SELECT F_STATUS || F_USER_STATUS FROM EI_DueDate WHERE K_ID = 70"), "3A");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM EI_DueDate WHERE F_DATE = " + std::to_string(next)), 1);
    EXPECT_EQ(Rows("EI_DueDate"), 1);
}

TEST_F(Import, ProtectedTreeThatTheHostDoesNotDuplicateGetsANewEmptyTree) {
    {
        DataSet d;
        CDBImport writer;
        ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
    }
    // A protected tree may not be written to, so the writer asks for a duplicate. The scripted
    // services answer 0, and it has to make an empty tree and fill that from the data set.
    host::db::Exec("UPDATE EI_FacilityTree SET F_PROTECTED = 1");
    DataSet d;
    CDBImport writer;
    ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
    EXPECT_EQ(Rows("EI_FacilityTree"), 2);
    // The facility must have moved to the new, unprotected tree; a current tree still pointing to
    // the old one gives 0.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM EI_Facility f JOIN EI_FacilityTree t ON f.K_CUR_TREE_ID = t.K_ID "
                    "WHERE t.F_PROTECTED = 0"),
              1);
    EXPECT_EQ(Rows("EI_TestReport"), 2) << "a new tree always starts a new report";
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT F_NO) FROM EI_FacilityTree"), 2) << "tree numbers stay unique";
}

TEST_F(Import, WithoutATesterTheUserPicksAnEmployee) {
    host::db::Exec("INSERT INTO Employee (K_ID, F_NO, F_FIRST_NAME, F_LAST_NAME) VALUES (9, 'E9', '', 'Brown')");
    struct Case {
        int64_t choice;
        int64_t reports;
        const char* names;
    } const cases[] = {{0, 0, "<no row>"}, {9, 1, "Brown"}};
    // Both cases use one database. Without an employee (0) the import succeeds but writes no
    // report, so the second case, with employee 9, can still create the first one.
    for (const Case& c : cases) {
        DataSet d;
        for (CStr_DBBase* e : d.db.ObjectList) {
            // Both "undef." on measurements and an empty tester on report items have to count as
            // no tester; a name left in either place would be taken for the report.
            if (auto* m = dynamic_cast<CMeasurementObject*>(e)) m->tester = "undef.";
            if (auto* r = dynamic_cast<CStr_REPORT*>(e)) r->tester = "";
        }
        ui->employeeChoice = c.choice;
        CDBImport writer;
        ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
        EXPECT_TRUE(ui->Shown(IDBImportServices::Information, "[700020123]"));
        EXPECT_EQ(Rows("EI_TestReport"), c.reports);
        EXPECT_EQ(TextOf("SELECT F_TESTER_NAME FROM EI_TestReport"), c.names);
    }
}

// Calls the type lookup directly, several times on one writer, so each row depends on the types
// made by the rows before it. Keep the order of the table.
TEST_F(Import, TypeRecordsAreFoundAgainOrMadeUnique) {
    CDBImport writer;
    struct Rcd {
        const char *in, *idn, *type, *characteristic;
        int kind;
        const char* designation;
    } const rcds[] = {
        {"25 A", "30 mA", "A", "RCD", kRcd, "RCD A 25/0,03 A [300030423]"},
        {"25 A", "30 mA", "A", "RCD-S", kRcd, "RCD-S A 25/0,03 A [300030422]"},
        {"40", "300", "B", "", kRcm, "[RCM] B 40/0,3 A [300030423]"},
        {"25 A", "30 mA", "F - EV", "RCD", kRcd, "RCD 25/0,03 A [300030423]"},
        {"25 A", "30.0 mA", "A", "RCD", kRcd, "(1)RCD A 25/0,03 A [300030423]"},
        {"25 A", "30 mA", "A", "RCD", kRcd, "RCD A 25/0,03 A [300030423]"},
    };
    // Row 5 has "30.0 mA" in place of "30 mA": its designation would read the same as that of row
    // 1 although the fields differ, so it gets "(1)" in front. Row 6 repeats row 1 exactly and
    // must return the first type, which leaves five rows for six lookups.
    for (const Rcd& c : rcds) {
        CStr_DBBase* e = nullptr;
        if (c.kind == kRcd) {
            auto* r = new CStr_RCD(nullptr);
            r->nominalcurrent = c.in, r->nominalfaultcurrent = c.idn, r->type = c.type, r->characteristic = c.characteristic;
            e = r;
        } else {
            auto* r = new CStr_RCM(nullptr);
            r->nominalcurrent = c.in, r->nominalfaultcurrent = c.idn, r->type = c.type;
            e = r;
        }
        ZVRO::AwCEI_RCD_Type* t = writer.FindOrCreateRcdType(*e);
        ASSERT_NE(t, nullptr) << c.designation;
        EXPECT_EQ(t->GetF_DSGN(), AnsiString(c.designation));
        delete e;
    }
    EXPECT_EQ(Rows("EI_RCD_Type"), 5) << "the last one is found again";
    // The delay is taken from the characteristic RCD-S, the only one in the table with that
    // ending.
    EXPECT_EQ(TextOf("SELECT F_RESPONSE_DELAY FROM EI_RCD_Type WHERE F_DSGN LIKE 'RCD-S%'"), "1");

    CStr_CIRCUIT circuit(nullptr);
    // Only the first "&lt;" is turned into "<"; the second stays as it is in the expected
    // designation, with the current 16 behind it.
    circuit.characteristic = "gL/gG &lt; 0.4s &lt;";
    circuit.nominalcurrent = "16A";
    circuit.typeofconduction = "NYM-J", circuit.numberofconduction = "3", circuit.crosssection = "1.5";
    EXPECT_EQ(writer.FindOrCreateOcpType(circuit)->GetF_DSGN(), AnsiString("gL/gG < 0.4s &lt; 16"));
    EXPECT_EQ(writer.FindOrCreateCableType(circuit, false)->GetF_DSGN(), AnsiString("NYM-J 3x1,5"));
    // Compares pointers, not contents: a repeated lookup on the same writer must return the same
    // object.
    EXPECT_EQ(writer.FindOrCreateCableType(circuit, false), writer.FindOrCreateCableType(circuit, false));
    // A writer keeps what it found for the installation it writes; the next one asks the host again
    // and finds the designation taken by a type of other fields.
    host::db::Exec("UPDATE EI_CableType SET F_LEAD_COUNT = 5");
    CDBImport next;
    EXPECT_EQ(next.FindOrCreateCableType(circuit, false)->GetF_DSGN(), AnsiString("NYM-J 3x1,5*"));
    EXPECT_EQ(Rows("EI_CableType"), 2);
    // A cable without leads gives no type. Callers must therefore expect a null pointer from this
    // lookup.
    circuit.numberofconduction = "0";
    EXPECT_EQ(next.FindOrCreateCableType(circuit, false), nullptr);
}

TEST(MeasurementParameters, ConductorAndFactor) {
    // An unrelated parameter comes first, so the lookup has to go on past it. Its name stands in
    // the second field, while the one under test has its name in the first.
    auto params = [](const char* name, const char* value) {
        return std::vector<CStr_PARAMETER>{{"", "Prüfstrom", "200mA"}, {name, "", value}};
    };
    EXPECT_EQ(CDBImport::GetConductorIndex(params("Leiter", "L1-PE"), 6), 2);
    EXPECT_EQ(CDBImport::GetConductorIndex(params("Leiter", "L+N-PE"), 6), 13);
    // Without a parameter named "Leiter" the second argument comes back unchanged, here 6, even if
    // another parameter has a value that would fit.
    EXPECT_EQ(CDBImport::GetConductorIndex(params("Other", "L1-PE"), 6), 6);
    EXPECT_EQ(CDBImport::GetFactorCode(params("Faktor", "2.0x")), 81003);
    // With this name the result is 81000, which the decision table below also passes as factor in
    // all rows but the IDN one.
    EXPECT_EQ(CDBImport::GetFactorCode(params("Factor", "2.0X")), 81000);
    EXPECT_EQ(CDBImport::GetFactorCode(params("Faktor", "0.5 + 180")), 81006);
}

// Each row gives type, variable, factor and conductor with the expected code, where 0 means no
// code. The rows show that upper and lower case are treated alike, that a conductor in the
// variable's name counts ("RISO L2PE" gives 70109, plain "RISO" 70106), and that near misses such
// as "RLOX" get no code. For IDN with TA the factor 81003 is itself the code.
TEST(StdMeasuringCode, DecisionTable) {
    struct Case {
        const char16_t *type, *variable;
        int factor, conductor, code;
    } const cases[] = {
        {u"RISO", u"RISO L2PE", 81000, 6, 70109}, {u"RISO", u"RISO", 81000, 13, 1000009},
        {u"RISO", u"RISO", 81000, 6, 70106},      {u"RISO", u"LPE X", 81000, 6, 0},
        {u"riso", u"riso l2pe", 81000, 6, 70109}, {u"RLO", u"RLO- OFFSET", 81000, 6, 1000000},
        {u"RLO-25A", u"RLO+", 81000, 6, 1000011}, {u"RLOX", u"RLO", 81000, 6, 0},
        {u"IDN", u"TA", 81003, 6, 81003},         {u"ZLPE", u"ZLPE", 81000, 3, 50006},
        {u"ZLPE", u"ZLPE", 81000, 7, 50000},      {u"ZLN", u"ZLN", 81000, 8, 60004},
        {u"U", u"U", 81000, 6, 100000},           {u"U", u"XYZ", 81000, 6, 0},
        {u"ZANGE", u"IL1", 81000, 6, 130000},     {u"HV-AC", u"I", 81000, 6, 1000014},
        {u"REISO", u"REISO", 81000, 6, 1000018},  {u"RE-BAT", u"RE_BAT", 81000, 6, 90000},
        {u"RCM-UIDN", u"UI?N", 81000, 6, 82003},  {u"NONE", u"RISO", 81000, 6, 0},
    };
    // The conductor can change the code for the same type and variable: RISO gives 70106 with 6
    // but 1000009 with 13, the index that "L+N-PE" yields in the test above.
    for (const Case& c : cases)
        EXPECT_EQ(CDBImport::GetStdMeasuringCode(c.type, c.variable, c.factor, c.conductor), c.code)
            << UnicodeString(c.type).ToUtf8() << " " << UnicodeString(c.variable).ToUtf8();
}

}  // namespace
