// PNG files of every standard colour type and bit depth, interlaced or not, made here sample by
// sample, load with their pixels; malformed ones and ones that ask for too many pixels are
// refused. The writer below packs, filters (every filter type in turn) and compresses the rows
// itself, so the reader is checked against the format, not against its own writer.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Classes_Streams.h"
#include "platform/vcl/EncodedImages.h"
#include "platform/vcl/PngCodec.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Appends the number with its highest byte first, as PNG stores all its integers: 13 becomes 0, 0,
// 0, 13. The cast keeps just the low 8 bits of each shifted value.
void PutBe32(Bytes& b, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<unsigned char>(v >> shift));
}

// Appends one chunk: length, type, data, checksum. The length counts the data alone, while the
// checksum covers type and data, so start is taken after the length is written.
void Chunk(Bytes& file, const std::string& type, const Bytes& data) {
    PutBe32(file, static_cast<uint32_t>(data.size()));
    const size_t start = file.size();
    file.insert(file.end(), type.begin(), type.end());
    file.insert(file.end(), data.begin(), data.end());
    PutBe32(file, static_cast<uint32_t>(crc32(0, file.data() + start, static_cast<uInt>(file.size() - start))));
}

// Describes a picture by a function that gives its samples, so one description serves every colour
// type and depth. The function must be set before the file is made. The damage cases depend on the
// defaults: 5 x 3 pixels of 8-bit RGB make rows of 15 bytes.
struct Picture {
    uint32_t width = 5, height = 3;
    unsigned colourType = 2, depth = 8;
    bool interlaced = false;
    // The samples of the pixel at (x, y), as many as the colour type has, each below 2^depth.
    std::function<std::vector<unsigned>(uint32_t, uint32_t)> samples;
    std::vector<uint32_t> palette;  // 0xRRGGBB entries for colour type 3
};

// Samples for each pixel: one for grey (0) and palette index (3), two for grey with alpha (4),
// three for RGB (2) and four for RGB with alpha (6).
unsigned ChannelsOf(unsigned colourType) {
    return colourType == 0 || colourType == 3 ? 1 : colourType == 4 ? 2 : colourType == 2 ? 3 : 4;
}

// The value a filter type predicts for a byte from its left neighbour a, the one above b and the
// one above left c. The sums are made in int, so 200 + 100 does not wrap before it is halved.
int Predictor(int filter, int a, int b, int c) {
    if (filter == 1) return a;
    if (filter == 2) return b;
    if (filter == 3) return (a + b) / 2;
    if (filter == 4) {
        // Takes the neighbour nearest to a + b - c, with ties going to a, then b. For a = 10, b =
        // 20, c = 15 the estimate is 15 and c is taken. Writer and reader must break ties alike,
        // or the row decodes to other bytes.
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    }
    return 0;
}

// The packed rows of one image of the sequence, each behind its filter byte; the filter
// type goes round 0 to 4 with the rows.
Bytes PassRows(const Picture& p, uint32_t x0, uint32_t y0, uint32_t dx, uint32_t dy, int& filter) {
    // Counts the columns of this pass, rounded up: width 11 from 4 in steps of 8 gives (7 + 7) / 8
    // = 1. The comparison comes first because the unsigned difference would wrap for a width of 3.
    const uint32_t columns = p.width > x0 ? (p.width - x0 + dx - 1) / dx : 0;
    const uint32_t rows = p.height > y0 ? (p.height - y0 + dy - 1) / dy : 0;
    // An empty pass adds no bytes at all, not even filter bytes, and leaves the filter count where
    // it was.
    if (!columns || !rows) return {};
    const unsigned channels = ChannelsOf(p.colourType);
    // Rows are padded to whole bytes: 11 samples of 1 bit take 2 bytes, the unused bits staying
    // zero.
    const size_t stride = (static_cast<size_t>(columns) * channels * p.depth + 7) / 8;
    // The filters look back by whole bytes, at least one: 1 for a 1-bit grey picture, 6 for RGB of
    // 16 bits.
    const size_t bpp = std::max<size_t>(1, channels * p.depth / 8);
    Bytes out, prior(stride, 0);
    for (uint32_t r = 0; r < rows; ++r) {
        Bytes row(stride, 0);
        size_t bit = 0;
        for (uint32_t c = 0; c < columns; ++c) {
            // Column and row of the pass are turned back into the position in the full picture, so
            // the sample function knows nothing of interlacing.
            for (unsigned v : p.samples(x0 + c * dx, y0 + r * dy)) {
                if (p.depth == 16) {
                    // Samples of 16 bits go high byte first; at this depth bit is a multiple of 8,
                    // so they start on a byte.
                    row[bit / 8] = static_cast<unsigned char>(v >> 8);
                    row[bit / 8 + 1] = static_cast<unsigned char>(v);
                } else {
                    // Smaller samples fill a byte from its high end: at depth 2 the second one is
                    // shifted by 8 - 2 - 2 = 4. A sample of 2^depth or more would spill into its
                    // neighbour's bits.
                    row[bit / 8] |= static_cast<unsigned char>(v << (8 - p.depth - bit % 8));
                }
                bit += p.depth;
            }
        }
        // The count belongs to the caller and runs on across the passes, so the later filter types
        // are reached even where a pass has only one or two rows.
        const int f = filter++ % 5;
        out.push_back(static_cast<unsigned char>(f));
        for (size_t i = 0; i < stride; ++i) {
            // The neighbours are the bytes before filtering, and 0 outside the image. That is why
            // the filtered bytes go to out and row is left unchanged.
            const int a = i >= bpp ? row[i - bpp] : 0, b = r ? prior[i] : 0, c = r && i >= bpp ? prior[i - bpp] : 0;
            // The difference is kept modulo 256: a byte of 5 with a prediction of 10 is stored as
            // 251, and the reader gets 5 back by adding.
            out.push_back(static_cast<unsigned char>(row[i] - Predictor(f, a, b, c)));
        }
        prior = row;
    }
    return out;
}

// The 13 bytes of the header: width at 0, height at 4, depth at 8, colour type at 9, compression
// at 10, filter method at 11 and interlace at 12. HeaderChanged is called with these offsets.
Bytes Header(const Picture& p) {
    Bytes h;
    PutBe32(h, p.width);
    PutBe32(h, p.height);
    for (unsigned v : {p.depth, p.colourType, 0u, 0u, p.interlaced ? 1u : 0u}) h.push_back(static_cast<unsigned char>(v));
    return h;
}

// The image data compressed, before it is cut into chunks.
Bytes Compressed(const Picture& p) {
    Bytes raw;
    int filter = 0;
    if (!p.interlaced) {
        raw = PassRows(p, 0, 0, 1, 1, filter);
    } else {
        // First column, first row, column step and row step of the seven passes, in the order the
        // format lays down. A 1 x 1 picture has pixels in the first pass only.
        const uint32_t passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                       {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& s : passes) {
            Bytes pass = PassRows(p, s[0], s[1], s[2], s[3], filter);
            raw.insert(raw.end(), pass.begin(), pass.end());
        }
    }
    // The bound is the worst case, enough for data that does not shrink. The call then sets size
    // to the length really written, and the buffer is cut to it.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(size);
    EXPECT_EQ(compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
    packed.resize(size);
    return packed;
}

// The whole file: header, palette, an ancillary chunk, the data in two chunks, the end.
Bytes File(const Picture& p) {
    Bytes file = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Chunk(file, "IHDR", Header(p));
    if (!p.palette.empty()) {
        Bytes plte;
        for (uint32_t c : p.palette)
            for (int shift : {16, 8, 0}) plte.push_back(static_cast<unsigned char>(c >> shift));
        Chunk(file, "PLTE", plte);
        // Gives every palette entry a half transparent alpha. The tests expect the plain palette
        // colours, so the reader must not blend this into the pixels.
        Chunk(file, "tRNS", Bytes(p.palette.size(), 0x80));
    }
    Chunk(file, "tEXt", Bytes{'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'x'});
    const Bytes packed = Compressed(p);
    // The cut falls at an arbitrary byte of the compressed stream, so the reader has to join the
    // two chunks before or while it unpacks them. The damage cases address the halves as 0 and 1.
    const size_t half = packed.size() / 2;
    Chunk(file, "IDAT", Bytes(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(half)));
    Chunk(file, "IDAT", Bytes(packed.begin() + static_cast<std::ptrdiff_t>(half), packed.end()));
    Chunk(file, "IEND", {});
    return file;
}

// What a sample of the depth shows as 8 bits: small depths at full range, 16 bits by their high byte.
unsigned Eight(unsigned v, unsigned depth) { return depth == 16 ? v >> 8 : v * 255 / ((1u << depth) - 1); }

// Puts red in the lowest byte, the reverse of the 0xRRGGBB palette entries, so those have to be
// taken apart before they are compared.
TColor Rgb(unsigned r, unsigned g, unsigned b) { return static_cast<TColor>(r | g << 8 | b << 16); }

// Loads the bytes through a memory stream. It serves any graphic class, and an exception from the
// loader passes through to the test.
void Load(TGraphic& g, const Bytes& file) {
    TBytesStream stream(TBytes(file.begin(), file.end()));
    g.LoadFromStream(&stream);
}

TEST(PngReading, EveryColourTypeAndDepthLoadsWithItsPixelsInterlacedOrNot) {
    const struct {
        unsigned colourType;
        std::vector<unsigned> depths;
    } kinds[] = {{0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
    // Sizes that leave some of the interlaced images empty, and one that fills them all.
    const std::pair<uint32_t, uint32_t> sizes[] = {{1, 1}, {3, 2}, {11, 9}};
    // Runs through each depth the format allows for a colour type, at three sizes, with and
    // without interlacing.
    for (const auto& kind : kinds) {
        for (unsigned depth : kind.depths) {
            for (const auto& [width, height] : sizes) {
                for (bool interlaced : {false, true}) {
                    Picture p;
                    p.width = width, p.height = height, p.colourType = kind.colourType, p.depth = depth;
                    p.interlaced = interlaced;
                    const unsigned top = (1u << depth) - 1;
                    // Gives the sample of channel k at a position. The product may wrap, which is
                    // well defined for unsigned numbers, and the remainder keeps it within the
                    // depth. Being a pure function, it serves the file and the expected pixels
                    // alike, with nothing stored between them.
                    auto value = [&](uint32_t x, uint32_t y, unsigned k) { return (x * 37 + y * 101 + k * 59) * 2654435761u % (top + 1); };
                    std::function<TColor(uint32_t, uint32_t)> expected;
                    if (kind.colourType == 3) {
                        // At depth 1 there are only 2 possible indices, and from depth 4 on 7
                        // entries are used, so the palette is shorter than the depth would allow.
                        const unsigned entries = std::min(top + 1, 7u);
                        // The entries all differ and have unequal red, green and blue, so swapped
                        // channels show up: entry 1 is 0x204060 ^ 0x8000FF = 0xA0409F.
                        for (unsigned i = 0; i < entries; ++i) p.palette.push_back(0x102030u * (i + 1) ^ 0x8000FFu * (i & 1));
                        p.samples = [=](uint32_t x, uint32_t y) { return std::vector<unsigned>{(x + 3 * y) % entries}; };
                        // The palette is read through a reference to p, which lives in the same
                        // loop round as this function and so outlasts it.
                        expected = [&p, entries](uint32_t x, uint32_t y) {
                            const uint32_t c = p.palette[(x + 3 * y) % entries];
                            return Rgb(c >> 16, (c >> 8) & 0xFF, c & 0xFF);
                        };
                    } else {
                        const unsigned channels = ChannelsOf(kind.colourType);
                        p.samples = [=](uint32_t x, uint32_t y) {
                            std::vector<unsigned> s;
                            for (unsigned k = 0; k < channels; ++k) s.push_back(value(x, y, k));
                            return s;
                        };
                        // For types 4 and 6 the last sample is alpha. It is written to the file
                        // but left out of the expected colour, so alpha must not change the
                        // pixels.
                        const bool grey = kind.colourType == 0 || kind.colourType == 4;
                        expected = [=](uint32_t x, uint32_t y) {
                            const unsigned r = Eight(value(x, y, 0), depth);
                            return grey ? Rgb(r, r, r) : Rgb(r, Eight(value(x, y, 1), depth), Eight(value(x, y, 2), depth));
                        };
                    }
                    SCOPED_TRACE("colour type " + std::to_string(kind.colourType) + ", depth " + std::to_string(depth) +
                                 ", " + std::to_string(width) + "x" + std::to_string(height) +
                                 (interlaced ? ", interlaced" : ""));
                    TPngImage png;
                    ASSERT_NO_THROW(Load(png, File(p)));
                    ASSERT_NE(png.Pixels(), nullptr) << "a picture without pixels is no picture";
                    ASSERT_EQ(png.GetWidth(), static_cast<int>(width));
                    ASSERT_EQ(png.GetHeight(), static_cast<int>(height));
                    // Each wrong pixel is counted, but only the first three are reported, so one
                    // broken combination does not flood the log.
                    int wrong = 0;
                    for (uint32_t y = 0; y < height; ++y)
                        for (uint32_t x = 0; x < width; ++x)
                            if (png.Pixels()->Pixel(static_cast<int>(x), static_cast<int>(y)) != expected(x, y) && wrong++ < 3)
                                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex
                                              << png.Pixels()->Pixel(static_cast<int>(x), static_cast<int>(y)) << " for "
                                              << expected(x, y);
                    // The imaging picture reads PNG files by the same reader.
                    TWICImage wic;
                    ASSERT_NO_THROW(Load(wic, File(p)));
                    ASSERT_NE(wic.Pixels(), nullptr);
                    // The last pixel is enough here: it depends on the size, the row order and all
                    // the filtering before it.
                    EXPECT_EQ(wic.Pixels()->Pixel(static_cast<int>(width) - 1, static_cast<int>(height) - 1),
                              expected(width - 1, height - 1));
                }
            }
        }
    }
}

// A valid file of each kind of damage, changed where the damage lies, and the chunks found by type.
struct Damage {
    // The case's name, shown with a failure. The function beside it builds the file when the case
    // is run, and loads says whether the readers should take the result.
    const char* what;
    std::function<Bytes()> file;
    bool loads;
};

// Finds the nth chunk of a type, counted from 0, and returns the offset of its length field; the
// data starts 8 bytes further on. The walk begins after the 8-byte signature and moves by the data
// length plus 12 for length, type and checksum. The count goes down only on a matching type,
// because the type is compared first.
size_t ChunkAt(const Bytes& file, const char* type, int nth = 0) {
    for (size_t at = 8; at + 8 <= file.size(); at += 12 + (file[at] << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3]))
        if (std::string(file.begin() + static_cast<std::ptrdiff_t>(at + 4), file.begin() + static_cast<std::ptrdiff_t>(at + 8)) == type &&
            nth-- == 0)
            return at;
    ADD_FAILURE() << "no chunk " << type;
    return 0;
}

// The chunk's checksum made right again after its bytes were changed.
void Reseal(Bytes& file, size_t at) {
    // The checksum covers the 4 type bytes and the data, hence length + 4 from offset 4, and it is
    // stored right behind the data.
    const uint32_t length = static_cast<uint32_t>(file[at] << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3]);
    const uint32_t crc = static_cast<uint32_t>(crc32(0, file.data() + at + 4, length + 4));
    for (int i = 0; i < 4; ++i) file[at + 8 + length + static_cast<size_t>(i)] = static_cast<unsigned char>(crc >> (24 - 8 * i));
}

// Works on its own copy and cuts out a whole chunk. The others stay valid, since each checksum
// covers its own chunk only. When the first of two data chunks is gone, the second becomes number
// 0, so calling this twice with the same type removes both.
Bytes Without(Bytes file, const char* type, int nth = 0) {
    const size_t at = ChunkAt(file, type, nth);
    const uint32_t length = static_cast<uint32_t>(file[at] << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3]);
    file.erase(file.begin() + static_cast<std::ptrdiff_t>(at), file.begin() + static_cast<std::ptrdiff_t>(at + 12 + length));
    return file;
}

// The samples stay within a byte for the default size: the last pixel, at 4,2, is 160, 160, 200,
// the value checked for the damaged file that still loads.
Picture Rgb8() {
    Picture p;
    p.samples = [](uint32_t x, uint32_t y) { return std::vector<unsigned>{x * 40, y * 80, 200}; };
    return p;
}

// Uses the indices 0 to 2 of a palette of three, so at 4 bits there are values the file can hold
// but the palette lacks.
Picture Palette4() {
    Picture p;
    p.colourType = 3, p.depth = 4;
    p.palette = {0xFF0000, 0x00FF00, 0x0000FF};
    p.samples = [](uint32_t x, uint32_t) { return std::vector<unsigned>{x % 3}; };
    return p;
}

// A byte of the chunk's data changed without its checksum.
Bytes Damaged(const Picture& p, const char* type, int nth = 0) {
    Bytes file = File(p);
    // Flips the lowest bit of the first data byte, 8 bytes after the start of the chunk, which is
    // enough to make the stored checksum wrong.
    file[ChunkAt(file, type, nth) + 8] ^= 1;
    return file;
}

// Changes one header byte, counted from the start of the header data, which lies at 16 behind the
// signature, the length and the type. The checksum is renewed so that the file is refused for the
// value itself and not for a bad checksum.
Bytes HeaderChanged(Picture p, size_t offset, unsigned char value) {
    Bytes file = File(p);
    file[16 + offset] = value;
    Reseal(file, 8);
    return file;
}

TEST(PngReading, MalformedFilesAreRefusedAndDamagedAncillaryChunksPassedOver) {
    const Damage cases[] = {
        {"a short header chunk", [] {
             Bytes file = File(Rgb8());
             file[11] = 12;  // length 12: the header's last byte counts as the checksum's first
             return file;
         }, false},
        {"an unknown compression method", [] { return HeaderChanged(Rgb8(), 10, 1); }, false},
        {"an unknown filter method", [] { return HeaderChanged(Rgb8(), 11, 1); }, false},
        {"an unknown interlace method", [] { return HeaderChanged(Rgb8(), 12, 2); }, false},
        {"a depth the colour type does not have", [] { return HeaderChanged(Rgb8(), 8, 4); }, false},
        {"16 bits of a palette", [] { return HeaderChanged(Palette4(), 8, 16); }, false},
        {"an unknown colour type", [] { return HeaderChanged(Rgb8(), 9, 5); }, false},
        {"no width", [] { return HeaderChanged(Rgb8(), 3, 0); }, false},
        {"a bad checksum of the header", [] { return Damaged(Rgb8(), "IHDR"); }, false},
        {"a bad checksum of the data", [] { return Damaged(Rgb8(), "IDAT", 1); }, false},
        {"a bad checksum of the palette", [] { return Damaged(Palette4(), "PLTE"); }, false},
        {"an unknown critical chunk", [] {
             Bytes file = File(Rgb8());
             const size_t at = ChunkAt(file, "tEXt");
             file[at + 4] = 'T';  // "TEXt": critical by its first letter
             // With the checksum right, the unknown critical type is the only thing left to
             // refuse.
             Reseal(file, at);
             return file;
         }, false},
        {"a second header", [] {
             Bytes file = File(Rgb8());
             const size_t at = ChunkAt(file, "tEXt");
             // Bytes 8 to 32 are the complete header chunk, 12 + 13 = 25 bytes with a valid
             // checksum, so only its second appearance is wrong.
             Bytes again(file.begin() + 8, file.begin() + 33);
             file.insert(file.begin() + static_cast<std::ptrdiff_t>(at), again.begin(), again.end());
             return file;
         }, false},
        {"an unknown row filter", [] {
             Picture p = Rgb8();
             Bytes file = File(p);
             // The data again, its first row's filter byte 5.
             Bytes raw(3 * (1 + 15));
             uLongf size = raw.size();
             const Bytes packed = Compressed(p);
             // The size goes in as the room in raw and has to match the three rows of a filter
             // byte and 15 data bytes each.
             EXPECT_EQ(uncompress(raw.data(), &size, packed.data(), static_cast<uLong>(packed.size())), Z_OK);
             raw[0] = 5;
             Bytes repacked(compressBound(static_cast<uLong>(raw.size())));
             uLongf n = repacked.size();
             compress(repacked.data(), &n, raw.data(), static_cast<uLong>(raw.size()));
             repacked.resize(n);
             // Everything before the first data chunk is kept, and one new chunk takes the place
             // of the two old ones.
             Bytes out(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(ChunkAt(file, "IDAT")));
             Chunk(out, "IDAT", repacked);
             Chunk(out, "IEND", {});
             return out;
         }, false},
        {"data that ends short", [] { return Without(File(Rgb8()), "IDAT", 1); }, false},
        {"data that starts wrong", [] { return Without(File(Rgb8()), "IDAT"); }, false},
        {"no data", [] { return Without(Without(File(Rgb8()), "IDAT"), "IDAT"); }, false},
        {"no end", [] { return Without(File(Rgb8()), "IEND"); }, false},
        {"a palette picture without palette", [] { return Without(File(Palette4()), "PLTE"); }, false},
        {"a palette on a grey picture", [] {
             Picture p;
             p.colourType = 0;
             p.palette = {0x000000};
             p.samples = [](uint32_t, uint32_t) { return std::vector<unsigned>{7}; };
             return File(p);
         }, false},
        {"an index past the palette", [] {
             Picture p = Palette4();
             // Only the last column uses index 3. It fits in 4 bits, but the three palette entries
             // end at 2, so the fault shows only when the pixels are looked up.
             p.samples = [](uint32_t x, uint32_t) { return std::vector<unsigned>{x == 4 ? 3u : 0u}; };
             return File(p);
         }, false},
        {"a bad checksum of an ancillary chunk", [] { return Damaged(Rgb8(), "tEXt"); }, true},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes file = c.file();
        png::Image image;
        // The decoder reports a refusal by returning false, the picture class by throwing; both
        // have to agree on every case.
        EXPECT_EQ(png::Decode(file.data(), file.size(), image), c.loads);
        TPngImage png;
        if (c.loads) {
            EXPECT_NO_THROW(Load(png, file));
            ASSERT_NE(png.Pixels(), nullptr);
            EXPECT_EQ(png.Pixels()->Pixel(4, 2), Rgb(160, 160, 200));
        } else {
            EXPECT_THROW(Load(png, file), EInvalidGraphic);
        }
    }
}

// A small file may claim a picture larger than the limit: it is refused before its pixels are
// made, whole data or not. The other picture formats and bitmaps are bounded by the same limit.
TEST(PngReading, PicturesLargerThanTheLimitAreRefusedBeforeTheirPixelsAreMade) {
    // 8-bit grey rows of zeros, whole: a reader that does not bound the size decodes them.
    auto whole = [](uint32_t width, uint32_t height) {
        // Each row has one filter byte of 0 before its width bytes, so 8193 x 8192 takes 8194 x
        // 8192 bytes, about 67 MB, which shrink to little since they are all zero.
        Bytes raw(static_cast<size_t>(width + 1) * height, 0);
        uLongf size = compressBound(static_cast<uLong>(raw.size()));
        Bytes packed(size);
        EXPECT_EQ(compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
        packed.resize(size);
        return packed;
    };
    // The first size is one column past 8192 x 8192. The next two have few pixels but one side of
    // 32769, so the sides are bounded as well as the area. The last carries only a few bytes of
    // data and must be refused by its header.
    const struct {
        uint32_t width, height;
        bool whole;
    } tooLarge[] = {{8193, 8192, true}, {32769, 1, true}, {1, 32769, true}, {32768, 32768, false}};
    for (const auto& c : tooLarge) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Picture p;
        p.width = c.width, p.height = c.height, p.colourType = 0, p.depth = 8;
        Bytes file = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        Chunk(file, "IHDR", Header(p));
        Chunk(file, "IDAT", c.whole ? whole(c.width, c.height) : Bytes{0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
        Chunk(file, "IEND", {});
        png::Image image;
        EXPECT_FALSE(png::Decode(file.data(), file.size(), image));
        // An empty buffer shows that the refusal came before room for the pixels was made.
        EXPECT_TRUE(image.pixels.empty());
        int w = 0, h = 0;
        // Asking for the size alone has to apply the same limit, or a caller would plan for a
        // picture that cannot be loaded.
        EXPECT_FALSE(png::ReadSize(file.data(), file.size(), w, h));
        TPngImage png;
        EXPECT_THROW(Load(png, file), EInvalidGraphic);
    }

    // Formats of which only the size is read are bounded the same way: 40000 x 40000 pixels.
    const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8, 0x9C, 0x40, 0x9C, 0x40, 3};
    // This format stores the size low byte first, the JPEG header above high byte first. Neither
    // holds any picture data, so the size is what there is to judge.
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 0x40, 0x9C, 0x40, 0x9C};
    TJPEGImage jpegImage;
    EXPECT_THROW(Load(jpegImage, jpeg), EInvalidGraphic);
    for (const Bytes* file : {&jpeg, &gif}) {
        TWICImage wic;
        EXPECT_THROW(Load(wic, *file), EInvalidGraphic);
    }

    // A whole one-bit bitmap just past the limit: 8193 x 8192 pixels in 8.4 MB of rows.
    Bytes bmp = {'B', 'M'};
    // Appends n bytes of a number, lowest first, as bitmap files store them; it is used for fields
    // of 4 and of 2 bytes.
    auto put = [&bmp](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) bmp.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    // Bitmap rows are padded to a multiple of 4 bytes: (8193 + 31) / 32 = 257 words, or 1028 bytes
    // a row.
    const uint32_t width = 8193, height = 8192, stride = (width + 31) / 32 * 4;
    // The offset at which the rows begin: 14 bytes of file header, 40 of picture header and 8 for
    // the two colours, 62 in all.
    const uint32_t rows = 14 + 40 + 8;
    put(rows + stride * height, 4), put(0, 4), put(rows, 4);
    put(40, 4), put(width, 4), put(height, 4), put(1, 2), put(1, 2);
    for (uint32_t v : {0u, stride * height, 0u, 0u, 2u, 0u}) put(v, 4);
    put(0x000000, 4), put(0xFFFFFF, 4);
    // All the rows are really there, so the file cannot be refused for being too short, only for
    // its size.
    bmp.resize(bmp.size() + static_cast<size_t>(stride) * height, 0x55);
    TBitmap bitmap;
    TBytesStream stream(TBytes(bmp.begin(), bmp.end()));
    EXPECT_THROW(bitmap.LoadFromStream(&stream), EInvalidGraphic);
    // A failed load leaves the bitmap empty and does not keep the refused width.
    EXPECT_EQ(bitmap.GetWidth(), 0);
    // Setting a size directly meets the limit too, but throws the exception for a wrong operation,
    // as no file is involved.
    EXPECT_THROW(bitmap.SetSize(40000, 40000), EInvalidGraphicOperation);
}

}  // namespace
