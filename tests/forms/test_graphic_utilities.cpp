/*
 * Tests the functions that classify, create, save, load, convert and draw graphics, and the one
 * that lays an image list out as a single bitmap. Most tests paint a small bitmap in a plain
 * colour, send it through a function and compare pixels, sizes or file bytes at the other end.
 * Files go to a temporary folder that the code under test sees as drive C, so that folder object
 * must exist before the first save. The loading and creating functions hand ownership to the
 * caller, which is why their results are put into unique_ptr.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "baselib/forms/BTL_GU_ConvertGraphic.h"
#include "baselib/forms/BTL_GU_Utilities.h"
#include "baselib/values/BTL_VARI_Utilities.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Resources.h"
#include "support/IconBytes.h"
#include "support/TempFolder.h"

// A bitmap of 2 by 1 pixels at 24 bits: blue, then red.
ZENTA_RESOURCE(kTwoPixels, u"TWO_PIXELS", kRtBitmap, 40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0,  //
               0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,         // six words of 0
               0xFF, 0, 0, 0, 0, 0xFF, 0, 0)

namespace {

using BTL::EGraphicType;
using Bytes = std::vector<unsigned char>;

// A missing file reads as an empty vector, so a comparison with real image bytes fails instead of
// stopping the test.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A graphic class of no known kind.
class TOddGraphic : public TGraphic {
    ZENTA_CLASS(TOddGraphic, TGraphic)
public:
    int GetWidth() const override { return 4; }
    int GetHeight() const override { return 4; }
    void LoadFromStream(TStream*) override {}
    // Writing would succeed, so when saving this class is refused, the cause is its unknown kind
    // and not a failing write.
    void SaveToStream(TStream* stream) override { stream->WriteBuffer("odd", 3); }
};

// Adds nothing to TBitmap. It shows that a derived class still counts as its base class's kind.
class TMyBitmap : public TBitmap {
    ZENTA_CLASS(TMyBitmap, TBitmap)
};

// The bytes the bitmap would write to a file, used to compare saved files byte for byte.
Bytes BitmapBytes(TBitmap& bitmap) {
    TBytesStream out;
    bitmap.SaveToStream(&out);
    TBytes b = out.Bytes();
    return Bytes(b.begin(), b.end());
}

std::unique_ptr<TBitmap> Filled(int w, int h, TColor color) {
    auto b = std::make_unique<TBitmap>();
    // The size comes first: without it the bitmap has no pixels for FillRect to paint.
    b->SetSize(w, h);
    b->Canvas()->Brush()->SetColor(color);
    b->Canvas()->FillRect(TRect{0, 0, w, h});
    return b;
}

// The kind of a TWICImage depends on what was loaded into it, so each kind needs its own input
// bytes.
std::unique_ptr<TWICImage> Wic(const Bytes& bytes) {
    auto w = std::make_unique<TWICImage>();
    TBytesStream s(TBytes(bytes.begin(), bytes.end()));
    w->LoadFromStream(&s);
    return w;
}

TEST(GraphicUtilities, KindsOfObjectsAndTheGraphicsMadeForEachKind) {
    TMetafile emf, wmf;
    // One class stands for two kinds: this flag alone decides between Emf and Wmf.
    wmf.SetEnhanced(false);
    TBitmap red2;
    red2.SetSize(1, 1);
    TPngImage png;
    // The PNG needs pixels before it can be written; a single one is enough.
    png.Assign(&red2);
    TBytesStream pngFile;
    png.SaveToStream(&pngFile);
    TBytes pngBytes = pngFile.Bytes();
    // These three arrays hold only short heads and no picture data, which is enough here for the
    // image class to settle on a format.
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
    const Bytes tiff = {'I', 'I', '*', 0, 8, 0, 0, 0, 2, 0, 0, 1, 3, 0, 1, 0, 0, 0, 5, 0, 0, 0,
                        1, 1, 3, 0, 1, 0, 0, 0, 5, 0, 0, 0};
    const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0, 9, 0, 9, 1};
    auto wicPng = Wic(Bytes(pngBytes.begin(), pngBytes.end()));
    auto wicGif = Wic(gif), wicTiff = Wic(tiff), wicJpeg = Wic(jpeg), wicBmp = Wic(BitmapBytes(red2));
    TWICImage wicNone;
    TJPEGImage jpg;
    TIcon ico;
    TMyBitmap derived;
    TOddGraphic odd;
    struct Case {
        const char* what;
        TGraphic* graphic;
        EGraphicType kind;
    };
    // A GIF inside a TWICImage counts as Jpg, although detection by content or by extension gives
    // no kind for a GIF. A TWICImage with nothing loaded has no kind.
    const Case cases[] = {
        {"bitmap", &red2, EGraphicType::Bmp},         {"subclass", &derived, EGraphicType::Bmp},
        {"jpeg", &jpg, EGraphicType::Jpg},            {"enhanced", &emf, EGraphicType::Emf},
        {"16-bit", &wmf, EGraphicType::Wmf},          {"icon", &ico, EGraphicType::Ico},
        {"png", &png, EGraphicType::Png},             {"wic bmp", wicBmp.get(), EGraphicType::Bmp},
        {"wic png", wicPng.get(), EGraphicType::Png}, {"wic jpeg", wicJpeg.get(), EGraphicType::Jpg},
        {"wic gif", wicGif.get(), EGraphicType::Jpg}, {"wic tiff", wicTiff.get(), EGraphicType::Tif},
        {"wic none", &wicNone, EGraphicType::None},   {"other", &odd, EGraphicType::None},
        {"null", nullptr, EGraphicType::None},
    };
    for (const auto& c : cases) EXPECT_EQ(BTL::GetGraphicType(c.graphic), c.kind) << c.what;

    // Kind k belongs to entry k - 1. TMetafile stands twice because the enhanced and the 16-bit
    // kind share that class.
    const char* const classes[] = {"TBitmap", "TJPEGImage", "TMetafile", "TMetafile", "TIcon", "TPngImage", "TWICImage"};
    for (int k = 1; k <= 7; ++k) {
        std::unique_ptr<TGraphic> made(BTL::CreateGraphic(static_cast<EGraphicType>(k)));
        ASSERT_NE(made, nullptr) << k;
        EXPECT_EQ(made->ClassName(), UnicodeString(classes[k - 1])) << k;
        // The new object must already report its kind. For TWICImage this means CreateGraphic has
        // to give it a format, since an untouched one reports None, as seen above.
        EXPECT_EQ(BTL::GetGraphicType(made.get()), static_cast<EGraphicType>(k)) << "made as it counts";
    }
    EXPECT_EQ(BTL::CreateGraphic(EGraphicType::None), nullptr);
    // The kinds end at 7, so 8 gives null just as None does.
    EXPECT_EQ(BTL::CreateGraphic(static_cast<EGraphicType>(8)), nullptr);
}

TEST(GraphicUtilities, SavingWritesTheKindOfTheNameAndRefusesWhatItCannot) {
    Catalogue catalogue;
    std::ofstream(catalogue.folder / "ids.ini", std::ios::app) << "kIDS_Image_InvalidGraphicType=Keine Grafikart\n";
    // The texts were already loaded, so the catalogue has to be stopped and started again to pick
    // up the line just appended.
    ZRQ_IDS::Shutdown();
    ZRQ_IDS::Startup(u"C:\\ids.ini");
    testing_support::TempFolder& folder = catalogue.folder;
    auto bitmap = Filled(3, 2, clLime);
    // Taken before the first save, as the reference for the files written below.
    const Bytes asBitmap = BitmapBytes(*bitmap);

    // No extension: the graphic's own is appended and the graphic saved as it is.
    BTL::SaveGraphic(bitmap.get(), u"C:\\plain");
    EXPECT_EQ(ReadFile(folder / "plain.bmp"), asBitmap);
    // Another kind's name: converted through a new graphic of that kind.
    BTL::SaveGraphic(bitmap.get(), u"C:\\as.png");
    TPngImage png;
    png.LoadFromFile(u"C:\\as.png");
    // Stops the test here, since the next checks go through this pointer.
    ASSERT_NE(png.Pixels(), nullptr);
    EXPECT_EQ(png.GetWidth(), 3);
    // (2, 1) is the last pixel of a 3 by 2 picture, so a cropped or shifted conversion would show.
    EXPECT_EQ(png.Pixels()->Pixel(2, 1), clLime);
    // And back: the PNG's pixels as a bitmap.
    BTL::SaveGraphic(&png, u"C:\\back.bmp");
    // Equal bytes mean that the way through PNG and back lost neither pixels nor the format of the
    // bitmap.
    EXPECT_EQ(ReadFile(folder / "back.bmp"), asBitmap);

    TOddGraphic odd;
    try {
        BTL::SaveGraphic(&odd, u"C:\\odd.bmp");
        ADD_FAILURE() << "a graphic of no kind was saved";
    } catch (const Exception& e) {
        // The message comes from the entry added to ids.ini above, so this also shows that the
        // text is looked up there.
        EXPECT_EQ(e.Message, u"Keine Grafikart");
    }
    // A metafile under a PNG name converts nothing: the empty PNG is what would be written.
    TMetafile metafile;
    // The metafile gets a size so that the refusal cannot be put down to an empty source.
    metafile.SetSize(10, 10);
    EXPECT_THROW(BTL::SaveGraphic(&metafile, u"C:\\meta.png"), EInvalidGraphic);
    // JPEG has no encoder here; a new icon has no size to scale to.
    EXPECT_THROW(BTL::SaveGraphic(bitmap.get(), u"C:\\photo.jpg"), EInvalidGraphic);
    EXPECT_THROW(BTL::SaveGraphic(bitmap.get(), u"C:\\icon.ico"), EInvalidGraphic);
    EXPECT_THROW(BTL::SaveGraphic(bitmap.get(), u"C:\\scan.tif"), EInvalidGraphic);
    // A refused save must leave nothing behind, not even an empty file under the requested name.
    for (const char* name : {"odd.bmp", "odd", "meta.png", "photo.jpg", "icon.ico", "scan.tif"})
        EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
}

TEST(GraphicUtilities, LoadingByContentByNameIntoPicturesAndFromResources) {
    testing_support::TempFolder folder;
    auto blue = Filled(2, 3, clBlue);
    blue->SaveToFile(u"C:\\blue.bmp");
    TPngImage png;
    png.Assign(blue.get());
    png.SaveToFile(u"C:\\blue.png");
    // PNG content under a GIF name: it separates deciding by name from deciding by content.
    std::filesystem::copy_file(folder / "blue.png", folder / "blue.gif");

    // By content, from the stream's position.
    Bytes file = ReadFile(folder / "blue.png");
    // Three foreign bytes come before the PNG, so loading works only if it starts at the stream's
    // position and not at 0.
    Bytes shifted = {1, 2, 3};
    shifted.insert(shifted.end(), file.begin(), file.end());
    TBytesStream stream(TBytes(shifted.begin(), shifted.end()));
    stream.Position(3);
    std::unique_ptr<TGraphic> fromStream(BTL::LoadGraphic(&stream));
    ASSERT_NE(dynamic_cast<TPngImage*>(fromStream.get()), nullptr);
    EXPECT_EQ(fromStream->GetHeight(), 3);
    std::unique_ptr<TGraphic> fromBytes(BTL::LoadGraphicFromBuffer(DynamicArray<unsigned char>(file.begin(), file.end())));
    EXPECT_NE(dynamic_cast<TPngImage*>(fromBytes.get()), nullptr);
    // The variant must hold a byte array. Text in a variant, as tried below, gives null and not an
    // exception.
    std::unique_ptr<TGraphic> fromVariant(BTL::LoadGraphicFromBuffer(BTL::BytesToVar(ReadFile(folder / "blue.bmp"))));
    EXPECT_NE(dynamic_cast<TBitmap*>(fromVariant.get()), nullptr);
    EXPECT_EQ(BTL::LoadGraphicFromBuffer(Variant(UnicodeString(u"kein Bild"))), nullptr);
    EXPECT_EQ(BTL::LoadGraphicFromBuffer(DynamicArray<unsigned char>{'x', 'y', 'z', 'w'}), nullptr);

    // By name: the extension decides, not the content.
    std::unique_ptr<TGraphic> byName(BTL::LoadGraphic(UnicodeString(u"C:\\blue.png")));
    EXPECT_NE(dynamic_cast<TPngImage*>(byName.get()), nullptr);
    EXPECT_EQ(BTL::LoadGraphic(UnicodeString(u"C:\\blue.gif")), nullptr);
    // Null means a kind that is not known; a file that cannot be opened raises an error instead.
    // Callers have to deal with both.
    EXPECT_THROW(BTL::LoadGraphic(UnicodeString(u"C:\\missing.png")), EFOpenError);

    TPicture picture;
    BTL::LoadGraphic(&picture, u"C:\\blue.png");
    EXPECT_NE(dynamic_cast<TPngImage*>(picture.GetGraphic()), nullptr);
    BTL::LoadGraphic(&picture, u"C:\\blue.gif");
    EXPECT_EQ(picture.GetGraphic(), nullptr) << "an unknown kind empties the picture";

    // Unlike LoadGraphic, this leaves a TBitmap in the picture whatever kind the file had; here
    // the PNG is converted.
    BTL::LoadBitmapW(&picture, u"C:\\blue.png");
    auto* asBitmap = dynamic_cast<TBitmap*>(picture.GetGraphic());
    ASSERT_NE(asBitmap, nullptr);
    EXPECT_EQ(asBitmap->GetWidth(), 2);
    EXPECT_EQ(asBitmap->Pixel(1, 2), clBlue);
    BTL::LoadBitmapW(&picture, u"C:\\blue.gif");
    // Fetched again after each load, because loading may replace the picture's graphic and leave
    // the old pointer dangling.
    asBitmap = dynamic_cast<TBitmap*>(picture.GetGraphic());
    ASSERT_NE(asBitmap, nullptr);
    EXPECT_TRUE(asBitmap->GetEmpty()) << "an unknown kind leaves an empty bitmap";

    // The resource is linked into this test program, so the address of its data leads to the
    // module that has to be searched.
    HMODULE here = ModuleOfAddress(&kTwoPixelsData);
    // The resource was declared in capitals; the lookup ignores case.
    BTL::LoadBitmapFromResource(&picture, here, u"two_pixels");
    asBitmap = dynamic_cast<TBitmap*>(picture.GetGraphic());
    ASSERT_NE(asBitmap, nullptr);
    EXPECT_EQ(asBitmap->GetWidth(), 2);
    EXPECT_EQ(asBitmap->Pixel(0, 0), clBlue);
    EXPECT_EQ(asBitmap->Pixel(1, 0), clRed);
    BTL::LoadBitmapFromResource(&picture, here, u"NO_SUCH_BITMAP");
    // Compares pointers: the very same graphic object must still be in place.
    EXPECT_EQ(picture.GetGraphic(), asBitmap) << "a missing resource leaves the picture as it was";
}

TEST(GraphicUtilities, ConversionsTakeTheRoadsOfMetafilesAndIcons) {
    testing_support::TempFolder folder;
    auto red = Filled(30, 20, clRed);

    TMetafile metafile;
    BTL::ConvertGraphic2Graphic(red.get(), &metafile);
    EXPECT_EQ(metafile.GetWidth(), 30);
    EXPECT_EQ(metafile.GetHeight(), 20);
    // A bitmap goes into a metafile as one drawing record that covers its full size.
    ASSERT_EQ(metafile.Records().size(), 1u);
    EXPECT_EQ(metafile.Records()[0].kind, TCanvasOp::Draw);
    EXPECT_EQ(metafile.Records()[0].rect, (TRect{0, 0, 30, 20}));
    EXPECT_EQ(metafile.Records()[0].text, u"Bitmap 30x20");

    TBitmap fromMetafile;
    BTL::ConvertGraphic2Graphic(&metafile, &fromMetafile);
    EXPECT_EQ(fromMetafile.GetWidth(), 30);
    EXPECT_EQ(fromMetafile.GetHeight(), 20);
    ASSERT_EQ(fromMetafile.Unpainted().size(), 1u) << "the metafile is drawn, not played";
    TPngImage untouched;
    BTL::ConvertGraphic2Graphic(&metafile, &untouched);
    // No exception is raised here; the target just stays empty. That is why saving a metafile
    // under a PNG name fails only when the empty PNG is to be written.
    EXPECT_TRUE(untouched.GetEmpty()) << "a metafile converts into no PNG";

    TJPEGImage jpeg;
    BTL::ConvertGraphic2Jpeg(red.get(), &jpeg);
    ASSERT_NE(jpeg.Pixels(), nullptr);
    // Exact red can be expected because the assigned pixels are read back without having been
    // encoded.
    EXPECT_EQ(jpeg.Pixels()->Pixel(29, 19), clRed);

    std::ofstream(folder / "a.ico", std::ios::binary) << testing_support::IconFileBytes({16});
    TIcon icon;
    icon.LoadFromFile(u"C:\\a.ico");
    TBitmap fromIcon;
    BTL::ConvertGraphic2Bitmap(&icon, &fromIcon);
    EXPECT_EQ(fromIcon.GetWidth(), 16);
    // back() on an empty list would be undefined, so the test stops here if nothing was drawn.
    ASSERT_FALSE(fromIcon.Canvas()->Ops().empty());
    EXPECT_EQ(fromIcon.Canvas()->Ops().back().rect, Bounds(0, 0, 16, 16));
    TMetafile iconMetafile;
    BTL::ConvertGraphic2Graphic(&icon, &iconMetafile);
    EXPECT_EQ(iconMetafile.GetWidth(), 16);

    // Into an icon: scaled to the icon's size; an icon of no size cannot take a picture.
    BTL::ConvertGraphic2Graphic(red.get(), &icon);
    // The 30 by 20 bitmap becomes 16 by 16: the icon keeps the size it got from its file, and the
    // picture's proportions are given up.
    EXPECT_EQ(icon.GetWidth(), 16);
    EXPECT_EQ(icon.GetHeight(), 16);
    EXPECT_EQ(icon.PictureName(), u"icon:bitmap");
    TIcon noSize;
    EXPECT_THROW(BTL::ConvertGraphic2Icon(red.get(), &noSize), EInvalidGraphic);
    // The failed conversion must leave the icon as empty as it was.
    EXPECT_TRUE(noSize.Empty());
}

TEST(GraphicUtilities, AspectRatioSizesAndDrawing) {
    struct Case {
        int w, h, cw, ch;
        int width, height;
    };
    // The smaller of the two scale factors counts: 200 x 100 in 100 x 100 gives min(0.5, 1) = 0.5,
    // so 100 x 50. Fractions are cut off: 10 * 100 / 30 becomes 33.
    const Case cases[] = {
        {200, 100, 100, 100, 100, 50}, {100, 200, 100, 100, 50, 100}, {50, 50, 100, 80, 80, 80},
        {30, 10, 100, 100, 100, 33},   {0, 50, 100, 100, 0, 5000},    {40, 0, 100, 100, 4000, 0},
    };
    for (const auto& c : cases) {
        TPicture picture;
        // A metafile can serve as a picture that is nothing but a size, including a side of 0.
        TMetafile m;
        m.SetSize(c.w, c.h);
        picture.SetGraphic(&m);
        TImage control(nullptr);
        control.SetBounds(0, 0, c.cw, c.ch);
        // Starting at -1 shows that the call sets both values, even where the result is 0.
        int width = -1, height = -1;
        BTL::GetKeepAspectRatioWidthHeight(&picture, &control, width, height);
        EXPECT_EQ(width, c.width) << c.w << "x" << c.h;
        EXPECT_EQ(height, c.height) << c.w << "x" << c.h;
    }
    {
        TImage control(nullptr);
        int width = -1, height = -1;
        BTL::GetKeepAspectRatioWidthHeight(nullptr, &control, width, height);
        EXPECT_EQ(width, 0) << "no picture, no size";
        EXPECT_EQ(height, 0);
        TCanvas canvas;
        BTL::KeepAspectRatioDraw(nullptr, &control, &canvas, true);
        EXPECT_TRUE(canvas.Ops().empty());
    }
    TPicture picture;
    auto wide = Filled(200, 100, clRed);
    picture.SetGraphic(wide.get());
    TImage control(nullptr);
    control.SetBounds(0, 0, 100, 100);
    TCanvas canvas;
    // The last argument centres the picture. It is scaled to 100 x 50, which leaves 50 rows free,
    // so it starts at (100 - 50) / 2 = 25; without centring it starts at 0.
    BTL::KeepAspectRatioDraw(&picture, &control, &canvas, true);
    BTL::KeepAspectRatioDraw(&picture, &control, &canvas, false);
    ASSERT_EQ(canvas.Ops().size(), 2u);
    EXPECT_EQ(canvas.Ops()[0].rect, (TRect{0, 25, 100, 75}));
    EXPECT_EQ(canvas.Ops()[1].rect, (TRect{0, 0, 100, 50}));
    // A bitmap canvas is painted: the picture halved, red on the new bitmap's black.
    TBitmap target;
    target.SetSize(100, 100);
    BTL::KeepAspectRatioDraw(&picture, &control, target.Canvas(), true);
    // Rows 25 to 74 are painted. The checks sit on both sides of each edge, so a shift by one row
    // is noticed.
    EXPECT_EQ(target.Pixel(50, 24), clBlack);
    EXPECT_EQ(target.Pixel(50, 25), clRed);
    EXPECT_EQ(target.Pixel(99, 74), clRed);
    EXPECT_EQ(target.Pixel(50, 75), clBlack);
}

TEST(GraphicUtilities, StripImagesLayTheListOutInANearSquareGrid) {
    struct Case {
        int count, columns, rows;
    };
    // Columns are the square root of the count rounded up, rows the count divided by the columns
    // rounded up. For 10 images: 4 columns, then 10 / 4 gives 3 rows.
    const Case cases[] = {{1, 1, 1}, {2, 2, 1}, {3, 2, 2}, {4, 2, 2}, {5, 3, 2}, {9, 3, 3}, {10, 4, 3}, {17, 5, 4}};
    const TColor colours[] = {clRed, clGreen, clBlue, clAqua, clFuchsia, clOlive, clTeal, clNavy, clMaroon};
    for (const auto& c : cases) {
        TImageList list(16, 8);
        for (int i = 0; i < c.count; ++i) {
            auto image = Filled(16, 8, colours[i % 9]);
            list.Add(image.get(), nullptr);
        }
        TBitmap strip;
        // Yellow is none of the image colours, so a free place can be told from an image. The
        // brush is set first because the strip is filled with it.
        strip.Canvas()->Brush()->SetColor(clYellow);
        BTL::BuildStripImage(&strip, &list);
        EXPECT_EQ(strip.GetWidth(), c.columns * 16) << c.count;
        EXPECT_EQ(strip.GetHeight(), c.rows * 8) << c.count;
        // Left to right, then top to bottom; the places after the last image keep the brush.
        for (int i = 0; i < c.columns * c.rows; ++i) {
            // Samples the middle of each 16 x 8 place. With 3 columns, i = 4 is column 1, row 1,
            // so the point is (24, 12).
            const int x = (i % c.columns) * 16 + 8, y = (i / c.columns) * 8 + 4;
            EXPECT_EQ(strip.Pixel(x, y), i < c.count ? colours[i % 9] : clYellow) << c.count << " at " << i;
        }
    }
    // Drawn transparent whatever the list's own style: its background colour does not show.
    TImageList list(4, 4);
    list.SetBkColor(clRed);
    auto framed = Filled(4, 4, clWhite);
    framed->Canvas()->SetPixel(1, 1, clBlue);
    // White is the transparent colour, so only the blue pixel at (1, 1) is left to draw and the
    // lime brush must show around it.
    list.AddMasked(framed.get(), clWhite);
    TBitmap strip;
    strip.Canvas()->Brush()->SetColor(clLime);
    BTL::BuildStripImage(&strip, &list);
    EXPECT_EQ(strip.Pixel(1, 1), clBlue);
    EXPECT_EQ(strip.Pixel(0, 0), clLime);
    // The strip is a picture of its own that can be written.
    testing_support::TempFolder folder;
    BTL::SaveGraphic(&strip, u"C:\\strip");
    TBitmap back;
    back.LoadFromFile(u"C:\\strip.bmp");
    EXPECT_EQ(back.Pixel(1, 1), clBlue);

    // No images: an empty strip, whatever it held before.
    TImageList empty(16, 16);
    // The strip still holds the picture from before, so this shows that an empty list clears it.
    BTL::BuildStripImage(&strip, &empty);
    EXPECT_TRUE(strip.GetEmpty());
    EXPECT_EQ(strip.GetWidth(), 0);
}

}  // namespace
