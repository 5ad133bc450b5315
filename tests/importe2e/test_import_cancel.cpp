// A user's cancel in a progress window ends the command quietly at every step: no error box, the
// entry answers as for a handled command, and nothing is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataSets.h"
#include "HostRun.h"

using namespace importe2e;

namespace {

// One installation with one measured circuit; `padding` makes the read-out long enough that its
// progress runs past the detection's (which ends at 20).
std::string DataSet(size_t padding) {
    return DataSetOf(Building("3", "Werkstatt", Cabinet("UV3", Circuit("F3", "Hebebühne", Insulation(1, 0) + Insulation(2, 5)))),
                     std::string(padding, 'x'));
}

std::string CancelAt(int position) {
    return R"({"progress": "TDLG_PROGRESSBAR", "at": )" + std::to_string(position) +
           R"(, "do": [{"press": "fBtn_Cancel"}]})";
}

// Cancel pressed at the first message processing while the progress window shows the text.
std::string CancelIn(const std::string& text) {
    return R"({"progress": "TDLG_PROGRESSBAR", "text": ")" + text + R"(", "do": [{"press": "fBtn_Cancel"}]})";
}

TEST_F(InstrumentImport, ACancelAtAnyProgressStepEndsTheCommandQuietly) {
    WriteAll(tmp / "one.xml", DataSet(0));
    // How a step's instrument behaves: none, answering, or silent at the detection.
    enum class Line { None, Answers, Silent };
    struct Step {
        const char* name;
        Line line;
        std::string steps;  // after the source page
    } const steps[] = {
        // The file source's own step after the translation file was copied, before any reading.
        {"file source", Line::None, CancelAt(1)},
        // Phases that only step: the Cancel is kept for the task's next checking step, which
        // comes before the model question and the database.
        {"reading the XML", Line::None, CancelIn("XML-Daten werden gelesen")},
        {"loading the translation texts", Line::None, CancelIn("Sprachtexte werden eingelesen")},
        // The database write, after the customer and the facility were written.
        {"database write", Line::None, CompatibleModel() + ", " + CancelAt(4) + ", " + Box("abgebrochen")},
        {"detection", Line::Answers, CancelAt(0)},
        // Cancel as the detection ends without an instrument: no box says that none was found.
        {"detection that finds nothing", Line::Silent, CancelAt(10)},
        // The data set's transfer steps once per 250 bytes: past the detection's end at 20.
        {"read-out", Line::Answers, CancelAt(25)},
        {"reading the XML of a read-out", Line::Answers, CancelIn("XML-Daten werden gelesen")},
    };
    struct Command {
        const char* run;
        const char* answer;  // what zenta-host says the entry answered; empty for a menu click
    } const commands[] = {{"message Import", "the add-in answered 1\n"}, {"click 206", ""}};
    for (const Command& command : commands) {
        for (const Step& s : steps) {
            const std::string name = std::string(command.run) + ", " + s.name;
            if (s.line == Line::Answers) StartInstrument("xml", DataSet(8000));
            if (s.line == Line::Silent) StartInstrument("xml", DataSet(0), {"--fault", "silence", "--fault-on", "IDN"});
            const bool instrument = s.line != Line::None;
            HostResult r = Import((instrument ? FromInstrument() : FromFile("one.xml")) + ", " + s.steps, command.run);
            sim.reset();
            // Any box the steps do not name (an error box above all) fails the script, and the run.
            EXPECT_EQ(r.status, 0) << name << "\n" << r.out;
            if (*command.answer) {
                EXPECT_NE(r.out.find(command.answer), std::string::npos) << name << "\n" << r.out;
            }
            EXPECT_EQ(Written(), "") << name;
        }
    }
}

}  // namespace

namespace {

// Two installations; the first has two circuits of one number, so that its write ends with the
// box of the changed numbers.
const std::string kTwoInstallations = DataSetOf(
    Building("3", "Werkstatt", Cabinet("UV3", Circuit("F3", "Hebebühne", Insulation(1, 0)) + Circuit("F3", "Waschplatz", ""))) +
    Building("4", "Verkauf", Cabinet("UV4", Circuit("F4", "Schaufenster", Insulation(2, 10)))));

// A Cancel pressed after the last step of an installation (here while its last box is up) ends
// the pass with that installation written; the user is told which installations were.
TEST_F(HostImport, ACancelBetweenInstallationsEndsThePass) {
    WriteAll(tmp / "two.xml", kTwoInstallations);
    HostResult r = Import(FromFile("two.xml") + ", " + CompatibleModel() + ", " + ChooseAll() + ", " + Box(" | ") +
                          ", " + CancelAt(0) + ", " + Box("abgebrochen") + ", " + Messages());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("geschrieben wurden:\n\"Werkstatt\" (Autohaus Brand)"), std::string::npos) << r.out;
    // The box of the changed numbers names its installation.
    EXPECT_NE(r.out.find("\"Werkstatt\" (Autohaus Brand)\nDiese Nummern"), std::string::npos) << r.out;
    Sql sql(db);
    EXPECT_EQ(sql.Column("SELECT F_DSGN FROM EI_Facility"), std::vector<std::string>{"Werkstatt"});
    EXPECT_EQ(sql.Count("SELECT COUNT(*) FROM EI_Circuit WHERE F_NO = 'F4'"), 0);
}

}  // namespace

namespace {

// A Cancel ends the command at once, also while the instrument still sends: the abort's answer is
// awaited with the fast time-out and the rest of the transfer is thrown away. The window says
// meanwhile that the instrument is asked to stop.
TEST_F(InstrumentImport, ACancelEndsTheCommandWithinThreeSeconds) {
    struct Case {
        const char* name;
        const char* dialect;
        const char* scale;   // the port's time-outs: half the detection's (7.5 s) is still beyond 3 s
        const char* baud;
        size_t padding;      // of the data set
        std::string cancel;  // the step that presses Cancel
    } const cases[] = {
        // While the first question of the detection waits for its answer.
        {"detection, xml", "xml", "0.5", "2000000", 0, CancelIn("COM 9")},
        {"detection, plain", "plain", "0.5", "2000000", 0, CancelIn("COM 9")},
        // A data set of 20 s at the line's rate, cancelled after its first kilobytes.
        {"read-out, xml", "xml", "0.05", "115200", 230000, CancelAt(25)},
        {"read-out, plain", "plain", "0.05", "115200", 230000, CancelAt(25)},
    };
    for (const Case& c : cases) {
        Env("ZENTA_SERIAL_TIME_SCALE", c.scale);
        StartInstrument(c.dialect, DataSet(c.padding), {"--baud", c.baud});
        testing_support::TimedCommandResult r = ImportTimed(FromInstrument() + ", " + c.cancel);
        sim.reset();
        EXPECT_EQ(r.status, 0) << c.name << "\n" << r.out;
        const double cancelled = r.At("press fBtn_Cancel");
        ASSERT_GE(cancelled, 0) << c.name << "\n" << r.out;
        EXPECT_LT(r.ended - cancelled, 3.0) << c.name << "\n" << r.out;
        EXPECT_GT(r.At("Warte auf die Bestätigung des Abbruchs"), cancelled) << c.name << "\n" << r.out;
        const std::string log = ReadAll(tmp / "sim.log");
        EXPECT_NE(log.find("RX XML:ABORT"), std::string::npos) << c.name << "\n" << log;
        EXPECT_EQ(Written(), "") << c.name;
    }
}

}  // namespace
