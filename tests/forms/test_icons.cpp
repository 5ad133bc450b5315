// The library's button icons: names and resource names of the set, and the strips as loaded in
// the light and the dark variant of the master style.
#include <gtest/gtest.h>

#include <vector>

#include "IconStyles.h"
#include "baselib/forms/BTL_Icons.h"
#include "baselib/system/Vs_utilities.h"
#include "baselib/forms/Ctl_imagelist.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Forms.h"

namespace {

using BTL::EIcon;

// Copies square number index out of a strip of squares lying side by side. Index 1 with side 24
// reads columns 24 to 47. Pixels are stored row by row from the top, so (x, y) ends up at y * side
// + x, which the callers use to find the background pixel.
std::vector<TColor> Glyph(const TBitmap& strip, int index, int side) {
    std::vector<TColor> pixels;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) pixels.push_back(strip.Pixel(index * side + x, y));
    return pixels;
}

// Pixels of the glyph that are not its background (the bottom-left pixel's colour).
int Drawn(const std::vector<TColor>& glyph, int side) {
    // Each comparison adds 0 or 1. The background sits at (side - 1) * side, the first pixel of
    // the last row: 23 * 24 = 552 for a side of 24.
    int n = 0;
    for (TColor c : glyph) n += c != glyph[static_cast<size_t>(side - 1) * side];
    return n;
}

using Icons = IconStyles;

TEST_F(Icons, EveryValueHasItsStemAndResourceNameInTheVariantOfTheStyle) {
    struct Case {
        EIcon icon;
        int value;
        const char16_t* stem;
    };
    // The numeric values are pinned beside the names, and the stem can't be derived from the
    // enumerator: FindRepeat has "Find_Repeat" and Commit has "DB_Commit". The table is a
    // selection, not the whole set.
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
    // Tvx is 50, so 51 is the first value past the end.
    EXPECT_EQ(BTL::GetIconStem(static_cast<EIcon>(51)), u"") << "outside the set";
    // The resource name is the prefix plus the stem in upper case: "save_As" becomes SAVE_AS.
    // Under a dark master style "_DARK" is added at the end.
    EXPECT_EQ(BTL::GetIconResourceName(EIcon::SaveAs), u"BTL_ICON2_SAVE_AS");
    EXPECT_EQ(BTL::GetIconResourceName(EIcon::None), u"BTL_ICON2_");
    ASSERT_TRUE(VclStyles::SetMasterStyle(u"Icons Dark"));
    EXPECT_EQ(BTL::GetIconResourceName(EIcon::SaveAs), u"BTL_ICON2_SAVE_AS_DARK");
    EXPECT_EQ(BTL::GetIconResourceName(EIcon::FilterRedTable), u"BTL_ICON2_FILTER_RED_TABLE_DARK");
}

TEST_F(Icons, NoneEmptiesTheBitmapAndAMissingStripRaises) {
    TBitmap bitmap;
    // The bitmap gets a size first, so that the Empty check below proves the load cleared it. None
    // counts as one glyph, while a real strip returns two.
    bitmap.SetSize(5, 7);
    EXPECT_EQ(BTL::LoadIconFromResource(&bitmap, EIcon::None), 1);
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(BTL::LoadIconFromResource(&bitmap, EIcon::None, true), 1);
    // A value outside the set raises in both variants instead of yielding an empty bitmap as None
    // does.
    EXPECT_THROW(BTL::LoadIconFromResource(&bitmap, static_cast<EIcon>(51)), EResNotFound);
    EXPECT_THROW(BTL::LoadIconFromResource(&bitmap, static_cast<EIcon>(51), true), EResNotFound);
}

TEST_F(Icons, EveryIconIsAStripOfANormalAndADisabledGlyphInBothVariants) {
    std::vector<std::vector<TColor>> light;
    // Starts at 1 because None has no strip to examine.
    for (int i = 1; i < BTL::kIconCount; ++i) {
        const auto icon = static_cast<EIcon>(i);
        TBitmap strips[2];
        for (int dark = 0; dark < 2; ++dark) {
            TBitmap& strip = strips[dark];
            // An assertion, not an expectation: without a loaded strip the pixel reads that follow
            // would mean nothing.
            ASSERT_EQ(BTL::LoadIconFromResource(&strip, icon, dark), 2) << i;
            EXPECT_EQ(strip.GetWidth(), 48) << i;
            EXPECT_EQ(strip.GetHeight(), 24) << i;
            // Tvx alone is stored with 8 bits per pixel; the other strips have 4.
            EXPECT_EQ(strip.GetBitCount(), icon == EIcon::Tvx ? 8 : 4) << i;
            const auto normal = Glyph(strip, 0, 24), disabled = Glyph(strip, 1, 24);
            // 23 * 24 = 552 is the bottom-left pixel of a 24 x 24 glyph, the one Drawn takes as
            // background.
            EXPECT_EQ(normal[23 * 24], disabled[23 * 24]) << i << ": one background for both glyphs";
            EXPECT_GT(Drawn(normal, 24), 20) << i << ": a drawing, not an empty square";
            EXPECT_GT(Drawn(disabled, 24), 20) << i;
            EXPECT_NE(normal, disabled) << i;
        }
        EXPECT_NE(Glyph(strips[0], 0, 24), Glyph(strips[1], 0, 24)) << i << ": the dark twin is drawn for dark faces";
        light.push_back(Glyph(strips[0], 0, 24));
    }
    // Compares each pair of light glyphs once. Position 0 holds icon 1, hence the + 1 in the
    // message.
    for (size_t a = 0; a < light.size(); ++a)
        for (size_t b = a + 1; b < light.size(); ++b) EXPECT_NE(light[a], light[b]) << a + 1 << " and " << b + 1;
}

TEST_F(Icons, TheFilterStripsAndTheMenuIconsAreResourcesWithTheirTwins) {
    struct Case {
        const char16_t* name;
        int width, height, bits;
    };
    // The filter strips have the 48 x 24 layout of the button icons, two glyphs of 24. The menu
    // picture is a sheet of 16-pixel cells: 128 / 16 = 8 columns and 112 / 16 = 7 rows, 56 images.
    const Case cases[] = {
        {u"BTL_ICON2_FILTER_CLEAR", 48, 24, 4}, {u"BTL_ICON2_FILTER_MINUS", 48, 24, 4},
        {u"BTL_ICON2_FILTER_PLUS", 48, 24, 4},  {u"BTL_ICON2_FILTER_TIMES", 48, 24, 4},
        {u"BTL_MENU_ICONS", 128, 112, 8},
    };
    for (const Case& c : cases)
        for (const char16_t* suffix : {u"", u"_DARK"}) {
            const UnicodeString name = UnicodeString(c.name) + suffix;
            TBitmap bitmap;
            ASSERT_NO_THROW(bitmap.LoadFromResourceName(LibraryModule(), name)) << name.ToUtf8();
            EXPECT_EQ(bitmap.GetWidth(), c.width) << name.ToUtf8();
            EXPECT_EQ(bitmap.GetHeight(), c.height) << name.ToUtf8();
            EXPECT_EQ(bitmap.GetBitCount(), c.bits) << name.ToUtf8();
            if (c.bits == 8) {
                // Bytes 32 and 33 are the low half of the colour count in the bitmap info header,
                // stored low byte first; 0 and 1 give 0 | (1 << 8) = 256.
                EXPECT_EQ(bitmap.Dib()[32] | (bitmap.Dib()[33] << 8), 256) << "a palette of 256 colours";
            }
        }
}

TEST_F(Icons, TheLoaderTakesTheVariantOfTheStyleOrTheOneAskedFor) {
    TBitmap lightStrip, darkStrip;
    lightStrip.LoadFromResourceName(LibraryModule(), u"BTL_ICON2_SAVE_AS");
    darkStrip.LoadFromResourceName(LibraryModule(), u"BTL_ICON2_SAVE_AS_DARK");
    // If both variants had the same bytes, the comparisons below could not tell which one was
    // loaded.
    ASSERT_NE(lightStrip.Dib(), darkStrip.Dib());
    struct Case {
        const char16_t* style;
        int asked;  // -1: the style's variant
        bool dark;
    };
    // The first two cases leave the choice to the style. The last two ask for the variant opposite
    // to the style, so the explicit argument has to win.
    const Case cases[] = {
        {u"Icons Light", -1, false}, {u"Icons Dark", -1, true}, {u"Icons Light", 1, true}, {u"Icons Dark", 0, false},
    };
    for (const Case& c : cases) {
        Style(c.style);
        TBitmap bitmap;
        const int glyphs = c.asked < 0 ? BTL::LoadIconFromResource(&bitmap, EIcon::SaveAs)
                                       : BTL::LoadIconFromResource(&bitmap, EIcon::SaveAs, c.asked == 1);
        EXPECT_EQ(glyphs, 2);
        EXPECT_EQ(bitmap.Dib(), c.dark ? darkStrip.Dib() : lightStrip.Dib()) << UnicodeString(c.style).ToUtf8() << c.asked;
    }
}

TEST_F(Icons, TheSharedListsAreMadeOnceOwnedByTheApplication) {
    TCTL_ImageList* icons = BTL::GetIconsImageList();
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(BTL::GetIconsImageList(), icons);
    // Application owns the shared lists, so callers must not delete what they get; a second call
    // returns the same pointer.
    EXPECT_EQ(icons->GetOwner(), Application);
    EXPECT_EQ(icons->GetDrawingStyle(), dsTransparent);
    // One image per value from 0 to 50, so an icon's value serves directly as its image index.
    EXPECT_EQ(icons->Count(), 51);
    EXPECT_EQ(icons->GetWidth(), 24);
    TCTL_ImageList* menu = BTL::GetIcons16x16ImageList();
    EXPECT_EQ(BTL::GetIcons16x16ImageList(), menu);
    EXPECT_NE(menu, icons);
    EXPECT_EQ(menu->GetOwner(), Application);
    EXPECT_EQ(menu->GetDrawingStyle(), dsTransparent);
    EXPECT_EQ(menu->Count(), 56);
    EXPECT_EQ(menu->GetWidth(), 16);
    EXPECT_EQ(menu->GetHeight(), 16);
    // The lists already exist when the style changes and are not requested again, so the new names
    // can only come from their own reload. The reserved name takes the "_DARK" ending too,
    // although it stands for many resources.
    Style(u"Icons Dark");
    EXPECT_EQ(menu->getLoadedName(), u"BTL_MENU_ICONS_DARK") << "they follow the style by themselves";
    EXPECT_EQ(icons->getLoadedName(), u"*BTL_Icons*_DARK");
}

}  // namespace
