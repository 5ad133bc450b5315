// The library's image list: pictures cut into cells with the bottom-left colour transparent,
// bitmap files of a folder, resources in the variant of the master style, and the button icons.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

#include "IconStyles.h"
#include "baselib/forms/BTL_Icons.h"
#include "baselib/forms/Ctl_imagelist.h"
#include "baselib/system/Vs_cmasterstylemanager.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Picture.h"
#include "platform/vcl/StringList.h"
#include "support/TempFolder.h"

namespace {

using BTL::EIcon;
using ImageList = IconStyles;

// Red goes into the lowest byte and blue into the third, the byte order of TColor. Nothing is
// masked, so each part must lie between 0 and 255.
TColor Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
// The colour of the cell in column c and row r of a test picture.
TColor CellColour(int c, int r) { return Rgb(10 + c * 20, 10 + r * 30, 200); }
// Lime has no blue, while CellColour always has 200, so the key can't coincide with a cell's own
// colour.
constexpr TColor kKey = clLime;

// A picture painted in cells of w x h, partial cells at the edges too; each cell's bottom-left
// and top-right pixels in the key colour.
void WritePicture(const std::string& path, int width, int height, int w, int h) {
    TBitmap bitmap;
    bitmap.SetSize(width, height);
    // The loops run while a cell's start lies inside the picture, so a partial last cell is
    // painted too: width 40 with cells of 16 gives columns starting at 0, 16 and 32.
    for (int r = 0; r * h < height; ++r)
        for (int c = 0; c * w < width; ++c) {
            bitmap.Canvas()->Brush()->SetColor(CellColour(c, r));
            bitmap.Canvas()->FillRect(TRect{c * w, r * h, (c + 1) * w, (r + 1) * h});
            // The bottom-left pixel decides which colour becomes transparent, and the top-right
            // one shows that the colour vanishes elsewhere as well. In a cell cut off by the edge
            // these positions can fall outside: a 10 x 10 picture with cells of 16 gets neither,
            // and keeps its cell colour in the bottom-left corner.
            bitmap.Canvas()->SetPixel(c * w, (r + 1) * h - 1, kKey);
            bitmap.Canvas()->SetPixel((c + 1) * w - 1, r * h, kKey);
        }
    bitmap.SaveToFile(UnicodeString::FromUtf8(path));
}

// The list's image against the strip's glyph: the same colours, and transparent exactly where
// the glyph shows its bottom-left colour.
void ExpectGlyph(const TCTL_ImageList& list, int index, const TBitmap& strip, int left, int top, const char* what) {
    // The width serves for both directions, so the list must hold square images.
    const int side = list.GetWidth();
    const TColor key = strip.Pixel(left, top + side - 1);
    int differing = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const TColor c = strip.Pixel(left + x, top + y);
            // Differences are counted over the whole image, giving one failure message per image
            // instead of one per pixel.
            differing += list.ImagePixel(index, x, y) != (c == key ? clNone : c);
        }
    EXPECT_EQ(differing, 0) << what << ": image " << index;
}

// Counts change notifications, which the tests use to see how often a list really loaded. The
// handler keeps this object's address, so it must not be moved after Watch.
struct Loads {
    int count = 0;
    void Watch(TCTL_ImageList& list) {
        list.OnChange = [this](TObject*) { ++count; };
    }
};

// A list in the design-time state from the start, before it can be given a resource name.
class Designing : public TCTL_ImageList {
public:
    Designing() { SetState(csDesigning, true); }
};

TEST_F(ImageList, APictureIsCutRowByRowIntoCellsWhenItsSidesAreMultiplesOfTheCell) {
    testing_support::TempFolder temp;
    struct Case {
        int width, height, cell, images, columns;
    };
    // Each side is judged on its own. With cells of 16, a 32 x 40 picture is cut into two columns
    // because 32 is a multiple, but stays one row because 40 is not. The column count is needed to
    // work out which cell an image came from.
    const Case cases[] = {
        {128, 112, 16, 56, 8},  // 8 per row, 7 rows
        {40, 16, 16, 1, 1},     // 40 is no multiple of 16
        {16, 16, 16, 1, 1},
        {48, 24, 24, 2, 2},
        {32, 40, 16, 2, 2},     // two columns, one row
        {10, 10, 16, 1, 1},     // smaller than a cell
    };
    for (const Case& c : cases) {
        WritePicture(temp / "picture.bmp", c.width, c.height, c.cell, c.cell);
        TCTL_ImageList list(c.cell, c.cell);
        Loads loads;
        loads.Watch(list);
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        // The file was written to the temporary folder and is read back through drive C:, which
        // stands for that folder here.
        ASSERT_EQ(list.LoadImagesFromFile(u"C:\\picture.bmp"), c.images) << what;
        ASSERT_EQ(list.Count(), c.images) << what;
        EXPECT_EQ(loads.count, 1) << what << ": one change for the whole cut";
        for (int i = 0; i < c.images; ++i) {
            // Pixel (1, 1) avoids both key-coloured corners. With 8 columns, image 9 comes from
            // column 9 % 8 = 1 and row 9 / 8 = 1, so its colour is (30, 40, 200).
            EXPECT_EQ(list.ImagePixel(i, 1, 1), CellColour(i % c.columns, i / c.columns)) << what << " image " << i;
            if (c.width >= c.cell && c.height >= c.cell) {
                EXPECT_EQ(list.ImagePixel(i, 0, c.cell - 1), clNone) << what << ": the bottom-left colour is transparent";
                EXPECT_EQ(list.ImagePixel(i, c.cell - 1, 0), clNone) << what << ": wherever it stands";
            }
        }
        // For the 10 x 10 picture, (11, 1) lies on the white around it and is transparent, while
        // (0, 9) is the picture's own corner and stays.
        if (c.width < c.cell) {
            // The picture on white, and white is the cell's bottom-left colour.
            EXPECT_EQ(list.ImagePixel(0, c.width + 1, 1), clNone) << what;
            EXPECT_EQ(list.ImagePixel(0, 0, c.height - 1), CellColour(0, 0)) << what << ": only white goes";
        }
    }
    TCTL_ImageList list(16, 16);
    TPicture empty;
    // An empty picture still makes one image, whereas a null picture makes none and leaves the
    // list empty.
    EXPECT_EQ(list.AssignImages(&empty), 1);
    EXPECT_EQ(list.ImagePixel(0, 5, 5), clNone) << "nothing on white: a blank image";
    EXPECT_EQ(list.AssignImages(nullptr), 0);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(ImageList, AFolderGivesOneImagePerBitmapFileInNameOrder) {
    testing_support::TempFolder temp;
    mkdir((temp / "icons").c_str(), 0755);
    // A folder whose name fits the mask: neither it nor the bitmap inside may be counted, so the
    // result is three files and not four.
    mkdir((temp / "icons/deeper.bmp").c_str(), 0755);
    WritePicture(temp / "icons/b.bmp", 16, 16, 16, 16);
    WritePicture(temp / "icons/a.bmp", 8, 8, 4, 4);    // smaller than the list's images
    WritePicture(temp / "icons/c.bmp", 32, 16, 8, 16);  // wider: still one image
    WritePicture(temp / "icons/deeper.bmp/d.bmp", 16, 16, 16, 16);
    std::ofstream(temp / "icons/notes.txt") << "no picture";
    TCTL_ImageList list(16, 16);
    TStringList names;
    // An entry from before must be gone after a successful load, since the names are replaced and
    // not appended to.
    names.Add(u"stale");
    ASSERT_EQ(list.LoadImagesFromDirectory(u"C:\\icons", u"*.bmp", &names), 3);
    ASSERT_EQ(list.Count(), 3);
    ASSERT_EQ(names.Count(), 3);
    EXPECT_EQ(names[0], u"C:\\icons\\a.bmp");
    EXPECT_EQ(names[1], u"C:\\icons\\b.bmp");
    EXPECT_EQ(names[2], u"C:\\icons\\c.bmp");
    // a.bmp is painted in cells of 4, so x = 5 falls into column 1; b.bmp and c.bmp have larger
    // cells and would show column 0 there.
    EXPECT_EQ(list.ImagePixel(0, 5, 1), CellColour(1, 0)) << "a.bmp first";
    EXPECT_EQ(list.ImagePixel(0, 12, 12), clWhite) << "beyond a smaller picture";
    EXPECT_EQ(list.ImagePixel(1, 0, 15), kKey) << "no mask: nothing is transparent";
    // c.bmp has cells 8 wide, so x = 9 is column 1. The picture is 32 wide but gives a single
    // image of its left 16 pixels: folder loading does not cut into cells.
    EXPECT_EQ(list.ImagePixel(2, 9, 1), CellColour(1, 0)) << "the left part of c.bmp";

    // The short form takes "*.bmp"; another mask, other files.
    EXPECT_EQ(list.LoadImagesFromDirectory(u"C:\\icons\\"), 3);
    std::ofstream(temp / "icons/e.txt") << "x";
    EXPECT_THROW(list.LoadImagesFromDirectory(u"C:\\icons", u"*.txt", nullptr), EInvalidGraphic);
    EXPECT_EQ(list.Count(), 0) << "the text files are no pictures; the list was emptied first";

    // Fills the list again, so that the missing folder has something to empty.
    EXPECT_EQ(list.LoadImagesFromDirectory(u"C:\\icons"), 3);
    EXPECT_EQ(list.LoadImagesFromDirectory(u"C:\\missing", u"*.bmp", &names), 0);
    EXPECT_EQ(list.Count(), 0) << "a missing folder empties the list";
    EXPECT_EQ(names.Count(), 3) << "and leaves the names alone";
}

TEST_F(ImageList, AFileThatIsNoBitmapStopsTheFolderAndKeepsWhatWasLoaded) {
    testing_support::TempFolder temp;
    mkdir((temp / "icons").c_str(), 0755);
    WritePicture(temp / "icons/a.bmp", 16, 16, 16, 16);
    // In name order this file comes between two good ones: a.bmp is already added when it fails,
    // and c.bmp is not reached.
    std::ofstream(temp / "icons/b.bmp") << "BM but nothing after it";
    WritePicture(temp / "icons/c.bmp", 16, 16, 16, 16);
    TCTL_ImageList list(16, 16);
    Loads loads;
    loads.Watch(list);
    EXPECT_THROW(list.LoadImagesFromDirectory(u"C:\\icons"), EInvalidGraphic);
    EXPECT_EQ(list.Count(), 1) << "a.bmp stays";
    // The single notification arrives although the load ended in an exception, so the update must
    // be closed on that path too.
    EXPECT_EQ(loads.count, 1) << "the update was ended";
    EXPECT_EQ(Screen->GetCursor(), crDefault) << "the wait cursor went";
    // A missing file and an unsupported kind raise different exceptions, and callers can tell them
    // apart.
    EXPECT_THROW(list.LoadImagesFromFile(u"C:\\icons\\missing.bmp"), EFOpenError);
    EXPECT_THROW(list.AddImageFromFile(u"C:\\icons\\a.gif"), EInvalidGraphic) << "no reader for the kind";
}

TEST_F(ImageList, AResourceLoadsInTheVariantOfTheStyleAndOnlyWhenTheVariantChanges) {
    TBitmap lightMenu, darkMenu;
    lightMenu.LoadFromResourceName(LibraryModule(), u"BTL_MENU_ICONS");
    darkMenu.LoadFromResourceName(LibraryModule(), u"BTL_MENU_ICONS_DARK");
    // The dark style is set before the list exists, so its very first load has to look up the
    // current variant.
    Style(u"Icons Dark");
    TCTL_ImageList list(nullptr);
    Loads loads;
    loads.Watch(list);
    list.setResourceName(u"BTL_MENU_ICONS");
    EXPECT_EQ(loads.count, 1);
    EXPECT_EQ(list.getLoadedName(), u"BTL_MENU_ICONS_DARK");
    ASSERT_EQ(list.Count(), 56);
    ExpectGlyph(list, 0, darkMenu, 0, 0, "dark");
    // The sheet has 8 columns of 16 pixels: image 9 is column 1, row 1, at (16, 16). In the same
    // way image 55 below is column 7, row 6, at (112, 96).
    ExpectGlyph(list, 9, darkMenu, 16, 16, "dark");
    list.setResourceName(u"BTL_MENU_ICONS");
    EXPECT_EQ(loads.count, 1) << "the same name twice loads once";

    Style(u"Icons Light");
    EXPECT_EQ(loads.count, 2);
    EXPECT_EQ(list.getLoadedName(), u"BTL_MENU_ICONS");
    ExpectGlyph(list, 55, lightMenu, 112, 96, "light");
    Style(u"Icons Light Too");
    EXPECT_EQ(loads.count, 2) << "another light style loads nothing";

    // Cleared under a dark style: back to the light images, which stay.
    Style(u"Icons Dark");
    EXPECT_EQ(loads.count, 3);
    list.setResourceName(u"");
    EXPECT_EQ(loads.count, 4);
    EXPECT_EQ(list.getResourceName(), u"");
    EXPECT_EQ(list.getLoadedName(), u"");
    ASSERT_EQ(list.Count(), 56);
    ExpectGlyph(list, 0, lightMenu, 0, 0, "light after clearing");
    Style(u"Icons Light");
    Style(u"Icons Dark");
    EXPECT_EQ(loads.count, 4) << "without a name the list follows no style";
}

TEST_F(ImageList, AMissingResourceRaisesAndTheLoadedImagesStay) {
    TCTL_ImageList list(nullptr, u"BTL_MENU_ICONS");
    ASSERT_EQ(list.Count(), 56);
    // The failed name must not cost the list its images: the 56 loaded by the constructor are
    // still there.
    EXPECT_THROW(list.setResourceName(u"BTL_NO_SUCH_ICONS"), EResNotFound);
    EXPECT_EQ(list.Count(), 56);
    // In lower case the name is treated as an ordinary resource name, and no such resource exists.
    EXPECT_THROW(list.LoadImagesFromResourceName(u"*btl_icons*"), EResNotFound) << "the reserved name is exact";
}

// A list whose resource is missing raises once per variant, not at every style change, and the
// lists after it still follow the style.
TEST_F(ImageList, AFailedLoadLeavesLaterStyleChangesToTheOtherLists) {
    auto a = std::make_unique<TCTL_ImageList>(nullptr);
    auto b = std::make_unique<TCTL_ImageList>(nullptr);
    // The notification goes by address: the failing list is told first.
    TCTL_ImageList* failing = std::min(a.get(), b.get());
    TCTL_ImageList* other = std::max(a.get(), b.get());
    other->setResourceName(u"BTL_MENU_ICONS");
    Loads loads;
    loads.Watch(*other);
    EXPECT_THROW(failing->setResourceName(u"BTL_NO_SUCH_ICONS"), EResNotFound);
    // The failed attempt above already marked this variant as tried. Both another style of the
    // same variant and the same name set again therefore pass without a second lookup.
    EXPECT_NO_THROW(VclStyles::SetMasterStyle(u"Icons Light Too")) << "the same variant is not tried again";
    EXPECT_NO_THROW(failing->setResourceName(u"BTL_NO_SUCH_ICONS"));
    std::vector<UnicodeString> application;
    VclStyles::CMasterStyleManager::SerOnStyleChanged(
        [&](const VclStyles::CStyleInfo& info) { application.push_back(info.mName); });
    // The exception surfaces only after the change has been carried through: the new style is in
    // force, the application's handler has run and the other list has reloaded.
    EXPECT_THROW(VclStyles::SetMasterStyle(u"Icons Dark"), EResNotFound) << "the other variant is tried";
    // The handler refers to a local vector, so it has to be removed before the test ends.
    VclStyles::CMasterStyleManager::SerOnStyleChanged(nullptr);
    EXPECT_EQ(VclStyles::GetMasterStyleName(), u"Icons Dark");
    EXPECT_EQ(application, std::vector<UnicodeString>{u"Icons Dark"}) << "the application hears of it too";
    EXPECT_EQ(other->getLoadedName(), u"BTL_MENU_ICONS_DARK") << "the list after the failing one was told";
    EXPECT_EQ(loads.count, 1);
    // The dark variant has now been tried as well, so the failing list stays quiet.
    EXPECT_NO_THROW(VclStyles::SetMasterStyle(u"Icons Dark"));
}

TEST_F(ImageList, TheReservedNameLoadsEveryButtonIconAndItsDarkTwins) {
    TCTL_ImageList list(nullptr);
    list.setResourceName(u"*BTL_Icons*");
    ASSERT_EQ(list.Count(), 51);
    EXPECT_EQ(list.GetWidth(), 24);
    EXPECT_EQ(list.GetHeight(), 24);
    TBitmap tvx;
    BTL::LoadIconFromResource(&tvx, EIcon::Tvx);
    // Image 0 belongs to None, which has no picture; the Tvx glyph fills the place so that each
    // later image keeps the index of its icon value.
    ExpectGlyph(list, 0, tvx, 0, 0, "Tvx first");
    ExpectGlyph(list, 50, tvx, 0, 0, "and last");
    for (int i = 1; i < BTL::kIconCount; ++i) {
        TBitmap strip;
        BTL::LoadIconFromResource(&strip, static_cast<EIcon>(i));
        // Left 0 picks the first glyph of the strip, the normal one; the disabled glyph does not
        // go into the list.
        ExpectGlyph(list, i, strip, 0, 0, "light");
    }
    Style(u"Icons Dark");
    EXPECT_EQ(list.getLoadedName(), u"*BTL_Icons*_DARK");
    ASSERT_EQ(list.Count(), 51);
    // The first icon, one from the middle and the last stand for the dark set.
    for (int i : {1, 22, 50}) {
        TBitmap strip;
        BTL::LoadIconFromResource(&strip, static_cast<EIcon>(i), true);
        ExpectGlyph(list, i, strip, 0, 0, "dark");
    }
}

TEST_F(ImageList, WhileLoadingTheNameWaitsAndTheDesignerLoadsThePlainResource) {
    Style(u"Icons Dark");
    TCTL_ImageList loading(nullptr);
    // Between BeginLoading and EndLoading the name is only stored; the load follows once at the
    // end, in the variant of the style in force.
    loading.BeginLoading();
    loading.setResourceName(u"BTL_MENU_ICONS");
    EXPECT_EQ(loading.Count(), 0) << "properties are still being read";
    loading.EndLoading();
    EXPECT_EQ(loading.Count(), 56);
    EXPECT_EQ(loading.getLoadedName(), u"BTL_MENU_ICONS_DARK");

    // The master style is still dark here, so the plain name can only come from the design-time
    // state.
    Designing designed;
    designed.setResourceName(u"BTL_MENU_ICONS");
    EXPECT_EQ(designed.getLoadedName(), u"BTL_MENU_ICONS") << "no dark variant at design time";
    TBitmap lightMenu;
    lightMenu.LoadFromResourceName(LibraryModule(), u"BTL_MENU_ICONS");
    // Image 3 starts at 3 * 16 = 48 in the first row.
    ExpectGlyph(designed, 3, lightMenu, 48, 0, "designer");

    // Reads the property by its name, as form streaming and the designer do.
    EXPECT_EQ(GetPropValue(&designed, u"ResourceName"), u"BTL_MENU_ICONS") << "published";
}

}  // namespace
