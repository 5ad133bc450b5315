// The about box's window icon in a program whose add-in icon resource is damaged: the module's
// main icon stands in.
#include <gtest/gtest.h>

#include "baselib/forms/BTL_FormCreator.h"
#include "dialogs/U_AWU_DLG_Info.h"
#include "host/AddInHostFixture.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Resources.h"
#include "platform/win/ShellIcons.h"

// One image entry of 8 bytes; the damaged icon lacks its last byte.
#define ZENTA_TEST_ICON_HEAD 0, 0, 1, 0, 1, 0, 32, 32, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 22, 0, 0, 0
ZENTA_RESOURCE(kAddInIcon, u"ADDINICON", kRtGroupIcon, ZENTA_TEST_ICON_HEAD, 1, 2, 3, 4, 5, 6, 7)
ZENTA_RESOURCE(kMainIcon, u"MAINICON", kRtGroupIcon, ZENTA_TEST_ICON_HEAD, 1, 2, 3, 4, 5, 6, 7, 8)

namespace {

class WindowIcon : public AddInHostFixture {
protected:
    void SetUp() override {
        AddInHostFixture::SetUp();
        session->EntryAs<void (*)(void*)>("AAddIn", "Init")(session->AddInObject());
    }
};

TEST_F(WindowIcon, ADamagedAddInIconGivesWayToTheMainIcon) {
    BTL::GAuto_FormPtr<TINFO_DLG> dialog;
    dialog->GetIcon()->SetHandle(nullptr);
    dialog->AssignWindowIcon(ModuleOfAddress(kMainIconData));
    EXPECT_EQ(dialog->GetIcon()->PictureName(), u"icon:res:MAINICON");
    EXPECT_EQ(dialog->GetIcon()->GetWidth(), 32);
}

}  // namespace
