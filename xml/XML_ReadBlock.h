// The texts of one read: the decoded document, every attribute of every node as a name id and a
// place in that text, and each node's guid. Made by the reader, immutable afterwards (but for the
// guid texts it formats when first asked for), shared by the nodes, lists and attributes taken
// from it, and freed with the last of them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/UnicodeString.h"
#include "platform/win/WinTypes.h"

namespace XML {

// One attribute of a read node, 16 bytes.
struct AttributeRecord {
    enum Form : uint8_t {
        kThroughAnsi,  // an XML attribute: its value as it comes back from the read's code page
        kPlain,        // character content: its value as the document has it
        kMadeGuid,     // a guid the reader made up: 16 random bytes
    };
    uint32_t name;    // a shared name's id, or with kOwnName the index of a name of the block's own
    uint32_t offset;  // of the value's bytes in the block's text (in its extra bytes for kMadeGuid)
    uint32_t length;
    uint8_t kind;
    Form form;
    bool ascii;    // the value's bytes are all below 0x80
    bool inExtra;  // the bytes are in the block's extra bytes, not in its text
    static constexpr uint32_t kOwnName = 0x80000000u;
};
static_assert(sizeof(AttributeRecord) == 16, "an attribute record grew");

class CReadBlock {
public:
    CReadBlock(UINT codePage, const std::u16string* roundTrip) : codePage_(codePage), roundTrip_(roundTrip) {}
    CReadBlock(const CReadBlock&) = delete;
    CReadBlock& operator=(const CReadBlock&) = delete;

    // Reading. The reader adds everything, then hands the decoded document over with SetText.
    void SetText(std::string text) { text_ = std::move(text); }
    std::string& Extra() { return extra_; }
    std::vector<AttributeRecord>& RecordList() { return records_; }
    uint32_t AddOwnName(UnicodeString name) {
        ownNames_.push_back(std::move(name));
        return static_cast<uint32_t>(ownNames_.size() - 1) | AttributeRecord::kOwnName;
    }
    // The guid of the next node: a value of the text (or of the extra bytes), as the document has
    // it; or with made, 16 made-up bytes of the extra bytes.
    void AddGuid() { guids_.push_back(Guid{0, 0, false, false}); }
    void SetGuid(uint32_t node, uint32_t offset, uint32_t length, bool inExtra, bool made = false) {
        guids_[node] = Guid{offset, length, inExtra, made};
    }
    size_t Nodes() const { return guids_.size(); }

    // Looking.
    const AttributeRecord* Records() const { return records_.data(); }
    const AttributeRecord& Record(uint32_t index) const { return records_[index]; }
    std::string_view Bytes(const AttributeRecord& r) const {
        const std::string& from = r.inExtra ? extra_ : text_;
        return std::string_view(from.data() + r.offset, r.length);
    }
    const UnicodeString& Name(const AttributeRecord& r) const;
    UINT CodePage() const { return codePage_; }
    // The UTF-16 value and the 8-bit value in a code page, converted now.
    UnicodeString Value(const AttributeRecord& r) const;
    std::string AnsiValue(const AttributeRecord& r, UINT codePage) const;
    // The guid of a node, formatted on the first request; every node, list and copy of the read
    // shows the one text.
    const UnicodeString& GuidText(uint32_t node) const;

    // References from nodes, lists and attributes; one thread at a time.
    void Acquire() noexcept { ++refs_; }
    bool Release() noexcept { return --refs_ == 0; }

private:
    struct Guid {
        uint32_t offset, length;
        bool inExtra, made;
    };
    std::string text_;
    std::string extra_;
    std::vector<AttributeRecord> records_;
    std::vector<UnicodeString> ownNames_;
    std::vector<Guid> guids_;
    mutable std::vector<std::unique_ptr<const UnicodeString>> guidTexts_;
    UINT codePage_;
    const std::u16string* roundTrip_;
    size_t refs_ = 0;
};

inline BlockRef::BlockRef(CReadBlock* block) noexcept : block_(block) {
    if (block_) block_->Acquire();
}

inline void BlockRef::Release() noexcept {
    if (block_ && block_->Release()) delete block_;
}

// The guid text of 16 random bytes: a version-4 GUID in the registry form without its braces.
std::string GuidOfBytes(const unsigned char* bytes);

// UTF-8 text as UTF-16, without a conversion for ASCII.
UnicodeString Widen(std::string_view utf8);

// UTF-8 text as it comes back from 8-bit text of the code page: what the code page cannot hold
// becomes "?". roundTrip is the code page's table (RoundTripTable), or null.
UnicodeString ThroughAnsi(std::string_view utf8, UINT codePage, const std::u16string* roundTrip);
// What each character of the basic plane becomes on its way through the single-byte code page
// and back; built once per code page. Null for a code page that is not single-byte.
const std::u16string* RoundTripTable(UINT codePage);

}  // namespace XML
