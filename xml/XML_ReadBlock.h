// The texts of one read: the decoded document, every attribute of every node as a name id and a
// place in that text, and each node's guid. Made by the reader, immutable afterwards (but for the
// guid texts it formats when first asked for), shared by the nodes, lists and attributes taken
// from it, and freed with the last of them.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/UnicodeString.h"
#include "platform/win/WinTypes.h"

namespace XML {

// One attribute of a read node, 8 bytes: a document has millions of them. Its value ends where
// the parser ended it, at a NUL (an empty value is the NUL that starts the extra bytes); a made-up
// guid is 16 random bytes, drawn when first asked for. Its length and whether it is ASCII are
// found when it is taken: most values are taken once, many never.
class AttributeRecord {
public:
    enum Form : uint8_t {
        kThroughAnsi,  // an XML attribute: its value as it comes back from the read's code page
        kPlain,        // character content: its value as the document has it
        kMadeGuid,     // a guid the reader made up: 16 random bytes
    };
    // The name word: a shared name's id, or with kOwnName the index of a name of the block's own.
    static constexpr uint32_t kOwnName = 0x800000u;
    static constexpr uint32_t kMostOwnNames = kOwnName;
    static constexpr uint32_t kGuidBytes = 16;
    // kind: the W3C node type (below 16).
    AttributeRecord(uint32_t name, uint32_t offset, uint8_t kind, Form form, bool inExtra)
        : bits_((name << 8) | (kind & 0xFu) | (uint32_t(form) << 4) | (inExtra ? kInExtra : 0)), offset(offset) {}
    uint32_t Name() const { return bits_ >> 8; }
    uint8_t Kind() const { return static_cast<uint8_t>(bits_ & 0xFu); }
    Form GetForm() const { return static_cast<Form>((bits_ >> 4) & 3u); }
    // The bytes are in the block's extra bytes, not in its text.
    bool InExtra() const { return (bits_ & kInExtra) != 0; }

private:
    static constexpr uint32_t kInExtra = 0x80;
    uint32_t bits_;

public:
    uint32_t offset;  // of the value's bytes in the block's text or extra bytes; for kMadeGuid its number
};
static_assert(sizeof(AttributeRecord) == 8, "an attribute record grew");

class CReadBlock {
public:
    // The extra bytes start with the NUL that empty values are.
    explicit CReadBlock(UINT codePage) : extra_(1, '\0'), codePage_(codePage) {}
    CReadBlock(const CReadBlock&) = delete;
    CReadBlock& operator=(const CReadBlock&) = delete;

    // Reading. The reader adds everything, then hands the decoded document over with SetText
    // (size bytes and a NUL after them; its values end with a NUL).
    void SetText(std::unique_ptr<char[]> bytes, size_t size) {
        text_ = std::move(bytes);
        textSize_ = size;
    }
    std::string& Extra() { return extra_; }
    std::vector<AttributeRecord>& RecordList() { return records_; }
    // Raises an exception past the names a record can tell apart.
    uint32_t AddOwnName(UnicodeString name);
    // The guid of the next node: a value of the text (or of the extra bytes), as the document has
    // it; or with made, a made-up guid's number.
    void AddGuid() { guids_.push_back(Guid{0, 0, false, false}); }
    void ReserveNodes(size_t n) { guids_.reserve(n); }
    void SetGuid(uint32_t node, uint32_t offset, uint32_t length, bool inExtra, bool made = false) {
        guids_[node] = Guid{offset, length, inExtra, made};
    }
    // The number of a new made-up guid (while reading; none is asked for before the read ends).
    // Its bytes are drawn from the system's random source when it is first asked for: most
    // made-up guids (those of results, parameters, list items) never are. The first draw happens
    // now, so that a read without a random source fails as a read.
    uint32_t AddMadeGuid();
    size_t Nodes() const { return guids_.size(); }

    // Looking.
    const AttributeRecord* Records() const { return records_.data(); }
    const AttributeRecord& Record(uint32_t index) const { return records_[index]; }
    std::string_view Bytes(const AttributeRecord& r) const {
        if (r.GetForm() == AttributeRecord::kMadeGuid) return MadeGuid(r.offset);
        return std::string_view(Base(r.InExtra()) + r.offset);
    }
    // The bytes of a value of the text or the extra bytes (not a made-up guid), and whether they
    // are all below 0x80, in one pass.
    std::string_view BytesOf(const AttributeRecord& r, bool& ascii) const;
    bool ValueIsEmpty(const AttributeRecord& r) const {
        return r.GetForm() != AttributeRecord::kMadeGuid && Base(r.InExtra())[r.offset] == '\0';
    }
    const UnicodeString& Name(const AttributeRecord& r) const { return NameOfWord(r.Name()); }
    // The text of a name word: a shared name's, or one of the block's own.
    const UnicodeString& NameOfWord(uint32_t word) const;
    UINT CodePage() const { return codePage_; }
    // The UTF-16 value and the 8-bit value in a code page, converted now.
    UnicodeString Value(const AttributeRecord& r) const;
    std::string AnsiValue(const AttributeRecord& r, UINT codePage) const;
    // The same 8-bit value into out, in the room it has where that suffices; of bytes beyond
    // ASCII (as BytesOf gives them).
    void AnsiValue(const AttributeRecord& r, UINT codePage, std::string& out) const;
    void BeyondAscii(const AttributeRecord& r, std::string_view bytes, UINT codePage, std::string& out) const;
    // The guid of a node, formatted on the first request; every node, list and copy of the read
    // shows the one text.
    const UnicodeString& GuidText(uint32_t node) const;
    // The same text for one caller: formatted now and not kept when nobody has asked for it yet.
    UnicodeString GuidTextCopy(uint32_t node) const;
    // The guid of a node without a text made of it: true with the 16 bytes that a made-up guid's
    // text shows; false with the document's text of it (UTF-8, in the block).
    bool GuidParts(uint32_t node, unsigned char* shown, std::string_view& utf8) const;

    // References from nodes, lists and attributes; one thread at a time.
    void Acquire() noexcept { ++refs_; }
    bool Release() noexcept { return --refs_ == 0; }

private:
    struct Guid {
        uint32_t offset, length;
        bool inExtra, made;
    };
    UnicodeString FormatGuid(uint32_t node) const;
    // The bytes of a made-up guid, drawn on the first request.
    std::string_view MadeGuid(uint32_t number) const;
    void Draw(unsigned char* bytes) const;
    const char* Base(bool inExtra) const { return inExtra ? extra_.data() : text_.get(); }
    std::unique_ptr<char[]> text_;
    size_t textSize_ = 0;
    std::string extra_;
    std::vector<AttributeRecord> records_;
    std::vector<UnicodeString> ownNames_;
    std::vector<Guid> guids_;
    mutable std::vector<std::unique_ptr<const UnicodeString>> guidTexts_;
    // The made-up guids' bytes, room for all of them at once, drawn one by one as asked for; a
    // bit for each that has been drawn; random bytes from one call for many guids.
    uint32_t madeGuids_ = 0;
    mutable std::unique_ptr<unsigned char[]> madeBytes_;
    mutable std::vector<uint64_t> madeDrawn_;
    mutable unsigned char pool_[4096];
    mutable size_t poolUsed_ = sizeof pool_;
    UINT codePage_;
    size_t refs_ = 0;
};

// Texts of the read are scanned eight bytes a word; the first byte of a word is its lowest.
static_assert(std::endian::native == std::endian::little, "the first byte of a word is its lowest");
constexpr uint64_t kByteHighBits = 0x8080808080808080ULL;
// The high bit of each NUL byte of a word, exact up to the first NUL (bytes past it may show
// as NULs too).
inline uint64_t NulFlags(uint64_t word) { return (word - 0x0101010101010101ULL) & ~word & kByteHighBits; }
// All bits of the bytes below the lowest flagged one (none when the lowest byte is flagged).
inline uint64_t BytesBeforeFirstFlag(uint64_t flags) { return ((flags & (0 - flags)) >> 7) - 1; }

inline std::string_view CReadBlock::BytesOf(const AttributeRecord& r, bool& ascii) const {
    // Eight bytes a step while eight are left before the end of the text (or of the extra
    // bytes), with its NUL: a value's NUL comes at the latest there.
    const char* const value = Base(r.InExtra()) + r.offset;
    const char* const end = r.InExtra() ? extra_.data() + extra_.size() + 1 : text_.get() + textSize_ + 1;
    const char* p = value;
    uint64_t high = 0;
    while (end - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        if (const uint64_t zero = NulFlags(word)) {
            // The lowest flagged byte is the first NUL; the bytes before it count.
            high |= word & kByteHighBits & BytesBeforeFirstFlag(zero);
            ascii = high == 0;
            return std::string_view(value, static_cast<size_t>(p - value) + static_cast<size_t>(__builtin_ctzll(zero) / 8));
        }
        high |= word & kByteHighBits;
        p += 8;
    }
    unsigned char any = 0;
    for (; *p; ++p)
        any |= static_cast<unsigned char>(*p);
    ascii = high == 0 && any < 0x80;
    return std::string_view(value, static_cast<size_t>(p - value));
}

inline BlockRef::BlockRef(CReadBlock* block) noexcept : block_(block) {
    if (block_) block_->Acquire();
}

inline void BlockRef::Release() noexcept {
    if (block_ && block_->Release()) delete block_;
}

// The guid text of 16 random bytes: a version-4 GUID in the registry form without its braces.
std::string GuidOfBytes(const unsigned char* bytes);
void GuidOfBytes(const unsigned char* bytes, std::string& out);
// The bytes into out: in the room it has where that suffices, else in room of their size
// (assigning to a short text would give it room for 30).
inline void AssignBytes(std::string& out, std::string_view bytes) {
    if (bytes.size() <= out.capacity())
        out.assign(bytes);
    else
        out = std::string(bytes);
}
// The 16 bytes that text shows: the random ones with the version and variant bits set.
void ShownGuidBytes(const unsigned char* drawn, unsigned char* shown);

// UTF-8 text as UTF-16, without a conversion for ASCII.
UnicodeString Widen(std::string_view utf8);

// UTF-8 text as it comes back from 8-bit text of the code page: what the code page cannot hold
// becomes "?".
UnicodeString ThroughAnsi(std::string_view utf8, UINT codePage);

}  // namespace XML
