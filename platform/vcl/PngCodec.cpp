/*
 * Reads PNG bytes into colour arrays and writes such arrays back, with zlib doing the compression
 * and the checksums. Decode runs in a fixed order: ReadHeader settles size and sample format, the
 * chunk loop gathers palette and packed data, Inflate fills one buffer with filtered rows, and
 * Unfilter and the pixel loop then go through that buffer pass by pass. A plain picture counts as
 * a single pass, so it shares the code of the interlaced ones. Buffer sizes and offsets derive
 * from the header fields, which is why these are checked first.
 */
#include "platform/vcl/PngCodec.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/vcl/PictureLimits.h"

namespace png {
namespace {

const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

uint32_t Be32(const unsigned char* p) {
    // The cast keeps a top byte of 0x80 or more from being shifted into the sign bit of an int.
    return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

void PutBe32(std::vector<unsigned char>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

// The length counts the data alone, while the CRC covers type and data but not the length; start
// marks where the CRC begins.
void PutChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    PutBe32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBe32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// Picks the neighbour (left, above, above left) closest to a + b - c. For 10, 20, 15 the estimate
// is 15, so c wins. Ties go to a, then b; another order would decode wrong bytes.
int Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes the filter of each row in place; false for an unknown filter. Rows are `stride` bytes
// after their filter byte; `bpp` is the bytes of a whole pixel, at least 1.
bool Unfilter(unsigned char* data, size_t stride, size_t rows, size_t bpp) {
    for (size_t r = 0; r < rows; ++r) {
        unsigned char* row = data + r * (stride + 1);
        const unsigned char* prior = r ? row - (stride + 1) : nullptr;
        const unsigned filter = row[0];
        if (filter > 4) return false;
        for (size_t i = 1; i <= stride; ++i) {
            // Index 0 is the filter byte, so the first pixel is bytes 1 to bpp and has no left
            // neighbour: with bpp 3, byte 4 is the first to look back, at byte 1. Missing
            // neighbours count as 0. The neighbours must already be restored, hence the walk from
            // left to right and from top to bottom.
            const int a = i > bpp ? row[i - bpp] : 0, b = prior ? prior[i] : 0, c = prior && i > bpp ? prior[i - bpp] : 0;
            const int add = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? Paeth(a, b, c) : 0;
            // The cast wraps the sum modulo 256, as the filters require: 250 + 10 gives 4.
            row[i] = static_cast<unsigned char>(row[i] + add);
        }
    }
    return true;
}

struct Header {
    uint32_t width = 0, height = 0;
    unsigned depth = 0, colourType = 0;
    bool interlaced = false;
};

// The samples of a pixel and the bit depths each colour type allows.
unsigned Channels(unsigned colourType) {
    switch (colourType) {
        case 0: return 1;
        case 2: return 3;
        case 3: return 1;
        case 4: return 2;
        case 6: return 4;
        default: return 0;
    }
}

bool DepthAllowed(unsigned colourType, unsigned depth) {
    switch (colourType) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6: return depth == 8 || depth == 16;
        default: return false;
    }
}

// The header chunk: 13 bytes, only the one compression and filter method, no interlace but Adam7.
bool ReadHeader(const unsigned char* bytes, size_t size, Header& h) {
    // 33 bytes are the signature (8), length (4), type (4), data (13) and CRC (4). The CRC at
    // offset 29 covers the 17 bytes of type and data from offset 12.
    if (!bytes || size < 33 || std::memcmp(bytes, kSignature, 8) != 0 || Be32(bytes + 8) != 13 ||
        std::memcmp(bytes + 12, "IHDR", 4) != 0 || Be32(bytes + 29) != static_cast<uint32_t>(crc32(0, bytes + 12, 17)))
        return false;
    const unsigned char* d = bytes + 16;
    h.width = Be32(d);
    h.height = Be32(d + 4);
    h.depth = d[8];
    h.colourType = d[9];
    h.interlaced = d[12] == 1;
    return d[10] == 0 && d[11] == 0 && d[12] <= 1 && DepthAllowed(h.colourType, h.depth) &&
           vcl::PictureSizeAllowed(h.width, h.height);
}

// One image of the interlaced sequence (or the whole picture): where its pixels lie.
struct Pass {
    uint32_t x0, y0, dx, dy;
};
constexpr Pass kWhole[] = {{0, 0, 1, 1}};
constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                           {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// Rounds up the columns that fall on the pass's grid: at width 10 the pass with x0 4 and dx 8 has
// (10 - 4 + 7) / 8 = 1. The comparison keeps the unsigned subtraction from wrapping when the
// picture ends before x0.
uint64_t PassColumns(const Header& h, const Pass& p) { return h.width > p.x0 ? (h.width - p.x0 + p.dx - 1) / p.dx : 0; }
uint64_t PassRows(const Header& h, const Pass& p) { return h.height > p.y0 ? (h.height - p.y0 + p.dy - 1) / p.dy : 0; }
// Rows are padded to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2.
uint64_t RowBytes(const Header& h, uint64_t columns) { return (columns * Channels(h.colourType) * h.depth + 7) / 8; }

// A sample as 8 bits: small depths scaled up to full range, 16 bits cut to their high byte.
unsigned Sample(const unsigned char* row, uint64_t index, unsigned depth) {
    if (depth == 16) return row[index * 2];
    if (depth == 8) return row[index];
    const uint64_t bit = index * depth;
    // The leftmost pixel sits in the highest bits. For index 1 at depth 2 the shift is 8 - 2 - 2 =
    // 4; a value of 2 is then scaled to 2 * 255 / 3 = 170.
    const unsigned value = (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
    return value * 255 / ((1u << depth) - 1);
}

// A palette index as it stands, not scaled.
unsigned Index(const unsigned char* row, uint64_t index, unsigned depth) {
    if (depth == 8) return row[index];
    const uint64_t bit = index * depth;
    return (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
}

// Inflates the image data into exactly `out`; false for broken data or data that ends short.
// Data beyond what the picture needs is not looked at.
bool Inflate(const std::vector<unsigned char>& packed, std::vector<unsigned char>& out) {
    // zlib counts in 32-bit fields, so larger sizes would be cut off by the casts below.
    if (packed.size() > UINT32_MAX || out.size() > UINT32_MAX) return false;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    int r = Z_OK;
    while (z.avail_out > 0 && r == Z_OK) r = inflate(&z, Z_NO_FLUSH);
    // Success means that out was filled; a stream that ends or breaks with room left is refused.
    const bool whole = z.avail_out == 0 && (r == Z_OK || r == Z_STREAM_END || r == Z_BUF_ERROR);
    inflateEnd(&z);
    return whole;
}

}  // namespace

bool ReadSize(const unsigned char* bytes, size_t size, int& width, int& height) {
    Header h;
    if (!ReadHeader(bytes, size, h)) return false;
    // The header check limits both sides to 32768, so they fit an int.
    width = static_cast<int>(h.width);
    height = static_cast<int>(h.height);
    return true;
}

bool Decode(const unsigned char* bytes, size_t size, Image& image) {
    Header h;
    if (!ReadHeader(bytes, size, h)) return false;
    std::vector<unsigned char> packed;
    std::vector<int32_t> palette;
    bool ended = false, sawData = false;
    for (size_t at = 33; !ended;) {
        // A chunk takes at least 12 bytes for length, type and CRC. The subtraction cannot wrap:
        // at starts at 33, which ReadHeader has ensured, and the next check keeps each step within
        // size.
        if (size - at < 12) return false;  // no end chunk
        const uint32_t length = Be32(bytes + at);
        if (length > 0x7FFFFFFFu || length > size - at - 12) return false;
        const unsigned char* type = bytes + at + 4;
        const unsigned char* data = type + 4;
        for (int i = 0; i < 4; ++i)
            if (!((type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z'))) return false;
        // Bit 0x20 is the ASCII case bit: a capital first letter, as in IDAT, marks a chunk that a
        // reader must understand.
        const bool critical = !(type[0] & 0x20);
        const bool intact = Be32(data + length) == static_cast<uint32_t>(crc32(0, type, length + 4));
        // Advanced before the CRC verdict, so that the continue below moves on to the next chunk
        // instead of meeting this one again.
        at += 12 + length;
        // A damaged chunk that a reader may do without is passed over; a damaged critical one
        // leaves no picture.
        if (!intact) {
            if (critical) return false;
            continue;
        }
        if (std::memcmp(type, "IDAT", 4) == 0) {
            // In an indexed picture the palette has to precede the data.
            if (h.colourType == 3 && palette.empty()) return false;
            // The data may be split over several chunks at any byte; joined in file order they
            // form one zlib stream.
            packed.insert(packed.end(), data, data + length);
            sawData = true;
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            const uint32_t entries = length / 3;
            // One palette at most, before the data, and no longer than an index can reach: 4
            // entries at depth 2. Truecolour may carry one, but its pixels do not use it.
            if (sawData || !palette.empty() || length % 3 != 0 || entries == 0 || entries > 256 ||
                h.colourType == 0 || h.colourType == 4 || (h.colourType == 3 && entries > (1u << h.depth)))
                return false;
            for (uint32_t i = 0; i < entries; ++i)
                palette.push_back(static_cast<int32_t>(data[3 * i] | data[3 * i + 1] << 8 | data[3 * i + 2] << 16));
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        } else if (critical) {
            return false;  // IHDR again, or a critical chunk this reader does not know
        }
    }
    if (!sawData) return false;

    const std::vector<Pass> passes = h.interlaced ? std::vector<Pass>(std::begin(kAdam7), std::end(kAdam7))
                                                  : std::vector<Pass>(std::begin(kWhole), std::end(kWhole));
    // The size of all filtered rows, each with its filter byte: 10 x 10 truecolour at 8 bits gives
    // 10 * (1 + 30) = 310. A pass without columns or rows adds nothing, not even filter bytes.
    uint64_t rawSize = 0;
    for (const Pass& p : passes) {
        const uint64_t columns = PassColumns(h, p), rows = PassRows(h, p);
        if (columns && rows) rawSize += rows * (1 + RowBytes(h, columns));
    }
    // Deflate packs at most about 1032 bytes into one: a header that claims more rows than the
    // data can hold is refused before anything that large is made.
    if (rawSize > static_cast<uint64_t>(packed.size()) * 1032 + 64) return false;
    std::vector<unsigned char> raw(static_cast<size_t>(rawSize));
    if (!Inflate(packed, raw)) return false;

    const unsigned channels = Channels(h.colourType);
    // The filters look back by whole bytes, so depths below 8 use 1 where the division gives 0;
    // four channels of 16 bits give 8.
    const size_t pixelBytes = std::max<size_t>(1, channels * h.depth / 8);
    // Filled locally and swapped in at the end, so that a failure midway leaves the caller's image
    // alone.
    std::vector<int32_t> pixels(static_cast<size_t>(h.width) * h.height);
    unsigned char* passData = raw.data();
    for (const Pass& p : passes) {
        const uint64_t columns = PassColumns(h, p), rows = PassRows(h, p);
        if (!columns || !rows) continue;
        const size_t stride = static_cast<size_t>(RowBytes(h, columns));
        // Each pass is unfiltered on its own, since its first row has no row above it to refer to.
        if (!Unfilter(passData, stride, static_cast<size_t>(rows), pixelBytes)) return false;
        for (uint64_t r = 0; r < rows; ++r) {
            const unsigned char* row = passData + r * (stride + 1) + 1;
            for (uint64_t c = 0; c < columns; ++c) {
                int32_t colour;
                if (h.colourType == 3) {
                    const unsigned index = Index(row, c, h.depth);
                    // A short palette can leave indexes without an entry, such as 3 where only
                    // three colours are given.
                    if (index >= palette.size()) return false;
                    colour = palette[index];
                } else {
                    // Grey, grey and alpha, truecolour, truecolour and alpha; alpha is dropped.
                    const bool grey = h.colourType == 0 || h.colourType == 4;
                    const unsigned red = Sample(row, c * channels, h.depth);
                    const unsigned green = grey ? red : Sample(row, c * channels + 1, h.depth);
                    const unsigned blue = grey ? red : Sample(row, c * channels + 2, h.depth);
                    colour = static_cast<int32_t>(red | green << 8 | blue << 16);
                }
                // Spreads the pass over the full picture: column 1 of the pass with x0 4 and dx 8
                // lands at x = 12.
                const uint64_t x = p.x0 + c * p.dx, y = p.y0 + r * p.dy;
                pixels[static_cast<size_t>(y * h.width + x)] = colour;
            }
        }
        // Passes lie back to back in raw, and the skipped empty ones take no room.
        passData += rows * (stride + 1);
    }
    image.width = static_cast<int>(h.width);
    image.height = static_cast<int>(h.height);
    image.pixels.swap(pixels);
    return true;
}

// Writes 8-bit truecolour, not interlaced. The pixels must hold width times height entries, as
// they are read without a check. The result is empty when zlib fails.
std::vector<unsigned char> Encode(const Image& image) {
    std::vector<unsigned char> out(kSignature, kSignature + 8);
    std::vector<unsigned char> header;
    PutBe32(header, static_cast<uint32_t>(image.width));
    PutBe32(header, static_cast<uint32_t>(image.height));
    // Depth 8, colour type 2 (truecolour), then compression, filter and interlace method 0.
    for (unsigned char v : {8, 2, 0, 0, 0}) header.push_back(v);
    PutChunk(out, "IHDR", header);
    std::vector<unsigned char> raw;
    for (int y = 0; y < image.height; ++y) {
        // Filter type 0: the row's bytes are stored as they are.
        raw.push_back(0);
        for (int x = 0; x < image.width; ++x) {
            const int32_t c = image.pixels[static_cast<size_t>(y) * image.width + x];
            // Red is the lowest byte of a colour number and comes first in the file.
            for (int shift : {0, 8, 16}) raw.push_back(static_cast<unsigned char>(c >> shift));
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())) != Z_OK) return {};
    // compressBound gave the worst case; compress has set packedSize to the bytes really used.
    packed.resize(packedSize);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace png
