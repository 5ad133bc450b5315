// The first-use dialog at the add-in's initialisation, and the read-me viewer.
#include <fstream>

#include "addin/AWU_IniFile.h"
#include "addin/VARN_M_CAddIn.h"
#include "baselib/forms/BTL_FormCreator.h"
#include "dialogs/U_AWU_DLG_FirstUseInfo.h"
#include "dialogs/U_AWU_DLG_ReadMe.h"
#include "host/AddInHostFixture.h"
#include "host/HostApp.h"
#include "platform/ui/ScriptDriver.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/DriveMap.h"
#include "platform/win/SystemVersion.h"

namespace {

// Runs the add-in's initialisation and its two text dialogs under scripted user input, and checks
// which forms appear and what the settings file holds afterwards. A script driver is installed,
// the dialog runs, and the driver's failures are then reported as test failures. A script without
// a matching step therefore proves that no form was shown. TearDown removes the driver and the
// faked Windows version, so neither reaches the next test.
class FirstUse : public AddInHostFixture {
protected:
    void TearDown() override {
        ui::Install(nullptr);
        winversion::ResetAnswer();
        AddInHostFixture::TearDown();
    }
    // Runs the host's initialisation under a script and reports what the script did not meet.
    void InitWith(std::unique_ptr<ui::ScriptDriver> script) {
        // Install takes over the ownership, so a plain pointer is kept to reach the failures
        // later.
        ui::ScriptDriver* d = script.get();
        ui::Install(std::move(script));
        session->EntryAs<void (*)(void*)>("AAddIn", "Init")(session->AddInObject());
        // Must come before Install(nullptr), which takes the driver away.
        for (const auto& f : d->Failures()) ADD_FAILURE() << f;
        ui::Install(nullptr);
    }
    // Reads the file into a new object each time, so the result is what was stored and not a value
    // left in memory.
    static UnicodeString ShowSetting() {
        AWU::CIniFile ini(true, VARN_M::CAddIn::Instance()->GetIniFileName());
        ini.ReadAll();
        return ini.showFirstUseDialog;
    }
    static ui::FormAction Press(const char16_t* control) { return {"press", control, UnicodeString()}; }
};

TEST_F(FirstUse, ShownAtEachInitialisationUntilDeclined) {
    auto first = std::make_unique<ui::ScriptDriver>();
    first->ExpectForm(u"TDLG_FirstUseInfo", {Press(u"fBtn_Ok")});
    InitWith(std::move(first));
    EXPECT_EQ(ShowSetting(), u"1");

    auto second = std::make_unique<ui::ScriptDriver>();
    second->ExpectForm(u"TDLG_FirstUseInfo", {{"check", u"fCB_DontShowAgain", UnicodeString()}, Press(u"fBtn_Ok")});
    InitWith(std::move(second));
    // Checking the box before OK is what stores 0; OK alone left the setting at 1.
    EXPECT_EQ(ShowSetting(), u"0");

    // A script without steps fails on any form: the dialog stays away.
    InitWith(std::make_unique<ui::ScriptDriver>());
    EXPECT_EQ(ShowSetting(), u"0");
}

TEST_F(FirstUse, WithoutReadMeTheFixedTextShowsAndACheckedBoxShowsNothing) {
    // An add-in folder without the documents the build puts beside the library.
    host::Settings().addInPath = UnicodeString(drivemap::ToWindows(*tmp / "bare")) + u"\\";
    // Resets the path on leaving the test. Being declared before the dialog, it is destroyed after
    // it, so the dialog keeps the bare folder for its whole life.
    struct Restore {
        ~Restore() { host::Settings().addInPath = UnicodeString(); }
    } restore;
    BTL::GAuto_FormPtr<AWU::TDLG_FirstUseInfo> dialog;
    auto script = std::make_unique<ui::ScriptDriver>();
    script->ExpectForm(u"TDLG_FirstUseInfo", {Press(u"fBtn_Ok")});
    ui::ScriptDriver* d = script.get();
    ui::Install(std::move(script));
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(dialog->fREd_Info->GetText(), u"\n\n\t\t\tMissing Infofile");
    // With the box already checked Execute returns true without opening the form; the run above
    // showed it and returned false.
    dialog->fCB_DontShowAgain->SetChecked(true);
    EXPECT_TRUE(dialog->Execute()) << "not shown again: the script has no second step";
    // The driver is still installed here, so the pointer is valid; TearDown removes it.
    for (const auto& f : d->Failures()) ADD_FAILURE() << f;
}

TEST_F(FirstUse, TheVersionStandsAtTheRightOfTheCaptionUnlessItIsTooLong) {
    winversion::Answer a;  // 6.1: margin 50
    winversion::SetAnswer(a);
    BTL::GAuto_FormPtr<AWU::TDLG_FirstUseInfo> dialog;
    UnicodeString version = u"v" + VARN_M::CAddIn::Instance()->GetFileVersion();
    dialog->SetCaption(u"Info");
    dialog->AppendVersionToCaption();
    UnicodeString padded = dialog->GetCaption();
    EXPECT_TRUE(padded.StartsWith(u"Info ")) << padded;
    EXPECT_TRUE(padded.EndsWith(version)) << padded;
    TCanvas measure;
    // Widths are comparable only in the dialog's own font, so its name and height are copied.
    measure.Font()->SetName(dialog->GetFont()->GetName());
    measure.Font()->SetHeight(dialog->GetFont()->GetHeight());
    // Blanks push the version to the right until text and margin together reach the form's width.
    EXPECT_GE(measure.TextWidth(padded) + 50, dialog->GetWidth());

    winversion::Answer eight;
    eight.minor = 2;  // margin 105: fewer blanks
    winversion::SetAnswer(eight);
    // The caption is set afresh because the previous call left its blanks and version in it.
    dialog->SetCaption(u"Info");
    dialog->AppendVersionToCaption();
    EXPECT_LT(dialog->GetCaption().Length(), padded.Length());

    // 200 wide letters leave no room for the version, so the caption has to stay as it is.
    UnicodeString wide(std::u16string(200, u'W').c_str());
    dialog->SetCaption(wide);
    dialog->AppendVersionToCaption();
    EXPECT_EQ(dialog->GetCaption(), wide);
}

TEST_F(FirstUse, TheReadMeViewerShowsRichTextFilesOnly) {
    // Is accepted as rich text although its name ends in .txt.
    std::ofstream(*tmp / "notes.rtf.txt") << "{\\rtf1 hello}";
    std::ofstream(*tmp / "readme.doc") << "doc";
    auto path = [&](const char* name) { return UnicodeString(drivemap::ToWindows(*tmp / name)); };
    {
        // Nobody there: the viewer is closed as by its close box.
        BTL::GAuto_FormPtr<AWU::TDLG_ReadMe> viewer;
        EXPECT_FALSE(viewer->Execute(path("notes.rtf.txt")));
        // Pos counts from 1 and returns 0 when the text isn't found.
        EXPECT_NE(viewer->F_RichEdit->GetText().Pos(u"hello"), 0);
    }
    auto script = std::make_unique<ui::ScriptDriver>();
    // The only step belongs to the missing file. The viewer for readme.doc runs first and must
    // neither open a form nor use up this message.
    script->ExpectMessage(u"missing.rtf", "OK");
    ui::ScriptDriver* d = script.get();
    ui::Install(std::move(script));
    {
        BTL::GAuto_FormPtr<AWU::TDLG_ReadMe> viewer;
        EXPECT_TRUE(viewer->Execute(path("readme.doc"))) << "shown nothing, as the script has no form";
    }
    {
        BTL::GAuto_FormPtr<AWU::TDLG_ReadMe> viewer;
        EXPECT_FALSE(viewer->Execute(path("missing.rtf")));
    }
    for (const auto& f : d->Failures()) ADD_FAILURE() << f;
}

}  // namespace
