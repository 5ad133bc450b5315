// The facility's due date of the report's task kind: made by the first report of that kind,
// brought up to date by each later one, with the status that the report's result gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataSets.h"
#include "HostRun.h"

using namespace importe2e;

namespace {

// The due dates as task kind, owner, status, user status and whether the dates are the report's.
std::vector<std::string> DueDates(const Sql& sql) {
    return sql.Column(
        "SELECT k.F_DSGN || '|' || (d.K_OWNER_ID = f.K_ID) || '|' || d.F_STATUS || '|' || d.F_USER_STATUS || '|' || "
        "(d.F_LAST_DATE = r.F_END_DATE) || '|' || (d.F_DATE = r.F_NEXT_DATE) "
        "FROM EI_DueDate d JOIN EI_TaskKind k ON d.K_TASK_KIND_ID = k.K_ID JOIN EI_Facility f "
        "JOIN EI_TestReport r ON r.K_ID = f.K_TEST_REPORT_ID ORDER BY d.K_ID");
}

TEST_F(HostImport, TheFirstReportMakesTheDueDateOfItsTaskKindAndLaterOnesUpdateIt) {
    struct Step {
        std::string defect;  // a defect found, which fails the report
        std::string answer;  // the new-test question of a facility that has a report
        std::string dueDate;
    } const steps[] = {
        // A new facility has no due date: one is made for the settings' task kind, passed (3).
        {"", "", "BROVEK|1|3|I|1|1"},
        // A new test the same day that finds a defect: the same due date, failed (4).
        {"<REPORT id=\"D1\" txt=\"Abdeckung fehlt\" type=\"Fehler\" testdate=\"01.12.2026 11:00:00\" "
         "tester=\"M. Berger\" testing=\"\" passed=\"false\" notpassed=\"true\"/>",
         NewTest() + ", ", "BROVEK|1|4|A|1|1"},
    };
    int minute = 0;
    for (const Step& s : steps) {
        WriteAll(tmp / "one.xml", DataSetOf(Building(
                                      "3", "Werkstatt", Cabinet("UV3", Circuit("F3", "Hebebühne", Insulation(1, minute += 10))) + s.defect)));
        HostResult r = Import(FromFile("one.xml") + ", " + CompatibleModel() + ", " + s.answer + Messages());
        ASSERT_EQ(r.status, 0) << r.out;
        Sql sql(db);
        EXPECT_EQ(DueDates(sql), std::vector<std::string>{s.dueDate}) << s.answer;
        EXPECT_NE(sql.Text("SELECT F_DATE FROM EI_DueDate"), "<null>") << s.answer;
    }
}

}  // namespace
