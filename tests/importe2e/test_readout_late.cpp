// A read-out through the host program from an instrument whose replies come later than its
// read time-out allows, each answer to a try as late as the one before: the tries pile up and
// their late answers reach the line while the next commands wait for theirs. Either the host
// database holds what the same read-out stores without the delay, with the instrument's own
// sequences kept, or nothing is stored and one box says what did not come.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HostRun.h"
#include "instrument/PtyLine.h"
#include "instrument/VARN_M_Container.h"
#include "platform/win/DriveMap.h"

using namespace importe2e;

namespace {

// The tests' time scale: read time-outs of 800 ms after the detection (6 s while the instrument
// is identified), the tries of a read 150 ms apart. A reply late by 2150 ms is the third try's
// (the 4.5 s of the protocol's own time-outs, beyond two of them), and its copies for the second
// and third try come within the next commands' waits; one late by 3400 ms comes after the third
// try has given up (as 8 s do).
constexpr const char* kTimeScale = "0.4";
constexpr int kThirdTry = 2150;
constexpr int kBeyondTheTries = 3400;

struct LateCase {
    const char* name;
    const char* dialect;
    const char* command;  // the command whose replies come late; "" for the data-set read
    int lateMs;
    const char* box;  // nullptr: stored as without the delay; else the one box, nothing stored
};

class LateReplies : public HostImport, public ::testing::WithParamInterface<LateCase> {
protected:
    // The sample with a kind that only the instrument's own translation file knows, its
    // translation file and its sequences.
    void SetUp() override {
        HostImport::SetUp();
        std::string data = ReadAll(std::string(ZENTA_SOURCE_DIR) + "/data/samples/dataset-small.xml");
        WriteAll(tmp / "instrument.xml",
                 Replaced(data, "count=\"4\" type=\"Betriebsmittel\"", "count=\"4\" type=\"TS_COOLER\""));
        WriteAll(tmp / "translation.xml",
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sl:LANGUAGES><sl:MoFile Culture=\"de-DE\">"
                 "<sl:TRANSLATIONS><sl:T Key=\"TS_COOLER\">Kühlgerät</sl:T></sl:TRANSLATIONS></sl:MoFile>"
                 "</sl:LANGUAGES>");
        WriteAll(tmp / "sequences.xml", sequences);
    }
    // An import from the instrument at the time scale, with the simulator's extra arguments.
    HostResult ReadOut(const std::string& scale, std::vector<std::string> extra, const std::string& steps) {
        Env("ZENTA_SERIAL_TIME_SCALE", scale);
        std::vector<std::string> args = {
            "--dialect",     GetParam().dialect,      "--data",      tmp / "instrument.xml",
            "--translation", tmp / "translation.xml", "--sequences", tmp / "sequences.xml",
            "--log",         tmp / "sim.log",         "--baud",      "2000000"};
        args.insert(args.end(), extra.begin(), extra.end());
        testing_support::SimProcess sim("COM9", args);
        return Import(FromInstrument() + ", " + steps);
    }
    // The working file of the sequences the last read-out brought, as the container gives it back.
    std::string StoredSequences() {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(tmp / "")))
            if (entry.path().filename() == "KELDRIX_ZENTA_Temp_Sequences.zrq")
                return VARN_M::ReadContainerFile(UnicodeString(drivemap::ToWindows(entry.path().string())))
                    .str();
        return "<no file>";
    }

    // The add-in's log of the last connection's traffic.
    std::string TrafficLog() {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(tmp / "")))
            if (entry.path().filename() == "AddIn_VARN_ZENTA.log") return ReadAll(entry.path());
        return std::string();
    }

    const std::string sequences =
        "<KELDRIX><SEQUENCE n=\"1\" name=\"RISO Verteiler\"/><SEQUENCE n=\"2\" name=\"RCD\"/></KELDRIX>";
};

TEST_P(LateReplies, StoreWhatTheInstrumentSentOrNothing) {
    const LateCase& c = GetParam();
    std::vector<std::string> late = {"--fault", "late", "--gap-ms", std::to_string(c.lateMs)};
    if (*c.command) late.insert(late.end(), {"--fault-on", c.command});
    const std::string imported = CompatibleModel() + ", " + ChooseAll() + ", " + Messages();
    const std::string asked = *c.command                        ? c.command
                              : std::string(c.dialect) == "xml" ? "DATABASEXML:GET:DATA"
                                                                : "XML:GET:ALL";
    // Every try was sent, as the add-in's traffic log shows: the delay outlasted two read
    // time-outs.
    auto tries = [&] { return Occurrences(TrafficLog(), "PC->TD: " + asked + "x0A"); };
    if (c.box) {
        HostResult r = ReadOut(kTimeScale, late, Box(c.box));
        // The box is an error box, and the script fails on any other.
        EXPECT_EQ(r.status, 3) << r.out << ReadAll(tmp / "sim.log");
        EXPECT_EQ(Written(), "");
        EXPECT_EQ(tries(), 3u);
        return;
    }
    HostResult r = ReadOut(kTimeScale, late, imported);
    ASSERT_EQ(r.status, 0) << r.out << ReadAll(tmp / "sim.log");
    EXPECT_EQ(tries(), 3u);
    EXPECT_EQ(StoredSequences(), sequences);
    const auto stored = Sql(db).AllRowTexts();
    if (std::string(c.dialect) == "xml") {
        EXPECT_EQ(Sql(db).Column("SELECT t.F_DSGN FROM EI_Equipment e JOIN EI_EquipmentType t "
                                 "ON e.K_EQUIPMENT_TYPE_ID = t.K_ID WHERE e.F_NO = 'B1'"),
                  std::vector<std::string>{"Kühlgerät"});
    }

    // The same read-out without the delay, into a database of its own.
    db = tmp / "without-delay.sqlite";
    ASSERT_EQ(Host("db").status, 0);
    r = ReadOut("0.05", {}, imported);
    ASSERT_EQ(r.status, 0) << r.out;
    const auto expected = Sql(db).AllRowTexts();
    EXPECT_TRUE(stored == expected) << RowDifferences(expected, stored);
}

INSTANTIATE_TEST_SUITE_P(
    EitherDialect, LateReplies,
    ::testing::Values(
        LateCase{"data_set_third_try_xml", "xml", "", kThirdTry, nullptr},
        LateCase{"data_set_third_try_plain", "plain", "", kThirdTry, nullptr},
        LateCase{"sequences_third_try_xml", "xml", "DATABASEXML:GET:SEQUENCES", kThirdTry, nullptr},
        LateCase{"data_set_beyond_the_tries_xml", "xml", "", kBeyondTheTries, "Datensatz nicht gesendet"},
        LateCase{"data_set_beyond_the_tries_plain", "plain", "", kBeyondTheTries, "Datensatz nicht gesendet"},
        LateCase{"translation_beyond_the_tries_xml", "xml", "DATABASEXML:GET:TRANSLATIONFILE",
                 kBeyondTheTries, "Übersetzungsdatei nicht gesendet"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
