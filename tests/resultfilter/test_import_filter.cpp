// The result filter dialog as the database writer shows it: what the user leaves out never
// reaches the host database, the report's verdict and dates follow what was stored, a cancel
// stores no result, and a filter that fails rolls the installation back. Checked with SQL.
#include "ResultFilterFixture.h"
#include "import/ImportFixture.h"
#include "importui/ScriptFixture.h"

namespace {

using importui_test::Scripted;
using namespace VARN_M;
using import_test::Count;
using import_test::TextOf;


// The writer's scripted services, with the result filter that the add-in installs.
class WiredFilterServices : public import_test::ScriptedServices {
public:
    // Counts the call before handing on to the default services, so filterShown rises even when
    // the filter then fails or shows no form.
    EResultFilter FilterResults(std::vector<CEI_TRI_ResultWithParameter>& rows, UnicodeString& message) override {
        ++filterShown;
        CDefaultDBImportServices installed;
        return installed.FilterResults(rows, message);
    }
};

// Runs the database writer against scripted services in place of the installed ones. SetUp and
// TearDown swap them around each test, nested inside the base fixture's own set-up and tear-down.
class ImportFilter : public resultfilter_test::Fixture {
protected:
    void SetUp() override {
        resultfilter_test::Fixture::SetUp();
        auto owned = std::make_unique<WiredFilterServices>();
        // The raw pointer must be taken before the move below, which leaves owned empty. From then
        // on ui only borrows the object.
        ui = owned.get();
        // Without this setting the writer skips the filter, as the last test of this group shows.
        ui->settings.MeasurementFilter = true;
        previous_ = InstallImportServices(std::move(owned));
    }
    void TearDown() override {
        // Putting the former services back gives up the scripted ones, so ui must not be used
        // after this call.
        InstallImportServices(std::move(previous_));
        resultfilter_test::Fixture::TearDown();
    }
    WiredFilterServices* ui = nullptr;

private:
    std::unique_ptr<IDBImportServices> previous_;
};

// Customer K1 with plant A1, a cabinet with a circuit holding two insulation measurements on
// two days, the first passed and the second failed, and a visual check on the first day.
struct DataSet : import_test::DataSetBase {
    // Adds one insulation measurement with a lower limit of 1 MOhm. The passed flag is given by
    // hand and has to suit the value: 2.5 goes with "true", 0.2 with "false".
    void Measure(CStr_DBBase* parent, const char* value, const char* passed, const char* date) {
        auto* m = Add<CMeasurementObject>(parent, "m", "measurement");
        m->type = "RISO";
        m->testdate = date;
        m->tester = "Miller";
        m->passed = passed;
        CStr_RESULT r;
        r.variable = "RISO";
        r.value = value;
        r.unit = "MOhm";
        r.lowerlimit = "1";
        r.lowerlimitunit = "MOhm";
        m->ResultList.push_back(r);
    }
    // Without the visual check the two measurements are the report's only possible items, which
    // the test for an unrated report needs.
    explicit DataSet(bool visualCheck = true) {
        auto* customer = Add<CStr_CUSTOMER>(nullptr, "K1", "Smith");
        auto* building = Add<CStr_BUILDING>(customer, "A1", "Plant");
        auto* cabinet = Add<CStr_DISTRIBUTIONCABINET>(building, "UV1", "Main board");
        auto* circuit = Add<CStr_CIRCUIT>(cabinet, "1", "Kitchen");
        // The order matters to the scripts: this passed measurement is row 1 of the dialog and the
        // failed one below is row 2.
        Measure(circuit, "2.5", "true", "27.11.2026 10:00:00");
        Measure(circuit, "0.2", "false", "28.11.2026 10:00:00");
        if (visualCheck) {
            auto* item = Add<CStr_REPORT>(circuit, "R1", "Visual check");
            item->type = "Besichtigung";
            item->passed = "true";
            item->testdate = "27.11.2026 09:00:00";
            item->tester = "Miller";
        }
        device.manufacturer = "KELDRIX";
        device.type = "ZENTA 863";
        device.serialno = "21380457";
        device.firmware = "2.04.1";
        // The filter selects by the ids given to the customer and the building above, so the two
        // places must be changed together.
        filter.Customer.id = "K1";
        filter.Customer.txt = "Smith";
        filter.Installation.id = "A1";
        filter.Installation.txt = "Plant";
    }
};

// Wraps actions into one step for the filter form. A fragment put before the closing button press
// must end with a comma, or be empty, for the joined list to stay valid JSON.
std::string Script(const std::string& actions) {
    return R"({"steps": [{"form": "TDLG_ResultFilter", "do": [)" + actions + "]}]}";
}

// In the host table category 3 holds the measurements; the visual check is stored under category
// 1.
int64_t StoredMeasurements() { return Count("SELECT COUNT(*) FROM EI_TRI_Result WHERE F_CATEGORY = 3"); }

}  // namespace

// Imports the same data three times with different rows unticked. A stored failure makes F_RESULT
// 3, and 1 means that what was stored has passed. Values go in as "2.5" and are read back as
// "2,5".
TEST_F(ImportFilter, WhatTheUserLeavesOutIsNotStoredAndTheVerdictFollowsTheStoredResults) {
    struct Case {
        const char* name;
        std::string actions;
        std::vector<std::string> values;  // of the stored measurements
        const char* verdict;              // the report's F_RESULT
        bool oneDay;                      // the report's first and last test day are the same
    };
    // The visual check of 27.11. stays in the report in each case. Without row 2 only that day is
    // left, so first and last day agree. Without row 1 the report still runs from the 27th to the
    // 28th, and the failed value keeps the verdict at 3.
    const Case cases[] = {
        {"all kept", "", {"0,2", "2,5"}, "3", false},
        {"the failed one left out", R"({"uncheck": "fcxGrid", "value": "2"},)", {"2,5"}, "1", true},
        {"the passed one left out", R"({"uncheck": "fcxGrid", "value": "1"},)", {"0,2"}, "3", false},
    };
    for (const Case& c : cases) {
        // A new in-memory database for each case keeps the counts below free of rows from the case
        // before.
        host::db::Open(":memory:");
        DataSet d;
        // The script has to be in place before Import, because the dialog opens in the middle of
        // that call.
        Scripted s(Script(c.actions + R"({"press": "fB_Ok"})"));
        CDBImport writer;
        ASSERT_TRUE(writer.Import(d.db, d.filter, d.device)) << c.name;
        s.ExpectFitted();
        EXPECT_EQ(ui->filterShown, 1) << c.name;
        // The services outlive the loop pass, so the counter is set back by hand for the next
        // case.
        ui->filterShown = 0;
        // Sorting by the text of the value makes the expected list independent of the order of
        // insertion: "0,2" comes before "2,5".
        EXPECT_EQ(import_test::Column("SELECT F_VALUE FROM EI_TRI_Result WHERE F_CATEGORY = 3 ORDER BY F_VALUE"),
                  c.values)
            << c.name;
        EXPECT_EQ(TextOf("SELECT F_RESULT FROM EI_TestReport"), c.verdict) << c.name;
        // SQL yields 1 or 0 for the comparison, but NULL if a date is missing, so two absent dates
        // do not pass for one day.
        EXPECT_EQ(TextOf("SELECT F_BEGIN_DATE = F_END_DATE FROM EI_TestReport"), c.oneDay ? "1" : "0") << c.name;
        // The visual check is a report item, stored whatever the filter keeps.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM EI_TRI_Result WHERE F_CATEGORY = 1"), 1) << c.name;
    }
}

TEST_F(ImportFilter, AReportLeftWithoutAnyStoredItemIsNotRated) {
    // Only measurements this time: with every one left out, nothing rates the report.
    struct Case {
        const char* name;
        std::string actions;
        bool rated;
    };
    // Unticking row 2 keeps the passed measurement, so the report gets a begin date and the
    // verdict 1. With both rows unticked it gets neither.
    const Case cases[] = {{"one kept", R"({"uncheck": "fcxGrid", "value": "2"},)", true},
                          {"none kept", R"({"press": "fBt_DeselctAll"},)", false}};
    for (const Case& c : cases) {
        host::db::Open(":memory:");
        DataSet d(false);
        Scripted s(Script(c.actions + R"({"press": "fB_Ok"})"));
        CDBImport writer;
        // Leaving out every measurement is a valid choice, not a failure: Import still answers
        // true.
        ASSERT_TRUE(writer.Import(d.db, d.filter, d.device)) << c.name;
        s.ExpectFitted();
        EXPECT_EQ(StoredMeasurements(), c.rated ? 1 : 0) << c.name;
        EXPECT_EQ(Count("SELECT COUNT(*) FROM EI_TestReport WHERE F_BEGIN_DATE IS NOT NULL"), c.rated ? 1 : 0) << c.name;
        EXPECT_EQ(Count("SELECT COUNT(*) FROM EI_TestReport WHERE F_RESULT = 1"), c.rated ? 1 : 0) << c.name;
    }
}

// A cancel is not an error for the writer. Import answers true and the visual check is stored, but
// both measurements are dropped and a message says so.
TEST_F(ImportFilter, CancelStoresNoMeasurementAndTheUserIsTold) {
    DataSet d;
    Scripted s(Script(R"({"press": "fB_Cancel"})"));
    CDBImport writer;
    ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
    s.ExpectFitted();
    EXPECT_EQ(StoredMeasurements(), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM EI_TRI_Result WHERE F_CATEGORY = 1"), 1);
    bool told = false;
    // The message is recognised by the number in its text, wherever it stands in the list.
    for (const UnicodeString& m : writer.GetMessages()) told = told || m.ToUtf8().find("300001251") != std::string::npos;
    EXPECT_TRUE(told);
}

TEST_F(ImportFilter, AFilterThatFailsRollsTheInstallationBackWithItsMessage) {
    struct Case {
        const char* schema;
        const char* reason;
    };
    // The first case has no template at all, so the reason names the file. The second has the
    // table but lacks the tick column, so the reason names that column.
    const Case cases[] = {{nullptr, "database.db"},
                          {"CREATE TABLE tblResults (k_id INTEGER PRIMARY KEY);", "colDoImport"}};
    for (const Case& c : cases) {
        host::db::Open(":memory:");
        // Boxes of the first case would otherwise still be there to satisfy the check of the
        // second.
        ui->boxes.clear();
        AddInFolderWithTemplate(c.schema);
        DataSet d;
        // With no steps scripted, ExpectFitted also checks that no form came up.
        Scripted s(R"({"steps": []})");
        CDBImport writer;
        EXPECT_FALSE(writer.Import(d.db, d.filter, d.device));
        s.ExpectFitted();
        EXPECT_TRUE(ui->Shown(IDBImportServices::Error, c.reason)) << c.reason;
        // The tables run from the customer down to the results, so a row left at any of these
        // levels shows that the rollback was incomplete.
        for (const char* t : {"Customer", "EI_Facility", "EI_Distributor", "EI_Circuit", "EI_TestReport", "EI_TRI_Result"})
            EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM \"") + t + "\""), 0) << t;
        // The next case builds its own add-in folder and must not find this template in it.
        std::filesystem::remove_all(tmp / "addin");
    }
}

// Both measurements arrive, the failed one too, and the zero count shows that the writer did not
// even ask the services to filter.
TEST_F(ImportFilter, WithTheFilterSwitchedOffEveryResultIsStoredWithoutTheDialog) {
    ui->settings.MeasurementFilter = false;
    DataSet d;
    Scripted s(R"({"steps": []})");
    CDBImport writer;
    ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
    s.ExpectFitted();
    EXPECT_EQ(ui->filterShown, 0);
    EXPECT_EQ(StoredMeasurements(), 2);
}
