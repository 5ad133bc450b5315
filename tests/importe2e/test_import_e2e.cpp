// The data-set import through the host program: from a file or from the instrument simulator,
// into a host database file, checked with SQL.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "HostRun.h"

using namespace importe2e;

namespace {

std::string Sample(const std::string& name) { return ReadAll(std::string(ZENTA_SOURCE_DIR) + "/data/samples/" + name); }

// An insulation measurement of the circuit at the given time of 01.12.2026.
std::string Riso(int id, const std::string& time, const std::string& value) {
    return "<MEASUREMENT id=\"" + std::to_string(id) + "\" txt=\"RISO " + std::to_string(id) +
           "\" type=\"RISO\" testdate=\"01.12.2026 " + time +
           "\" tester=\"M. Berger\" completed=\"1\" passed=\"1\">"
           "<RESULT variable=\"RISO\" value=\"" + value + "\" unit=\"MΩ\" lowerlimit=\"1.00MΩ\" upperlimit=\"\" "
           "lowertolerance=\"\" uppertolerance=\"\" setpoint=\"\" passed=\"1\"/></MEASUREMENT>";
}

// One customer with one building: a cabinet, an RCD, a circuit with equipment and the given
// measurements, a visual-inspection item and a defect.
std::string OneInstallation(const std::string& measurements, const std::string& orderNo = "T863P") {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<KELDRIX_M version=\"2.1\" date=\"2026-12-01 12:00:00\" language=\"de\" country=\"DE\">\n"
           "<TESTDEVICE manufacturer=\"KELDRIX\" type=\"ZENTA 863\" orderno=\"" + orderNo +
           "\" serialno=\"21380457\" firmware=\"2.04.1\" hardware=\"1.3\" calibdate=\"2026-03-02\" "
           "recalibdate=\"2027-03-02\" adjustmentdate=\"2026-03-01\" protocol=\"3\" xml=\"2.1\"/>\n"
           "<DATABASE version=\"2.1\" level=\"3\" size=\"0\" language=\"de\" country=\"DE\">\n"
           "<CUSTOMER id=\"2001\" txt=\"Hausverwaltung Lind\" comment=\"\">"
           "<BUILDING id=\"7\" txt=\"Lindenhof\" comment=\"\">"
           "<DISTRIBUTIONCABINET id=\"UV1\" txt=\"Unterverteilung Keller\" comment=\"\">"
           "<RCD id=\"Q1\" txt=\"FI 1\" nominalcurrent=\"40A\" nominalfaultcurrent=\"30mA\" type=\"A\" "
           "characteristic=\"RCD\" comment=\"\">"
           "<CIRCUIT id=\"F1\" txt=\"Flur\" typeofconduction=\"NYM-J\" numberofconduction=\"3\" "
           "crosssection=\"1,5 mm²\" characteristic=\"B\" nominalcurrent=\"16A\" nominalfaultcurrent=\"\" comment=\"\">" +
           measurements +
           "<ELECTRICALEQUIPMENT id=\"B1\" txt=\"Steckdose\" count=\"2\" type=\"Steckdose\" typeofconduction=\"\" "
           "numberofconduction=\"\" crosssection=\"\" location=\"Flur\" comment=\"\"/>"
           "</CIRCUIT></RCD></DISTRIBUTIONCABINET>"
           "<REPORT id=\"P1\" txt=\"Sichtprüfung\" type=\"Besichtigung\" testdate=\"01.12.2026 08:00:00\" "
           "tester=\"M. Berger\" testing=\"\" passed=\"true\" notpassed=\"false\"/>"
           "<REPORT id=\"P2\" txt=\"Abdeckung fehlt\" type=\"Fehler\" testdate=\"01.12.2026 08:05:00\" "
           "tester=\"M. Berger\" testing=\"\" passed=\"false\" notpassed=\"true\"/>"
           "</BUILDING></CUSTOMER>\n</DATABASE>\n</KELDRIX_M>\n";
}

const std::string kOneMeasurement = Riso(1, "09:00:00", "520MΩ");

// The small sample holds three installations (one of them empty) of two customers.
TEST_F(HostImport, FirstImportOfTheSmallSampleWritesItsInstallationsTableByTable) {
    WriteAll(tmp / "small.xml", Sample("dataset-small.xml"));
    HostResult r = Import(FromFile("small.xml") + ", " + CompatibleModel() + ", " + ChooseAll() + ", " + Messages());
    ASSERT_EQ(r.status, 0) << r.out;

    Sql sql(db);
    struct Expect {
        const char* table;
        long rows;
    } const tables[] = {
        {"Customer", 2},            // Stadtwerke and the bakery
        {"EI_Facility", 3},         // the administration building, the bakehouse, the empty shop
        {"EI_FacilityTree", 3},     // one tree each
        {"EI_Distributor", 2},      // UV1 and HV; the machine below the customer is no installation's
        {"EI_RCD", 2},              // Q1 and the residual-current monitor
        {"EI_EPB_Bar", 1},          // PA1
        {"EI_EPB_Conductor", 1},    // PA1.1
        {"TestEquipment", 1},       // the one instrument
        {"TestEquipmentType", 1},
        {"EI_TRI_Defect", 0},       // the sample reports no defect
    };
    for (const Expect& e : tables) EXPECT_EQ(sql.Rows(e.table), e.rows) << e.table;

    EXPECT_EQ(sql.Column("SELECT F_ACRONYM || '/' || CUST_NO FROM Customer ORDER BY CUST_NO"),
              (std::vector<std::string>{"Stadtwerke Südheide GmbH/1001", "Bäckerei Hollmann/1002"}));
    EXPECT_EQ(sql.Column("SELECT c.CUST_NO || ':' || f.F_NO || '=' || f.F_DSGN FROM EI_Facility f "
                         "JOIN Customer c ON f.K_CUSTOMER_ID = c.CUST_ID ORDER BY c.CUST_NO, f.F_NO"),
              (std::vector<std::string>{"1001:1=Verwaltungsgebäude", "1002:1=Backstube", "1002:2=Verkaufsraum"}));
    // Every part hangs in the tree of its own installation.
    EXPECT_EQ(sql.Column("SELECT f.F_DSGN || ':' || d.F_NO FROM EI_Distributor d "
                         "JOIN EI_FacilityTree t ON d.K_FACILITY_TREE_ID = t.K_ID "
                         "JOIN EI_Facility f ON t.K_FACILITY_ID = f.K_ID ORDER BY d.F_NO"),
              (std::vector<std::string>{"Backstube:HV", "Verwaltungsgebäude:UV1"}));
    EXPECT_EQ(sql.Count("SELECT COUNT(*) FROM EI_Circuit c JOIN EI_Distributor d ON c.K_DISTRIBUTOR_ID = d.K_ID "
                        "WHERE c.F_NO = 'F1' AND d.F_NO = 'UV1' AND c.K_RCD_ID IN (SELECT K_ID FROM EI_RCD WHERE F_NO = 'Q1')"),
              1);
    EXPECT_EQ(sql.Count("SELECT COUNT(*) FROM EI_Circuit c JOIN EI_Distributor d ON c.K_DISTRIBUTOR_ID = d.K_ID "
                        "WHERE c.F_NO = 'F10' AND d.F_NO = 'HV'"),
              1);
    // A report for each installation with measurements, each with the instrument as its equipment;
    // the results belong to those reports only.
    EXPECT_EQ(sql.Column("SELECT f.F_DSGN FROM EI_TestReport r JOIN EI_Facility f ON f.K_TEST_REPORT_ID = r.K_ID "
                         "ORDER BY f.F_DSGN"),
              (std::vector<std::string>{"Backstube", "Verwaltungsgebäude"}));
    EXPECT_EQ(sql.Count("SELECT COUNT(*) FROM EI_UsedTestEquipment WHERE F_SERIAL_NO = '21380457'"), 2);
    EXPECT_EQ(sql.Count("SELECT COUNT(*) FROM EI_TRI_Result WHERE K_TEST_REPORT_ID NOT IN "
                        "(SELECT K_ID FROM EI_TestReport)"),
              0);
    EXPECT_GT(sql.Count("SELECT COUNT(*) FROM EI_TRI_Result r JOIN EI_Circuit c ON r.K_TREE_PART_ID = c.K_ID "
                        "WHERE r.K_TREE_PART_CID = 228 AND c.F_NO = 'F1'"),
              0);
    // The verdicts: the network impedance measurement of the administration building failed,
    // which fails its report; a result without limits is not rated.
    EXPECT_EQ(sql.Column("SELECT F_TEST_RSLT || ': ' || COUNT(*) FROM EI_TRI_Result GROUP BY F_TEST_RSLT ORDER BY 1"),
              (std::vector<std::string>{"0: 2", "1: 15", "2: 2"}));
    EXPECT_EQ(sql.Column("SELECT f.F_DSGN || ': ' || r.F_RESULT FROM EI_TestReport r "
                         "JOIN EI_Facility f ON f.K_TEST_REPORT_ID = r.K_ID ORDER BY f.F_DSGN"),
              (std::vector<std::string>{"Backstube: 1", "Verwaltungsgebäude: 3"}));
}

TEST_F(HostImport, RepeatedImportAsAnExtensionAddsNoRow) {
    WriteAll(tmp / "small.xml", Sample("dataset-small.xml"));
    const std::string first = FromFile("small.xml") + ", " + CompatibleModel() + ", " + ChooseAll();
    HostResult r = Import(first + ", " + Messages());
    ASSERT_EQ(r.status, 0) << r.out;
    std::map<std::string, long> once = Sql(db).AllRows();
    ASSERT_EQ(once.at("EI_TestReport"), 2);

    // The two installations with a report ask whether this is a new test; the empty one has none.
    r = Import(first + ", " + Extension() + ", " + Extension() + ", " + Messages());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(RowChanges(once, Sql(db).AllRows()), "");
}

// What the record keeps of a date or a time of day of 0 is an empty field; such items are still
// found again: report items and defects of a day or without a date, a measurement at midnight.
TEST_F(HostImport, ItemsWithoutADateOrATimeAreNotWrittenTwice) {
    const std::string undated =
        "<REPORT id=\"P3\" txt=\"Schutzmaßnahme\" type=\"Besichtigung\" testdate=\"01.12.2026\" tester=\"\" "
        "testing=\"\" passed=\"true\" notpassed=\"false\"/>"
        "<REPORT id=\"P4\" txt=\"Beschriftung\" type=\"Besichtigung\" testdate=\"\" tester=\"\" "
        "testing=\"\" passed=\"true\" notpassed=\"false\"/>"
        "<REPORT id=\"P5\" txt=\"Kabel lose\" type=\"Fehler\" testdate=\"01.12.2026\" tester=\"\" "
        "testing=\"\" passed=\"false\" notpassed=\"true\"/>"
        "<REPORT id=\"P6\" txt=\"Plan fehlt\" type=\"Fehler\" testdate=\"\" tester=\"\" "
        "testing=\"\" passed=\"false\" notpassed=\"true\"/>";
    std::string data = Replaced(OneInstallation(Riso(1, "00:00:00", "520MΩ")), "</BUILDING>", undated + "</BUILDING>");
    WriteAll(tmp / "one.xml", data);
    HostResult r = Import(FromFile("one.xml") + ", " + CompatibleModel() + ", " + Messages());
    ASSERT_EQ(r.status, 0) << r.out;
    std::map<std::string, long> once = Sql(db).AllRows();
    ASSERT_EQ(once.at("EI_TRI_Defect"), 3);
    {
        Sql sql(db);
        ASSERT_EQ(sql.Count("SELECT COUNT(*) FROM EI_TRI_Result WHERE F_TIME IS NULL"), 3)
            << "the midnight measurement and the two items without a time";
    }
    r = Import(FromFile("one.xml") + ", " + CompatibleModel() + ", " + Extension() + ", " + Messages());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(RowChanges(once, Sql(db).AllRows()), "");
}

TEST_F(HostImport, ExtensionJoinsTheLastReportAndANewTestStartsAnother) {
    WriteAll(tmp / "one.xml", OneInstallation(kOneMeasurement));
    HostResult r = Import(FromFile("one.xml") + ", " + CompatibleModel() + ", " + Messages());
    ASSERT_EQ(r.status, 0) << r.out;
    {
        Sql sql(db);
        ASSERT_EQ(sql.Rows("EI_TestReport"), 1);
        ASSERT_EQ(sql.Count("SELECT COUNT(*) FROM EI_TRI_Result WHERE K_TREE_PART_CID = 228"), 1);
        EXPECT_EQ(sql.Rows("EI_TRI_Defect"), 1);
    }

    // The same installation measured once more, later the same day.
    WriteAll(tmp / "one.xml", OneInstallation(kOneMeasurement + Riso(2, "11:30:00", "480MΩ")));
    struct Case {
        std::string answer;
        long reports;
        // Circuit results per report, oldest report first.
        std::vector<std::string> perReport;
        long defects;
    } const cases[] = {
        // The extension adds only the new measurement to the existing report.
        {Extension(), 1, {"2"}, 1},
        // A new test starts a report of its own with every measurement of the data set.
        {NewTest(), 2, {"2", "2"}, 2},
    };
    for (const Case& c : cases) {
        r = Import(FromFile("one.xml") + ", " + CompatibleModel() + ", " + c.answer + ", " + Messages());
        ASSERT_EQ(r.status, 0) << r.out;
        Sql sql(db);
        EXPECT_EQ(sql.Rows("EI_TestReport"), c.reports) << c.answer;
        EXPECT_EQ(sql.Column("SELECT COUNT(*) FROM EI_TRI_Result WHERE K_TREE_PART_CID = 228 "
                             "GROUP BY K_TEST_REPORT_ID ORDER BY K_TEST_REPORT_ID"),
                  c.perReport)
            << c.answer;
        EXPECT_EQ(sql.Rows("EI_TRI_Defect"), c.defects) << c.answer;
        EXPECT_EQ(sql.Rows("EI_Facility"), 1);
        EXPECT_EQ(sql.Rows("EI_Circuit"), 1);
    }
    // The facility points at the newest report.
    Sql sql(db);
    EXPECT_EQ(sql.Text("SELECT K_TEST_REPORT_ID FROM EI_Facility"), sql.Text("SELECT MAX(K_ID) FROM EI_TestReport"));
}

TEST_F(HostImport, RefusedPrivilegeWritesNothingAndSaysSo) {
    WriteAll(tmp / "one.xml", OneInstallation(kOneMeasurement));
    extraOptions = " --privileges " + tmp / "privileges.txt";
    // No right to create records of one table: the warning of the pre-check and the error of the
    // refused creation name it in words.
    struct Refused {
        const char* table;
        const char* named;
    } const refusals[] = {
        {"EI_TestReport", "Sie dürfen keine Prüfberichte anlegen"},
        {"EI_TRI_Result", "Sie dürfen keine Prüfergebnisse anlegen"},
        {"EI_TRI_Defect", "Sie dürfen keine Mängel von Prüfberichten anlegen"},
        {"EI_Circuit", "Sie dürfen keine Stromkreise anlegen"},
    };
    for (const Refused& refused : refusals) {
        WriteAll(tmp / "privileges.txt", std::string("* = 1, 2, 5\n") + refused.table + " = 2, 5\n");
        const std::string named = refused.named;
        struct Case {
            std::string steps;  // after the warning of the pre-check
            int status;
        } const cases[] = {
            // Declined at the warning: no transaction at all.
            {Box(named, "No"), 0},
            // Gone on anyway: the creation is refused, the installation rolled back, and the run
            // fails with that error.
            {Box(named, "Yes") + ", " + Box(named), 3},
        };
        for (const Case& c : cases) {
            HostResult r = Import(FromFile("one.xml") + ", " + CompatibleModel() + ", " + c.steps);
            ASSERT_EQ(r.status, c.status) << c.steps << "\n" << r.out;
            EXPECT_EQ(Written(), "") << c.steps;
        }
    }
}

TEST_F(HostImport, CancelInTheProgressFormRollsTheInstallationBack) {
    WriteAll(tmp / "one.xml", OneInstallation(kOneMeasurement + Riso(2, "11:30:00", "480MΩ")));
    // The file phase counts two steps; step 4 is inside the database write, after the customer
    // and the facility were written.
    HostResult r = Import(FromFile("one.xml") + ", " + CompatibleModel() + ", " +
                          R"({"progress": "TDLG_PROGRESSBAR", "at": 4, "do": [{"press": "fBtn_Cancel"}]}, )" +
                          Box("abgebrochen"));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Written(), "");
}

TEST_F(HostImport, FilesThatCannotBeImportedWriteNothing) {
    // What is no data set of the instrument ends with an error that names the file.
    const std::string noDataSet = "keinen Datensatz";
    std::string noise;
    for (int i = 0; i < 3000; ++i) noise += static_cast<char>((i * 7919 + 13) % 256);
    struct Case {
        std::string name;
        std::string content;
        std::string steps;  // after the source page
        int status;
    } const cases[] = {
        // One box each: the file and, where the reader met something, what it met.
        {"broken.xml", OneInstallation(kOneMeasurement).substr(0, 700), Box("Fehler beim Lesen der XML-Daten"), 3},
        {"noise.zrq", noise, Box("noise.zrq"), 3},
        {"text.xml", "just a line of text\n", Box("Fehler beim Lesen der XML-Daten"), 3},
        {"other.xml", "<?xml version=\"1.0\"?><html><body>page</body></html>", Box(noDataSet), 3},
        {"export.xml", Sample("export-small.xml"), Box(noDataSet), 3},
        {"model.xml", OneInstallation(kOneMeasurement, "T999X"), Box("nicht unterstützt"), 0},
        {"declined.xml", OneInstallation(kOneMeasurement), CompatibleModel("No"), 0},
    };
    for (const Case& c : cases) {
        WriteAll(tmp / c.name, c.content);
        HostResult r = Import(FromFile(c.name) + ", " + c.steps);
        ASSERT_EQ(r.status, c.status) << c.name << "\n" << r.out;
        EXPECT_EQ(Written(), "") << c.name;
    }
}

// A data file that is a FIFO or a device (a link to the zero device) does not hang the host: the
// import refuses it with an error that names it, and writes nothing.
TEST_F(HostImport, AFifoOrADeviceAsADataFileIsRefusedWithItsName) {
    launcher = "timeout 120 ";  // without the refusal the host would wait on the FIFO for ever
    ASSERT_EQ(mkfifo((tmp / "pipe.xml").c_str(), 0666), 0);
    ASSERT_EQ(mkfifo((tmp / "pipe.zrq").c_str(), 0666), 0);
    ASSERT_EQ(symlink("/dev/zero", (tmp / "zero.xml").c_str()), 0);
    ASSERT_EQ(symlink("/dev/zero", (tmp / "zero.zrq").c_str()), 0);
    for (const char* name : {"pipe.xml", "pipe.zrq", "zero.xml", "zero.zrq"}) {
        HostResult r = Import(FromFile(name) + ", " + Box(name));
        EXPECT_EQ(r.status, 3) << name << "\n" << r.out;
        EXPECT_EQ(Written(), "") << name;
    }
}

class DialectImport : public InstrumentImport, public ::testing::WithParamInterface<const char*> {};

// A read-out writes what the import of the same data from a file writes.
TEST_P(DialectImport, ReadOutWritesWhatTheFileWrites) {
    const std::string dialect = GetParam();
    const std::string data = Sample("dataset-small.xml");
    WriteAll(tmp / "small.xml", data);
    HostResult r = Import(FromFile("small.xml") + ", " + CompatibleModel() + ", " + ChooseAll() + ", " + Messages());
    ASSERT_EQ(r.status, 0) << r.out;
    auto listOf = [&](const std::string& field, const std::string& table) {
        return Sql(db).Column("SELECT " + field + " FROM " + table + " ORDER BY F_NO, K_ID");
    };
    const std::map<std::string, long> fromFile = Sql(db).AllRows();
    const auto numbers = listOf("F_NO", "EI_Circuit"), names = listOf("F_DSGN", "EI_Circuit");
    const auto equipment = listOf("F_NO || '/' || F_DSGN", "EI_Equipment");
    ASSERT_EQ(numbers.size(), 3u);

    db = tmp / "from-instrument.sqlite";
    ASSERT_EQ(Host("db").status, 0);
    StartInstrument(dialect, data);
    r = Import(FromInstrument() + ", " + CompatibleModel() + ", " + ChooseAll() + ", " + Messages());
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(RowChanges(fromFile, Sql(db).AllRows()), "");
    EXPECT_EQ(listOf("F_NO", "EI_Circuit"), numbers);
    // The designations with their umlauts come through either dialect as they stand in the file.
    EXPECT_EQ(listOf("F_DSGN", "EI_Circuit"), names);
    EXPECT_EQ(listOf("F_NO || '/' || F_DSGN", "EI_Equipment"), equipment);
    EXPECT_EQ(Sql(db).Column("SELECT F_DSGN FROM EI_Facility ORDER BY F_DSGN"),
              (std::vector<std::string>{"Backstube", "Verkaufsraum", "Verwaltungsgebäude"}));
    EXPECT_EQ(Sql(db).Column("SELECT F_ACRONYM FROM Customer ORDER BY CUST_NO"),
              (std::vector<std::string>{"Stadtwerke Südheide GmbH", "Bäckerei Hollmann"}));
}

INSTANTIATE_TEST_SUITE_P(Dialects, DialectImport, ::testing::Values("xml", "plain"));

TEST_F(InstrumentImport, ReadOutThatFailsHalfWayWritesNothing) {
    // The line drops, or a reply stops short: the user is told that the data could not be read,
    // and the script fails when that message is missing.
    const std::string failed = Box("Die Daten konnten nicht vollst");
    struct Case {
        std::string dialect;
        std::vector<std::string> fault;
        bool lineGone;  // the port reported that the line went: the box says so
    } const cases[] = {
        {"xml", {"--fault", "hangup"}, true},
        {"plain", {"--fault", "hangup"}, true},
        {"xml", {"--fault", "truncated"}, false},
        {"plain", {"--fault", "truncated"}, false},
        {"xml", {"--fault", "hangup", "--fault-on", "DATABASEXML:GET:TRANSLATIONFILE"}, true},
    };
    for (const Case& c : cases) {
        const std::string name = c.dialect + " " + c.fault[1] + (c.fault.size() > 2 ? " " + c.fault[3] : "");
        StartInstrument(c.dialect, OneInstallation(kOneMeasurement), c.fault);
        HostResult r = Import(FromInstrument() + ", " + failed);
        sim.reset();
        EXPECT_EQ(r.status, 3) << name << "\n" << r.out;
        EXPECT_EQ(
            r.out.find("Die Schnittstelle meldet, dass das Ger\xC3\xA4t nicht mehr angeschlossen ist.") !=
                std::string::npos,
            c.lineGone)
            << name << "\n"
            << r.out;
        EXPECT_EQ(Written(), "") << name;
    }
}

// Data that arrive whole but do not parse are told once, for what they are, with the reader's
// reason, in either dialect: no box blames the connection, none names a working file.
TEST_F(InstrumentImport, AGarbledReadOutIsToldOnceForWhatItIs) {
    for (const char* dialect : {"xml", "plain"}) {
        StartInstrument(dialect, OneInstallation(kOneMeasurement), {"--fault", "garbled"});
        HostResult r =
            Import(FromInstrument() + ", " + Box("angekommen, k\xC3\xB6nnen aber nicht gelesen werden"));
        sim.reset();
        EXPECT_EQ(r.status, 3) << dialect << "\n" << r.out;
        EXPECT_NE(r.out.find("Fehler beim Lesen der XML-Daten"), std::string::npos) << dialect << "\n"
                                                                                    << r.out;
        EXPECT_EQ(r.out.find("Temp_Import"), std::string::npos) << dialect << "\n" << r.out;
        EXPECT_EQ(Written(), "") << dialect;
    }
}

// Read and kept in a file the user names: a file that cannot be written ends the import with a
// message, and nothing is written to the database. (The save dialog refuses a folder that is not
// there; a read-only file the user agreed to replace is refused only when it is written.)
TEST_F(InstrumentImport, AReadOutThatCannotBeKeptInItsFileSaysSo) {
    StartInstrument("xml", OneInstallation(kOneMeasurement));
    WriteAll(tmp / "kept.zrq", "kept before");
    std::filesystem::permissions(tmp / "kept.zrq", std::filesystem::perms::owner_read);
    HostResult r = Import(R"({"form": "TDLG_Choice", "do": [{"check": "fcxRB_Tester2DB2"}, {"press": "fcxBtn_OK"}]},
                             {"fileDialog": "save", "file": "C:\\kept.zrq"}, )" +
                          Box("existiert bereits", "Yes") + ", " + Box("in dieser Datei gespeichert"));
    sim.reset();
    EXPECT_EQ(r.status, 3) << r.out;
    EXPECT_NE(r.out.find("kept.zrq"), std::string::npos) << "the message names the file\n" << r.out;
    EXPECT_EQ(Written(), "");
}

}  // namespace
