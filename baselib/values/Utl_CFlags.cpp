/*
 * Packs flags eight to a byte: flag i is bit i % 8 of byte i / 8. Tests and ordering work on whole
 * bytes, which is right only while the spare bits of the last byte are 0, so operations that could
 * set them end with ClearSpareBits.
 */
#include "baselib/values/Utl_CFlags.h"

#include <algorithm>

#include "platform/vcl/IntParse.h"
#include "platform/vcl/StringList.h"

namespace UTL {

// bytes_ is sized from count_, so count_ must be declared before it in the class.
CFlags::CFlags(int count) : count_(count < 0 ? 0 : count), bytes_(ByteCount(count_), 0) {}

CFlags::CFlags(int count, bool value) : CFlags(count) {
    if (value) SetFlags();
}

CFlags::CFlags(const CFlags& source, int count) : CFlags(source) { setCount(count); }

// Bits above the count in the last byte are always 0; a count of 0 holds a cleared byte.
void CFlags::ClearSpareBits() {
    if (count_ == 0) {
        bytes_[0] = 0;
        return;
    }
    // With 10 flags the mask is (1 << 2) - 1 = 3, which keeps flags 8 and 9. A multiple of 8 is
    // left out because its mask would be 0 and wipe a full byte.
    if (count_ % 8 != 0) bytes_.back() &= static_cast<uint8_t>((1u << (count_ % 8)) - 1);
}

// Flags below both counts keep their values. Shrinking from 12 to 3 drops flags 3 to 11, and
// growing back brings them in false.
void CFlags::setCount(int count) {
    if (count < 0) count = 0;
    size_t n = ByteCount(count);
    if (n != bytes_.size()) {
        std::vector<uint8_t> grown(n, 0);
        size_t keep = ByteCount(std::min(count, count_));
        std::copy(bytes_.begin(), bytes_.begin() + std::min({keep, n, bytes_.size()}), grown.begin());
        bytes_.swap(grown);
    }
    int old = count_;
    count_ = count;
    // Flags between the old and the new count come in false.
    for (int i = old; i < count_ && i < int(bytes_.size() * 8); ++i) bytes_[size_t(i) / 8] &= uint8_t(~(1u << (i % 8)));
    ClearSpareBits();
}

// The index is not checked and must be below the count; a set spare bit would upset the byte-wise
// tests.
void CFlags::setItem(int index, bool value) {
    uint8_t bit = uint8_t(1u << (index % 8));
    if (value)
        bytes_[size_t(index) / 8] |= bit;
    else
        bytes_[size_t(index) / 8] &= uint8_t(~bit);
}

// Answers whether the flag changed.
bool CFlags::SetFlag(int index, bool value) {
    if (getItem(index) == value) return false;
    setItem(index, value);
    return true;
}

void CFlags::SetFlags() {
    std::fill(bytes_.begin(), bytes_.end(), 0xFF);
    ClearSpareBits();
}

void CFlags::ClearFlags() { std::fill(bytes_.begin(), bytes_.end(), 0); }

// The mask selects which flags get the value; the others, and those beyond the shorter count, stay
// as they are.
void CFlags::SetFlags(const CFlags& mask, bool value) {
    int n = std::min(count_, mask.count_);
    for (int i = 0; i < n; ++i)
        if (mask.getItem(i)) setItem(i, value);
}

bool CFlags::AreAllFlagsFalse() const {
    return std::all_of(bytes_.begin(), bytes_.end(), [](uint8_t b) { return b == 0; });
}

// An empty set answers false here although AreAllFlagsFalse answers true for it. With 10 flags,
// byte 0 must be 0xFF and byte 1 must be 3.
bool CFlags::AreAllFlagsTrue() const {
    if (count_ == 0) return false;
    size_t full = size_t(count_) / 8;
    for (size_t i = 0; i < full; ++i)
        if (bytes_[i] != 0xFF) return false;
    if (count_ % 8 != 0) return bytes_[full] == uint8_t((1u << (count_ % 8)) - 1);
    return true;
}

bool CFlags::Assign(const CFlags& other) {
    if (this == &other || *this == other) return false;
    *this = other;
    return true;
}

// Null clears the flags but keeps the count, and answers true even if they were all false before.
bool CFlags::Assign(const CFlags* other) {
    if (!other) {
        ClearFlags();
        return true;
    }
    return Assign(*other);
}

void CFlags::Assign(const CIntVector& values) {
    setCount(int(values.size()));
    for (unsigned i = 0; i < values.size(); ++i) setItem(int(i), values[i] != 0);
}

CFlags& CFlags::operator&=(const CFlags& other) {
    size_t n = std::min(bytes_.size(), other.bytes_.size());
    for (size_t i = 0; i < n; ++i) bytes_[i] &= other.bytes_[i];
    ClearSpareBits();
    return *this;
}

// A longer operand can bring in bits above this count, which are cleared afterwards; the count
// itself stays.
CFlags& CFlags::operator|=(const CFlags& other) {
    size_t n = std::min(bytes_.size(), other.bytes_.size());
    for (size_t i = 0; i < n; ++i) bytes_[i] |= other.bytes_[i];
    ClearSpareBits();
    return *this;
}

CFlags& CFlags::operator^=(const CFlags& other) {
    size_t n = std::min(bytes_.size(), other.bytes_.size());
    for (size_t i = 0; i < n; ++i) bytes_[i] ^= other.bytes_[i];
    ClearSpareBits();
    return *this;
}

// Inverts this object in place, unlike the built-in operator, which yields a new value.
CFlags& CFlags::operator~() {
    for (uint8_t& b : bytes_) b = uint8_t(~b);
    ClearSpareBits();
    return *this;
}

// The count decides before the values, so a shorter set sorts first whatever it holds.
bool CFlags::operator<(const CFlags& other) const {
    if (count_ != other.count_) return count_ < other.count_;
    return bytes_ < other.bytes_;
}

UnicodeString CFlags::getCommaText() const {
    std::u16string s;
    for (int i = 0; i < count_; ++i) {
        if (i > 0) s += u',';
        s += getItem(i) ? u'1' : u'0';
    }
    return UnicodeString(std::move(s));
}

// The count follows the number of items and is set first, so that setItem has room. An item that
// is no number counts as false: "1,x,7,0" gives true, false, true, false.
void CFlags::setCommaText(UnicodeString text) {
    TStringList items;
    items.CommaText(text);
    setCount(items.Count());
    for (int i = 0; i < items.Count(); ++i) {
        int32_t v = 0;
        setItem(i, vcl::ParseInt32(items[i].view(), v) && v != 0);
    }
}

}  // namespace UTL
