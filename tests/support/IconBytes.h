// The bytes of an icon file: the header, one 16-byte entry per image side, then the image bytes
// (a side of 256 is written as 0). Truncated: the last image lacks its last byte, so the file
// is no icon file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

inline std::string IconFileBytes(const std::vector<int>& sides, bool truncated = false) {
    std::string s = {0, 0, 1, 0, static_cast<char>(sides.size()), 0};
    const uint32_t each = 40;
    uint32_t offset = static_cast<uint32_t>(6 + 16 * sides.size());
    for (int side : sides) {
        std::string e(16, '\0');
        e[0] = static_cast<char>(side == 256 ? 0 : side);
        e[1] = e[0];
        for (int i = 0; i < 4; ++i) e[8 + i] = static_cast<char>((each >> (8 * i)) & 0xFF);
        for (int i = 0; i < 4; ++i) e[12 + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
        s += e;
        offset += each;
    }
    s += std::string(each * sides.size() - (truncated ? 1 : 0), '\x55');
    return s;
}

}  // namespace testing_support
