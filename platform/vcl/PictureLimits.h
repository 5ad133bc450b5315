// How large a picture read from a file may be. The readers check a picture's size against these
// before they make anything of it, so a small file that claims a huge picture is refused instead
// of taking gigabytes: 32768 pixels a side, and 64 Mi pixels (8192 x 8192) in all, which are
// 256 MB of colours.
#pragma once

#include <cstdint>

namespace vcl {

constexpr uint32_t kMaxPictureSide = 32768;
constexpr uint64_t kMaxPicturePixels = uint64_t(1) << 26;

inline bool PictureSizeAllowed(uint64_t width, uint64_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

}  // namespace vcl
