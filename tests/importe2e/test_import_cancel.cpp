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

TEST_F(InstrumentImport, ACancelAtAnyProgressStepEndsTheCommandQuietly) {
    WriteAll(tmp / "one.xml", DataSet(0));
    struct Step {
        const char* name;
        bool instrument;
        std::string steps;  // after the source page
    } const steps[] = {
        // The file source's own step after the translation file was copied, before any reading.
        {"file source", false, CancelAt(1)},
        // The database write, after the customer and the facility were written.
        {"database write", false, CompatibleModel() + ", " + CancelAt(4) + ", " + Box("abgebrochen")},
        {"detection", true, CancelAt(0)},
        // The data set's transfer steps once per 250 bytes: past the detection's end at 20.
        {"read-out", true, CancelAt(25)},
    };
    struct Command {
        const char* run;
        const char* answer;  // what zenta-host says the entry answered; empty for a menu click
    } const commands[] = {{"message Import", "the add-in answered 1\n"}, {"click 206", ""}};
    for (const Command& command : commands) {
        for (const Step& s : steps) {
            const std::string name = std::string(command.run) + ", " + s.name;
            if (s.instrument) StartInstrument("xml", DataSet(8000));
            HostResult r = Import((s.instrument ? FromInstrument() : FromFile("one.xml")) + ", " + s.steps, command.run);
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
