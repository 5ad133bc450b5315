// The COM-port preferences on the framework's settings with a real pseudo-terminal as COM3.
#include "DialogsFixture.h"
#include "dialogs/AWU_ComPrefs.h"

namespace {

// Connects the port preferences to a combo box and to the add-in's settings, and checks both
// directions: what loading shows and what storing puts back into the settings object. The base
// fixture supplies a single port, COM3 with a USB serial driver, so the expected lists are fixed.
// Controls are handed over before loading, and the tests then compare the settings object's fields
// in memory.
class ComPrefs : public DialogsFixture {
protected:
    void SetUp() override {
        DialogsFixture::SetUp();
        // Only possible after the base SetUp, since IniName asks the initialised add-in instance
        // for the file name.
        ini = std::make_unique<AWU::CIniFile>(false, IniName());
        ini->ReadAll();
        box = new TComboBox(nullptr);
        box->SetStyle(csDropDownList);
        prefs.SetIniFile(ini.get());
    }
    void TearDown() override {
        // The box was made without an owner, so the fixture has to delete it.
        delete box;
        DialogsFixture::TearDown();
    }
    std::vector<UnicodeString> Items() const {
        std::vector<UnicodeString> v;
        for (int i = 0; i < box->GetItems()->Count(); ++i) v.push_back(box->GetItems()->Strings(i));
        return v;
    }
    std::unique_ptr<AWU::CIniFile> ini;
    TComboBox* box = nullptr;
    AWU::CComPrefs prefs;
};

TEST_F(ComPrefs, TypeEntriesComeBeforeThePortsWithTheirDriverNames) {
    ini->SetSupportedPortTypes(u",Serial");
    ini->SetUsedPortType(u"Serial");
    prefs.SetPortsControl(box, true, true);
    prefs.LoadPortsList();
    const UnicodeString detect = I18N_Value(u"ids_AWU", u"IDS_AutoDetection");
    EXPECT_EQ(Items(), (std::vector<UnicodeString>{detect + u" (" + I18N_Value(u"ids_AWU", u"IDS_All") + u")",
                                                   detect + u" (Serial)", u"COM 3    (usbser)"}));
    // The stored type Serial selects its own entry, not the general one above it.
    EXPECT_EQ(box->GetItemIndex(), 1);
    EXPECT_EQ(prefs.TypeEntryCount(), 2);

    struct Case {
        int choose;
        int port;
        const char16_t* type;
    };
    // Ports are stored from zero, so COM 3 becomes 2. A type entry stores -1 with its type, and
    // the entry for all types leaves the type empty.
    for (const Case& c : {Case{2, 2, u""}, Case{0, -1, u""}, Case{1, -1, u"Serial"}}) {
        box->SetItemIndex(c.choose);
        prefs.StorePort();
        EXPECT_EQ(ini->usedPort, c.port) << c.choose;
        EXPECT_EQ(ini->usedPortType, c.type) << c.choose;
    }
}

TEST_F(ComPrefs, WithoutTypeEntriesTheFirstPortBecomesTheDefault) {
    // Neither value matches anything present, so loading falls back to the first port, writes it
    // into the settings and marks them modified.
    ini->SetUsedPort(17);
    ini->SetUsedPortType(u"x");
    prefs.SetPortsControl(box, false, false);
    prefs.LoadPortsList();
    EXPECT_EQ(Items(), (std::vector<UnicodeString>{u"COM 3"}));
    EXPECT_EQ(box->GetItemIndex(), 0);
    EXPECT_EQ(ini->usedPort, 2);
    EXPECT_EQ(ini->usedPortType, u"");
    EXPECT_TRUE(ini->IsModified());
}

TEST_F(ComPrefs, LoadAndStoreTheCheckBoxesAndTheDataFileMode) {
    TCheckBox detect, tones;
    TRadioGroup mode;
    for (const char16_t* m : {u"off", u"on", u"auto"}) mode.GetItems()->Add(m);
    ini->SetDetectionActive(true);
    ini->SetDetectionSoundOn(false);
    ini->SetDataFileMode(2);
    prefs.SetDetectFlagControl(&detect);
    prefs.SetDetectTonesControl(&tones);
    prefs.SetDataFileModeControl(&mode);
    prefs.SetPortsControl(box, true, true);
    prefs.Load();
    EXPECT_TRUE(detect.GetChecked());
    EXPECT_FALSE(tones.GetChecked());
    EXPECT_EQ(mode.GetItemIndex(), 2);
    // Each control gets a value different from the loaded one, so Store can't pass by leaving the
    // settings alone.
    detect.SetChecked(false);
    tones.SetChecked(true);
    mode.SetItemIndex(1);
    prefs.Store();
    EXPECT_FALSE(ini->detectionActive);
    EXPECT_TRUE(ini->detectionSoundOn);
    EXPECT_EQ(ini->dataFileMode, 1);
}

}  // namespace
