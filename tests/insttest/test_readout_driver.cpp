// The module's driver from one import to the next: a read-out that finds no instrument or that
// the user cancels leaves none behind, and the same module's next import reads the instrument
// afresh; a model that the user declines during the detection leaves the driver, and the next
// import connects with it.
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "InstTestFixture.h"
#include "baselib/config/Btl_paths.h"
#include "instrument/PtyLine.h"
#include "platform/win/DriveMap.h"
#include "support/TempFolder.h"

namespace {

using namespace insttest_test;

const auto* gEnvironment = ::testing::AddGlobalTestEnvironment(new InstTestEnvironment);

class ReadOutDriver : public InstTest {
protected:
    void SetUp() override {
        InstTest::SetUp();
        setenv("ZENTA_SERIAL_TIME_SCALE", "0.05", 1);
        // The product's root is this test's folder, so the read-out's working files and the
        // driver's settings are its own.
        std::filesystem::create_directories(tmp / "bin");
        BTL::SetApplicationPathForTests(UnicodeString(drivemap::ToWindows(tmp / "bin")));
        BTL::ResetPathCaches();
        std::ofstream(tmp / "translation.xml") << "<sl:LANGUAGES><sl:MoFile Culture=\"de-DE\"><sl:TRANSLATIONS>"
                                                  "</sl:TRANSLATIONS></sl:MoFile></sl:LANGUAGES>";
        module = std::make_unique<Tester>();
        module->settings.ShowImportFinishDLG = false;
        module->settings.ImportExportNameAs = 2;
    }
    void TearDown() override {
        module.reset();
        sim.reset();
        BTL::SetApplicationPathForTests(UnicodeString());
        BTL::ResetPathCaches();
        unsetenv("ZENTA_SERIAL_TIME_SCALE");
        InstTest::TearDown();
    }
    // The simulator as COM9 with the small sample and the extra arguments.
    void Start(std::vector<std::string> extra) {
        std::vector<std::string> args = {"--dialect", "xml", "--data",
                                         std::string(ZENTA_SOURCE_DIR) + "/data/samples/dataset-small.xml",
                                         "--translation", tmp / "translation.xml", "--log", tmp / "sim.log",
                                         "--baud", "2000000"};
        args.insert(args.end(), extra.begin(), extra.end());
        sim = std::make_unique<testing_support::SimProcess>("COM9", args);
    }
    // The next import's source is the instrument.
    void FromInstrument() {
        script->ExpectForm(u"TDLG_Choice", {{"check", u"fcxRB_Tester2DB1", u""}, {"press", u"fcxBtn_OK", u""}});
    }
    // The module's next import reads the sample and hands its values over; the model question
    // comes in the detection too when the instrument names the sample's compatible model.
    void ExpectAWorkingImport(Tester& t, bool detectionAsks = false) {
        const std::string before = Rows("SELECT COUNT(*) FROM InstTestValue")[0];
        FromInstrument();
        if (detectionAsks) script->ExpectMessage(u"kompatibles Modell", "Yes");
        script->ExpectMessage(u"kompatibles Modell", "Yes");
        script->ExpectForm(u"TDLG_Filter", {{"press", u"fcxB_SelectAll", u""}, {"press", u"fcxBtn_OK", u""}});
        EXPECT_EQ(t.Import3(0), 1);
        EXPECT_FALSE(t.HasDriver()) << "the read-out drops its driver";
        EXPECT_EQ(t.State().ImportedCount, 19) << "the sample's results";
        EXPECT_NE(Rows("SELECT COUNT(*) FROM InstTestValue")[0], before);
    }

    testing_support::TempFolder tmp;
    std::unique_ptr<testing_support::SimProcess> sim;
    std::unique_ptr<Tester> module;
};

TEST_F(ReadOutDriver, AnInstrumentNotFoundLeavesNoDriverAndTheNextImportReads) {
    // Both probes of the first detection meet silence; the next detection is answered.
    Start({"--fault", "silence", "--fault-on", "IDN", "--fault-times", "2"});
    Tester& t = *module;
    FromInstrument();
    script->ExpectMessage(u"kein KELDRIX ZENTA gefunden", "OK");
    EXPECT_EQ(t.Import3(0), 0);
    EXPECT_FALSE(t.HasDriver());
    ExpectAWorkingImport(t);
}

TEST_F(ReadOutDriver, ACancelledReadOutLeavesNoDriverAndTheNextImportReads) {
    Start({});
    Tester& t = *module;
    FromInstrument();
    script->ExpectProgress(u"TDLG_PROGRESSBAR", 0, {{"press", u"fBtn_Cancel", u""}});
    EXPECT_EQ(t.Import3(0), 0);
    EXPECT_FALSE(t.HasDriver());
    ExpectAWorkingImport(t);
}

TEST_F(ReadOutDriver, ADeclinedModelKeepsTheDriverForTheNextImport) {
    Start({"--order-no", "T863P"});
    Tester& t = *module;
    FromInstrument();
    script->ExpectMessage(u"kompatibles Modell", "No");
    EXPECT_EQ(t.Import3(0), 0);
    EXPECT_TRUE(t.HasDriver()) << "the detection that the user ended keeps its driver";
    ExpectAWorkingImport(t, true);
}

}  // namespace
