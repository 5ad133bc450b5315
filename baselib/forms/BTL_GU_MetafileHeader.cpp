/*
 * Checks the key and checksum of a placeable metafile header, reading 16-bit words byte by byte.
 */
#include "baselib/forms/BTL_GU_MetafileHeader.h"

namespace BTL {

namespace {
uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

bool IsValidMetafileHeader(const uint8_t (&header)[kPlaceableMetafileHeaderSize]) {
    // Bytes D7 CD C6 9A give the words 0xCDD7 and 0x9AC6.
    uint32_t key = Word(header) | (static_cast<uint32_t>(Word(header + 2)) << 16);
    if (key != kPlaceableMetafileKey) return false;
    uint16_t sum = 0;
    for (size_t i = 0; i < 20; i += 2) sum ^= Word(header + i);
    return sum == Word(header + 20);
}

}  // namespace BTL
