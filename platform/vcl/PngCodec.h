// The PNG format through zlib: the size from the header, the pixels of 8-bit grey, truecolour
// and truecolour-with-alpha images without interlacing (alpha dropped), and the writing of
// truecolour images. Colours are colour numbers (0x00BBGGRR), rows from the top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace png {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<int32_t> pixels;  // empty when the kind is not one read here
};

// False when the bytes do not begin with a PNG signature and header.
bool ReadSize(const unsigned char* bytes, size_t size, int& width, int& height);
// False for broken data; true with empty pixels for a valid image of another kind.
bool Decode(const unsigned char* bytes, size_t size, Image& image);
std::vector<unsigned char> Encode(const Image& image);

}  // namespace png
