// Bitmaps with pixels, the canvas drawing into them, pictures from files and image lists.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/IOUtils.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Picture.h"
#include "support/TempFolder.h"

namespace {

// Red is the low byte of a colour number, blue the third.
TColor Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// A bitmap's bytes written here, independently of the stand-in: the information header, a
// palette for depths up to 8 bits, then the rows (bottom-up unless topDown).
std::vector<unsigned char> Dib(int bits, bool topDown, const std::vector<std::vector<TColor>>& rows,
                               const std::vector<TColor>& palette) {
    // There must be at least one row, and the rows must be of equal length, since the first one
    // sets the width.
    const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    std::vector<unsigned char> out;
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    put(40, 4);
    put(static_cast<uint32_t>(w), 4);
    // A negative height is how the format marks rows stored from the top.
    put(static_cast<uint32_t>(topDown ? -h : h), 4);
    put(1, 2);
    put(static_cast<uint32_t>(bits), 2);
    for (int i = 0; i < 4; ++i) put(0, 4);
    // States the number of entries, so that a 4-bit picture may carry a table of 4 instead of 16.
    put(static_cast<uint32_t>(palette.size()), 4);
    put(0, 4);
    // Swaps red and blue, because table entries are stored blue first: clRed, 0x0000FF, becomes
    // 0xFF0000 and is written 00 00 FF 00.
    for (TColor c : palette) put(static_cast<uint32_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)), 4);
    // Rows are padded to 32 bits. Three pixels at 4 bits are 12 bits, so 4 bytes; at 24 bits they
    // are 72, so 12 bytes.
    const size_t stride = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
    for (int i = 0; i < h; ++i) {
        const auto& row = rows[topDown ? i : h - 1 - i];
        std::vector<unsigned char> bytes(stride, 0);
        for (int x = 0; x < w; ++x) {
            const TColor c = row[x];
            if (bits >= 24) {
                // Blue, green, red. At 32 bits the fourth byte keeps its 0.
                bytes[x * (bits / 8)] = static_cast<unsigned char>(c >> 16);
                bytes[x * (bits / 8) + 1] = static_cast<unsigned char>(c >> 8);
                bytes[x * (bits / 8) + 2] = static_cast<unsigned char>(c);
            } else {
                // The palette has to contain the colours used: for one that is missing, the search
                // yields the palette's size, an index past the table.
                const auto index = static_cast<unsigned>(std::find(palette.begin(), palette.end(), c) - palette.begin());
                const size_t bit = static_cast<size_t>(x) * bits;
                // The leftmost pixel takes the highest bits. At 4 bits, pixel 0 is shifted by 4
                // and pixel 1 by 0; at 1 bit, pixel 8 goes to byte 1, shifted by 7.
                bytes[bit / 8] |= static_cast<unsigned char>(index << (8 - bits - bit % 8));
            }
        }
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

// The two rows differ, so a wrong row order shows, and red and blue both occur, so swapped
// channels show as well.
const std::vector<std::vector<TColor>> kPicture = {
    {clRed, clWhite, clBlue},
    {clBlack, clRed, clWhite},
};

TEST(Bitmaps, PixelsAreReadAtEveryDepthInBothRowOrders) {
    const std::vector<TColor> palette = {clBlack, clWhite, clRed, clBlue};
    for (int bits : {4, 8, 24, 32})
        for (bool topDown : {false, true}) {
            // Depths of 24 and 32 hold the colours themselves and take no palette.
            const auto bytes = Dib(bits, topDown, kPicture, bits <= 8 ? palette : std::vector<TColor>{});
            TBitmap bitmap;
            bitmap.LoadFromDib(bytes.data(), bytes.size());
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x)
                    EXPECT_EQ(bitmap.Pixel(x, y), kPicture[y][x]) << bits << " bits, top-down " << topDown << " at " << x << "," << y;
            // Reading outside the picture gives clNone and no exception, past the right edge as
            // well as above the top.
            EXPECT_EQ(bitmap.Pixel(3, 0), clNone);
            EXPECT_EQ(bitmap.Pixel(0, -1), clNone);
        }
    // Two colours.
    const std::vector<std::vector<TColor>> bw = {{clWhite, clBlack, clBlack, clBlack, clBlack, clBlack, clBlack, clBlack, clWhite}};
    // Nine pixels with white as index 1 fill two bytes, 0x80 and 0x80, before the padding.
    const auto bytes = Dib(1, false, bw, {clBlack, clWhite});
    TBitmap bitmap;
    bitmap.LoadFromDib(bytes.data(), bytes.size());
    EXPECT_EQ(bitmap.Pixel(0, 0), clWhite);
    EXPECT_EQ(bitmap.Pixel(7, 0), clBlack);
    EXPECT_EQ(bitmap.Pixel(8, 0), clWhite) << "the ninth pixel in the second byte";
}

TEST(Bitmaps, ANewSizeKeepsTheTopLeftPartAndFilesKeepThePicture) {
    testing_support::TempFolder temp;
    const auto bytes = Dib(4, false, kPicture, {clBlack, clWhite, clRed, clBlue});
    TBitmap bitmap;
    bitmap.LoadFromDib(bytes.data(), bytes.size());
    bitmap.SaveToFile(u"C:\\loaded.bmp");
    TBitmap again;
    again.LoadFromFile(u"C:\\loaded.bmp");
    EXPECT_EQ(again.Dib(), bytes) << "an unchanged picture is written as it was loaded";

    // Changing the size makes the loaded bytes useless, so Dib() is empty from here on. Pixels and
    // bit depth have to survive without it.
    bitmap.SetWidth(2);
    bitmap.SetHeight(3);
    EXPECT_TRUE(bitmap.Dib().empty());
    EXPECT_EQ(bitmap.GetBitCount(), 4) << "the format stays";
    EXPECT_EQ(bitmap.Pixel(1, 1), clRed);
    EXPECT_EQ(bitmap.Pixel(2, 0), clNone);
    EXPECT_EQ(bitmap.Pixel(0, 2), clBlack) << "new rows are black";
    bitmap.Canvas()->SetPixel(0, 2, clYellow);
    bitmap.SaveToFile(u"C:\\drawn.bmp");
    again.LoadFromFile(u"C:\\drawn.bmp");
    // Once drawn into, the 4-bit picture is saved at 24 bits, because the new colour need not be
    // in its old table.
    EXPECT_EQ(again.GetBitCount(), 24);
    EXPECT_EQ(again.GetWidth(), 2);
    EXPECT_EQ(again.GetHeight(), 3);
    EXPECT_EQ(again.Pixel(0, 2), clYellow);
    EXPECT_EQ(again.Pixel(0, 0), clRed);

    // The text starts with BM and is long enough for the headers, so the refusal has to come from
    // the header's contents, not from the signature or the length.
    std::ofstream(temp / "text.bmp") << "BM, but text after it, long enough to hold a header of forty bytes or more";
    EXPECT_THROW(again.LoadFromFile(u"C:\\text.bmp"), EInvalidGraphic);
    EXPECT_EQ(again.Pixel(0, 2), clYellow) << "a failed load keeps the picture";
    // A file that cannot be opened raises another exception than one whose contents are bad.
    EXPECT_THROW(again.LoadFromFile(u"C:\\missing.bmp"), EFOpenError);
}

TEST(Bitmaps, TheCanvasFillsCopiesAndSetsPixelsOnlyInsideThePicture) {
    TBitmap bitmap;
    bitmap.SetSize(4, 4);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Brush()->SetColor(clRed);
    // The part outside is cut off: pixels 0 and 1 in both directions are filled, and (2,2) stays
    // black because the far edges are exclusive.
    canvas->FillRect(TRect{-5, -5, 2, 2});
    canvas->Brush()->SetStyle(bsClear);
    // Choosing a colour after bsClear must not make the brush solid again, or the fill below would
    // turn the picture blue.
    canvas->Brush()->SetColor(clBlue);
    canvas->FillRect(TRect{0, 0, 4, 4});
    EXPECT_EQ(bitmap.Pixel(1, 1), clRed);
    EXPECT_EQ(bitmap.Pixel(2, 2), clBlack) << "a clear brush fills nothing";
    canvas->SetPixel(9, 9, clWhite);  // outside: recorded, nothing drawn
    canvas->SetPixel(3, 3, clWhite);

    TBitmap copy;
    copy.SetSize(8, 8);
    // At double size, target pixel x reads source pixel x / 2: 3 reads 1, 4 reads 2 and 7 reads 3.
    copy.Canvas()->CopyRect(TRect{0, 0, 8, 8}, canvas, TRect{0, 0, 4, 4});
    EXPECT_EQ(copy.Pixel(3, 3), clRed) << "scaled to twice the size";
    EXPECT_EQ(copy.Pixel(4, 4), clBlack);
    EXPECT_EQ(copy.Pixel(7, 7), clWhite);
    // Moves the picture by one pixel down and right within itself. Pixel (4,4) gets the former
    // (3,3), (0,0) lies outside the target and keeps its colour, and what would land on row or
    // column 8 is cut off.
    copy.Canvas()->CopyRect(TRect{1, 1, 9, 9}, copy.Canvas(), TRect{0, 0, 8, 8});
    EXPECT_EQ(copy.Pixel(4, 4), clRed) << "a copy within one picture reads before it writes";
    EXPECT_EQ(copy.Pixel(0, 0), clRed);

    TBitmap partial;
    partial.SetSize(4, 4);
    partial.Canvas()->Brush()->SetColor(clWhite);
    partial.Canvas()->FillRect(TRect{0, 0, 4, 4});
    // The source rectangle starts at (2,2) in a picture of 4 by 4, so target (3,3) would need the
    // source's (5,5). It keeps the white filled before.
    partial.Canvas()->CopyRect(TRect{0, 0, 4, 4}, canvas, TRect{2, 2, 6, 6});
    EXPECT_EQ(partial.Pixel(1, 1), clWhite) << "the source's (3,3)";
    EXPECT_EQ(partial.Pixel(3, 3), clWhite) << "beyond the source nothing is copied";
    EXPECT_EQ(partial.Pixel(0, 0), clBlack);

    // A canvas without a bitmap has no pixels to read or change, but it still records the calls
    // made on it.
    TCanvas recording;
    EXPECT_EQ(recording.GetPixel(0, 0), clNone);
    recording.CopyRect(TRect{0, 0, 2, 2}, canvas, TRect{0, 0, 2, 2});
    EXPECT_EQ(recording.Ops().back().kind, TCanvasOp::CopyRect);
}

TEST(Bitmaps, MonochromeByTheBrushAndTheTransparentColour) {
    TBitmap bitmap;
    bitmap.SetSize(3, 2);
    bitmap.Canvas()->Brush()->SetColor(clAqua);
    bitmap.Canvas()->FillRect(TRect{0, 0, 3, 2});
    bitmap.Canvas()->SetPixel(1, 0, clRed);
    EXPECT_EQ(bitmap.GetTransparentColor(), clAqua) << "the bottom-left pixel's colour";
    bitmap.SetTransparentColor(clRed);
    EXPECT_EQ(bitmap.GetTransparentColor(), clRed);
    // In the VCL, clDefault gives up the fixed colour and goes back to the bottom-left pixel.
    bitmap.SetTransparentColor(clDefault);
    TBitmap mask;
    mask.Assign(&bitmap);
    // The brush has to be set before the switch to monochrome, which uses its colour to decide
    // what turns white.
    mask.Canvas()->Brush()->SetColor(clAqua);
    mask.SetMonochrome(true);
    EXPECT_TRUE(mask.GetMonochrome());
    EXPECT_EQ(mask.Pixel(0, 0), clWhite);
    EXPECT_EQ(mask.Pixel(1, 0), clBlack);
    EXPECT_EQ(bitmap.Pixel(1, 0), clRed) << "the source keeps its colours";
    // An empty bitmap has no bottom-left pixel to take the colour from.
    EXPECT_EQ(TBitmap().GetTransparentColor(), clNone);
}

TEST(Pictures, BitmapFilesLoadAndOtherKindsAreRefused) {
    testing_support::TempFolder temp;
    TBitmap bitmap;
    bitmap.SetSize(5, 3);
    // The extension is in capitals, so picking the graphic class by extension has to ignore case.
    bitmap.SaveToFile(u"C:\\p.BMP");
    std::ofstream(temp / "p.png") << "\x89PNG";
    TPicture picture;
    EXPECT_EQ(picture.GetGraphic(), nullptr);
    picture.LoadFromFile(u"C:\\p.BMP");
    ASSERT_NE(picture.GetGraphic(), nullptr);
    EXPECT_EQ(picture.GetWidth(), 5);
    EXPECT_EQ(picture.GetHeight(), 3);
    EXPECT_THROW(picture.LoadFromFile(u"C:\\p.png"), EInvalidGraphic);
    EXPECT_THROW(picture.LoadFromFile(u"C:\\none.bmp"), EFOpenError);
    EXPECT_EQ(picture.GetWidth(), 5) << "failed loads keep the graphic";
    TPicture copy;
    copy.Assign(&picture);
    EXPECT_EQ(copy.GetHeight(), 3);
    // Assigning null empties the picture.
    copy.Assign(nullptr);
    EXPECT_EQ(copy.GetGraphic(), nullptr);
}

TEST(Directories, ExistenceAndTheFilesOfAFolderItself) {
    testing_support::TempFolder temp;
    mkdir((temp / "d").c_str(), 0755);
    // A folder whose name matches *.bmp, holding a file that matches too. GetFiles must return
    // neither: it lists files, and those of the folder itself.
    mkdir((temp / "d/sub.bmp").c_str(), 0755);
    std::ofstream(temp / "d/a.bmp") << "a";
    std::ofstream(temp / "d/b.txt") << "b";
    std::ofstream(temp / "d/sub.bmp/c.bmp") << "c";
    EXPECT_TRUE(TDirectory::Exists(u"C:\\d"));
    EXPECT_TRUE(TDirectory::Exists(u"C:\\d\\"));
    EXPECT_FALSE(TDirectory::Exists(u"C:\\d\\a.bmp")) << "a file is no folder";
    EXPECT_FALSE(TDirectory::Exists(u"C:\\none"));
    EXPECT_EQ(TDirectory::GetFiles(u"C:\\d", u"*.bmp"), (DynamicArray<UnicodeString>{u"C:\\d\\a.bmp"}));
    EXPECT_EQ(TDirectory::GetFiles(u"C:\\d\\", u"*").size(), 2u);
    // A missing folder gives an empty list and no exception.
    EXPECT_TRUE(TDirectory::GetFiles(u"C:\\none", u"*").empty());
}

// A 4 x 4 bitmap: a red square on blue with a white top-right pixel.
void Paint(TBitmap& b) {
    // Later steps paint over earlier ones. The bottom-left pixel (0,3) stays blue, and the tests
    // use that as the transparent colour.
    b.SetSize(4, 4);
    b.Canvas()->Brush()->SetColor(clBlue);
    b.Canvas()->FillRect(TRect{0, 0, 4, 4});
    b.Canvas()->Brush()->SetColor(clRed);
    b.Canvas()->FillRect(TRect{1, 1, 3, 3});
    b.Canvas()->SetPixel(3, 0, clWhite);
}

TEST(ImageLists, ImagesTakeTheirTransparentPixelsFromMaskTransparencyOrColour) {
    TImageList list(4, 4);
    int changes = 0;
    list.OnChange = [&](TObject*) { ++changes; };
    TBitmap image, mask;
    Paint(image);
    mask.Assign(&image);
    // White in the mask means transparent, so the brush takes the background's blue before the
    // switch.
    mask.Canvas()->Brush()->SetColor(clBlue);
    mask.SetMonochrome(true);
    EXPECT_EQ(list.Add(&image, &mask), 0);
    EXPECT_EQ(list.Add(&image, nullptr), 1);
    // The same image was opaque when added above. With this set, the bottom-left pixel's blue
    // becomes transparent.
    image.SetTransparent(true);
    EXPECT_EQ(list.Add(&image, nullptr), 2);
    EXPECT_EQ(list.AddMasked(&image, clWhite), 3);
    TBitmap small;
    small.SetSize(2, 2);
    EXPECT_EQ(list.Add(&small, nullptr), 4);
    // One change for each of the five additions.
    EXPECT_EQ(changes, 5);
    // One pixel to look up in the list and the colour expected there. clNone stands for a
    // transparent pixel, and also for an index or a position out of range, as in the last two
    // cases.
    struct Case {
        int index, x, y;
        TColor expected;
    };
    const Case cases[] = {
        {0, 0, 0, clNone}, {0, 1, 1, clRed},   {0, 3, 0, clWhite},  // mask: the blue pixels
        {1, 0, 0, clBlue}, {1, 3, 0, clWhite},                      // opaque
        {2, 0, 3, clNone}, {2, 3, 0, clWhite},                      // the bottom-left colour
        {3, 3, 0, clNone}, {3, 0, 0, clBlue},                       // the colour given
        {4, 1, 1, clBlack}, {4, 3, 3, clWhite},                     // white beyond a small bitmap
        {5, 0, 0, clNone},  {0, 4, 0, clNone},
    };
    for (const Case& c : cases) EXPECT_EQ(list.ImagePixel(c.index, c.x, c.y), c.expected) << c.index << " at " << c.x << "," << c.y;
    EXPECT_THROW(list.Add(nullptr, nullptr), EInvalidOperation);

    list.Delete(0);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.ImagePixel(0, 0, 0), clBlue) << "the next moved up";
    // Four images are left, so index 4 is one too far. The refused calls report no change, which
    // the count of 6 below relies on.
    EXPECT_THROW(list.Delete(4), EInvalidOperation);
    // Updates nest. The deletion and the clearing inside are held back until the outer EndUpdate,
    // which reports them as one: 5 additions and 1 deletion make 6, then 7.
    list.BeginUpdate();
    list.BeginUpdate();
    list.Delete(0);
    list.Clear();
    list.EndUpdate();
    EXPECT_EQ(changes, 6);
    list.EndUpdate();
    EXPECT_EQ(changes, 7) << "one change at the end of the outer update";
    list.Add(&image, nullptr);
    list.SetHeight(8);
    EXPECT_EQ(list.Count(), 0) << "a new size empties the list";
    EXPECT_THROW(list.SetWidth(0), EInvalidOperation);
}

TEST(ImageLists, DrawingShowsTheBackgroundUnderTransparentPixelsAndGreysWhenDisabled) {
    TImageList list(4, 4);
    TBitmap image;
    Paint(image);
    // Blue is transparent here, so the red square and the white corner remain visible.
    list.AddMasked(&image, clBlue);
    TBitmap target;
    target.SetSize(6, 6);
    target.Canvas()->Brush()->SetColor(clYellow);
    target.Canvas()->FillRect(TRect{0, 0, 6, 6});

    // Image pixel (0,0) lands on (2,2) and (1,1) on (3,3).
    list.Draw(target.Canvas(), 2, 2, 0);
    EXPECT_EQ(target.Pixel(2, 2), clYellow) << "transparent";
    EXPECT_EQ(target.Pixel(3, 3), clRed);
    EXPECT_EQ(target.Canvas()->Ops().back().kind, TCanvasOp::Draw);
    list.SetBkColor(clGreen);
    list.Draw(target.Canvas(), 2, 2, 0);
    EXPECT_EQ(target.Pixel(2, 2), clGreen) << "a normal drawing shows the background colour";
    list.SetDrawingStyle(dsTransparent);
    // The last argument draws the image disabled. Red weighs 0.299 in the usual brightness
    // formula, so it counts 76, and halfway from 76 to 255 is 165.
    list.Draw(target.Canvas(), 0, 0, 0, false);
    EXPECT_EQ(target.Pixel(1, 1), Rgb(165, 165, 165)) << "red greyed: its brightness halfway to white";
    // The background colour is still green, but the transparent style leaves the target's yellow
    // showing.
    EXPECT_EQ(target.Pixel(0, 0), clYellow);
    list.Draw(target.Canvas(), 0, 0, 7);  // outside the list: nothing

    TBitmap copy;
    EXPECT_TRUE(list.GetBitmap(0, &copy));
    EXPECT_EQ(copy.GetWidth(), 4);
    EXPECT_EQ(copy.Pixel(1, 1), clRed);
    // The list holds one image, so index 1 is answered with false and not with an exception.
    EXPECT_FALSE(list.GetBitmap(1, &copy));
}

}  // namespace
