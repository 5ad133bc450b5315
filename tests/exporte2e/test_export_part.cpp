// A part of the installations through the export's choice and filter dialogs.
#include <gtest/gtest.h>

#include <string>

#include "exporte2e/ExportRun.h"

using namespace importe2e;
using namespace exporte2e;

namespace {

// The part settings put two more dialogs after the tree choice: first the kind of part, then the
// filter tree. The scripts must answer them in that order, and with only one Confirm before the
// tree choice.
class PartExport : public ExportRun {
protected:
    // "Export part of facility" on, gaps from the defaults.
    void PartOfFacility() {
        // Runs the host once just for the settings, so it must come before the export. It does
        // what FillFromDefaults does and checks the part option as well.
        HostResult r = Import(R"({"form": "TDLG_Settings", "do": [{"choose": "PageControl1", "value": "TabSheet3"},
                                  {"check": "fCB_ExportFacilityPart"}, {"check": "fCB_StandardParameter"},
                                  {"press": "fcxBtn_OK"}]})",
                              "click 205");
        ASSERT_EQ(r.status, 0) << r.out;
    }
    // The item is the zero-based entry of the radio group. In these tests 0 sends the RCD without
    // its circuits, and 1 sends circuits too.
    static std::string Choice(int item) {
        return R"({"form": "TTDLG_ExportChoice", "do": [{"choose": "fRG_ExportChoice", "value": ")" + std::to_string(item) +
               R"("}, {"press": "fB_OK"}]})";
    }
    // The actions are put directly before the closing press, so a non-empty string must end with a
    // comma. An empty one leaves the filter as it opens and just confirms it.
    static std::string Filter(const std::string& actions) {
        return R"({"form": "TTDLG_ExportFilter", "do": [)" + actions + R"({"press": "fB_OK"}]})";
    }
};

TEST_F(PartExport, OnlyTheDevicesGoWithWhatCarriesThem) {
    ImportSample();
    PartOfFacility();
    StartSim();
    // Without the monitor's gap there is nothing to complete: no history question, no defaults.
    HostResult r = Export(Confirm() + ", " + Trees(2) + ", " + Choice(0) + ", " + Filter("") + ", " + Finish());
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string received = Uploaded("database.xml");
    // Q1 closes itself here, although it opens a nested element in the full export, because its
    // circuits are not sent. The customer closes right after installation 1, so nothing else may
    // stand between these tags.
    const std::string expected =
        "<DATABASE>\n<CUSTOMER id=\"1001\" txt=\"Stadtwerke Südheide GmbH\" comment=\"\">\n"
        "<INSTALLATION id=\"1\" txt=\"Verwaltungsgebäude\" comment=\"\">\n"
        "<DISTRIBUTIONCABINET id=\"UV1\" txt=\"Unterverteilung EG\" comment=\"\">\n"
        "<RCD id=\"Q1\" txt=\"FI 1\" nominalcurrent=\"40A\" nominalfaultcurrent=\"30mA\" type=\"A\" characteristic=\"RCD\" "
        "comment=\"\"/>\n</DISTRIBUTIONCABINET>\n</INSTALLATION>\n</CUSTOMER>\n</DATABASE>";
    EXPECT_NE(received.find(expected), std::string::npos) << received;
}

TEST_F(PartExport, AnUncheckedInstallationStaysOutWithEverythingBelowIt) {
    ImportSample();
    PartOfFacility();
    StartSim();
    // The order of the steps matters: unchecking the customer clears its whole branch, and only
    // then is the cabinet checked again. Each path joins the captions with one backslash, doubled
    // for JSON. Choice 1 includes the monitor with the missing type, so the history question and
    // the defaults page appear, unlike with choice 0.
    HostResult r = Export(Confirm() + ", " + Trees(2) + ", " + Choice(1) + ", " +
                          Filter(R"({"uncheck": "TreeView", "value": "Bäckerei Hollmann [Kunde]\\Backstube [Anlage]"},
                                    {"uncheck": "TreeView", "value": "Stadtwerke Südheide GmbH [Kunde]"},
                                    {"check": "TreeView",
                                     "value": "Stadtwerke Südheide GmbH [Kunde]\\Verwaltungsgebäude [Anlage]\\Unterverteilung EG [Verteiler]"},)") +
                          ", " + Box("Historie", "No") + ", " + DefaultsPage() + ", " + Finish());
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string received = Uploaded("database.xml");
    EXPECT_EQ(received.find("Backstube"), std::string::npos) << received;
    // Ofen is the designation of circuit F10, so its absence shows that the parts below the
    // installation went with it.
    EXPECT_EQ(received.find("Ofen"), std::string::npos) << received;
    EXPECT_NE(received.find("<INSTALLATION id=\"2\" txt=\"Verkaufsraum\" comment=\"\"/>"), std::string::npos) << received;
    // The cabinet switched on again brings its installation and customer back, and what hangs
    // on the cabinet follows it; the bonding bar of the installation stays off.
    EXPECT_NE(received.find("<CIRCUIT id=\"F1\""), std::string::npos) << received;
    EXPECT_NE(received.find("<INSTALLATION id=\"1\" txt=\"Verwaltungsgebäude\""), std::string::npos) << received;
    EXPECT_EQ(received.find("EP_BUSBAR"), std::string::npos) << received;
}

TEST_F(PartExport, CancellingTheFilterSendsNothing) {
    ImportSample();
    PartOfFacility();
    StartSim();
    // The answer is written out because Filter can only end with fB_OK.
    HostResult r = Export(Confirm() + ", " + Trees(2) + ", " + Choice(1) +
                          R"(, {"form": "TTDLG_ExportFilter", "do": [{"press": "fB_Cancel"}]})");
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    // The log is searched for the data command instead of being expected empty, since the first
    // page was confirmed and the instrument may already have been contacted.
    EXPECT_EQ(ReadAll(tmp / "sim.log").find("SET:DATA"), std::string::npos);
}

}  // namespace
