// A facility whose tree is protected (an earlier test was closed on it) is re-imported into a
// duplicate of the tree, which the host makes; the protected tree stays as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "DataSets.h"
#include "HostRun.h"

using namespace importe2e;

namespace {

void Write(const std::string& db, const std::string& sql) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(h);
}

TEST_F(HostImport, AProtectedTreeIsDuplicatedByTheHostAndTheImportGoesIntoTheCopy) {
    const std::string data = DataSetOf(Building(
        "3", "Werkstatt", Cabinet("UV3", Circuit("F3", "Hebebühne", Insulation(1, 0)) + Circuit("F4", "Tor", Insulation(2, 5)))));
    WriteAll(tmp / "one.xml", data);
    HostResult r = Import(FromFile("one.xml") + ", " + CompatibleModel() + ", " + Messages());
    ASSERT_EQ(r.status, 0) << r.out;
    Write(db, "UPDATE EI_FacilityTree SET F_PROTECTED = 1");
    const std::string before = Sql(db).Text("SELECT K_CUR_TREE_ID FROM EI_Facility");

    // Measured again, later that day.
    WriteAll(tmp / "one.xml", Replaced(data, "01.12.2026 09:", "01.12.2026 14:"));
    r = Import(FromFile("one.xml") + ", " + CompatibleModel() + ", " + Messages());
    ASSERT_EQ(r.status, 0) << r.out;
    Sql sql(db);
    EXPECT_EQ(sql.Rows("EI_FacilityTree"), 2);
    const std::string after = sql.Text("SELECT K_CUR_TREE_ID FROM EI_Facility");
    EXPECT_NE(after, before);
    EXPECT_EQ(sql.Text("SELECT F_PROTECTED FROM EI_FacilityTree WHERE K_ID = " + before), "1");
    EXPECT_EQ(sql.Text("SELECT F_PROTECTED FROM EI_FacilityTree WHERE K_ID = " + after), "0");
    // The copy holds the same parts, linked among themselves; the old tree keeps its own.
    for (const std::string& tree : {before, after}) {
        EXPECT_EQ(sql.Column("SELECT d.F_NO || ':' || c.F_NO FROM EI_Circuit c JOIN EI_Distributor d "
                             "ON c.K_DISTRIBUTOR_ID = d.K_ID WHERE c.K_FACILITY_TREE_ID = " + tree +
                             " AND d.K_FACILITY_TREE_ID = " + tree + " ORDER BY c.F_NO"),
                  (std::vector<std::string>{"UV3:F3", "UV3:F4"}))
            << "tree " << tree;
    }
    // The new report is made on the copy, with the new results on its circuits.
    EXPECT_EQ(sql.Text("SELECT K_FACILITY_TREE_ID FROM EI_TestReport ORDER BY K_ID DESC LIMIT 1"), after);
    EXPECT_EQ(sql.Count("SELECT COUNT(*) FROM EI_TRI_Result r JOIN EI_Circuit c ON r.K_TREE_PART_ID = c.K_ID "
                        "WHERE r.K_TREE_PART_CID = 228 AND c.K_FACILITY_TREE_ID = " + after),
              2);
}

}  // namespace
