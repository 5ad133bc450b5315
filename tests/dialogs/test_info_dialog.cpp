// The about box from its command, its support menu and its mail link.
#include <sstream>

#include "addin/AWU_IniFile.h"
#include "addin/VARN_M_CAddIn.h"
#include "baselib/forms/BTL_FormCreator.h"
#include "dialogs/U_AWU_DLG_Info.h"
#include "host/AddInHostFixture.h"
#include "platform/ui/ScriptDriver.h"

namespace {

class InfoDialog : public AddInHostFixture {
protected:
    void SetUp() override {
        AddInHostFixture::SetUp();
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
    EXPECT_EQ(dialog->MailLink().Pos(u" "), 0) << "the subject is escaped";

    // The initialisation wrote every key: the menu follows the stored support mode.
    AWU::CIniFile before(false, VARN_M::CAddIn::Instance()->GetIniFileName());
    before.ReadAll();
    const bool on = before.supportModeOn;
    dialog->UpdateSupportMenu();
    EXPECT_TRUE(dialog->fMenuItem_Supportmode1->GetEnabled());
    EXPECT_EQ(dialog->fMenuItem_Supportmode1->GetChecked(), on);
    EXPECT_EQ(dialog->fMenuItem_Supportfile1->GetEnabled(), on);
    dialog->fMenuItem_Supportmode1->Click();
    dialog->UpdateSupportMenu();
    EXPECT_EQ(dialog->fMenuItem_Supportmode1->GetChecked(), !on);
    EXPECT_EQ(dialog->fMenuItem_Supportfile1->GetEnabled(), !on);
    AWU::CIniFile after(false, VARN_M::CAddIn::Instance()->GetIniFileName());
    after.ReadAll();
    EXPECT_EQ(after.supportModeOn, !on);
    EXPECT_EQ(after.dataFileMode, on ? 0 : 2);
}

TEST_F(InfoDialog, TheColourSchemeFollowsTheHostVersionAsText) {
    struct Case {
        const char16_t* version;
        bool newer;
    };
    const Case cases[] = {{u"8F03", false}, {u"8E99", false}, {u"7Z", false}, {u"", false},
                          {u"8F04", true},  {u"9A00", true},  {u"A", true},   {u"8F04a", true}};
    BTL::GAuto_FormPtr<TINFO_DLG> dialog;
    for (const Case& c : cases) {
        dialog->ApplyColourScheme(c.version);
        const UnicodeString v(c.version);
        EXPECT_EQ(dialog->fPnl_Top->GetColor(), c.newer ? 0x76C8FE : 0xFEE5CB) << v;
        EXPECT_EQ(dialog->fLbl_CopyRight->GetColor(), c.newer ? 0x76C8FE : 0xFEE5CB) << v;
        EXPECT_EQ(dialog->fLbl_TesterName->GetColor(), c.newer ? 0xB1E4FF : 0xFAF5EB) << v;
        EXPECT_EQ(dialog->fImg_Icon_COMPANY->GetVisible(), !c.newer) << v;

        // Pressing the company icon shows the developer's initials; releasing hides them and
        // brings the icon back only under an older host.
        dialog->fImg_Icon_COMPANY->SetVisible(!c.newer);
        dialog->fImg_Icon_COMPANY->OnMouseDown(dialog->fImg_Icon_COMPANY, mbLeft, TShiftState() << ssLeft, 1, 1);
        EXPECT_FALSE(dialog->fImg_Icon_COMPANY->GetVisible()) << v;
        EXPECT_TRUE(dialog->fImg_Icon_Developer_Initials->GetVisible()) << v;
        dialog->fImg_Icon_COMPANY->OnMouseUp(dialog->fImg_Icon_COMPANY, mbLeft, TShiftState(), 1, 1);
        EXPECT_EQ(dialog->fImg_Icon_COMPANY->GetVisible(), !c.newer) << v;
        EXPECT_FALSE(dialog->fImg_Icon_Developer_Initials->GetVisible()) << v;
    }
}

TEST_F(InfoDialog, ModifiedRightClicksOpenTheFileAndSupportMenus) {
    struct Case {
        TMouseButton button;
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
        BTL::GAuto_FormPtr<TINFO_DLG> dialog;
        dialog->SetLeft(100);
        dialog->SetTop(50);
        // The support menu is refreshed before it opens: disable it first to see that.
        dialog->fMenuItem_Supportmode1->SetEnabled(false);
        dialog->fImg_OverImage->OnMouseDown(dialog->fImg_OverImage, c.button, c.shift, 10, 20);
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
    EXPECT_EQ(dialog->fPopMenu_Menu3->PopupX(),
              dialog->GetLeft() + dialog->fPnl_Bottom->GetLeft() + dialog->fImg_Email_COMPANY->GetLeft() + 9);
    EXPECT_EQ(dialog->fPopMenu_Menu3->PopupY(),
              dialog->GetTop() + dialog->fPnl_Bottom->GetTop() + dialog->fImg_Email_COMPANY->GetTop() + 10);
}

TEST_F(InfoDialog, WithoutAPictureOfTheInstrumentTheFormShrinks) {
    BTL::GAuto_FormPtr<TINFO_DLG> dialog;
    EXPECT_FALSE(dialog->fImg_TestDev->HasPicture());
    int lines = 1;
    const UnicodeString tester = dialog->fLbl_TesterName->GetCaption();
    for (int i = 1; i <= tester.Length(); ++i) lines += tester[i] == u'\n' ? 1 : 0;
    EXPECT_EQ(dialog->GetClientHeight(), 343 + (lines - 1) * 22 - (193 - dialog->fLbl_AddInFor->GetHeight()));
    EXPECT_TRUE(dialog->fLbl_AddInFor->GetCaption().EndsWith(u":"));
}

}  // namespace
