// A fixed-length vector of truth values packed eight to a byte, with whole-set logic,
// comparisons and a comma text of 0 and 1 values (the form kept in ini files).
#pragma once

#include <cstdint>
#include <vector>

#include "baselib/values/Utl_NumberVectors.h"
#include "platform/vcl/UnicodeString.h"

namespace UTL {

// Flag i lives in byte i / 8 at bit i % 8, lowest bit first. The set carries its own length
// because the bytes alone cannot tell 9 flags from 16.
class CFlags {
public:
    explicit CFlags(int count = 0);
    CFlags(int count, bool value);
    CFlags(const CFlags& other) = default;
    CFlags(const CFlags& source, int count);
    CFlags& operator=(const CFlags& other) = default;

    int getCount() const { return count_; }
    void setCount(int count);
    // Index 10 reads bit 2 of byte 1. The index is not checked, so it must lie in 0..getCount()-1.
    bool getItem(int index) const { return (bytes_[size_t(index) / 8] >> (index % 8)) & 1; }
    void setItem(int index, bool value);
    bool SetFlag(int index, bool value);
    bool ChangeFlag(int index, bool value) { return SetFlag(index, value); }
    void Clear() { setCount(0); }

    void SetFlags();
    void ClearFlags();
    void SetFlags(const CFlags& mask, bool value);
    void ClearFlags(const CFlags& mask) { SetFlags(mask, false); }
    bool AreAllFlagsFalse() const;
    bool AreAllFlagsTrue() const;

    bool Assign(const CFlags& other);
    bool Assign(const CFlags* other);
    void Assign(const CIntVector& values);

    CFlags& operator&=(const CFlags& other);
    CFlags& operator|=(const CFlags& other);
    CFlags& operator^=(const CFlags& other);
    // The compound operator works on a temporary copy, so neither operand changes; the two
    // operators below follow the same pattern.
    CFlags operator&(const CFlags& other) const { return CFlags(*this) &= other; }
    CFlags operator|(const CFlags& other) const { return CFlags(*this) |= other; }
    CFlags operator^(const CFlags& other) const { return CFlags(*this) ^= other; }
    // Inverts this set in place and returns it.
    CFlags& operator~();
    // Whole bytes are compared, including the bits past the last flag, so two sets with equal
    // flags match only if those spare bits agree too.
    bool operator==(const CFlags& other) const { return count_ == other.count_ && bytes_ == other.bytes_; }
    bool operator!=(const CFlags& other) const { return !(*this == other); }
    bool operator<(const CFlags& other) const;

    UnicodeString getCommaText() const;
    void setCommaText(UnicodeString text);

    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    // Rounds up to whole bytes and gives at least one: counts 0 to 8 need 1 byte, 9 needs 2, 17
    // needs 3.
    static size_t ByteCount(int count) { return count <= 0 ? 1 : size_t(count - 1) / 8 + 1; }
    void ClearSpareBits();

    int count_ = 0;
    std::vector<uint8_t> bytes_;
};

}  // namespace UTL
