// The regional settings of the user decide how dates and times are written as texts on their
// way into the host; whatever they are, the import stores the same rows.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "HostRun.h"
#include "platform/win/International.h"
#include "support/International.h"

using namespace importe2e;

namespace {

using testing_support::WriteInternational;

class RegionalImport : public HostImport {
protected:
    void TearDown() override {
        ResetRegionalSettings();
        HostImport::TearDown();
    }
    // The stored results and defects, row by row, with the dates and times they hold.
    static std::vector<std::string> Items(const std::string& file) {
        Sql sql(file);
        std::vector<std::string> rows =
            sql.Column("SELECT IFNULL(F_DSGN, '-') || '|' || IFNULL(F_VALUE, '-') || '|' || IFNULL(F_DATE, '-') || '|' || "
                       "IFNULL(F_TIME, '-') || '|' || IFNULL(F_GROUPING_NO, '-') || '|' || IFNULL(F_ITEM_NO, '-') "
                       "FROM EI_TRI_Result ORDER BY K_ID");
        for (const std::string& row :
             sql.Column("SELECT IFNULL(F_DEFECT, '-') || '|' || IFNULL(F_DATE, '-') || '|' || IFNULL(F_TIME, '-') "
                        "FROM EI_TRI_Defect ORDER BY K_ID"))
            rows.push_back("defect " + row);
        return rows;
    }
};

// An ordinary 12-hour clock: the time of day of every result and defect, the grouping by test
// and the extension that finds every item again are those of the German defaults.
TEST_F(RegionalImport, ATwelveHourClockStoresWhatTheGermanDefaultsStore) {
    // Measured in the morning, at noon and in the afternoon.
    std::string data = Replaced(ReadAll(std::string(ZENTA_SOURCE_DIR) + "/data/samples/dataset-small.xml"),
                                "testdate=\"28.11.2026 09:", "testdate=\"28.11.2026 15:");
    data = Replaced(data, "testdate=\"29.11.2026 10:", "testdate=\"29.11.2026 12:");
    WriteAll(tmp / "small.xml", data);
    const std::string import = FromFile("small.xml") + ", " + CompatibleModel() + ", " + ChooseAll();
    HostResult r = Import(import + ", " + Messages());
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> german = Items(db);
    const std::string counts = Sql(db).Text("SELECT COUNT(*) || '|' || SUM(F_TIME IS NULL) FROM EI_TRI_Result");
    const std::string grouping = Sql(db).Text("SELECT MAX(F_GROUPING_NO) FROM EI_TRI_Result");
    ASSERT_GT(german.size(), 15u);
    ASSERT_EQ(Sql(db).Count("SELECT COUNT(*) FROM EI_TRI_Result WHERE F_TIME > 0.5"), 10) << "afternoon results";

    WriteInternational({{u"sTimeFormat", u"h:mm:ss tt"},
                        {u"sShortTime", u"h:mm tt"},
                        {u"s1159", u"AM"},
                        {u"s2359", u"PM"},
                        {u"sShortDate", u"M/d/yyyy"}});
    db = tmp / "twelve-hours.sqlite";
    ASSERT_EQ(Host("db").status, 0);
    r = Import(import + ", " + Messages());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Items(db), german);
    EXPECT_EQ(Sql(db).Text("SELECT COUNT(*) || '|' || SUM(F_TIME IS NULL) FROM EI_TRI_Result"), counts);
    EXPECT_EQ(Sql(db).Text("SELECT MAX(F_GROUPING_NO) FROM EI_TRI_Result"), grouping);

    // The host finds each item by its date and time as these settings write them.
    const auto once = Sql(db).AllRows();
    r = Import(import + ", " + Extension() + ", " + Extension() + ", " + Messages());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(RowChanges(once, Sql(db).AllRows()), "");
}

}  // namespace
