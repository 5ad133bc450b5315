// The rows of an installation test that a run of the module keeps: written when the run is kept,
// as the very rows that the module's calls write one by one outside a run, and not at all when
// the run ends without being kept. The module's own transactions are its own throughout.
#include "InstTestFixture.h"
#include "host/InstallTestRows.h"

namespace {

using namespace insttest_test;

const auto* gEnvironment = ::testing::AddGlobalTestEnvironment(new InstTestEnvironment);

const char* const kTestTables[] = {"InstTest", "InstTestLine", "InstTestValue", "InstTestField"};

// Everything the test's tables hold, row by row with their row numbers.
std::vector<std::string> TestTables() {
    std::vector<std::string> out;
    for (const std::string table : kTestTables) {
        if (Rows("SELECT COUNT(*) FROM sqlite_master WHERE name = '" + table + "'")[0] == "0") {
            out.push_back(table + " is missing");
            continue;
        }
        for (const std::string& row : Rows("SELECT rowid, * FROM " + table + " ORDER BY rowid"))
            out.push_back(table + ": " + row);
    }
    return out;
}

std::vector<std::string> NoTables() {
    std::vector<std::string> out;
    for (const std::string table : kTestTables) out.push_back(table + " is missing");
    return out;
}

std::string RotatingFields() { return Rows("SELECT COUNT(*) FROM LU_EI_STD_MEASURING WHERE K_ID = 10001")[0]; }

// One installation with two circuits: an earth resistance for the report, leakage currents
// that define their extra value field each time, a wave signal that defines another, and a
// voltage measurement whose rotating field the module enters in a transaction of its own.
struct Installation : DataSet {
    Installation() {
        auto* building = Add<VARN_M::CStr_BUILDING>(nullptr, "A1", "Rathaus");
        auto* light = Add<VARN_M::CStr_CIRCUIT>(building, "F2", "Licht");
        auto* socket = Add<VARN_M::CStr_CIRCUIT>(building, "F3", "Steckdose");
        Measurement(building, "RE", "03.11.2026 08:00:00")->ResultList.push_back(Result("RE", "12.4", "Ohm"));
        for (const char* at : {"03.11.2026 08:05:00", "03.11.2026 08:06:00"})
            Measurement(light, "IL", at)->ResultList.push_back(Result("IL", "0.2", "mA"));
        VARN_M::CMeasurementObject* wave = Measurement(light, "RLO", "03.11.2026 08:10:00");
        wave->ResultList.push_back(Result("RLO", "0.1", "Ohm"));
        wave->ParameterList.push_back(Parameter("RCD - Welle Signal", "Halbwelle"));
        VARN_M::CMeasurementObject* voltage = Measurement(socket, "U-DREHFELD", "03.11.2026 08:20:00");
        voltage->ResultList.push_back(Result("UL1L2", "400", "V"));
        voltage->VerificationList.push_back({"Drehfeld", "rechts", "L1L2L3", "true"});
        Measurement(socket, "RISO", "03.11.2026 08:30:00")->ResultList.push_back(Result("RISO", "100", "MOhm"));
        VARN_M::CFilterObject key;
        key.Installation.id = "A1";
        key.Installation.txt = "Rathaus";
        chosen.Add(key);
    }
    // The module's write of the installation into the open test.
    void Write(int kind) {
        Tester t;
        t.settings.ImportExportNameAs = 2;
        t.settings.ImportPInstNewLine = false;
        t.SetImportKind(kind);
        ASSERT_TRUE(t.WriteInstallationData(data, chosen));
    }
    VARN_M::CFilterObjects chosen;
};

class RunRows : public InstTest {};

TEST_F(RunRows, ARunKeepsTheRowsThatTheCallsWriteOneByOneOrNone) {
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        host::db::Open(":memory:");
        host::insttest::Open(0, kind);
        Installation().Write(kind);
        const std::vector<std::string> oneByOne = TestTables();
        ASSERT_GT(oneByOne.size(), 20u);

        host::db::Open(":memory:");
        {
            host::insttest::rows::Run run;
            host::insttest::Open(0, kind);
            Installation().Write(kind);
            EXPECT_EQ(TestTables(), NoTables()) << "nothing is written while the run keeps the rows";
            EXPECT_EQ(RotatingFields(), "1") << "the module's own transaction is committed as it commits";
            run.Keep();
        }
        EXPECT_EQ(TestTables(), oneByOne);
        EXPECT_EQ(host::insttest::Current(), 1);

        host::db::Open(":memory:");
        {
            host::insttest::rows::Run run;
            host::insttest::Open(0, kind);
            Installation().Write(kind);
        }
        EXPECT_EQ(TestTables(), NoTables()) << "a run not kept leaves nothing of its test";
        EXPECT_EQ(RotatingFields(), "1");
        EXPECT_EQ(host::insttest::Current(), 0);
    }
}

// The report fields a run has set are what the test holds while it runs, and a value set
// again is the later one.
TEST_F(RunRows, AReportFieldReadsWhatTheRunSet) {
    host::insttest::rows::Run run;
    host::insttest::Open(0, 0);
    EXPECT_TRUE(host::insttest::rows::ReportField("F_ANLAGE").IsNull());
    host::insttest::rows::SetReportField("F_ANLAGE", "Altbau");
    host::insttest::rows::SetReportField("F_RCD_U_L", "3,2");
    host::insttest::rows::SetReportField("F_ANLAGE", "Neubau");
    EXPECT_EQ(host::insttest::rows::ReportField("F_ANLAGE").s, "Neubau");
    EXPECT_TRUE(host::insttest::rows::ReportField("F_ERPROBUNG_10").IsNull());
    run.Keep();
    EXPECT_EQ(host::insttest::rows::ReportField("F_ANLAGE").s, "Neubau");
    EXPECT_EQ(Rows("SELECT F_ANLAGE, F_RCD_U_L FROM InstTest WHERE K_ID = " + std::to_string(host::insttest::Current())),
              std::vector<std::string>{"Neubau|3,2"});
}

}  // namespace
