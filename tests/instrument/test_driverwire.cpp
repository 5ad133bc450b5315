// The driver with the add-in's own units: the container store of the working folder, the model
// checks, the identity record, the progress form with its Cancel, and the XML import's firmware
// check.
#include <gtest/gtest.h>

#include "DriverFixture.h"
#include "dialogs/U_VARNM_PROGRESSBAR.h"
#include "instrument/VARN_M_Container.h"
#include "instrument/VARN_M_WorkingFiles.h"

using namespace testing_support;

namespace {

// The add-in's services with the port and line settings of the test (the settings file needs
// the host, which these tests do not load).
struct AddInServicesOnCom9 : VARN_M::CAddInDriverServices {
    VARN_M::CDriverSettings ReadSettings() override {
        VARN_M::CDriverSettings s;
        s.LoggingActive = false;
        s.UsedPort = 8;  // COM9
        return s;
    }
};

// Presses the progress form's Cancel at the given message-loop turn of a running phase.
struct CancellingUi : RecordingUi {
    TDLG_PROGRESSBAR* form = nullptr;
    int cancelAtTurn = -1;
    int turns = 0;
    using RecordingUi::RecordingUi;
    void ProcessMessages() override {
        if (form && cancelAtTurn >= 0 && ++turns == cancelAtTurn) form->UserCancelClick();
    }
};

class DriverWireTest : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        // The working folder lies in the user data of the product, in the common documents when
        // the product's folder is there: one of this test's own, so that tests running side by
        // side keep their working files apart.
        const char* public_ = std::getenv("XDG_PUBLICSHARE_DIR");
        oldPublic = public_ ? public_ : "";
        hadPublic = public_ != nullptr;
        setenv("XDG_PUBLICSHARE_DIR", (tmp / "public").c_str(), 1);
        const auto root = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().filename();
        std::filesystem::create_directories(std::filesystem::path(tmp / "public") / "KALVOR" / root);
        VARN_M::InstallServices(std::make_unique<AddInServicesOnCom9>());
        services = nullptr;
        std::filesystem::create_directories(drivemap::ToHost(VARN_M::GetWorkingFolder().str()));
    }
    void TearDown() override {
        DriverTest::TearDown();
        if (hadPublic) {
            setenv("XDG_PUBLICSHARE_DIR", oldPublic.c_str(), 1);
        } else {
            unsetenv("XDG_PUBLICSHARE_DIR");
        }
    }
    std::string oldPublic;
    bool hadPublic = false;
};

TEST_F(DriverWireTest, AReadOutStoresSequencesAndTranslationAsContainersOfTheWorkingFolder) {
    Start("xml", {"--order-no", "T841C", "--type", "ZENTA 250", "--serial", "A-17", "--firmware", "2.4"});
    ASSERT_TRUE(VARN_M::ConnectInstrument(slot, progress, false));
    EXPECT_EQ(VARN_M::TesterIdentity().type, u"ZENTA 250");
    EXPECT_EQ(VARN_M::TesterIdentity().firmware, u"2.4");
    UnicodeString out;
    ASSERT_TRUE(VARN_M::ReadInstrumentData(out, slot, progress));
    EXPECT_EQ(AnsiString(out).str(), FromEnvelope(ReadAll(tmp / "data.xml")));
    // Both working files are real containers that the store reads back.
    EXPECT_EQ(VARN_M::ReadContainerFile(VARN_M::GetWorkingFileName(VARN_M::kTempSequencesFile)).str(),
              ReadAll(tmp / "sequences.xml"));
    EXPECT_EQ(VARN_M::LoadTranslationTable(progress)[u"a"], u"Alpha");
    EXPECT_TRUE(boxes.empty());
}

// The working file keeps the translation as 8-bit text without its declaration; its umlauts
// are read back as they were sent, in UTF-8 or in Windows-1252.
TEST_F(DriverWireTest, TranslationsWithUmlautsAreReadBackFromTheWorkingFile) {
    WriteAll(tmp / "translation.xml",
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sl:LANGUAGES><sl:MoFile Culture=\"de-DE\"><sl:TRANSLATIONS>"
             "<sl:T Key=\"TS_KITCHEN\">Küche</sl:T><sl:T Key=\"TS_TEST\">Prüfung</sl:T></sl:TRANSLATIONS></sl:MoFile>"
             "</sl:LANGUAGES>");
    for (const char* codePage : {"65001", "1252"}) {
        Start("xml", {"--code-page", codePage});
        ASSERT_TRUE(VARN_M::ConnectInstrument(slot, progress, false)) << codePage;
        UnicodeString out;
        ASSERT_TRUE(VARN_M::ReadInstrumentData(out, slot, progress))
            << codePage << " " << (boxes.empty() ? "" : boxes.back()) << "\n" << SimLog();
        VARN_M::CTranslationTable table = VARN_M::LoadTranslationTable(progress);
        EXPECT_EQ(table[u"TS_KITCHEN"], u"Küche") << codePage;
        EXPECT_EQ(table[u"TS_TEST"], u"Prüfung") << codePage;
        sim.reset();
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DriverWireTest, AnUnsupportedModelIsRefusedByTheModelCheck) {
    Start("xml", {"--order-no", "T999X"});
    EXPECT_FALSE(VARN_M::ConnectInstrument(slot, progress, false));
    EXPECT_EQ(slot, nullptr);
    EXPECT_TRUE(VARN_M::TesterOrderNumber().IsEmpty());
}

TEST_F(DriverWireTest, CancelInTheProgressFormAbortsTheReadOut) {
    TDLG_PROGRESSBAR form;
    VARN_M::CProgressBarForm bar(form);
    auto cancelling = std::make_unique<CancellingUi>(&boxes);
    CancellingUi* ui = cancelling.get();
    auto previousUi = ui::Install(std::move(cancelling));
    WriteAll(tmp / "data.xml", DataSet(20000));
    Start("xml", {"--order-no", "T841C"});
    ASSERT_TRUE(VARN_M::ConnectInstrument(slot, bar, false));
    ui->form = &form;
    ui->cancelAtTurn = 5;
    UnicodeString out;
    EXPECT_FALSE(VARN_M::ReadInstrumentData(out, slot, bar));
    EXPECT_EQ(slot, nullptr) << "a cancel drops the driver";
    EXPECT_GE(WaitForLines("RX XML:ABORT", 1), 1) << "the transfer is aborted";
    EXPECT_EQ(CountLines(SimLog(), "RX DATABASEXML:GET:DATA"), 1) << "a cancel is not retried";
    EXPECT_EQ(CountLines(SimLog(), "RX DATABASEXML:GET:SEQUENCES"), 0) << "nothing is read after the cancel";
    ui::Install(std::move(previousUi));
}

}  // namespace
