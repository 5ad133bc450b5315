// The writer's progress on the add-in's own progress form: where the bar stands during and after
// the structure pass of each installation, how often the pass looks at messages, and a Cancel
// pressed during the pass. The host environment is the one of the writer's other tests.
#include <string>
#include <vector>

#include "ImportFixture.h"
#include "import/VARN_M_DBImportServices.h"
#include "platform/ui/UiDriver.h"

namespace {

using namespace import_test;
using namespace VARN_M;

// Sees the progress window the writer shows: one phase per showing, the bar at every pass
// through the message loop, the bar when a box comes up; presses Cancel once the bar reaches a
// given position in a given phase.
class ProgressWatch : public ui::DefaultDriver {
public:
    struct Phase {
        std::vector<int> pumps;
        int max = 0;
    };
    struct Box {
        std::string text;
        size_t phase;
        int position;
    };
    std::vector<Phase> phases;
    std::vector<Box> boxes;
    int cancelPhase = -1;
    int cancelAt = 0;

    void FormShown(ui::ModalForm& form) override {
        form_ = &form;
        phases.emplace_back();
    }
    void FormHidden(ui::ModalForm& form) override {
        if (form_ == &form) form_ = nullptr;
    }
    void ProcessMessages() override {
        int position = 0, max = 0;
        if (!form_ || !form_->Progress(position, max)) return;
        phases.back().pumps.push_back(position);
        phases.back().max = max;
        if (!pressed_ && static_cast<int>(phases.size()) - 1 == cancelPhase && position >= cancelAt) {
            pressed_ = true;
            form_->Apply({"press", u"fBtn_Cancel", UnicodeString()});
        }
    }
    void NoteBox(const UnicodeString& text) {
        int position = -1, max = 0;
        if (form_) form_->Progress(position, max);
        boxes.push_back({text.ToUtf8(), phases.empty() ? 0 : phases.size() - 1, position});
    }

private:
    ui::ModalForm* form_ = nullptr;
    bool pressed_ = false;
};

// The writer's real services with their progress form; only the dialogs answer as a script.
class FormServices : public CDefaultDBImportServices {
public:
    explicit FormServices(ProgressWatch& watch) : watch_(watch) {}
    CImportSettings ReadSettings() override { return CImportSettings(); }
    UnicodeString Text(int number) override {
        return UnicodeString::FromUtf8("[" + std::to_string(number) + "]");
    }
    UnicodeString DBText(int) override { return UnicodeString(); }
    bool MessageBox(const UnicodeString& text, EBox) override {
        watch_.NoteBox(text);
        return true;
    }
    int64_t SelectCustomer() override { return 0; }
    int64_t SelectFacility() override { return 0; }
    int64_t SelectEmployee() override { return 0; }
    int64_t DuplicateFacilityTree(int64_t) override { return 0; }
    bool ShowLastError() override { return false; }

private:
    ProgressWatch& watch_;
};

class Progress : public hostdb_test::HostDb {
protected:
    void SetUp() override {
        hostdb_test::HostDb::SetUp();
        Watch(-1, 0);
    }
    void TearDown() override {
        if (!installed_) return;
        InstallImportServices(std::move(previous_));
        ui::Install(std::move(previousDriver_));
    }
    // A fresh watch (and services with a fresh progress form) that cancels at `at` in `phase`.
    void Watch(int phase, int at) {
        auto driver = std::make_unique<ProgressWatch>();
        driver->cancelPhase = phase;
        driver->cancelAt = at;
        watch = driver.get();
        std::unique_ptr<ui::Driver> before = ui::Install(std::move(driver));
        std::unique_ptr<IDBImportServices> services =
            InstallImportServices(std::make_unique<FormServices>(*watch));
        if (!installed_) {
            previousDriver_ = std::move(before);
            previous_ = std::move(services);
            installed_ = true;
        }
    }
    ProgressWatch* watch = nullptr;

private:
    bool installed_ = false;
    std::unique_ptr<IDBImportServices> previous_;
    std::unique_ptr<ui::Driver> previousDriver_;
};

const std::string kLongNumber(41, '9');

// Customer K1 with two plants. A1: cabinet UV1 with circuits 1, a 41-character number (its box
// comes up while the pass is at that position) and 1 again (the box of changed numbers after
// the pass). A2: cabinet UV2 with many circuits, then the same two kinds of box.
struct TwoPlants : DataSetBase {
    static constexpr int kCircuits = 100;
    size_t longA1 = 0, longA2 = 0;
    CFilterObject a2;

    TwoPlants() {
        auto* customer = Add<CStr_CUSTOMER>(nullptr, "K1", "Smith");
        auto* plant = Add<CStr_BUILDING>(customer, "A1", "Plant");
        auto* cabinet = Add<CStr_DISTRIBUTIONCABINET>(plant, "UV1", "Main board");
        Add<CStr_CIRCUIT>(cabinet, "1", "Kitchen");
        longA1 = db.ObjectList.size();
        Add<CStr_CIRCUIT>(cabinet, kLongNumber.c_str(), "Too long");
        Add<CStr_CIRCUIT>(cabinet, "1", "Hall");
        auto* depot = Add<CStr_BUILDING>(customer, "A2", "Depot");
        auto* board = Add<CStr_DISTRIBUTIONCABINET>(depot, "UV2", "Depot board");
        for (int i = 0; i < kCircuits; ++i) {
            std::string number = "C" + std::to_string(i);
            Add<CStr_CIRCUIT>(board, number.c_str(), "Socket");
            db.ObjectList.push_back(nullptr);  // a position without element still counts
        }
        longA2 = db.ObjectList.size();
        Add<CStr_CIRCUIT>(board, kLongNumber.c_str(), "Too long");
        Add<CStr_CIRCUIT>(board, "C0", "Second socket");
        filter.Customer.id = "K1", filter.Customer.txt = "Smith";
        filter.Installation.id = "A1", filter.Installation.txt = "Plant";
        a2 = filter;
        a2.Installation.id = "A2", a2.Installation.txt = "Depot";
    }
    int Positions() const { return static_cast<int>(db.ObjectList.size()); }
};

std::vector<ProgressWatch::Box> BoxesOf(const ProgressWatch& w, size_t phase) {
    std::vector<ProgressWatch::Box> out;
    for (const auto& b : w.boxes)
        if (b.phase == phase) out.push_back(b);
    return out;
}

// One step for the facility, then one for every position of the list, taken or not: a box that
// an element brings up shows the bar at that element's position, the pass ends at the maximum,
// and the message loop runs once per element written and once per run of the others (not once
// per position: the other plant's hundred circuits and gaps cost one pass each time).
TEST_F(Progress, ThePassStepsEveryPositionOnceAndLooksAtMessagesPerElementWritten) {
    TwoPlants d;
    CDBImport writer;
    ASSERT_TRUE(writer.Import(d.db, d.filter, d.device));
    ASSERT_TRUE(writer.Import(d.db, d.a2, d.device));
    ASSERT_EQ(watch->phases.size(), 2u);
    const size_t longOf[] = {d.longA1, d.longA2};
    for (size_t phase = 0; phase < 2; ++phase) {
        const ProgressWatch::Phase& p = watch->phases[phase];
        EXPECT_EQ(p.max, d.Positions() + 1) << phase;
        std::vector<ProgressWatch::Box> boxes = BoxesOf(*watch, phase);
        ASSERT_EQ(boxes.size(), 2u) << phase;
        EXPECT_EQ(boxes[0].text, "[700020247]") << phase;
        EXPECT_EQ(boxes[0].position, static_cast<int>(longOf[phase]) + 1) << phase;
        EXPECT_NE(boxes[1].text.find("[300040106]"), std::string::npos) << phase;
        EXPECT_EQ(boxes[1].position, d.Positions() + 1) << phase;
        for (size_t i = 1; i < p.pumps.size(); ++i)
            EXPECT_LE(p.pumps[i - 1], p.pumps[i]) << phase;
    }
    // A1 has a cabinet and three circuits; A2 a cabinet and 102 circuits, each after a gap.
    EXPECT_LT(watch->phases[0].pumps.size(), 20u);
    EXPECT_LT(watch->phases[1].pumps.size(), 2u * TwoPlants::kCircuits + 20);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM EI_Circuit"), 2 + TwoPlants::kCircuits + 1);
}

// A Cancel pressed while the pass steps over the other plant's positions, or over the plant's
// own circuits, rolls that installation back; what was committed before stays.
TEST_F(Progress, ACancelDuringThePassRollsTheInstallationBack) {
    struct Case {
        int phase;
        int at;  // the bar's position when the user presses Cancel
        int committedPlants;
        int circuits;
    } const cases[] = {
        {0, 3, 0, 0},    // on A1's own circuits
        {0, 50, 0, 0},   // while the pass is beyond A1, over A2's positions
        {1, 50, 1, 2},   // on A2's own circuits
        {1, 207, 1, 2},  // A2's last circuits
    };
    for (const Case& c : cases) {
        host::db::Open(":memory:");
        Watch(c.phase, c.at);
        TwoPlants d;
        CDBImport writer;
        bool first = writer.Import(d.db, d.filter, d.device);
        bool second = first && !writer.Cancelled() && writer.Import(d.db, d.a2, d.device);
        EXPECT_EQ(first, c.phase != 0) << c.phase << " " << c.at;
        EXPECT_FALSE(second) << c.phase << " " << c.at;
        EXPECT_TRUE(writer.Cancelled()) << c.phase << " " << c.at;
        EXPECT_EQ(Count("SELECT COUNT(*) FROM EI_Facility"), c.committedPlants) << c.phase << " " << c.at;
        EXPECT_EQ(Count("SELECT COUNT(*) FROM EI_Circuit"), c.circuits) << c.phase << " " << c.at;
    }
}

}  // namespace
