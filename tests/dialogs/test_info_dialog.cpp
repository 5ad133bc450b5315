// The about box from its command, its support menu and its mail link.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "addin/AWU_IniFile.h"
#include "addin/VARN_M_CAddIn.h"
#include "baselib/forms/BTL_FormCreator.h"
#include "dialogs/U_AWU_DLG_Info.h"
#include "host/AddInHostFixture.h"
#include "baselib/config/Btl_paths.h"
#include "platform/ui/ScriptDriver.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/FileNames.h"
#include "platform/win/DriveMap.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Mmsystem.h"
#include "platform/win/Resources.h"
#include "platform/win/ShellIcons.h"
#include "support/IconBytes.h"

// Icon resources of this test program: an icon file's header with one 32-pixel image entry of
// 40 bytes (the bytes follow).
#define ZENTA_TEST_ICON 0, 0, 1, 0, 1, 0, 32, 32, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0, 22, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1
// Opens the about box inside the emulated host and checks its menus, colours, sound, size and
// icons. Mouse events are sent by calling the controls' handlers directly, and the results are
// read from the controls, the recorded sound calls or the settings file. Each test first runs the
// add-in's initialisation, which provides the instance and the settings the dialog uses. The icon
// tests write their own icon files and compare picture names, which tell where an icon came from.
ZENTA_RESOURCE(kAddInIcon, u"ADDINICON", kRtGroupIcon, ZENTA_TEST_ICON)
ZENTA_RESOURCE(kMainIcon, u"MAINICON", kRtGroupIcon, ZENTA_TEST_ICON)

namespace {

// Takes a Windows name and maps it to the host's path. The temporary stream closes at the end of
// the statement, so the file is complete on return.
void WriteBytes(const UnicodeString& windowsName, const std::string& bytes) {
    std::ofstream(drivemap::ToHost(windowsName.str()), std::ios::binary) << bytes;
}

class InfoDialog : public AddInHostFixture {
protected:
    void SetUp() override {
        AddInHostFixture::SetUp();
        // Runs with no script installed, so a form that opens during the initialisation is closed
        // as if nobody were there.
        session->EntryAs<void (*)(void*)>("AAddIn", "Init")(session->AddInObject());
    }
    void TearDown() override {
        ui::Install(nullptr);
        AddInHostFixture::TearDown();
    }
};

TEST_F(InfoDialog, OpensFromItsCommandWithoutAnyMessage) {
    // Nobody there: the box without buttons is closed as by its close box; any message box
    // would show in the transcript too.
    std::ostringstream transcript;
    ui::SetTranscript(&transcript);
    VARN_M::CAddIn::Instance()->Execute(201);
    // The transcript is a local stream, so it has to be detached before the test returns.
    ui::SetTranscript(nullptr);
    EXPECT_NE(transcript.str().find("TINFO_DLG"), std::string::npos) << transcript.str();
    EXPECT_EQ(transcript.str().find("not available"), std::string::npos) << transcript.str();
    EXPECT_EQ(transcript.str().find("could not be filled"), std::string::npos) << transcript.str();
}

TEST_F(InfoDialog, TheSupportMenuFollowsTheSupportModeKey) {
    BTL::GAuto_FormPtr<TINFO_DLG> dialog;
    EXPECT_TRUE(dialog->GetCaption().EndsWith(u" - AddIn")) << dialog->GetCaption();
    EXPECT_TRUE(dialog->fLbl_Version->GetCaption().StartsWith(u" Version: ")) << dialog->fLbl_Version->GetCaption();
    EXPECT_TRUE(dialog->MailLink().StartsWith(u"mailto:support%40zenta-addin.example.org?subject=")) << dialog->MailLink();
    // Pos returns 0 when there is no blank in the whole link.
    EXPECT_EQ(dialog->MailLink().Pos(u" "), 0) << "the subject is escaped";

    // The initialisation wrote every key: the menu follows the stored support mode.
    AWU::CIniFile before(false, VARN_M::CAddIn::Instance()->GetIniFileName());
    before.ReadAll();
    // The test takes either starting state and checks that one click reverses it.
    const bool on = before.supportModeOn;
    dialog->UpdateSupportMenu();
    EXPECT_TRUE(dialog->fMenuItem_Supportmode1->GetEnabled());
    EXPECT_EQ(dialog->fMenuItem_Supportmode1->GetChecked(), on);
    EXPECT_EQ(dialog->fMenuItem_Supportfile1->GetEnabled(), on);
    dialog->fMenuItem_Supportmode1->Click();
    // The click changes the stored mode; the refresh brings the check mark and the support file
    // item into line with it.
    dialog->UpdateSupportMenu();
    EXPECT_EQ(dialog->fMenuItem_Supportmode1->GetChecked(), !on);
    EXPECT_EQ(dialog->fMenuItem_Supportfile1->GetEnabled(), !on);
    // A second object is needed, because the first still holds the values read before the click.
    AWU::CIniFile after(false, VARN_M::CAddIn::Instance()->GetIniFileName());
    after.ReadAll();
    EXPECT_EQ(after.supportModeOn, !on);
    // The click also sets the data file mode: 2 when support mode is switched on, 0 when it is
    // switched off.
    EXPECT_EQ(after.dataFileMode, on ? 0 : 2);
}

TEST_F(InfoDialog, TheColourSchemeFollowsTheHostVersionAsText) {
    struct Case {
        const char16_t* version;
        bool newer;
    };
    // Versions compare character by character, with the border between 8F03 and 8F04. So "7Z" is
    // older despite its letter, "A" is newer than anything starting with 8, and "8F04a" is newer
    // because it continues past 8F04. An empty version counts as older.
    const Case cases[] = {{u"8F03", false}, {u"8E99", false}, {u"7Z", false}, {u"", false},
                          {u"8F04", true},  {u"9A00", true},  {u"A", true},   {u"8F04a", true}};
    BTL::GAuto_FormPtr<TINFO_DLG> dialog;
    for (const Case& c : cases) {
        dialog->ApplyColourScheme(c.version);
        const UnicodeString v(c.version);
        // VCL colours are stored as blue, green, red: 0x76C8FE has red FE, green C8 and blue 76.
        EXPECT_EQ(dialog->fPnl_Top->GetColor(), c.newer ? 0x76C8FE : 0xFEE5CB) << v;
        EXPECT_EQ(dialog->fLbl_CopyRight->GetColor(), c.newer ? 0x76C8FE : 0xFEE5CB) << v;
        EXPECT_EQ(dialog->fLbl_TesterName->GetColor(), c.newer ? 0xB1E4FF : 0xFAF5EB) << v;
        EXPECT_EQ(dialog->fImg_Icon_COMPANY->GetVisible(), !c.newer) << v;

        // Pressing the company icon shows the developer's initials; releasing hides them and
        // brings the icon back only under an older host.
        dialog->fImg_Icon_COMPANY->SetVisible(!c.newer);
        // Calling the handler directly works even under a newer host, where the icon is hidden and
        // couldn't be clicked.
        dialog->fImg_Icon_COMPANY->OnMouseDown(dialog->fImg_Icon_COMPANY, mbLeft, TShiftState() << ssLeft, 1, 1);
        EXPECT_FALSE(dialog->fImg_Icon_COMPANY->GetVisible()) << v;
        EXPECT_TRUE(dialog->fImg_Icon_Developer_Initials->GetVisible()) << v;
        dialog->fImg_Icon_COMPANY->OnMouseUp(dialog->fImg_Icon_COMPANY, mbLeft, TShiftState(), 1, 1);
        EXPECT_EQ(dialog->fImg_Icon_COMPANY->GetVisible(), !c.newer) << v;
        EXPECT_FALSE(dialog->fImg_Icon_Developer_Initials->GetVisible()) << v;
    }
}

// Pressing the company icon starts the module's information sound once, in a loop; hiding the
// form stops it.
TEST_F(InfoDialog, TheInformationSoundPlaysFromTheIconUntilTheFormHides) {
    // Calls recorded by earlier tests would otherwise be counted below.
    sound::ClearRecorded();
    BTL::GAuto_FormPtr<TINFO_DLG> dialog;
    dialog->Show();
    // The second press finds the sound already playing and must not start it again.
    for (int i = 0; i < 2; ++i) {
        dialog->fImg_Icon_COMPANY->OnMouseDown(dialog->fImg_Icon_COMPANY, mbLeft, TShiftState() << ssLeft, 1, 1);
        dialog->fImg_Icon_COMPANY->OnMouseUp(dialog->fImg_Icon_COMPANY, mbLeft, TShiftState(), 1, 1);
    }
    EXPECT_TRUE(dialog->SoundPlaying());
    dialog->Hide();
    EXPECT_FALSE(dialog->SoundPlaying());
    dialog->PlayInfoSound(false);  // nothing plays: nothing to stop
    // The sound is looked up in the add-in's library, not in the test program, so the module is
    // found from an address inside the add-in.
    HMODULE addIn = ModuleOfAddress(VARN_M::CAddIn::Instance());
    std::vector<sound::Call> calls = sound::Recorded();
    // One start and one stop, in spite of two presses and the extra stop request. The check also
    // guards the indexing below.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].sound, u"INFOSOUND");
    EXPECT_EQ(calls[0].flags, SND_RESOURCE | SND_LOOP | SND_ASYNC);
    EXPECT_EQ(calls[0].module, addIn);
    EXPECT_FALSE(calls[0].found) << "the add-in carries no sound";
    // Stopping is a call of its own, with an empty name and without the loop flag.
    EXPECT_EQ(calls[1].sound, u"");
    EXPECT_EQ(calls[1].flags, SND_SYNC);
    EXPECT_EQ(calls[1].module, addIn);
}

TEST_F(InfoDialog, ModifiedRightClicksOpenTheFileAndSupportMenus) {
    struct Case {
        TMouseButton button;
        // Holds the pressed button as well as the modifier keys, as the VCL passes them. Exactly
        // one of Ctrl and Shift must be down: both together open neither menu.
        TShiftState shift;
        bool files, support;
    };
    const Case cases[] = {
        {mbRight, TShiftState() << ssCtrl << ssRight, true, false},
        {mbRight, TShiftState() << ssShift << ssRight, false, true},
        {mbRight, TShiftState() << ssCtrl << ssShift << ssRight, false, false},
        {mbRight, TShiftState() << ssRight, false, false},
        {mbLeft, TShiftState() << ssCtrl << ssLeft, false, false},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, so a popup position can't be left over from the case before.
        BTL::GAuto_FormPtr<TINFO_DLG> dialog;
        dialog->SetLeft(100);
        dialog->SetTop(50);
        // The support menu is refreshed before it opens: disable it first to see that.
        dialog->fMenuItem_Supportmode1->SetEnabled(false);
        dialog->fImg_OverImage->OnMouseDown(dialog->fImg_OverImage, c.button, c.shift, 10, 20);
        // The menu opens 4 pixels right of and below the click: 100 + 10 + 4 = 114 and 50 + 20 + 4
        // = 74.
        EXPECT_EQ(dialog->fPopMenu_Menu1->PopupX() == 114 && dialog->fPopMenu_Menu1->PopupY() == 74, c.files);
        EXPECT_EQ(dialog->fPopMenu_Menu2->PopupX() == 114 && dialog->fPopMenu_Menu2->PopupY() == 74, c.support);
        EXPECT_EQ(dialog->fMenuItem_Supportmode1->GetEnabled(), c.support) << "the settings file has the key";
        EXPECT_EQ(dialog->fPopMenu_Menu3->PopupX(), 0);
    }
    // The e-mail image opens its menu with the left button only, beside the image.
    BTL::GAuto_FormPtr<TINFO_DLG> dialog;
    dialog->fImg_Email_COMPANY->OnMouseDown(dialog->fImg_Email_COMPANY, mbRight, TShiftState() << ssRight, 5, 6);
    EXPECT_EQ(dialog->fPopMenu_Menu3->PopupX(), 0);
    dialog->fImg_Email_COMPANY->OnMouseDown(dialog->fImg_Email_COMPANY, mbLeft, TShiftState() << ssLeft, 5, 6);
    // The click is relative to the image, so the offsets of form, panel and image are added up.
    // The 9 and 10 are the click at 5 and 6 plus 4, as in the cases above.
    EXPECT_EQ(dialog->fPopMenu_Menu3->PopupX(),
              dialog->GetLeft() + dialog->fPnl_Bottom->GetLeft() + dialog->fImg_Email_COMPANY->GetLeft() + 9);
    EXPECT_EQ(dialog->fPopMenu_Menu3->PopupY(),
              dialog->GetTop() + dialog->fPnl_Bottom->GetTop() + dialog->fImg_Email_COMPANY->GetTop() + 10);
}

TEST_F(InfoDialog, WithoutAPictureOfTheInstrumentTheFormShrinks) {
    BTL::GAuto_FormPtr<TINFO_DLG> dialog;
    EXPECT_FALSE(dialog->fImg_TestDev->HasPicture());
    // Counts the lines of the tester label, one more than its line feeds. UnicodeString is indexed
    // from 1, hence the loop's bounds.
    int lines = 1;
    const UnicodeString tester = dialog->fLbl_TesterName->GetCaption();
    for (int i = 1; i <= tester.Length(); ++i) lines += tester[i] == u'\n' ? 1 : 0;
    // Each line after the first adds 22 to the height, and the missing picture takes away the
    // difference between 193 and the label's height. Two lines and a label 13 high would give 343
    // + 22 - 180 = 185.
    EXPECT_EQ(dialog->GetClientHeight(), 343 + (lines - 1) * 22 - (193 - dialog->fLbl_AddInFor->GetHeight()));
    EXPECT_TRUE(dialog->fLbl_AddInFor->GetCaption().EndsWith(u":"));
}

TEST_F(InfoDialog, TheApplicationIconComesFromTheProductsIconFileOrTheExecutable) {
    const UnicodeString product = BTL::GetProductPath();
    ForceDirectories(product);
    const UnicodeString exe = product + u"host.ico";  // an executable whose first icon is this one
    WriteBytes(exe, testing_support::IconFileBytes({32}));
    WriteBytes(product + u"prod.ico", testing_support::IconFileBytes({16, 32}));
    WriteBytes(product + u"plain.txt", "no icon");
    const UnicodeString appIni = product + u"Application.ini";
    const struct {
        // The executable's icon is the fallback only when the section or the key is absent. An
        // IconFile that is missing or holds no icon leaves the picture empty.
        const char* ini;          // the Application.ini, null for none
        const char16_t* picture;  // the picture shown, empty for none
    } cases[] = {
        {nullptr, u"host.ico"},
        {"[Application]\r\nIconFile=prod.ico\r\n", u"prod.ico"},
        {"[Application]\r\nTitle=x\r\n", u"host.ico"},
        {"[Other]\r\nIconFile=prod.ico\r\n", u"host.ico"},
        {"[Application]\r\nIconFile=missing.ico\r\n", u""},
        {"[Application]\r\nIconFile=plain.txt\r\n", u""},
    };
    for (const auto& c : cases) {
        // Removes the file of the previous case, so that a case without one really runs without
        // it.
        DeleteFileW(appIni.c_str());
        if (c.ini) WriteBytes(appIni, c.ini);
        BTL::GAuto_FormPtr<TINFO_DLG> dialog;
        // The constructor has already chosen an icon for the running program; this call has to
        // replace that choice, even with an empty picture.
        dialog->ShowApplicationIcon(exe);
        const UnicodeString want = *c.picture ? u"icon:" + product + c.picture : UnicodeString();
        EXPECT_EQ(dialog->fImg_Icon_Application->GetPictureName(), want) << (c.ini ? c.ini : "no ini");
    }
    // The dialog does it when it is made, with the running program as the executable.
    WriteBytes(appIni, "[Application]\r\nIconFile=prod.ico\r\n");
    BTL::GAuto_FormPtr<TINFO_DLG> made;
    EXPECT_EQ(made->fImg_Icon_Application->GetPictureName(), u"icon:" + product + u"prod.ico");
    // The file holds images of 16 and 32 pixels, and the larger one is shown.
    EXPECT_EQ(made->fImg_Icon_Application->GetWidth(), 32);
    // Dialogs made later would otherwise still pick up this icon file.
    DeleteFileW(appIni.c_str());
}

TEST_F(InfoDialog, TheWindowIconIsTheAddInIconElseTheApplications) {
    // Each module is found from an address inside it: icon data of this test program, a function
    // of the add-in library and one of the platform library.
    HMODULE withIcons = ModuleOfAddress(kAddInIconData);
    HMODULE library = ModuleOfAddress(reinterpret_cast<const void*>(&TINFO_DLG::IsNewerHost));
    // The platform library carries no icon resource at all.
    HMODULE without = ModuleOfAddress(reinterpret_cast<const void*>(&LoadIconW));
    // If two of these were the same module, the cases below couldn't tell whose icon was used.
    ASSERT_NE(withIcons, library);
    ASSERT_NE(without, library);
    const UnicodeString appIcon = BTL::GetProductPath() + u"app.ico";
    ForceDirectories(BTL::GetProductPath());
    WriteBytes(appIcon, testing_support::IconFileBytes({32}));
    TApplication* app = Application;
    ASSERT_NE(app, nullptr);
    // Loading from a file gives the application's icon a name that the fallback case can
    // recognise.
    app->GetIcon()->LoadFromFile(appIcon);

    BTL::GAuto_FormPtr<TINFO_DLG> made;
    EXPECT_EQ(made->GetIcon()->PictureName(), u"icon:res:ADDINICON") << "the library's own icon";

    const struct {
        HMODULE module;
        TFormBorderStyle border;
        bool ownIcon;
        UnicodeString icon;
    } cases[] = {
        {withIcons, bsSingle, false, u"icon:res:ADDINICON"},
        {withIcons, bsSizeable, false, u"icon:res:ADDINICON"},
        {library, bsSingle, false, u"icon:res:ADDINICON"},
        {without, bsSingle, false, u"icon:" + appIcon},
        {withIcons, bsSingle, true, u"icon:C:\\own.ico"},
        {withIcons, bsDialog, false, u""},
        {withIcons, bsNone, false, u""},
    };
    // Has to be written before the loop, where the case with an own icon loads it.
    WriteBytes(u"C:\\own.ico", testing_support::IconFileBytes({32}));
    for (const auto& c : cases) {
        BTL::GAuto_FormPtr<TINFO_DLG> dialog;
        // The constructor has already assigned an icon, which would be kept like an own one;
        // clearing it lets AssignWindowIcon choose.
        dialog->GetIcon()->SetHandle(nullptr);
        if (c.ownIcon) dialog->GetIcon()->LoadFromFile(u"C:\\own.ico");
        dialog->SetBorderStyle(c.border);
        dialog->AssignWindowIcon(c.module);
        EXPECT_EQ(dialog->GetIcon()->PictureName(), c.icon) << static_cast<int>(c.border) << " " << c.ownIcon;
    }
    // Remembered before the inner block, whose end destroys a form that uses the application's
    // icon as its fallback.
    HICON kept = app->GetIcon()->GetHandle();
    {
        BTL::GAuto_FormPtr<TINFO_DLG> dialog;
        dialog->GetIcon()->SetHandle(nullptr);
        dialog->AssignWindowIcon(without);
    }
    shell::IconInfo info;
    EXPECT_TRUE(shell::GetIconInfo(kept, info)) << "the form freed its own copy, not the application's icon";
    // The application object outlives the test, so its icon is cleared for the tests that follow.
    app->GetIcon()->SetHandle(nullptr);
}

}  // namespace
