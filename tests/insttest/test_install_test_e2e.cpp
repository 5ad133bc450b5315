// The installation-test import through the host program: the small sample imported into a host
// database file, then an installation test of each kind filled by the module from the same
// file; what the test received is read back with SQL.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "importe2e/DataSets.h"
#include "importe2e/HostRun.h"
#include "instrument/PtyLine.h"

using namespace importe2e;

namespace {

// The values the module hands over for the sample, in time order, by the Parts' tables:
// code, value in the host's unit, unit. Columns of the tested objects are left out.
const std::vector<std::string> kSampleValues = {
    "90000|12,4|Ohm",      "30000|0,08|Ohm",   "100100|231|V",  "100001|50|Hz",    "10001|rechts rechts|",
    "82003|3,2|V",         "81000|18,4|ms",    "0|21|mA",       "70107|>999|MOhm", "70107|>999|MOhm",
    "70207|512|V",     "50000|0,64|Ohm",   "50001|359|A",   "60000|1,62|Ohm",  "60001|142|A",
    "30000|0,31|Ohm",      "70107|0,085|MOhm", "0|10|kWh",      "70107|250|MOhm",
};

class HostInstallTest : public HostImport {
protected:
    void SetUp() override {
        HostImport::SetUp();
        WriteAll(tmp / "small.xml", ReadAll(std::string(ZENTA_SOURCE_DIR) + "/data/samples/dataset-small.xml"));
        HostResult r = Import(FromFile("small.xml") + ", " + CompatibleModel() + ", " + ChooseAll() + ", " + Messages());
        ASSERT_EQ(r.status, 0) << r.out;
    }
    // install-test with the given arguments and dialogs answered by the steps.
    HostResult InstallTest(const std::string& args, const std::string& steps) {
        std::string script = tmp / ("it" + std::to_string(++scripts_) + ".json");
        WriteAll(script, "{\"steps\": [" + steps + "]}");
        return Host("--ui script:" + script + " install-test " + args);
    }
    static std::string ReadSample() {
        return FromFile("small.xml") + ", " + CompatibleModel() + ", " + ChooseAll();
    }
    static std::string Finish() { return R"({"form": "TDLG_ImportInfo", "do": [{"press": "fcxBtn_Finish"}]})"; }
    static std::string LastTest() { return "(SELECT MAX(K_ID) FROM InstTest)"; }
    std::vector<std::string> Values(const Sql& sql) const {
        return sql.Column("SELECT v.F_CODE || '|' || v.F_TEXT || '|' || v.F_UNIT FROM InstTestValue v JOIN InstTestLine l "
                          "ON l.K_ID = v.K_LINE_ID WHERE l.K_INST_TEST_ID = " + LastTest() +
                          " AND v.F_CODE NOT IN (2000, 2001, 2002, 1005, 1006, 1001, 1002, 1007, 1008, 80000, 80002, "
                          "80003, 20000, 20001, 20002, 40000, 40001) ORDER BY v.K_ID");
    }

private:
    int scripts_ = 0;
};

TEST_F(HostInstallTest, KindZeroStartsALinePerResultAndFillsTheReport) {
    HostResult r = InstallTest("0", ReadSample() + ", " + Finish());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("the module answered 1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("line 1: caption \"Fundamenterder\"\n  1007 = E1\n  90000 = 12,4 Ohm\n"), std::string::npos)
        << r.out;
    Sql sql(db);
    EXPECT_EQ(Values(sql), kSampleValues);
    EXPECT_EQ(sql.Count("SELECT COUNT(*) FROM InstTestLine WHERE K_INST_TEST_ID = " + LastTest()), 19)
        << "every result starts its own line";
    // The verdicts as the instrument wrote them, in the same order: the network impedance and
    // its short-circuit current failed, everything else passed.
    std::vector<std::string> verdicts(kSampleValues.size(), "1");
    verdicts[13] = verdicts[14] = "2";
    EXPECT_EQ(sql.Column("SELECT v.F_TEXT FROM InstTestValue v JOIN InstTestLine l ON l.K_ID = v.K_LINE_ID "
                         "WHERE l.K_INST_TEST_ID = " + LastTest() + " AND v.F_CODE = 2000 ORDER BY v.K_ID"),
              verdicts);
    EXPECT_EQ(sql.Column("SELECT F_KIND || '|' || F_ANLAGE || '|' || F_ERDUNGS_WIDERSTAND || '|' || F_RCD_U_L || '|' || "
                         "IFNULL(F_ERPROBUNG_10, '-') FROM InstTest WHERE K_ID = " + LastTest()),
              std::vector<std::string>{"0|Verwaltungsgebäude|12,4|3,2|-"});
    EXPECT_EQ(sql.Text("SELECT K_FACILITY_ID FROM InstTest WHERE K_ID = " + LastTest()),
              sql.Text("SELECT MIN(K_ID) FROM EI_Facility"));
}

TEST_F(HostInstallTest, KindOneGroupsByMomentAndNamesTheTester) {
    const std::string info = R"({"form": "TDLG_ImportInfo", "do": [{"check": "fCB_DontShowAgain"}, {"press": "fcxBtn_OK"}]})";
    HostResult r = InstallTest("1", info + ", " + ReadSample() + ", " + Finish());
    ASSERT_EQ(r.status, 0) << r.out;
    Sql sql(db);
    EXPECT_EQ(Values(sql), kSampleValues);
    // One value group per moment, for the tested object's kind and number: grounding, bonding
    // conductor, cabinet, residual-current device, circuits, insulation monitor, measuring point
    // and machine.
    EXPECT_EQ(sql.Column("SELECT F_OBJECT_KIND || ':' || F_OBJECT_NO FROM InstTestLine WHERE K_INST_TEST_ID = " +
                         LastTest() + " ORDER BY F_LINE_NO"),
              (std::vector<std::string>{"4:E1", "0:PA1.1", "7:UV1", "6:Q1", "5:F1", "5:F1", "5:F2", "5:F10", "4:IMD1",
                                        "3:MP1", "0:M1"}));
    EXPECT_EQ(sql.Text("SELECT IFNULL(F_TESTER_NAME, '-') FROM InstTest WHERE K_ID = " + LastTest()), "-")
        << "two testers measured: no tester name";
    // The information page is not shown again once its box was ticked.
    r = InstallTest("1", ReadSample() + ", " + Finish());
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST_F(HostInstallTest, KindTwoCaptionsEveryMomentWithTheObject) {
    HostResult r = InstallTest("2", ReadSample() + ", " + Finish());
    ASSERT_EQ(r.status, 0) << r.out;
    Sql sql(db);
    EXPECT_EQ(Values(sql), kSampleValues);
    EXPECT_EQ(sql.Count("SELECT COUNT(*) FROM InstTestLine WHERE K_INST_TEST_ID = " + LastTest()), 11);
    EXPECT_EQ(sql.Text("SELECT IFNULL(F_ERDUNGS_WIDERSTAND, '-') FROM InstTest WHERE K_ID = " + LastTest()), "-")
        << "only kind 0 fills the report";
}

TEST_F(HostInstallTest, TheFacilityIsChosenByNumber) {
    Sql before(db);
    const std::string number = before.Text("SELECT F_NO FROM EI_Facility ORDER BY K_ID DESC LIMIT 1");
    const std::string id = before.Text("SELECT K_ID FROM EI_Facility ORDER BY K_ID DESC LIMIT 1");
    HostResult r = InstallTest("2 " + number, ReadSample() + ", " + Finish());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Sql(db).Text("SELECT K_FACILITY_ID FROM InstTest WHERE K_ID = " + LastTest()), id);
    HostResult missing = InstallTest("0 no-such-facility", "");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("no facility numbered no-such-facility"), std::string::npos) << missing.out;
    EXPECT_EQ(InstallTest("zero", "").status, 2);
}

// Cancel on the progress form in any phase: the import ends as a cancel, the host receives
// nothing, and the module answers 1. A phase that only steps (the XML read, the translation
// texts) keeps the Cancel for the next checking step, before the model question.
TEST_F(HostInstallTest, ACancelInAnyPhaseIsAnsweredAsACancel) {
    const auto cancel = [](const std::string& when) {
        return R"({"progress": "TDLG_PROGRESSBAR", )" + when + R"(, "do": [{"press": "fBtn_Cancel"}]})";
    };
    struct Case {
        const char* name;
        std::string steps;
    } const cases[] = {
        {"conversion", ReadSample() + ", " + cancel(R"("at": 3)")},
        {"reading the XML", FromFile("small.xml") + ", " + cancel(R"("text": "XML-Daten werden gelesen")")},
        {"translation texts", FromFile("small.xml") + ", " + cancel(R"("text": "Sprachtexte werden eingelesen")")},
    };
    for (const Case& c : cases) {
        HostResult r = InstallTest("0", c.steps);
        ASSERT_EQ(r.status, 0) << c.name << "\n" << r.out;
        EXPECT_NE(r.out.find("the module answered 1"), std::string::npos) << c.name << "\n" << r.out;
        EXPECT_EQ(Sql(db).Count("SELECT COUNT(*) FROM InstTestLine WHERE K_INST_TEST_ID = " + LastTest()), 0) << c.name;
    }
}

// The number of write transactions the database file has been through: SQLite counts them in
// its header (bytes 24 to 27, big-endian).
uint32_t CommittedTransactions(const std::string& file) {
    const std::string header = ReadAll(file).substr(0, 28);
    uint32_t n = 0;
    for (int i = 24; i < 28; ++i) n = n << 8 | static_cast<unsigned char>(header[static_cast<size_t>(i)]);
    return n;
}

// Once the test's tables and the rotating field's measuring are in the database, what the module
// hands over for the sample is written in one transaction, not one per row.
TEST_F(HostInstallTest, TheTestIsWrittenInOneTransaction) {
    ASSERT_EQ(InstallTest("0", ReadSample() + ", " + Finish()).status, 0);
    for (const char* kind : {"0", "1", "2"}) {
        const uint32_t before = CommittedTransactions(db);
        const std::string info = R"({"form": "TDLG_ImportInfo", "do": [{"press": "fcxBtn_OK"}]}, )";
        HostResult r = InstallTest(kind, (kind[0] == '1' ? info : "") + ReadSample() + ", " + Finish());
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(CommittedTransactions(db) - before, 1u) << kind;
        EXPECT_EQ(Values(Sql(db)), kSampleValues) << kind;
    }
}

// The disk fills while a test of 120 measurements is written: the run fails, nothing of its
// test is in the database, which stays whole, and with room again the same run stores it all.
TEST_F(HostInstallTest, ARunThatFailsHalfWayLeavesNothingOfItsTest) {
    std::string measurements;
    for (int i = 1; i <= 120; ++i) measurements += Insulation(i, i % 60, std::to_string(400 + i) + "MΩ");
    WriteAll(tmp / "many.xml", DataSetOf(Building("3", "Werkstatt", Cabinet("UV3", Circuit("F3", "Hebebühne", measurements)))));
    const std::string readMany = FromFile("many.xml") + ", " + CompatibleModel() + ", " + Finish();
    ASSERT_EQ(InstallTest("0", ReadSample() + ", " + Finish()).status, 0);
    const auto before = Sql(db).AllRows();
    const std::string lastTest = Sql(db).Text("SELECT MAX(K_ID) FROM InstTest");
    // No file may grow beyond the database as it is now; the signal of an oversized write is
    // ignored, so the write fails instead of ending the host.
    launcher = "trap '' XFSZ; exec prlimit --fsize=" + std::to_string(std::filesystem::file_size(db)) + " ";
    HostResult full = InstallTest("0", readMany);
    launcher.clear();
    EXPECT_NE(full.status, 0) << full.out;
    EXPECT_EQ(RowChanges(before, Sql(db).AllRows()), "") << full.out;
    EXPECT_EQ(Sql(db).Text("SELECT MAX(K_ID) FROM InstTest"), lastTest);
    EXPECT_EQ(Sql(db).Text("PRAGMA integrity_check"), "ok");
    HostResult again = InstallTest("0", readMany);
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(Sql(db).Count("SELECT COUNT(*) FROM InstTestValue v JOIN InstTestLine l ON l.K_ID = v.K_LINE_ID "
                            "WHERE l.K_INST_TEST_ID = " + LastTest() + " AND v.F_CODE = 70107"),
              120);
}

// Read from the instrument: the same values as from the file, and the instrument's identity from
// its identification and the data set.
TEST_F(HostInstallTest, AReadOutGivesWhatTheFileGives) {
    Env("ZENTA_SERIAL_TIME_SCALE", "0.05");
    WriteAll(tmp / "translation.xml", "<sl:LANGUAGES><sl:MoFile Culture=\"de-DE\"><sl:TRANSLATIONS>"
                                      "</sl:TRANSLATIONS></sl:MoFile></sl:LANGUAGES>");
    testing_support::SimProcess sim("COM9", {"--dialect", "xml", "--data", tmp / "small.xml", "--translation",
                                             tmp / "translation.xml", "--log", tmp / "sim.log", "--baud", "2000000"});
    HostResult r = InstallTest("0", R"({"form": "TDLG_Choice", "do": [{"check": "fcxRB_Tester2DB1"}, {"press": "fcxBtn_OK"}]}, )" +
                                        CompatibleModel() + ", " + ChooseAll() + ", " + Finish());
    sim.Stop();
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Values(Sql(db)), kSampleValues);
    EXPECT_NE(r.out.find("tester: KELDRIX | ZENTA 863 | 21380457 |"), std::string::npos) << r.out;
}

TEST_F(HostInstallTest, AFileThatCannotBeReadIsAnsweredZero) {
    WriteAll(tmp / "broken.xml", ReadAll(tmp / "small.xml").substr(0, 900));
    HostResult r = InstallTest("0", FromFile("broken.xml") + ", " + Box("Fehler beim Lesen der XML-Daten"));
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("the module answered 0"), std::string::npos) << r.out;
    // A kind the host does not have is the user's mistake, refused before the module is asked.
    HostResult unknown = InstallTest("3", "");
    EXPECT_EQ(unknown.status, 2) << unknown.out;
    EXPECT_NE(unknown.out.find("install-test takes a kind of 0, 1 or 2"), std::string::npos) << unknown.out;
}

}  // namespace
