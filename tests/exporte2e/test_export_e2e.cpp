// The installation export through the host program: a host database filled by an import of the
// small sample, exported to the instrument simulator, which keeps what it received.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exporte2e/ExportRun.h"

using namespace importe2e;
using namespace exporte2e;

namespace {

// The tree of every installation as the host holds it: each part with the part it hangs on.
std::vector<std::string> Structure(const std::string& file) {
    Sql sql(file);
    std::vector<std::string> out;
    auto add = [&](const std::string& what, const std::string& query) {
        for (const std::string& row : sql.Column(query)) out.push_back(what + " " + row);
    };
    add("customer", "SELECT CUST_NO || '=' || F_ACRONYM FROM Customer ORDER BY CUST_NO");
    add("installation", "SELECT c.CUST_NO || '/' || f.F_NO || '=' || f.F_DSGN FROM EI_Facility f "
                        "JOIN Customer c ON c.CUST_ID = f.K_CUSTOMER_ID ORDER BY 1");
    add("cabinet", "SELECT f.F_NO || '/' || d.F_NO || '=' || d.F_DSGN FROM EI_Distributor d "
                   "JOIN EI_FacilityTree t ON t.K_ID = d.K_FACILITY_TREE_ID JOIN EI_Facility f ON f.K_ID = t.K_FACILITY_ID "
                   "ORDER BY 1");
    add("rcd", "SELECT d.F_NO || '/' || r.F_NO || '=' || r.F_DSGN FROM EI_RCD r "
               "LEFT JOIN EI_Distributor d ON d.K_ID = r.K_DISTRIBUTOR_ID ORDER BY 1");
    add("circuit", "SELECT IFNULL(d.F_NO, '-') || '/' || IFNULL(r.F_NO, '-') || '/' || c.F_NO || '=' || c.F_DSGN "
                   "FROM EI_Circuit c LEFT JOIN EI_Distributor d ON d.K_ID = c.K_DISTRIBUTOR_ID "
                   "LEFT JOIN EI_RCD r ON r.K_ID = c.K_RCD_ID ORDER BY 1");
    add("equipment", "SELECT IFNULL(c.F_NO, '-') || '/' || e.F_NO || '=' || e.F_DSGN FROM EI_Equipment e "
                     "LEFT JOIN EI_Circuit c ON c.K_ID = e.K_CIRCUIT_ID ORDER BY 1");
    add("bar", "SELECT F_NO || '=' || F_DSGN FROM EI_EPB_Bar ORDER BY 1");
    add("conductor", "SELECT b.F_NO || '/' || k.F_NO || '=' || k.F_DSGN FROM EI_EPB_Conductor k "
                     "LEFT JOIN EI_EPB_Bar b ON b.K_ID = k.K_EPB_BAR_ID ORDER BY 1");
    return out;
}

// The sample data set with its DATABASE section replaced by the one the instrument received.
std::string WithDatabase(const std::string& dataSet, const std::string& uploaded) {
    size_t from = dataSet.find("<DATABASE"), to = dataSet.find("</DATABASE>");
    size_t upFrom = uploaded.find("<DATABASE"), upTo = uploaded.find("</DATABASE>");
    if (from == std::string::npos || to == std::string::npos || upFrom == std::string::npos || upTo == std::string::npos)
        return std::string();
    return dataSet.substr(0, from) + uploaded.substr(upFrom, upTo - upFrom) + dataSet.substr(to);
}

TEST_F(ExportRun, WhatTheInstrumentReceivedImportsBackToTheSameStructure) {
    ImportSample();
    // A designation with the signs that close a tag: the upload cuts its lines there.
    HostSql("UPDATE EI_Circuit SET F_DSGN = 'Keller ->  UV 2>Garage' WHERE F_NO = 'F10'");
    const std::vector<std::string> exported = Structure(db);
    ASSERT_GT(exported.size(), 10u);
    FillFromDefaults();
    StartSim();
    HostResult r = Export(UpToTheUpload() + ", " + Finish());
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;

    const std::string received = Uploaded("database.xml");
    ASSERT_FALSE(received.empty()) << r.out;
    EXPECT_NE(WorkingExportFile(), "") << "the container stays in the working folder";
    EXPECT_EQ(received.rfind("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>", 0), 0u) << received;
    EXPECT_EQ(XmlLint(tmp / "uploads/database.xml"), "") << received;
    // UTF-8 once, as declared: the umlauts of the host arrive as themselves.
    EXPECT_NE(received.find("txt=\"Stadtwerke Südheide GmbH\""), std::string::npos) << received;
    EXPECT_NE(received.find("crosssection=\"1.5mm²\""), std::string::npos) << received;
    EXPECT_NE(received.find("txt=\"Keller -&gt;  UV 2&gt;Garage\""), std::string::npos) << received;

    // Into a fresh host database through the import of the add-in.
    db = tmp / "round-trip.sqlite";
    ASSERT_EQ(Host("db").status, 0);
    const std::string back = WithDatabase(Sample("dataset-small.xml"), received);
    ASSERT_FALSE(back.empty());
    WriteAll(tmp / "back.xml", back);
    r = Import(FromFile("back.xml") + ", " + CompatibleModel() + ", " + ChooseAll() + ", " + Messages());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Structure(db), exported);
}

TEST_F(ExportRun, NodesCarryTheAttributesTheInstrumentReadsInTheirOrder) {
    ImportSample();
    FillFromDefaults();
    StartSim();
    HostResult r = Export(UpToTheUpload() + ", " + Finish());
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string received = Uploaded("database.xml");
    // A customer and an installation never carry their comment; an RCM carries its own and no
    // characteristic; a bonding conductor's cross section gets its unit.
    for (const char* node : {
             "<CUSTOMER id=\"1001\" txt=\"Stadtwerke Südheide GmbH\" comment=\"\">",
             "<INSTALLATION id=\"1\" txt=\"Verwaltungsgebäude\" comment=\"\">",
             "<RCD id=\"Q1\" txt=\"FI 1\" nominalcurrent=\"40A\" nominalfaultcurrent=\"30mA\" type=\"A\" "
             "characteristic=\"RCD\" comment=\"\">",
             "<RCM id=\"RCM1\" txt=\"Differenzstromüberwachung\" nominalcurrent=\"63A\" nominalfaultcurrent=\"300mA\" "
             "comment=\"\" type=\"A\"/>",
             "<CIRCUIT id=\"F10\" txt=\"Ofen\" typeofconduction=\"NYY-J\" crosssection=\"6mm²\" nominalcurrent=\"32A\" "
             "numberofconduction=\"5\" characteristic=\"gL/gG &lt;0.4s\" comment=\"\"/>",
             "<EP_CONDUCTOR id=\"PA1.1\" txt=\"Wasser\" comment=\"\" typeofconduction=\"H07V-K\" crosssection=\"10mm²\"/>",
             // An installation without tree still reaches the instrument.
             "<INSTALLATION id=\"2\" txt=\"Verkaufsraum\" comment=\"\"/>",
         })
        EXPECT_NE(received.find(node), std::string::npos) << node << "\n" << received;
    // The version placeholder is the instrument's own XML version.
    EXPECT_EQ(received.find("XML_VERSION"), std::string::npos) << received;
}

TEST_F(ExportRun, AHostWithoutInstallationsSendsNothing) {
    StartSim();
    HostResult r = Export(Confirm() + ", " + Box("keine Anlage"));
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(std::filesystem::exists(tmp / "uploads/database.xml"));
    EXPECT_EQ(ReadAll(tmp / "sim.log").find("SET:DATA"), std::string::npos);
}

TEST_F(ExportRun, DecliningTheFirstPageLeavesThePortClosed) {
    ImportSample();
    StartSim();
    HostResult r = Export(Confirm("fcxBtn_Cancel"));
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(ReadAll(tmp / "sim.log"), "");
}

// A read-out keeps the instrument's sequences; the export ("Export sequences" 1, the default)
// sends them back after the database, one line per tag as every upload.
TEST_F(ExportRun, TheSequencesOfTheLastReadOutGoBackToTheInstrument) {
    WriteAll(
        tmp / "sequences.xml",
        "<KELDRIX><SEQUENCE n=\"1\" name=\"RISO Verteiler\"/><SEQUENCE n=\"2\" name=\"RCD\"/></KELDRIX>");
    StartSim({"--sequences", tmp / "sequences.xml"});
    HostResult r =
        Import(FromInstrument() + ", " + CompatibleModel() + ", " + ChooseAll() + ", " + Messages());
    ASSERT_EQ(r.status, 0) << r.out;
    FillFromDefaults();
    r = Export(UpToTheUpload() + ", " + Finish());
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Uploaded("sequences.xml"),
              "<KELDRIX>\n<SEQUENCE n=\"1\" name=\"RISO Verteiler\"/>\n<SEQUENCE n=\"2\" "
              "name=\"RCD\"/>\n</KELDRIX>\n");
    const std::string log = ReadAll(tmp / "sim.log");
    ASSERT_NE(log.find("UPLOAD database"), std::string::npos) << log;
    EXPECT_LT(log.find("UPLOAD database"), log.find("RX DATABASEXML:SET:SEQUENCES")) << log;
}

TEST_F(ExportRun, AnInstrumentThatRefusesTheDataIsReportedAndKeepsItsData) {
    ImportSample();
    FillFromDefaults();
    StartSim({"--set-reply", "402"});
    // The instrument's refusal, then that nothing arrived; no closing page.
    HostResult r = Export(UpToTheUpload() + ", " +
                          Box("nimmt die Datenbank nicht an") + ", " + Box("nicht an das Messger"));
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(std::filesystem::exists(tmp / "uploads/database.xml"));
    EXPECT_EQ(ReadAll(tmp / "sim.log").find("SET:SEQUENCES"), std::string::npos);
}

TEST_F(ExportRun, ACancelDuringTheUploadTellsTheInstrumentToDropIt) {
    ImportSample();
    FillFromDefaults();
    StartSim();
    HostResult r = Export(UpToTheUpload() + ", " +
                          // The connection phase stands at its end while the port is prepared: the
                          // press has to wait for the upload's own phase.
                          R"({"progress": "TDLG_PROGRESSBAR", "at": 1000, "do": [{"key": "F2"}]},
                             {"progress": "TDLG_PROGRESSBAR", "at": 5, "do": [{"press": "fBtn_Cancel"}]})");
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string log = ReadAll(tmp / "sim.log");
    EXPECT_NE(log.find("XML:ABORT"), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(tmp / "uploads/database.xml"));
}

// A Cancel pressed while the transmission connects (the bar at its end before the upload's
// own phases start) is seen there: the export ends quietly, the instrument told to drop it.
TEST_F(ExportRun, ACancelWhileTheTransmissionConnectsEndsTheExportWithNothingSent) {
    ImportSample();
    FillFromDefaults();
    StartSim();
    HostResult r = Export(UpToTheUpload() + ", " +
                          R"({"progress": "TDLG_PROGRESSBAR", "at": 1000, "do": [{"press": "fBtn_Cancel"}]})");
    sim.reset();
    // No closing page, no box: an unexpected one fails the script and the run.
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("SET:DATA"), std::string::npos) << r.out;
    const std::string log = ReadAll(tmp / "sim.log");
    EXPECT_EQ(log.find("SET:DATA"), std::string::npos) << log;
    EXPECT_EQ(log.find("SET:SEQUENCES"), std::string::npos) << log;
    EXPECT_NE(log.find("XML:ABORT"), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(tmp / "uploads/database.xml"));
    EXPECT_NE(WorkingExportFile(), "") << "the stored document stays in the working folder";
}

// The same for a Cancel pressed as the detection found the instrument and its bar came to
// the end: the export goes no further.
TEST_F(ExportRun, ACancelAsTheInstrumentIsFoundEndsTheExportQuietly) {
    ImportSample();
    StartSim();
    HostResult r = Export(Confirm() + ", " + R"({"progress": "TDLG_PROGRESSBAR", "at": 20, "do": [{"press": "fBtn_Cancel"}]})");
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string log = ReadAll(tmp / "sim.log");
    EXPECT_NE(log.find("XML:ABORT"), std::string::npos) << log;
    EXPECT_EQ(log.find("SET:DATA"), std::string::npos) << log;
    EXPECT_EQ(WorkingExportFile(), "") << "nothing was collected";
}

TEST_F(ExportRun, CancellingTheTreeChoiceEndsTheExportWithoutUpload) {
    ImportSample();
    StartSim();
    HostResult r = Export(Confirm() + ", " + Confirm() +
                          R"(, {"form": "TDLG_ChoiseForExport", "do": [{"press": "fB_Cancel"}]})");
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(ReadAll(tmp / "sim.log").find("SET:DATA"), std::string::npos);
}

}  // namespace

namespace {

// The sample's one gap, the residual-current monitor's device type, filled in the dialog for
// every row of that parameter.
std::string FillRcdType(const std::string& type) {
    return R"({"form": "TDLG_MissingParameter", "do": [{"check": "fCB_AllDta"}, {"choose": "fcxParameterTyp", "value": "5"},
               {"choose": "fcxLookupComboBox", "value": ")" + type + R"("}, {"press": "fsp_refreshData"}, {"press": "fB_Ok"}]})";
}

TEST_F(ExportRun, AParameterFilledInTheDialogIsSentAndStoredWhenTheUserSaysSo) {
    ImportSample();
    const auto rcmType = [&] {
        return Sql(db).Text("SELECT IFNULL(t.F_RCD_TYPE, '-') FROM EI_RCD r LEFT JOIN EI_RCD_Type t ON t.K_ID = r.K_RCD_TYPE_ID "
                            "WHERE r.F_NO = 'RCM1'");
    };
    const std::string before = rcmType();
    StartSim();
    HostResult r = Export(Confirm() + ", " + Confirm() + ", " + Trees(2) + ", " + Box("Historie", "No") + ", " +
                          FillRcdType("B") + ", " + Box("in der Datenbank gespeichert", "Yes") + ", " + Finish());
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string received = Uploaded("database.xml");
    EXPECT_NE(received.find("<RCM id=\"RCM1\" txt=\"Differenzstromüberwachung\" nominalcurrent=\"63A\" "
                            "nominalfaultcurrent=\"300mA\" comment=\"\" type=\"B\"/>"),
              std::string::npos)
        << received;
    EXPECT_NE(before, "2");
    EXPECT_EQ(rcmType(), "2") << "type B is the host's RCD type 2";
    // The type it now has still makes it a monitor.
    const std::string designation = Sql(db).Text("SELECT t.F_DSGN FROM EI_RCD r JOIN EI_RCD_Type t "
                                                 "ON t.K_ID = r.K_RCD_TYPE_ID WHERE r.F_NO = 'RCM1'");
    EXPECT_EQ(designation.rfind("[RCM] B ", 0), 0u) << designation;
}

// The same gap filled in its row: the pick list placed on the row's value cell.
TEST_F(ExportRun, AValueChosenOnTheRowsCellIsSentAndStored) {
    ImportSample();
    StartSim();
    HostResult r = Export(Confirm() + ", " + Confirm() + ", " + Trees(2) + ", " + Box("Historie", "No") + ", " +
                          R"({"form": "TDLG_MissingParameter", "do": [{"press": "fcxGrid", "value": "1:fcxViewColumn_Value"},
                              {"choose": "fcxLookupComboBox_Temp", "value": "B"}, {"press": "fB_Ok"}]}, )" +
                          Box("in der Datenbank gespeichert", "Yes") + ", " + Finish());
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(Uploaded("database.xml").find("<RCM id=\"RCM1\" txt=\"Differenzstromüberwachung\" nominalcurrent=\"63A\" "
                                            "nominalfaultcurrent=\"300mA\" comment=\"\" type=\"B\"/>"),
              std::string::npos)
        << Uploaded("database.xml");
    EXPECT_EQ(Sql(db).Text("SELECT IFNULL(t.F_RCD_TYPE, '-') FROM EI_RCD r LEFT JOIN EI_RCD_Type t "
                           "ON t.K_ID = r.K_RCD_TYPE_ID WHERE r.F_NO = 'RCM1'"),
              "2");
}

TEST_F(ExportRun, AParameterFilledInTheDialogLeavesTheHostAloneWhenTheUserSaysNo) {
    ImportSample();
    const auto rowsBefore = Sql(db).AllRows();
    StartSim();
    HostResult r = Export(Confirm() + ", " + Confirm() + ", " + Trees(2) + ", " + Box("Historie", "No") + ", " +
                          FillRcdType("B") + ", " + Box("in der Datenbank gespeichert", "No") + ", " + Finish());
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(Uploaded("database.xml").find("type=\"B\"/>"), std::string::npos);
    EXPECT_EQ(RowChanges(rowsBefore, Sql(db).AllRows()), "");
}

TEST_F(ExportRun, CancellingTheMissingParameterDialogSendsNothing) {
    ImportSample();
    StartSim();
    HostResult r = Export(Confirm() + ", " + Confirm() + ", " + Trees(2) + ", " + Box("Historie", "No") +
                          R"(, {"form": "TDLG_MissingParameter", "do": [{"press": "fB_Cancel"}]})");
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(ReadAll(tmp / "sim.log").find("SET:DATA"), std::string::npos);
}

// The installation with the gap goes into the history: its tree, with the dated comment, stays
// behind, and a copy becomes its current tree; the other installations keep theirs.
TEST_F(ExportRun, TheInstallationWithAGapIsFrozenIntoTheHistoryWhenTheUserSaysSo) {
    ImportSample();
    Sql before(db);
    const std::string oldTree = before.Text("SELECT K_CUR_TREE_ID FROM EI_Facility WHERE F_DSGN = 'Verwaltungsgebäude'");
    const long trees = before.Rows("EI_FacilityTree");
    const long cabinets = before.Count("SELECT COUNT(*) FROM EI_Distributor WHERE K_FACILITY_TREE_ID = " + oldTree);
    StartSim();
    HostResult r = Export(Confirm() + ", " + Confirm() + ", " + Trees(2) + ", " + Box("Anlagen in die Historie", "Yes") +
                          ", " + FillRcdType("B") + ", " + Box("in der Datenbank gespeichert", "No") + ", " + Finish());
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    Sql after(db);
    EXPECT_EQ(after.Rows("EI_FacilityTree"), trees + 1) << "one entry for the one installation with a gap";
    const std::string newTree = after.Text("SELECT K_CUR_TREE_ID FROM EI_Facility WHERE F_DSGN = 'Verwaltungsgebäude'");
    EXPECT_NE(newTree, oldTree);
    EXPECT_EQ(after.Count("SELECT COUNT(*) FROM EI_Distributor WHERE K_FACILITY_TREE_ID = " + newTree), cabinets);
    const std::string comment = after.Text("SELECT F_COMMENT FROM EI_FacilityTree WHERE K_ID = " + oldTree);
    EXPECT_NE(comment.find(": In das Messgerät exportiert"), std::string::npos) << comment;
    EXPECT_EQ(after.Text("SELECT K_FACILITY_ID FROM EI_FacilityTree WHERE K_ID = " + newTree),
              after.Text("SELECT K_ID FROM EI_Facility WHERE F_DSGN = 'Verwaltungsgebäude'"));
}

// Values completed for an installation that went into the history belong to its current tree:
// the tree they were written into is the facility's tree again, and the copy with the dated
// comment stays behind as the history. The next export needs nothing more and sends them.
TEST_F(ExportRun, ValuesKeptAfterTheHistoryEntryAreNotAskedForAgain) {
    ImportSample();
    const long trees = Sql(db).Rows("EI_FacilityTree");
    const std::string facility = "(SELECT K_ID FROM EI_Facility WHERE F_DSGN = 'Verwaltungsgebäude')";
    const std::string rcm = "<RCM id=\"RCM1\" txt=\"Differenzstromüberwachung\" nominalcurrent=\"63A\" "
                            "nominalfaultcurrent=\"300mA\" comment=\"\" type=\"B\"/>";
    StartSim();
    HostResult r = Export(Confirm() + ", " + Confirm() + ", " + Trees(2) + ", " + Box("Anlagen in die Historie", "Yes") +
                          ", " + FillRcdType("B") + ", " + Box("in der Datenbank gespeichert", "Yes") + ", " + Finish());
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(Uploaded("database.xml").find(rcm), std::string::npos) << Uploaded("database.xml");
    {
        Sql sql(db);
        EXPECT_EQ(sql.Rows("EI_FacilityTree"), trees + 1);
        const std::string current = sql.Text("SELECT K_CUR_TREE_ID FROM EI_Facility WHERE K_ID = " + facility);
        EXPECT_EQ(sql.Text("SELECT IFNULL(t.F_RCD_TYPE, '-') FROM EI_RCD r JOIN EI_Distributor d ON d.K_ID = r.K_DISTRIBUTOR_ID "
                           "LEFT JOIN EI_RCD_Type t ON t.K_ID = r.K_RCD_TYPE_ID "
                           "WHERE r.F_NO = 'RCM1' AND d.K_FACILITY_TREE_ID = " + current),
                  "2")
            << "the current tree holds the value";
        EXPECT_EQ(sql.Text("SELECT IFNULL(F_COMMENT, '') FROM EI_FacilityTree WHERE K_ID = " + current), "");
        const std::string history = sql.Text("SELECT F_COMMENT FROM EI_FacilityTree WHERE K_FACILITY_ID = " + facility +
                                             " AND K_ID <> " + current);
        EXPECT_NE(history.find(": In das Messgerät exportiert"), std::string::npos) << history;
    }

    // Nothing is missing now: no history question, no dialog, and the value goes out.
    const auto rows = Sql(db).AllRows();
    StartSim();
    r = Export(Confirm() + ", " + Confirm() + ", " + Trees(2) + ", " + Finish());
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(Uploaded("database.xml").find(rcm), std::string::npos) << Uploaded("database.xml");
    EXPECT_EQ(RowChanges(rows, Sql(db).AllRows()), "");
}

TEST_F(ExportRun, DecliningTheHistoryLeavesTheTreesAsTheyWere) {
    ImportSample();
    const long trees = Sql(db).Rows("EI_FacilityTree");
    StartSim();
    HostResult r = Export(Confirm() + ", " + Confirm() + ", " + Trees(2) + ", " + Box("Anlagen in die Historie", "No") +
                          ", " + FillRcdType("B") + ", " + Box("in der Datenbank gespeichert", "No") + ", " + Finish());
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Sql(db).Rows("EI_FacilityTree"), trees);
}

// Without the rights for what an entry or a write-back changes, the host stays as it was and the
// user learns why; the export itself goes on.
TEST_F(ExportRun, RefusedRightsLeaveTheHostAsItWasAndSaySo) {
    ImportSample();
    const auto rows = Sql(db).AllRows();
    // No right to create trees, none to change RCDs.
    WriteAll(tmp / "privileges.txt", "* = 1, 2, 5\nEI_FacilityTree = 2, 5\nEI_RCD = 1, 5\n");
    extraOptions = " --privileges " + tmp / "privileges.txt";
    StartSim();
    HostResult r = Export(Confirm() + ", " + Confirm() + ", " + Trees(2) + ", " + Box("Anlagen in die Historie", "Yes") +
                          ", " + Box("nicht in die Historie") + ", " + FillRcdType("B") + ", " +
                          Box("in der Datenbank gespeichert", "Yes") + ", " + Box("nicht in der Datenbank gespeichert") +
                          ", " + Finish());
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(RowChanges(rows, Sql(db).AllRows()), "");
    EXPECT_EQ(Sql(db).Count("SELECT COUNT(*) FROM EI_FacilityTree WHERE F_COMMENT LIKE '%exportiert%'"), 0);
    EXPECT_NE(Uploaded("database.xml").find("type=\"B\"/>"), std::string::npos) << "the export is sent all the same";
}

}  // namespace

