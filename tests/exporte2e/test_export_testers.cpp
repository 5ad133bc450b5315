// The tester-name export through the host program into the simulator's selection list 24.
#include <gtest/gtest.h>

#include <string>

#include "exporte2e/ExportRun.h"

using namespace importe2e;
using namespace exporte2e;

namespace {

class TesterNames : public ExportRun {
protected:
    void Employees() {
        HostSql("INSERT INTO Employee (K_ID, F_NO, F_FIRST_NAME, F_LAST_NAME) VALUES "
                "(901, '7', 'Maria', 'Berger'), (902, '8', '', 'Kern'), (903, '9', 'Jörg', 'Weiß')");
    }
    HostResult Send(const std::string& clear, const std::string& rest) {
        return Export(Box("Prüferliste", clear) + ", " + Confirm() + ", " + rest, 208);
    }
    std::string Log() { return ReadAll(tmp / "sim.log"); }
};

TEST_F(TesterNames, EmployeesFillAnEmptiedList) {
    Employees();
    StartSim({"--list-item", "1 Alter Eintrag"});
    HostResult r = Send("Yes", Box("Neu in der Liste: 3"));
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    // A name without first name is the last name alone; the umlauts arrive in the list's code.
    EXPECT_EQ(Uploaded("list24.txt"), "7 Maria Berger\n8 Kern\n9 J\xF6rg Wei\xDF\n");
    const std::string log = Log();
    ASSERT_NE(log.find("SLL:LIST:CLEAR 24"), std::string::npos) << log;
    EXPECT_LT(log.find("SLL:LIST:CLEAR 24"), log.find("SLL:LIST:CONTAINS 24")) << log;
}

TEST_F(TesterNames, NamesAlreadyInTheListAreNotAddedAgain) {
    Employees();
    StartSim({"--list-item", "7 Maria Berger", "--list-item", "8 Kern", "--list-item", "9 J\xF6rg Wei\xDF"});
    HostResult r = Send("No", Box("Neu in der Liste: 0"));
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string log = Log();
    EXPECT_EQ(log.find("SLL:LIST:CLEAR"), std::string::npos) << log;
    EXPECT_EQ(log.find("SLL:ITEMS:ADD"), std::string::npos) << log;
}

TEST_F(TesterNames, AFullListStopsTheExportAndSaysHowManyArrived) {
    Employees();
    StartSim({"--list-max", "1"});
    HostResult r = Send("Yes", Box("nicht alle übertragen") );
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Uploaded("list24.txt"), "7 Maria Berger\n");
    EXPECT_NE(r.out.find("Neu in der Liste: 1"), std::string::npos) << r.out;
}

// A line break in a name would end the command line early: that tester is named once, in the
// summary, and the others are sent all the same.
TEST_F(TesterNames, ANameWithALineBreakIsToldAndTheOthersAreSent) {
    Employees();
    HostSql(
        "INSERT INTO Employee (K_ID, F_NO, F_FIRST_NAME, F_LAST_NAME) VALUES "
        "(904, '10', 'Hans' || char(10) || 'SLL:LIST:CLEAR 24', 'Meier')");
    StartSim();
    HostResult r = Send("Yes", Box("Neu in der Liste: 3"));
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Uploaded("list24.txt"), "7 Maria Berger\n8 Kern\n9 J\xF6rg Wei\xDF\n");
    EXPECT_NE(r.out.find("Zeilenumbruch"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("10 Hans↵SLL:LIST:CLEAR 24 Meier"), std::string::npos) << r.out;
    EXPECT_EQ(Log().find("Hans"), std::string::npos) << Log();
    EXPECT_EQ(Occurrences(Log(), "SLL:LIST:CLEAR 24"), 1u) << Log();
}

// The line drops while a name is added: the summary says what the port reported, not only that
// the list may be full.
TEST_F(TesterNames, ALineThatDropsIsNamedInTheSummary) {
    Employees();
    StartSim({"--fault", "hangup", "--fault-on", "SLL:ITEMS:ADD"});
    HostResult r = Send("No", Box("nicht alle übertragen"));
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Die Schnittstelle meldet, dass das Gerät nicht mehr angeschlossen ist."), std::string::npos)
        << r.out;
}

TEST_F(TesterNames, WithoutEmployeesTheInstrumentIsNotAsked) {
    StartSim();
    HostResult r = Export(Box("kein Mitarbeiter"), 208);
    sim.reset();
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Log(), "");
}

}  // namespace
