/*
 * Checks picture classes against the bytes of their file formats. Input files are assembled by
 * hand, loaded through the classes, saved again and compared at fixed offsets, so a mistake shared
 * by a reader and its writer still shows. Paths on drive C: lead into the TempFolder, which is why
 * a test makes that folder before it loads or saves by path. Formats without a decoder yield their
 * size only, and a picture that cannot be written faithfully must raise an exception and leave no
 * file.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/EncodedImages.h"
#include "platform/vcl/Icons.h"
#include "platform/vcl/Metafiles.h"
#include "support/IconBytes.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector, which the
// size checks of the callers catch.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary that closes at the end of the statement, so the bytes are on disk
// before a caller loads the file.
void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The top byte is widened to unsigned before the shift, since shifting it by 24 as an int could
// reach the sign bit. The caller has to make sure that four bytes exist at the offset.
uint32_t Le32(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24; }
uint32_t Be32(const Bytes& b, size_t at) { return static_cast<uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]; }

// Appends the low bytes of v, lowest first: 0x1234 with 2 bytes gives 34 12.
void Put(Bytes& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A bitmap file of 3 by 2 pixels, 8 bits a pixel with a colour table of three colours, rows from
// the bottom, its rows one gap of 2 bytes after the table (the file header says where).
Bytes PaletteBitmapFile() {
    Bytes b = {'B', 'M'};
    // 14 bytes of file header, 40 of information header, 12 of table and the gap of 2 make 68. A
    // reader that ignores this offset and starts right after the table would take the gap for
    // pixels.
    const uint32_t offBits = 14 + 40 + 3 * 4 + 2;
    Put(b, offBits + 2 * 4, 4);
    Put(b, 0, 4);
    Put(b, offBits, 4);
    // Header size, width and height; a positive height means that the bottom row comes first.
    for (uint32_t v : {40u, 3u, 2u}) Put(b, v, 4);
    Put(b, 1, 2);
    Put(b, 8, 2);
    // The fifth value is the number of colours used. Left at 0, it would announce a full table of
    // 256 entries.
    for (uint32_t v : {0u, 0u, 0u, 0u, 3u, 0u}) Put(b, v, 4);
    // Entries are blue, green, red bytes: blue, green and red.
    for (uint32_t entry : {0x0000FFu, 0x00FF00u, 0xFF0000u}) Put(b, entry, 4);
    b.push_back(0xEE), b.push_back(0xEE);
    // Three index bytes and one of padding make a row of 4. The bottom row is red three times, the
    // top row blue, green, green.
    for (unsigned char v : {2, 2, 2, 0, 0, 1, 1, 0}) b.push_back(v);  // bottom row, then top row
    return b;
}

TEST(GraphicFormats, BitmapFilesAreReadAndWrittenAsTheFormatDefines) {
    testing_support::TempFolder folder;
    WriteFile(folder / "palette.bmp", PaletteBitmapFile());
    TBitmap loaded;
    loaded.LoadFromFile(u"C:\\palette.bmp");
    ASSERT_EQ(loaded.GetWidth(), 3);
    ASSERT_EQ(loaded.GetHeight(), 2);
    // Colour table entries are blue, green, red bytes; colour numbers are 0x00BBGGRR.
    const TColor top[] = {0xFF0000, 0x00FF00, 0x00FF00}, bottom[] = {0x0000FF, 0x0000FF, 0x0000FF};
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(loaded.Pixel(x, 0), top[x]) << x;
        EXPECT_EQ(loaded.Pixel(x, 1), bottom[x]) << x;
    }
    // Unchanged, it is written with its own depth and table; the gap is not kept.
    loaded.SaveToFile(u"C:\\again.bmp");
    Bytes again = ReadFile(folder / "again.bmp");
    ASSERT_EQ(again.size(), 14u + 40 + 12 + 8);
    EXPECT_EQ(Le32(again, 2), again.size());
    // 66 instead of the 68 read, because the pixels now follow the table directly.
    EXPECT_EQ(Le32(again, 10), 14u + 40 + 12);
    EXPECT_EQ(again[28], 8);

    // A drawn bitmap is written at 24 bits, rows from the bottom padded to 4 bytes.
    TBitmap drawn;
    drawn.SetSize(2, 2);
    drawn.Canvas()->Brush()->SetColor(clRed);
    // Right and bottom edges are exclusive, so this fills the top row and nothing else.
    drawn.Canvas()->FillRect(TRect{0, 0, 2, 1});
    drawn.Canvas()->SetPixel(1, 1, 0x123456);
    drawn.SaveToFile(u"C:\\drawn.bmp");
    Bytes file = ReadFile(folder / "drawn.bmp");
    // Two pixels take 6 bytes, padded to 8, for each of two rows.
    ASSERT_EQ(file.size(), 14u + 40 + 2 * 8);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(Le32(file, 18), 2u);
    EXPECT_EQ(Le32(file, 22), 2u);
    EXPECT_EQ(file[28], 24);
    const Bytes bottomRow = {0, 0, 0, 0x12, 0x34, 0x56, 0, 0};  // a new pixel's black, then B,G,R of 0x123456
    const Bytes topRow = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0};
    EXPECT_EQ(Bytes(file.begin() + 54, file.begin() + 62), bottomRow);
    EXPECT_EQ(Bytes(file.begin() + 62, file.end()), topRow);
    TBitmap back;
    back.LoadFromFile(u"C:\\drawn.bmp");
    EXPECT_EQ(back.Pixel(1, 1), 0x123456);
    EXPECT_EQ(back.Pixel(0, 0), clRed);

    // Made monochrome, the pixels of the brush's colour (red) are white and all others black.
    drawn.SetMonochrome(true);
    EXPECT_EQ(drawn.Pixel(1, 0), clWhite);
    EXPECT_EQ(drawn.Pixel(1, 1), clBlack);
    drawn.SaveToFile(u"C:\\mono.bmp");
    Bytes mono = ReadFile(folder / "mono.bmp");
    // Offset 62 is the 54 bytes of headers plus the bottom row of 8. Six bytes are two white
    // pixels, without the padding.
    EXPECT_EQ(Bytes(mono.begin() + 62, mono.begin() + 68), Bytes(6, 0xFF)) << "the top row, white";
}

// Runs one picture per reason for refusal through SaveToFile. The message has to name the reason,
// and the target must not exist afterwards, so the refusal has to come before a file is left
// behind.
TEST(GraphicFormats, WhatCannotBeWrittenHonestlyIsRefusedAndLeavesNoFile) {
    testing_support::TempFolder folder;
    TBitmap text;
    text.SetSize(20, 10);
    text.Canvas()->TextOut(0, 0, u"Hallo");
    TBitmap empty;
    TJPEGImage jpeg;
    jpeg.Assign(&empty);
    TBitmap small;
    small.SetSize(4, 4);
    TJPEGImage fromPixels;
    fromPixels.Assign(&small);
    TMetafile drawnMetafile;
    drawnMetafile.SetSize(4, 4);
    {
        // In the VCL a metafile receives the recording when its canvas is destroyed, so this scope
        // has to close before the metafile is saved.
        TMetafileCanvas canvas(&drawnMetafile, nullptr);
        canvas.StretchDraw(TRect{0, 0, 4, 4}, &small);
    }
    TWICImage noFormat;
    // Pixels assigned from a bitmap bring no file format, and the .tif extension used below does
    // not supply one.
    noFormat.Assign(&small);
    struct Case {
        const char* name;
        TGraphic* graphic;
        const char16_t* says;
    };
    const Case cases[] = {
        {"text.bmp", &text, u"text Hallo"},
        {"empty.bmp", &empty, u"empty"},
        {"empty.jpg", &jpeg, u"empty"},
        {"pixels.jpg", &fromPixels, u"no JPEG encoder"},
        {"drawn.wmf", &drawnMetafile, u"1 recorded drawing calls"},
        {"none.tif", &noFormat, u"no image format"},
    };
    for (const auto& c : cases) {
        try {
            c.graphic->SaveToFile(UnicodeString(u"C:\\") + UnicodeString(c.name));
            ADD_FAILURE() << c.name << " was written";
        } catch (const EInvalidGraphic& e) {
            EXPECT_NE(e.Message.Pos(c.says), 0) << c.name << ": " << e.what();
        }
        EXPECT_FALSE(std::filesystem::exists(folder / c.name)) << c.name;
    }
    // Painting over the whole picture paints over what was only recorded.
    text.Canvas()->FillRect(TRect{0, 0, 20, 10});
    EXPECT_NO_THROW(text.SaveToFile(u"C:\\text.bmp"));
}

TEST(GraphicFormats, PngPicturesOfABitmapAreRealPngFiles) {
    testing_support::TempFolder folder;
    TBitmap bitmap;
    bitmap.SetSize(2, 1);
    bitmap.Canvas()->SetPixel(0, 0, 0x00FF80);  // red 0x80, green 0xFF, blue 0
    TPngImage png;
    png.Assign(&bitmap);
    png.SaveToFile(u"C:\\a.png");
    Bytes file = ReadFile(folder / "a.png");
    // 33 bytes are the signature of 8 and the IHDR chunk of 25; the IDAT and IEND chunks need at
    // least 12 each for length, type and checksum.
    ASSERT_GT(file.size(), 33u + 12 + 12);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 8), (Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
    EXPECT_EQ(std::string(file.begin() + 12, file.begin() + 16), "IHDR");
    EXPECT_EQ(Be32(file, 16), 2u);
    EXPECT_EQ(Be32(file, 20), 1u);
    EXPECT_EQ(file[24], 8);
    EXPECT_EQ(file[25], 2) << "truecolour";
    // A chunk's checksum covers its type and data but not its length: 4 + 13 = 17 bytes from
    // offset 12, stored at 29.
    EXPECT_EQ(Be32(file, 29), static_cast<uint32_t>(crc32(0, file.data() + 12, 17)));
    // The data chunk inflates to one filter byte and the row's red, green, blue bytes.
    const size_t idat = 33;
    ASSERT_EQ(std::string(file.begin() + idat + 4, file.begin() + idat + 8), "IDAT");
    const uint32_t length = Be32(file, idat);
    // One filter byte plus two pixels of 3 bytes. The second pixel was not set and stays black.
    Bytes raw(7);
    uLongf rawSize = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &rawSize, file.data() + idat + 8, length), Z_OK);
    EXPECT_EQ(raw, (Bytes{0, 0x80, 0xFF, 0x00, 0, 0, 0}));
    EXPECT_EQ(std::string(file.end() - 8, file.end() - 4), "IEND");

    TPngImage back;
    back.LoadFromFile(u"C:\\a.png");
    ASSERT_NE(back.Pixels(), nullptr);
    EXPECT_EQ(back.Pixels()->Pixel(0, 0), 0x00FF80);
    // Loaded, it writes its own bytes again.
    back.SaveToFile(u"C:\\b.png");
    EXPECT_EQ(ReadFile(folder / "b.png"), file);
    // A broken checksum is no PNG.
    file[30] ^= 1;
    WriteFile(folder / "bad.png", file);
    EXPECT_THROW(back.LoadFromFile(u"C:\\bad.png"), EInvalidGraphic);
    EXPECT_EQ(back.GetWidth(), 2) << "a failed load keeps the picture";
}

TEST(GraphicFormats, SizesComeFromTheHeadersOfFormatsNotDecodedHere) {
    // The segment FF C4 is a Huffman table, though its number lies among those of the frame
    // headers, so the reader has to skip it. FF C2 is the frame: precision 8, height 0x012C = 300,
    // width 0x0280 = 640.
    Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F', 0xFF, 0xC4, 0, 2, 0xFF, 0xC2, 0, 11, 8, 0x01, 0x2C, 0x02, 0x80, 3};
    // Big-endian, with the directory at offset 8. The width is a 16-bit value, 0x0040 = 64, held
    // in the first half of its 4-byte field; the height is a 32-bit one, 0x30 = 48. A reader has
    // to respect the entry's type.
    Bytes tiff = {'M', 'M', 0, '*', 0, 0, 0, 8, 0, 2, 1, 0, 0, 3, 0, 0, 0, 1, 0, 0x40, 0, 0,
                  1, 1, 0, 4, 0, 0, 0, 1, 0, 0, 0, 0x30};
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 0x10, 0, 0x20, 0};
    Bytes emf(100, 0);
    emf[0] = 1;
    emf[40] = ' ', emf[41] = 'E', emf[42] = 'M', emf[43] = 'F';
    // Both edges count: 59 - 10 + 1 = 50 wide and 49 - 20 + 1 = 30 high.
    emf[8] = 10, emf[12] = 20, emf[16] = 59, emf[20] = 49;  // bounds 10,20 to 59,49 inclusive
    Bytes wmf = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 0xE8, 0x03, 0xF4, 0x01, 0xE8, 0x03, 0, 0, 0, 0};
    uint16_t sum = 0;
    // The placeable header's checksum is the exclusive or of its first ten 16-bit words.
    for (size_t i = 0; i < 20; i += 2) sum ^= static_cast<uint16_t>(wmf[i] | wmf[i + 1] << 8);
    Put(wmf, sum, 2);
    Bytes badWmf = wmf;
    badWmf[20] ^= 1;

    auto load = [](TGraphic& g, const Bytes& b) {
        TBytesStream s(TBytes(b.begin(), b.end()));
        g.LoadFromStream(&s);
    };
    TJPEGImage j;
    load(j, jpeg);
    EXPECT_EQ(j.GetWidth(), 640);
    EXPECT_EQ(j.GetHeight(), 300);
    EXPECT_EQ(j.Pixels(), nullptr);
    struct WicCase {
        const Bytes* bytes;
        TWICImageFormat format;
        int width, height;
    };
    for (const WicCase& c : {WicCase{&tiff, wifTiff, 64, 48}, WicCase{&gif, wifGif, 16, 32}, WicCase{&jpeg, wifJpeg, 640, 300}}) {
        TWICImage w;
        load(w, *c.bytes);
        EXPECT_EQ(w.GetImageFormat(), c.format);
        EXPECT_EQ(w.GetWidth(), c.width);
        EXPECT_EQ(w.GetHeight(), c.height);
    }
    TMetafile m;
    load(m, emf);
    EXPECT_TRUE(m.GetEnhanced());
    EXPECT_EQ(m.GetWidth(), 50);
    EXPECT_EQ(m.GetHeight(), 30);
    load(m, wmf);
    EXPECT_FALSE(m.GetEnhanced());
    // The result is in pixels at 96 an inch: 1000 * 96 / 1000 = 96, and 500 units high give 48.
    EXPECT_EQ(m.GetWidth(), 96);  // 1000 units at 1000 an inch
    EXPECT_EQ(m.GetHeight(), 48);
    EXPECT_THROW(load(m, badWmf), EInvalidGraphic);
    // Bounds from one end of the number range to the other are no picture (and no overflow).
    Bytes farEmf = emf;
    // The left edge becomes -2147483648. With the right edge at 59, the width no longer fits into
    // 32 signed bits.
    farEmf[8] = 0, farEmf[9] = 0, farEmf[10] = 0, farEmf[11] = 0x80;
    EXPECT_THROW(load(m, farEmf), EInvalidGraphic);
    // The refused load leaves j at 640 by 300, which the recorded text below relies on.
    EXPECT_THROW(load(j, gif), EInvalidGraphic);
    // Drawn on a bitmap, such a picture is recorded, not painted, and the bitmap says so.
    TBitmap target;
    target.SetSize(10, 10);
    target.Canvas()->StretchDraw(TRect{0, 0, 10, 10}, &j);
    ASSERT_EQ(target.Unpainted().size(), 1u);
    EXPECT_EQ(target.Unpainted()[0], u"picture JPEGImage 640x300");
}

TEST(GraphicFormats, IconsKeepTheBytesOfTheirFile) {
    testing_support::TempFolder folder;
    const std::string bytes = testing_support::IconFileBytes({16, 32});
    std::ofstream(folder / "a.ico", std::ios::binary) << bytes;
    TIcon icon;
    icon.LoadFromFile(u"C:\\a.ico");
    // Of the two images in the file, the larger one gives the icon's size.
    EXPECT_EQ(icon.GetWidth(), 32);
    icon.SaveToFile(u"C:\\b.ico");
    EXPECT_EQ(ReadFile(folder / "b.ico"), Bytes(bytes.begin(), bytes.end()));
    TIcon fromStream;
    TBytesStream stream(TBytes(bytes.begin(), bytes.end()));
    fromStream.LoadFromStream(&stream);
    EXPECT_EQ(fromStream.GetHeight(), 32);
    TBitmap color, mask;
    color.SetSize(24, 24);
    mask.SetSize(24, 24);
    ICONINFO info{TRUE, 0, 23, mask.GetHandle(), color.GetHandle()};
    TIcon made;
    // An icon made from a handle has no file bytes to repeat, so saving it is refused.
    made.SetHandle(CreateIconIndirect(&info));
    EXPECT_EQ(made.GetWidth(), 24);
    EXPECT_THROW(made.SaveToFile(u"C:\\made.ico"), EInvalidGraphic);
    EXPECT_FALSE(std::filesystem::exists(folder / "made.ico"));
}

}  // namespace
