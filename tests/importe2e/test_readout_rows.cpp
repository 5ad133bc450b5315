// A read-out through the host program as an instrument may send it: UTF-8 or Windows-1252 in
// either dialect, a pause inside the data set or the translation file, a reply that starts late.
// The rows stored in the host database must carry every name as it stands in the instrument's
// files, translated by the instrument's own translation file in the XML dialect.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"
#include "instrument/PtyLine.h"
#include "instrument/VARN_M_Container.h"
#include "platform/win/DriveMap.h"

using namespace importe2e;

namespace {

struct Case {
    const char* name;
    const char* dialect;
    std::vector<std::string> extra;  // simulator arguments
    bool bom;                        // the instrument's file starts with a UTF-8 byte-order mark
};

class ReadOutRows : public HostImport, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        HostImport::SetUp();
        Env("ZENTA_SERIAL_TIME_SCALE", "0.05");
    }
};

TEST_P(ReadOutRows, StoreEveryNameOnce) {
    const Case& c = GetParam();
    std::string data = ReadAll(std::string(ZENTA_SOURCE_DIR) + "/data/samples/dataset-small.xml");
    data = Replaced(Replaced(data, "Backstube", "Küche"), "Verkaufsraum", "Lindenstraße 4");
    // The socket's kind is a key that only the instrument's translation file knows.
    data = Replaced(data, "count=\"4\" type=\"Betriebsmittel\"", "count=\"4\" type=\"TS_COOLER\"");
    WriteAll(tmp / "instrument.xml", (c.bom ? "\xEF\xBB\xBF" : "") + data);
    WriteAll(tmp / "translation.xml",
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sl:LANGUAGES><sl:MoFile Culture=\"de-DE\"><sl:TRANSLATIONS>"
             "<sl:T Key=\"TS_COOLER\">Kühlgerät</sl:T></sl:TRANSLATIONS></sl:MoFile></sl:LANGUAGES>");
    std::vector<std::string> args = {"--dialect", c.dialect, "--data", tmp / "instrument.xml", "--translation",
                                     tmp / "translation.xml", "--log", tmp / "sim.log", "--baud", "2000000"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    auto sim = std::make_unique<testing_support::SimProcess>("COM9", args);
    HostResult r = Import(FromInstrument() + ", " + CompatibleModel() + ", " + ChooseAll() + ", " + Messages());
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out << ReadAll(tmp / "sim.log");
    Sql sql(db);
    EXPECT_EQ(sql.Column("SELECT F_DSGN FROM EI_Facility ORDER BY F_DSGN"),
              (std::vector<std::string>{"Küche", "Lindenstraße 4", "Verwaltungsgebäude"}));
    EXPECT_EQ(sql.Column("SELECT F_ACRONYM FROM Customer ORDER BY CUST_NO"),
              (std::vector<std::string>{"Stadtwerke Südheide GmbH", "Bäckerei Hollmann"}));
    EXPECT_EQ(sql.Rows("EI_Circuit"), 3);
    EXPECT_EQ(sql.Rows("EI_TestReport"), 2);
    if (std::string(c.dialect) == "xml") {
        EXPECT_EQ(sql.Column("SELECT t.F_DSGN FROM EI_Equipment e JOIN EI_EquipmentType t "
                             "ON e.K_EQUIPMENT_TYPE_ID = t.K_ID WHERE e.F_NO = 'B1'"),
                  std::vector<std::string>{"Kühlgerät"});
    }
}

// With the time scale of these tests the fast read time-out is 100 ms and a reply may pause for
// 750 ms.
INSTANTIATE_TEST_SUITE_P(
    EncodingsAndTimings, ReadOutRows,
    ::testing::Values(Case{"xml_utf8", "xml", {"--code-page", "65001"}, false},
                      Case{"xml_1252", "xml", {"--code-page", "1252"}, false},
                      Case{"plain_utf8", "plain", {"--code-page", "65001"}, false},
                      Case{"plain_1252", "plain", {"--code-page", "1252"}, false},
                      Case{"plain_utf8_bom", "plain", {"--code-page", "65001"}, true},
                      Case{"pause_in_data_xml", "xml", {"--fault", "gap", "--gap-ms", "400"}, false},
                      Case{"pause_in_data_plain", "plain", {"--fault", "gap", "--gap-ms", "400"}, false},
                      Case{"pause_in_translation_xml", "xml",
                           {"--fault", "gap", "--fault-on", "DATABASEXML:GET:TRANSLATIONFILE", "--gap-ms", "400"},
                           false},
                      Case{"late_translation_xml", "xml",
                           {"--fault", "late", "--fault-on", "DATABASEXML:GET:TRANSLATIONFILE", "--fault-times", "1",
                            "--gap-ms", "300"},
                           false},
                      Case{"late_data_plain", "plain", {"--fault", "late", "--fault-times", "1", "--gap-ms", "180"},
                           false},
                      Case{"late_data_xml", "xml", {"--fault", "late", "--fault-times", "1", "--gap-ms", "300"},
                           false}),
    [](const auto& info) { return std::string(info.param.name); });

// The working file of the sequences the last read-out brought, as the container gives it back.
std::string StoredSequences(const std::string& folder) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.path().filename() == "KELDRIX_ZENTA_Temp_Sequences.zrq")
            return VARN_M::ReadContainerFile(UnicodeString(drivemap::ToWindows(entry.path().string()))).str();
    return "<no file>";
}

class LateDataSet : public HostImport, public ::testing::WithParamInterface<const char*> {};

// Every data-set reply starts later than the fast read time-out: the retry takes the first
// try's answer, and the retry's own answer, which comes after it, must not be taken for the
// sequences (and be sent back to the instrument with the next export).
TEST_P(LateDataSet, LeavesTheSequencesTheInstruments) {
    const std::string dialect = GetParam();
    // Read time-outs of 400 ms (3 s while the instrument is identified): the reply comes after the
    // retry went out, and the second answer within the sequences' wait.
    Env("ZENTA_SERIAL_TIME_SCALE", "0.2");
    WriteAll(tmp / "instrument.xml", ReadAll(std::string(ZENTA_SOURCE_DIR) + "/data/samples/dataset-small.xml"));
    const std::string sequences = "<KELDRIX><SEQUENCE n=\"1\" name=\"RISO Verteiler\"/><SEQUENCE n=\"2\" name=\"RCD\"/></KELDRIX>";
    WriteAll(tmp / "sequences.xml", sequences);
    auto sim = std::make_unique<testing_support::SimProcess>(
        "COM9", std::vector<std::string>{"--dialect", dialect, "--data", tmp / "instrument.xml", "--sequences",
                                         tmp / "sequences.xml", "--log", tmp / "sim.log", "--baud", "2000000",
                                         "--fault", "late", "--gap-ms", "650"});
    HostResult r = Import(FromInstrument() + ", " + CompatibleModel() + ", " + ChooseAll() + ", " + Messages());
    sim.reset();
    const std::string log = ReadAll(tmp / "sim.log");
    ASSERT_EQ(r.status, 0) << r.out << log;
    const std::string read = dialect == "xml" ? "RX DATABASEXML:GET:DATA" : "RX XML:GET:ALL";
    EXPECT_NE(log.find(read), log.rfind(read)) << "the data set needed a retry\n" << log;
    const std::string stored = StoredSequences(tmp.path());
    EXPECT_TRUE(stored == sequences) << "stored as the sequences: " << stored.substr(0, 300);
    Sql sql(db);
    EXPECT_EQ(sql.Rows("EI_Facility"), 3);
    EXPECT_EQ(sql.Rows("EI_Circuit"), 3);
}

INSTANTIATE_TEST_SUITE_P(EitherDialect, LateDataSet, ::testing::Values("xml", "plain"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
