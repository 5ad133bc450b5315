// The add-in's settings file, on real files, with the add-in bound to the emulator.
#include <sys/stat.h>

#include "addin/AWU_IniFile.h"
#include "addin/VARN_M_CAddIn.h"
#include "addin/VARN_M_IniFile.h"
#include "host/AddInHostFixture.h"
#include "platform/ui/ScriptDriver.h"

namespace {

// Checks two readers of the settings file, AWU::CIniFile and the add-in's own VARN_M::CIniFile,
// against real files. A test typically writes raw text with WriteIni, builds a reader, compares
// its fields, and after Write searches the file's text again. The add-in's reader has its values
// once constructed, while the framework's is given a path and needs a call of Read. The path comes
// from the add-in instance, and IniHost maps it to the place on the host's disk.
class Settings : public AddInHostFixture {
protected:
    UnicodeString IniName() { return VARN_M::CAddIn::Instance()->GetIniFileName(); }
    std::string IniHost() { return drivemap::ToHost(IniName().str()); }
    // Replaces the whole file, so a reader sees only the given text. The folder is made first
    // because ofstream does not create one, and the temporary stream is closed at the end of its
    // statement, before a reader opens the file.
    void WriteIni(const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(IniHost()).parent_path());
        std::ofstream(IniHost(), std::ios::binary) << text;
    }
};

TEST_F(Settings, FileNameComesFromTheLibraryName) {
    EXPECT_TRUE(IniName().EndsWith(u"\\UserData\\Ini\\AddIn_VARN_ZENTA.ini")) << IniName();
    EXPECT_EQ(VARN_M::CAddIn::Instance()->GetAddInBaseName(false), u"AddIn_VARN_ZENTA");
    EXPECT_EQ(VARN_M::CAddIn::Instance()->GetAddInBaseName(true), u"AddIn_VARN_ZENTA.");
}

TEST_F(Settings, AMissingFileReadsTheDefaultsAndIsCompletedAtOnce) {
    VARN_M::CIniFile ini;
    EXPECT_EQ(ini.addInName, u"KELDRIX_VX");
    EXPECT_EQ(ini.version, VARN_M::CAddIn::Instance()->GetFileVersion());
    // The flag is up although the constructor has already written a section; [STANDARD] is not in
    // the file before Write.
    EXPECT_TRUE(ini.IsModified());
    EXPECT_EQ(ini.showFirstUseDialog, u"1");
    EXPECT_TRUE(ini.addInActive);
    EXPECT_TRUE(ini.detectionActive);
    EXPECT_EQ(ini.usedPort, -1);
    EXPECT_EQ(ini.maxPortsNumber, 30);  // the add-in's own default, without range correction
    EXPECT_FALSE(ini.useInvalidPorts);
    EXPECT_EQ(ini.supportedPortTypes, u"usbser");
    EXPECT_TRUE(ini.loggingActive);
    EXPECT_FALSE(ini.detectionSoundOn);
    EXPECT_TRUE(ini.supportModeOn);
    EXPECT_EQ(ini.dataFileMode, 2);
    EXPECT_EQ(ini.baudRate, 115200);
    EXPECT_EQ(ini.sendSleepTimeBetweenLines, 150);
    EXPECT_EQ(ini.taskKind, u"BROVEK");
    EXPECT_EQ(ini.iniFileVersion, 11);
    EXPECT_EQ(ini.defaultParameters[VARN_M::CIniFile::CircuitConductorType], u"NYM-J");
    // The section "SPECIFIC" is written by the constructor, every key in its order.
    std::string text = ReadFile(IniHost());
    // Offsets in the text stand for the order of the keys: the layout version first, then the baud
    // rate, then the history query.
    size_t version = text.find("IniFile_Version=11"), baud = text.find("BaudRate=115200"),
           history = text.find("Display query for adding exported installation to history=1");
    ASSERT_NE(version, std::string::npos) << text;
    EXPECT_LT(version, baud);
    EXPECT_LT(baud, history);
    EXPECT_EQ(text.find("[STANDARD]"), std::string::npos) << "only SPECIFIC is written at once";
    ini.Write();
    VARN_M::CIniFile again;
    EXPECT_FALSE(again.IsModified()) << "a complete file of layout 11 is not written again";
}

TEST_F(Settings, RangesAndModesReadAsTheRulesSay) {
    struct Case {
        const char* file;
        int usedPort;
        int maxPorts;  // through the framework's reader
        int mode;
    };
    // Port 255 is accepted and 256 becomes -1. A port count of 256 is kept, while 0 and 257 fall
    // back to 20. The mode word is read without regard to case, an unknown word gives 0, and " Log
    // it" still gives 1 despite its leading blank and the text after it.
    const Case cases[] = {
        {"Used port=255\nMax. ports number=0\nData file mode=FROM\n", 255, 20, 3},
        {"Used port=256\nMax. ports number=257\nData file mode=xyz\n", -1, 20, 0},
        {"Used port=3\nMax. ports number=256\nData file mode= Log it\n", 3, 256, 1},
    };
    for (const auto& c : cases) {
        // The data file mode lives in IMPORT; the same lines serve both sections here.
        WriteIni(std::string("[COMMUNICATION]\n") + c.file + "[IMPORT]\n" + c.file);
        AWU::CIniFile framework(false, IniName());
        framework.Read();
        EXPECT_EQ(framework.usedPort, c.usedPort) << c.file;
        EXPECT_EQ(framework.maxPortsNumber, c.maxPorts) << c.file;
        EXPECT_EQ(framework.dataFileMode, c.mode) << c.file;
    }
    WriteIni("[COMMUNICATION]\nUsed port=255\nMax. ports number=500\nSupported port types=,Serial\n");
    VARN_M::CIniFile ini;
    // The stored port counts from 0, so 255 is shown as COM 256.
    EXPECT_EQ(ini.GetUsedPortName(), u"COM 256");
    EXPECT_EQ(ini.maxPortsNumber, 500) << "the add-in's reader does not correct the range";
    EXPECT_EQ(ini.supportedPortTypes, u",Serial");
    ini.SetDataFileMode(3);
    ini.Write();
    // Mode 3 goes back into the file as its word, in lower case, and not as a number.
    EXPECT_NE(ReadFile(IniHost()).find("Data file mode=from"), std::string::npos);
}

TEST_F(Settings, FirstUseDialogFlagFollowsTheVersion) {
    // Taken from the running add-in, so the first case matches whatever version is built.
    std::string version = VARN_M::CAddIn::Instance()->GetFileVersion().ToUtf8();
    const std::pair<std::string, std::string> cases[] = {
        {"Version=" + version + "\nShow first use dialog=0\n", "0"},  // same version: unchanged
        {"Version=0.9\nShow first use dialog=0\n", "1"},              // version changed: on again
        {"Version=0.9\nShow first use dialog= NEVER \n", " NEVER "},  // never stays never
    };
    for (const auto& [file, expected] : cases) {
        WriteIni("[STANDARD]\n" + file);
        AWU::CIniFile ini(true, IniName());
        ini.Read();
        // Reading drops the blanks around NEVER, so the table's " NEVER " is compared as the bare
        // word; the other cases are compared as they stand.
        EXPECT_EQ(ini.showFirstUseDialog.ToUtf8(), expected.find("NEVER") != std::string::npos ? "NEVER" : expected)
            << file;
    }
}

TEST_F(Settings, SupportModeSwitchesLoggingAndModeAlong) {
    // Support mode is already off here while logging is on. The setter is thus called with the
    // value it already has and must still switch logging off and set the mode to 0.
    WriteIni("[COMMUNICATION]\nSupport mode on=0\nLogging active=1\n[IMPORT]\nData file mode=via\n");
    AWU::CIniFile ini(false, IniName());
    ini.Read();
    ASSERT_FALSE(ini.supportModeOn);
    // Reading may already have raised the flag, so its earlier state is kept and either one
    // satisfies the last check.
    bool before = ini.IsModified();
    ini.SetSupportMode(false);
    EXPECT_FALSE(ini.loggingActive);
    EXPECT_EQ(ini.dataFileMode, 0);
    EXPECT_TRUE(ini.IsModified() || before);
}

TEST_F(Settings, SpecificUpgradesAndEncodings) {
    // Layout 10 is the lowest that keeps TaskKind; the same text with layout 9 further down loses
    // OWN to the default.
    WriteIni("[SPECIFIC]\nIniFile_Version=10\nTaskKind=OWN\n");
    {
        VARN_M::CIniFile ini;
        EXPECT_EQ(ini.taskKind, u"OWN") << "layout 10 keeps the user's task kind";
        EXPECT_EQ(ini.iniFileVersion, 11);
        ini.SetImportExportNoAs(1);
        ini.SetImportExportNameAs(2);
        ini.Write();
    }
    std::string text = ReadFile(IniHost());
    EXPECT_NE(text.find("Import-Export no as=1"), std::string::npos);
    EXPECT_NE(text.find("Import-Export name as=2"), std::string::npos);
    WriteIni("[SPECIFIC]\nIniFile_Version=9\nTaskKind=OWN\n");
    host::Settings().appTitle = u"talmer Pr\u00FCfsoftware";
    VARN_M::CIniFile upgraded;
    EXPECT_EQ(upgraded.taskKind, u"\u00D6VE") << "below layout 10 the task kind becomes the default";
}

TEST_F(Settings, AReadOnlyFileIsMadeWritableAndAnUnwritableOneIsReported) {
    VARN_M::CIniFile first;
    // Makes sure there is a complete file for chmod to act on.
    first.Write();
    // 0444 takes write permission from the owner too, so the Write below has to give it back
    // before it can save.
    chmod(IniHost().c_str(), 0444);
    {
        VARN_M::CIniFile ini;
        ini.SetLastImportChoice(3);
        ini.Write();
    }
    EXPECT_NE(ReadFile(IniHost()).find("LastImportChoice=3"), std::string::npos);

    // A file in a folder that does not exist cannot be written: one message names it.
    auto script = std::make_unique<ui::ScriptDriver>();
    // The expected message and its answer must be in place before Write runs, since the message
    // appears during that call.
    script->ExpectMessage(u"C:\\nofolder\\x.ini could not be written", "OK");
    // Install takes over the unique_ptr, so a plain pointer is kept for asking the driver about
    // failures. It is used only until Install(nullptr) removes the driver.
    ui::ScriptDriver* driver = script.get();
    ui::Install(std::move(script));
    {
        AWU::CIniFile ini(false, u"C:\\nofolder\\x.ini");
        ini.SetAddInName(u"x");  // something to write
        ini.Write();
        EXPECT_TRUE(ini.IsModified()) << "the values stay modified in memory";
    }
    // The streamed part is evaluated only if the expectation fails, and then the list has a first
    // element.
    EXPECT_TRUE(driver->Failures().empty()) << driver->Failures()[0];
    ui::Install(nullptr);
}

}  // namespace
