#include "platform/vcl/PngCodec.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace png {
namespace {

const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint32_t kMaxSide = 32768;

uint32_t Be32(const unsigned char* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

void PutBe32(std::vector<unsigned char>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

void PutChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    PutBe32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBe32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

int Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes the filter of each row in place; false for an unknown filter.
bool Unfilter(std::vector<unsigned char>& data, size_t stride, size_t rows, size_t bpp) {
    for (size_t r = 0; r < rows; ++r) {
        unsigned char* row = data.data() + r * (stride + 1);
        const unsigned char* prior = r ? row - (stride + 1) : nullptr;
        const unsigned filter = row[0];
        if (filter > 4) return false;
        for (size_t i = 1; i <= stride; ++i) {
            const int a = i > bpp ? row[i - bpp] : 0, b = prior ? prior[i] : 0, c = prior && i > bpp ? prior[i - bpp] : 0;
            const int add = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? Paeth(a, b, c) : 0;
            row[i] = static_cast<unsigned char>(row[i] + add);
        }
    }
    return true;
}

}  // namespace

bool ReadSize(const unsigned char* bytes, size_t size, int& width, int& height) {
    if (!bytes || size < 33 || std::memcmp(bytes, kSignature, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return false;
    const uint32_t w = Be32(bytes + 16), h = Be32(bytes + 20);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool Decode(const unsigned char* bytes, size_t size, Image& image) {
    if (!ReadSize(bytes, size, image.width, image.height)) return false;
    const unsigned depth = bytes[24], colourType = bytes[25], interlace = bytes[28];
    std::vector<unsigned char> packed;
    for (size_t at = 8; at + 12 <= size;) {
        const uint32_t length = Be32(bytes + at);
        if (length > size - at - 12) return false;
        const unsigned char* type = bytes + at + 4;
        if (Be32(bytes + at + 8 + length) != static_cast<uint32_t>(crc32(0, type, length + 4))) return false;
        if (std::memcmp(type, "IDAT", 4) == 0) packed.insert(packed.end(), type + 4, type + 4 + length);
        if (std::memcmp(type, "IEND", 4) == 0) break;
        at += 12 + length;
    }
    image.pixels.clear();
    const size_t channels = colourType == 0 ? 1 : colourType == 2 ? 3 : colourType == 6 ? 4 : 0;
    if (depth != 8 || channels == 0 || interlace != 0) return true;  // a kind not read here
    const size_t stride = static_cast<size_t>(image.width) * channels, rows = static_cast<size_t>(image.height);
    // Deflate packs at most about 1032 bytes into one: a header that claims more rows than the
    // data can hold is refused before anything that large is made.
    if ((stride + 1) * rows > packed.size() * 1032 + 64) return false;
    std::vector<unsigned char> raw((stride + 1) * rows);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        rawSize != raw.size() || !Unfilter(raw, stride, rows, channels))
        return false;
    image.pixels.resize(static_cast<size_t>(image.width) * rows);
    for (size_t y = 0; y < rows; ++y)
        for (size_t x = 0; x < static_cast<size_t>(image.width); ++x) {
            const unsigned char* p = raw.data() + y * (stride + 1) + 1 + x * channels;
            const unsigned r = p[0], g = channels >= 3 ? p[1] : p[0], b = channels >= 3 ? p[2] : p[0];
            image.pixels[y * static_cast<size_t>(image.width) + x] = static_cast<int32_t>(r | (g << 8) | (b << 16));
        }
    return true;
}

std::vector<unsigned char> Encode(const Image& image) {
    std::vector<unsigned char> out(kSignature, kSignature + 8);
    std::vector<unsigned char> header;
    PutBe32(header, static_cast<uint32_t>(image.width));
    PutBe32(header, static_cast<uint32_t>(image.height));
    for (unsigned char v : {8, 2, 0, 0, 0}) header.push_back(v);
    PutChunk(out, "IHDR", header);
    std::vector<unsigned char> raw;
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < image.width; ++x) {
            const int32_t c = image.pixels[static_cast<size_t>(y) * image.width + x];
            for (int shift : {0, 8, 16}) raw.push_back(static_cast<unsigned char>(c >> shift));
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())) != Z_OK) return {};
    packed.resize(packedSize);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace png
