// The library's button icons: names and resource names of the set, and the strips as loaded in
// the light and the dark variant of the master style.
#include <gtest/gtest.h>

#include <vector>

#include "baselib/forms/BTL_Icons.h"
#include "baselib/system/Vs_utilities.h"
#include "platform/vcl/Bitmap.h"

namespace {

using BTL::EIcon;

// Light and dark master styles over the system's own VCL style; every test ends light.
class Icons : public testing::Test {
protected:
    static void SetUpTestSuite() {
        VclStyles::RegisterMasterStyle(u"Icons Light", u"Windows", u"VCLStyle", VclStyles::Light);
        VclStyles::RegisterMasterStyle(u"Icons Dark", u"Windows", u"VCLStyle", VclStyles::Dark);
    }
    void TearDown() override { VclStyles::SetMasterStyle(u"Icons Light"); }
};

TEST_F(Icons, EveryValueHasItsStemAndResourceNameInTheVariantOfTheStyle) {
    struct Case {
        EIcon icon;
        int value;
        const char16_t* stem;
    };
    const Case cases[] = {
        {EIcon::None, 0, u""},
        {EIcon::Dup, 1, u"Dup"},
        {EIcon::AddFieldFilter_AND, 3, u"AddFieldFilter_AND"},
        {EIcon::Sort_Clear, 12, u"Sort_Clear"},
        {EIcon::FindRepeat, 14, u"Find_Repeat"},
        {EIcon::SetColValues, 15, u"Set_Column_Values"},
        {EIcon::CountRecords, 16, u"Count_Records"},
        {EIcon::StartTransaction, 18, u"DB_Start_Transaction"},
        {EIcon::Commit, 19, u"DB_Commit"},
        {EIcon::Rollback, 20, u"DB_Rollback"},
        {EIcon::Ellipsis, 21, u"Ellipsis"},
        {EIcon::Clear, 22, u"Clear"},
        {EIcon::Open, 23, u"Open"},
        {EIcon::RedOpen, 24, u"Red_Open"},
        {EIcon::SaveAs, 26, u"save_As"},
        {EIcon::Calculate, 27, u"Calculate"},
        {EIcon::Options, 28, u"Options"},
        {EIcon::Check, 29, u"Check"},
        {EIcon::Refresh, 30, u"Refresh"},
        {EIcon::ArrowDown, 34, u"Arrow_Down"},
        {EIcon::ArrowUp, 35, u"Arrow_Up"},
        {EIcon::ClipboardCut, 38, u"Clipboard_Cut"},
        {EIcon::ClipboardDelete, 41, u"Clipboard_Delete"},
        {EIcon::RedTable, 45, u"Red_Table"},
        {EIcon::OpenTable, 46, u"Open_Table"},
        {EIcon::OpenRedTable, 47, u"Open_Red_Table"},
        {EIcon::FilterTable, 48, u"Filter_Table"},
        {EIcon::FilterRedTable, 49, u"Filter_Red_Table"},
        {EIcon::Tvx, 50, u"Tvx"},
    };
    static_assert(sizeof(EIcon) == 1);
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.icon), c.value) << c.value;
        EXPECT_EQ(BTL::GetIconStem(c.icon), UnicodeString(c.stem)) << c.value;
    }
    EXPECT_EQ(BTL::GetIconStem(static_cast<EIcon>(51)), u"") << "outside the set";
    EXPECT_EQ(BTL::GetIconResourceName(EIcon::SaveAs), u"BTL_ICON2_SAVE_AS");
    EXPECT_EQ(BTL::GetIconResourceName(EIcon::None), u"BTL_ICON2_");
    ASSERT_TRUE(VclStyles::SetMasterStyle(u"Icons Dark"));
    EXPECT_EQ(BTL::GetIconResourceName(EIcon::SaveAs), u"BTL_ICON2_SAVE_AS_DARK");
    EXPECT_EQ(BTL::GetIconResourceName(EIcon::FilterRedTable), u"BTL_ICON2_FILTER_RED_TABLE_DARK");
}

TEST_F(Icons, NoneEmptiesTheBitmapAndAMissingStripRaises) {
    TBitmap bitmap;
    bitmap.SetSize(5, 7);
    EXPECT_EQ(BTL::LoadIconFromResource(&bitmap, EIcon::None), 1);
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(BTL::LoadIconFromResource(&bitmap, EIcon::None, true), 1);
    EXPECT_THROW(BTL::LoadIconFromResource(&bitmap, static_cast<EIcon>(51)), EResNotFound);
    EXPECT_THROW(BTL::LoadIconFromResource(&bitmap, static_cast<EIcon>(51), true), EResNotFound);
}

}  // namespace
