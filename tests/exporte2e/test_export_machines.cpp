// The machine export through the host program: the inventory's machines under their owners.
#include <gtest/gtest.h>

#include <string>

#include "exporte2e/ExportRun.h"

using namespace importe2e;
using namespace exporte2e;

namespace {

// The tests fill the host by SQL instead of importing the sample, so the inserted rows alone
// decide what the machine export finds. Each test prepares the host first, then starts the
// simulator, and runs command 209 instead of the default 207.
class Machines : public ExportRun {
protected:
    // Two machines of one customer, a device that is no machine, a machine without owner, and
    // a machine whose device kind has no designation.
    void Inventory() {
        // The device type decides what counts as a machine: P1 has type 2 with F_IS_MACHINE 0,
        // while M1, M2 and M3 have type 1. M3 has a NULL customer. Type 3, whose kind has an empty
        // DSCR, has no device until KindWithoutDesignation adds one.
        HostSql("INSERT INTO Manufacturer (K_ID, F_ACRONYM) VALUES (1, 'Hobel & Söhne');"
                "INSERT INTO DevKind (K_ID, DSCR) VALUES (1, 'Teigknetmaschine'), (2, 'Prüfgerät'), (3, '');"
                "INSERT INTO DevType (K_ID, TYPE_NAME, F_IS_MACHINE, K_DEV_KIND_ID, K_MANUFACTURER_ID) VALUES "
                "(1, 'TK 60', 1, 1, 1), (2, 'PG 1', 0, 2, NULL), (3, 'Ohne', 1, 3, NULL);"
                "INSERT INTO Customer (CUST_ID, F_ACRONYM, CUST_NO) VALUES (501, 'Bäckerei Hollmann', '1002');"
                "INSERT INTO Device (DEV_ID, DEV_NO, SERIAL_NO, MEMO, CUST_ID, K_DEV_TYPE_ID) VALUES "
                "(701, 'M1', '400017', 'Backstube', 501, 1), (702, 'M2', '400018', '', 501, 1), "
                "(703, 'P1', '9', '', 501, 2), (704, 'M3', '1', '', NULL, 1)");
    }
    // Call Inventory first: M9 refers to its customer 501 and its device type 3.
    void KindWithoutDesignation() {
        HostSql("INSERT INTO Device (DEV_ID, DEV_NO, SERIAL_NO, MEMO, CUST_ID, K_DEV_TYPE_ID) VALUES "
                "(705, 'M9', '2', '', 501, 3)");
    }
    // The number goes to nothing, the device kind's designation is the id.
    void KindAsId() {
        // The settings are changed in a host run of their own, so this has to come before the
        // export that relies on them.
        HostResult r = Import(R"({"form": "TDLG_Settings", "do": [{"choose": "fComA", "value": "1"},
                                  {"choose": "fComB", "value": "1"}, {"press": "fcxBtn_OK"}]})",
                              "click 205");
        ASSERT_EQ(r.status, 0) << r.out;
    }
};

TEST_F(Machines, EachOwnerCarriesItsMachines) {
    Inventory();
    StartSim();
    HostResult r = Export(Box("Inventars") + ", " + Confirm() + ", " + Confirm() + ", " + Finish(), 209);
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string received = Uploaded("database.xml");
    EXPECT_EQ(XmlLint(tmp / "uploads/database.xml"), "") << received;
    // Searched for as one unbroken string, so any further customer or machine inside DATABASE
    // would break the match. That is how P1 and the ownerless M3 are shown to be left out. It also
    // fixes the escaping, '&' becoming "&amp;", and that M2's empty memo still yields an empty
    // comment attribute.
    const std::string expected =
        "<DATABASE>\n"
        "<CUSTOMER id=\"1002\" txt=\"Bäckerei Hollmann\" comment=\"\">\n"
        "<MACHINE id=\"M1\" txt=\"Teigknetmaschine\" comment=\"Backstube\" manufacturer=\"Hobel &amp; Söhne\" "
        "serialno=\"400017\" type=\"TK 60\"/>\n"
        "<MACHINE id=\"M2\" txt=\"Teigknetmaschine\" comment=\"\" manufacturer=\"Hobel &amp; Söhne\" serialno=\"400018\" "
        "type=\"TK 60\"/>\n"
        "</CUSTOMER>\n"
        "</DATABASE>";
    EXPECT_NE(received.find(expected), std::string::npos) << received;
    EXPECT_EQ(received.find("dbno"), std::string::npos) << received;
}

TEST_F(Machines, AKindWithoutDesignationStopsTheExportBeforeAnythingIsSent) {
    Inventory();
    KindWithoutDesignation();
    KindAsId();
    StartSim();
    // The box has to name both the device and its owner. No Confirm follows it in the script,
    // because the export ends before its first question page.
    HostResult r = Export(Box("Inventars") + ", " + Box("Das Gerät M9 des Kunden Bäckerei Hollmann"), 209);
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(std::filesystem::exists(tmp / "uploads/database.xml"));
}

TEST_F(Machines, DecliningTheSecondQuestionStoresNothing) {
    Inventory();
    StartSim();
    HostResult r = Export(Box("Inventars") + ", " + Confirm() + ", " + Confirm("fcxBtn_Cancel"), 209);
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    // No container exists yet at the second question, so declining there leaves the working folder
    // without one.
    EXPECT_EQ(WorkingExportFile(), "");
    EXPECT_EQ(ReadAll(tmp / "sim.log").find("SET:DATA"), std::string::npos);
}

}  // namespace
