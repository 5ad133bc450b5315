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

}  // namespace
