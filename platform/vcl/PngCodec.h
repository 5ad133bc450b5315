// The PNG format through zlib: the size from the header, the pixels of every standard colour
// type (grey, truecolour, palette, each with or without alpha) at every bit depth the format
// allows, interlaced (Adam7) or not, alpha dropped; and the writing of truecolour images.
// Malformed files are refused: a wrong header chunk, an unknown compression, filter or
// interlace method, a bad CRC of a critical chunk, an unknown critical chunk, missing or short
// image data, a palette index past the palette, and a picture larger than PictureLimits.h
// allows. Colours are colour numbers (0x00BBGGRR), rows from the top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace png {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<int32_t> pixels;  // width times height colours
};

// False when the bytes do not begin with a PNG signature and header.
bool ReadSize(const unsigned char* bytes, size_t size, int& width, int& height);
// False for anything but a complete, well-formed picture within the limits; the image is
// changed only on success.
bool Decode(const unsigned char* bytes, size_t size, Image& image);
std::vector<unsigned char> Encode(const Image& image);

}  // namespace png
