// A user's cancel in a progress window ends the command quietly at every step: no error box, the
// entry answers as for a handled command, and nothing is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostRun.h"

using namespace importe2e;

namespace {

// One installation with one measured circuit; `padding` makes the read-out long enough that its
// progress runs past the detection's (which ends at 20).
std::string DataSet(size_t padding) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<KELDRIX_M version=\"2.1\" date=\"2026-12-01 12:00:00\" language=\"de\" country=\"DE\">\n"
           "<TESTDEVICE manufacturer=\"KELDRIX\" type=\"ZENTA 863\" orderno=\"T863P\" serialno=\"21380457\" "
           "firmware=\"2.04.1\" hardware=\"1.3\" calibdate=\"2026-03-02\" recalibdate=\"2027-03-02\" "
           "adjustmentdate=\"2026-03-01\" protocol=\"3\" xml=\"2.1\"/>\n"
           "<DATABASE version=\"2.1\" level=\"3\" size=\"0\" language=\"de\" country=\"DE\">\n"
           "<CUSTOMER id=\"4001\" txt=\"Autohaus Brand\" comment=\"" + std::string(padding, 'x') + "\">"
           "<BUILDING id=\"3\" txt=\"Werkstatt\" comment=\"\">"
           "<DISTRIBUTIONCABINET id=\"UV3\" txt=\"Werkstattverteiler\" comment=\"\">"
           "<CIRCUIT id=\"F3\" txt=\"Hebebühne\" typeofconduction=\"NYM-J\" numberofconduction=\"5\" "
           "crosssection=\"2,5 mm²\" characteristic=\"C\" nominalcurrent=\"16A\" nominalfaultcurrent=\"\" comment=\"\">"
           "<MEASUREMENT id=\"1\" txt=\"RISO 1\" type=\"RISO\" testdate=\"01.12.2026 09:00:00\" tester=\"M. Berger\" "
           "completed=\"1\" passed=\"1\"><RESULT variable=\"RISO\" value=\"520MΩ\" unit=\"MΩ\" lowerlimit=\"1.00MΩ\" "
           "upperlimit=\"\" lowertolerance=\"\" uppertolerance=\"\" setpoint=\"\" passed=\"1\"/></MEASUREMENT>"
           "<MEASUREMENT id=\"2\" txt=\"RISO 2\" type=\"RISO\" testdate=\"01.12.2026 09:05:00\" tester=\"M. Berger\" "
           "completed=\"1\" passed=\"1\"><RESULT variable=\"RISO\" value=\"480MΩ\" unit=\"MΩ\" lowerlimit=\"1.00MΩ\" "
           "upperlimit=\"\" lowertolerance=\"\" uppertolerance=\"\" setpoint=\"\" passed=\"1\"/></MEASUREMENT>"
           "</CIRCUIT></DISTRIBUTIONCABINET></BUILDING></CUSTOMER>\n</DATABASE>\n</KELDRIX_M>\n";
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
        {"database write", false, CompatibleModel() + ", " + CancelAt(4)},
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
