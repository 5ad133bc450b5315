/*
 * Computes the zip CRC-32 and advances the three cipher keys that the inline Encrypt and Decrypt
 * draw on. Both use one set of lookup tables, built at first use. The keys depend on the bytes
 * already taken in, so Init must come first and the bytes must follow in stream order.
 */
#include "instrument/AWU_ZipCrypt.h"

#include <array>

namespace AWU {

namespace {

// Eight tables so that the checksum takes eight bytes per step.
struct CrcTables {
    std::array<std::array<uint32_t, 256>, 8> t;
    CrcTables() {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][n] = c;
        }
        // Entry t[k][n] is the effect of byte n once k zero bytes have followed it.
        for (uint32_t n = 0; n < 256; ++n)
            for (int k = 1; k < 8; ++k) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
    }
};

const CrcTables& Tables() {
    static const CrcTables tables;
    return tables;
}

inline uint32_t CrcByte(uint32_t crc, uint8_t b) { return Tables().t[0][(crc ^ b) & 0xFF] ^ (crc >> 8); }

}  // namespace

uint32_t UpdateCrc32(uint32_t crc, const uint8_t* data, size_t length) {
    const auto& t = Tables().t;
    // This inversion and the one at the return cancel between calls, so data fed in pieces gives
    // the same CRC.
    uint32_t c = ~crc;
    while (length >= 8) {
        uint32_t lo = c ^ (uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
                           uint32_t(data[3]) << 24);
        uint32_t hi = uint32_t(data[4]) | uint32_t(data[5]) << 8 | uint32_t(data[6]) << 16 | uint32_t(data[7]) << 24;
        // The first byte has seven more behind it, hence table 7. 20 bytes take two such steps and
        // four single ones.
        c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
            t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
        data += 8;
        length -= 8;
    }
    while (length--) c = t[0][(c ^ *data++) & 0xFF] ^ (c >> 8);
    return ~c;
}

void TZipCryptKeys::Reset() {
    keys_[0] = 0x12345678u;
    keys_[1] = 0x23456789u;
    keys_[2] = 0x34567890u;
}

void TZipCryptKeys::Init(const char* password) {
    Reset();
    if (!password) return;
    for (const char* p = password; *p; ++p) Update(static_cast<uint8_t>(*p));
}

void TZipCryptKeys::Update(uint8_t c) {
    // The order matters: the new first key feeds the second, whose new top byte feeds the third.
    keys_[0] = CrcByte(keys_[0], c);
    keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813u + 1u;
    keys_[2] = CrcByte(keys_[2], static_cast<uint8_t>(keys_[1] >> 24));
}

}  // namespace AWU
