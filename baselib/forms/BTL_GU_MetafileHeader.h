// The placeable Windows-metafile header: 22 bytes in front of a 16-bit metafile, recognised by
// its key and its checksum.
#pragma once

#include <cstddef>
#include <cstdint>

namespace BTL {

constexpr uint32_t kPlaceableMetafileKey = 0x9AC6CDD7u;
constexpr size_t kPlaceableMetafileHeaderSize = 22;

// The key at offset 0 and the checksum at offset 20, the exclusive-or of the ten 16-bit words
// before it (little-endian).
bool IsValidMetafileHeader(const uint8_t (&header)[kPlaceableMetafileHeaderSize]);

}  // namespace BTL
