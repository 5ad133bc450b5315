/*
 * Finds element objects by guid text in one open-addressed table. A text is first made into a Key:
 * a guid of the made-up form becomes two 64-bit words, while other text is hashed and referred to
 * where it lies. Probe then goes from the hash's slot to the matching slot or the first free one.
 * Lookups end there, while Place fills a free slot and copies other text into the pool. Keys are
 * not removed singly, so a free slot reliably ends a search.
 */
#include "xml/VARN_M_ObjectPtrMap.h"

#include <stdexcept>
#include <type_traits>

namespace VARN_M {

namespace {

// Both bits are cleared from a computed hash before they are set. kTaken keeps the hash of a
// stored key from being 0, and kText keeps a guid and a pool text from ever comparing equal. Probe
// starts from bit 7 upwards, so these bits do not influence the slot.
constexpr uint64_t kTaken = 1, kText = 2;

// Each step can be undone, so different inputs give different results.
uint64_t Mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
}

// One word is mixed before the two are joined, so that equal words do not cancel out. Keys made
// from text and from bytes must both be hashed here, or they would not find each other.
uint64_t GuidHash(uint64_t a, uint64_t b) {
    return (Mix(a ^ Mix(b)) & ~(kTaken | kText)) | kTaken;
}

// Upper-case hexadecimal digits; 0x10 for every other character (lower case is another text, kept
// as text). A table, not comparisons: the digits of a random guid would mispredict every other
// branch.
struct HexTable {
    uint8_t value[128];
    constexpr HexTable() : value() {
        for (int c = 0; c < 128; ++c)
            value[c] = c >= '0' && c <= '9'   ? uint8_t(c - '0')
                       : c >= 'A' && c <= 'F' ? uint8_t(c - 'A' + 10)
                                              : 0x10;
    }
};
constexpr HexTable kHex;

template <typename Char>
uint8_t HexDigit(Char c) {
    // A plain char may be signed; without the conversion a byte above 0x7F could become a negative
    // index.
    const auto u = static_cast<std::make_unsigned_t<Char>>(c);
    return u < 128 ? kHex.value[u] : 0x10;
}

// The places of the 32 digits in the made-up form.
struct DigitPlaces {
    uint8_t at[32];
    constexpr DigitPlaces() : at() {
        int n = 0;
        // Leaves out the four hyphens: at[7] is 7, at[8] is 9, and at[16], where the second word
        // begins, is 19.
        for (int i = 0; i < 36; ++i)
            if (i != 8 && i != 13 && i != 18 && i != 23) at[n++] = uint8_t(i);
    }
};
constexpr DigitPlaces kDigits;

// The 16 bytes of a guid in the made-up form, as two words of its digits in order; false for any
// other text.
template <typename Char>
bool GuidWords(std::basic_string_view<Char> text, uint64_t& a, uint64_t& b) {
    // The length is tested first, which keeps the indexes that follow within the text.
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return false;
    uint64_t words[2] = {0, 0};
    uint8_t bad = 0;
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < 16; ++i) {
            const uint8_t d = HexDigit(text[kDigits.at[w * 16 + i]]);
            // Valid digits are at most 0x0F, so bit 0x10 survives here only if some character was
            // no digit. One test after the loop then covers all 32, and a and b stay untouched on
            // failure.
            bad |= d;
            words[w] = (words[w] << 4) | (d & 0xFu);
        }
    if (bad & 0x10) return false;
    a = words[0];
    b = words[1];
    return true;
}

}  // namespace

template <typename Char>
CObjectPtrMap::Key CObjectPtrMap::MakeKey(std::basic_string_view<Char> text) {
    Key key{};
    if (GuidWords(text, key.a, key.b)) {
        key.hash = GuidHash(key.a, key.b);
        return key;
    }
    // Hashed by code unit, so that 8-bit ASCII and its UTF-16 text hash the same.
    uint64_t h = 0x9E3779B97F4A7C15ull ^ text.size();
    for (Char c : text)
        h = (h ^ static_cast<std::make_unsigned_t<Char>>(c)) * 0x100000001B3ull;
    key.hash = (Mix(h) & ~(kTaken | kText)) | kTaken | kText;
    // Borrowed, not copied: the characters must stay in place until Place has put them into the
    // pool.
    key.text = text.data();
    key.length = text.size();
    return key;
}

template <typename Char>
bool CObjectPtrMap::Same(const Slot& slot, const Key& key) const {
    // The hash includes the kText bit, so past this line both sides are of the same sort and a and
    // b mean the same thing in each.
    if (slot.hash != key.hash) return false;
    if (!(key.hash & kText)) return slot.a == key.a && slot.b == key.b;
    if (slot.b != key.length) return false;
    const char16_t* stored = pool_.data() + slot.a;
    const Char* given = static_cast<const Char*>(key.text);
    for (size_t i = 0; i < key.length; ++i)
        if (stored[i] != static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(given[i])))
            return false;
    return true;
}

template <typename Char>
size_t CObjectPtrMap::Probe(const Key& key) const {
    // Works only for a power of two: with 16 slots the mask is 15, and the slot after 15 is 0. The
    // table must not be empty, which callers ensure by checking size_ or growing first; the free
    // quarter makes the loop end.
    const size_t mask = slots_.size() - 1;
    for (size_t i = (key.hash >> 7) & mask;; i = (i + 1) & mask)
        if (slots_[i].hash == 0 || Same<Char>(slots_[i], key)) return i;
}

template <typename Char>
CStr_DBBase* CObjectPtrMap::FindKey(std::basic_string_view<Char> text) const {
    if (size_ == 0) return nullptr;
    const Slot& slot = slots_[Probe<Char>(MakeKey(text))];
    return slot.hash ? slot.object : nullptr;
}

template <typename Char>
CStr_DBBase*& CObjectPtrMap::Place(const Key& key, bool& fresh) {
    // Growing comes before probing, since it moves the slots. With 16 slots the 12th key still
    // fits (48 > 48 is false) and the 13th doubles the table (52 > 48). The test runs before the
    // key is looked up, so storing under a known key can grow the table too.
    if ((size_ + 1) * 4 > slots_.size() * 3) Grow(slots_.empty() ? 16 : slots_.size() * 2);
    Slot& slot = slots_[Probe<Char>(key)];
    fresh = slot.hash == 0;
    if (fresh) {
        slot.hash = key.hash;
        if (key.hash & kText) {
            // An offset rather than a pointer, because the pool may move as it grows.
            slot.a = pool_.size();
            slot.b = key.length;
            for (Char c : std::basic_string_view<Char>(static_cast<const Char*>(key.text), key.length))
                pool_.push_back(static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(c)));
        } else {
            slot.a = key.a;
            slot.b = key.b;
        }
        slot.object = nullptr;
        ++size_;
    }
    return slot.object;
}

// slots must be a power of two with room for every stored key. The keys already differ, so only a
// free slot is sought, without comparing; pool offsets stay valid.
void CObjectPtrMap::Grow(size_t slots) {
    std::vector<Slot> old(slots);
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (!s.hash) continue;
        size_t i = (s.hash >> 7) & mask;
        while (slots_[i].hash)
            i = (i + 1) & mask;
        slots_[i] = s;
    }
}

void CObjectPtrMap::clear() {
    // Swapping with an empty vector releases the memory, which the vector's own clear would keep.
    std::vector<Slot>().swap(slots_);
    std::u16string().swap(pool_);
    size_ = 0;
}

void CObjectPtrMap::reserve(size_t n) {
    size_t slots = 16;
    // The same limit as in Place: 12 keys fit in 16 slots, 13 need 32, and 100 need 256.
    while (slots * 3 < n * 4)
        slots *= 2;
    if (slots > slots_.size()) Grow(slots);
}

CStr_DBBase*& CObjectPtrMap::operator[](const UnicodeString& key) {
    bool fresh = false;
    return Place<char16_t>(MakeKey(key.view()), fresh);
}

CStr_DBBase* CObjectPtrMap::at(const UnicodeString& key) const {
    const Slot* slot = size_ == 0 ? nullptr : &slots_[Probe<char16_t>(MakeKey(key.view()))];
    // A null stored under the key does not throw; it is returned.
    if (!slot || !slot->hash) throw std::out_of_range("no element object has that guid");
    return slot->object;
}

CStr_DBBase* CObjectPtrMap::Find(std::u16string_view key) const {
    return FindKey(key);
}

CStr_DBBase* CObjectPtrMap::FindAscii(std::string_view key) const {
    return FindKey(key);
}

bool CObjectPtrMap::Assign(std::u16string_view key, CStr_DBBase* object) {
    return Assign(MakeKey(key), object);
}

bool CObjectPtrMap::AssignAscii(std::string_view key, CStr_DBBase* object) {
    bool fresh = false;
    Place<char>(MakeKey(key), fresh) = object;
    return fresh;
}

CObjectPtrMap::Key CObjectPtrMap::KeyOf(std::u16string_view text) {
    return MakeKey(text);
}

CObjectPtrMap::Key CObjectPtrMap::KeyOfAscii(std::string_view text) {
    Key key = MakeKey(text);
    // Tells Assign to read the characters as 8-bit; a guid key has none to read.
    key.narrow = true;
    return key;
}

CObjectPtrMap::Key CObjectPtrMap::KeyOfGuidBytes(const unsigned char* bytes) {
    // The digits of the text in order are the bytes in order: each word is eight of them, the
    // first the highest.
    uint64_t words[2] = {0, 0};
    // The bytes 1A 2B at the start match a text beginning "1A2B". Exactly 16 bytes are read.
    for (int i = 0; i < 16; ++i)
        words[i / 8] = (words[i / 8] << 8) | bytes[i];
    Key key{};
    key.a = words[0];
    key.b = words[1];
    key.hash = GuidHash(key.a, key.b);
    return key;
}

bool CObjectPtrMap::Assign(const Key& key, CStr_DBBase* object) {
    bool fresh = false;
    (key.narrow ? Place<char>(key, fresh) : Place<char16_t>(key, fresh)) = object;
    return fresh;
}

}  // namespace VARN_M
