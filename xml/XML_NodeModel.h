// The flat node list in which every XML exchange travels: one node per element, each naming its
// parent by the parent's guid, with the element's attributes and its character content.
//
// A list read from XML keeps its texts in one block per read (XML_ReadBlock.h): the decoded
// document, the attributes as name ids and places in that text, and each node's guid. Nodes and
// attribute lists refer to the block and convert on access; a change (a setter, or a list handed
// out for change) gives the node or attribute texts of its own. A list and its copies belong to
// one thread at a time: they share the block without locking.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/CodePage.h"

namespace XML {

class CReadBlock;
class AttributeRecord;

// A shared reference to a read's block; null for what was not read.
class BlockRef {
public:
    BlockRef() = default;
    explicit BlockRef(CReadBlock* block) noexcept;
    BlockRef(const BlockRef& other) noexcept : BlockRef(other.block_) {}
    BlockRef(BlockRef&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    BlockRef& operator=(const BlockRef& other) noexcept {
        BlockRef copy(other);
        std::swap(block_, copy.block_);
        return *this;
    }
    BlockRef& operator=(BlockRef&& other) noexcept {
        std::swap(block_, other.block_);
        return *this;
    }
    ~BlockRef() { Release(); }
    CReadBlock* get() const { return block_; }
    CReadBlock* operator->() const { return block_; }
    explicit operator bool() const { return block_ != nullptr; }
    void reset() noexcept {
        Release();
        block_ = nullptr;
    }

private:
    void Release() noexcept;
    CReadBlock* block_ = nullptr;
};

// A name (of an element or an attribute) from the process's table of shared names. A document has
// few names but millions of attributes, so the reader gives each of them the one shared text of
// its name instead of a copy; the id is the name's place in the table. Null when the name is not
// shared.
struct SharedName {
    const UnicodeString* text = nullptr;
    uint32_t id = 0;
};
constexpr uint32_t kNoNameId = 0xFFFFFFFF;
// The shared text of a name given in UTF-8; null when the name is too long or the table is full
// (a document with ever new names shares no more of them, and its attributes own their names).
SharedName ShareName(std::string_view utf8);
SharedName ShareName(std::u16string_view name);
// The text of a shared name's id.
const UnicodeString& SharedNameText(uint32_t id);

// The empty text that empty names and guids read as.
const UnicodeString& NoText();

// The name of a node or an attribute: a shared name's id, or (rarely: a name too long, or one
// past the table's bound) a text of its own. One word, so that an attribute stays small: the
// lowest bit tells an own text, which every copy copies and each holder frees.
class CNameText {
public:
    CNameText() = default;
    explicit CNameText(SharedName shared) noexcept : bits_(shared.text ? (uintptr_t(shared.id) + 1) << 1 : 0) {}
    // Shared when the table takes it, else a text of its own; empty text is no text at all.
    explicit CNameText(const UnicodeString& name);
    CNameText(const CNameText& other);
    CNameText(CNameText&& other) noexcept : bits_(other.bits_) { other.bits_ = 0; }
    CNameText& operator=(const CNameText& other) {
        CNameText copy(other);
        std::swap(bits_, copy.bits_);
        return *this;
    }
    CNameText& operator=(CNameText&& other) noexcept {
        std::swap(bits_, other.bits_);
        return *this;
    }
    ~CNameText() {
        if (bits_ & kOwn) delete Own();
    }

    const UnicodeString& Get() const {
        return bits_ == 0 ? XML::NoText() : (bits_ & kOwn) ? *Own() : SharedNameText(Id());
    }
    // The shared name's id; kNoNameId for an own or empty name.
    uint32_t Id() const { return bits_ == 0 || (bits_ & kOwn) ? kNoNameId : static_cast<uint32_t>((bits_ >> 1) - 1); }
    // Whether the text is the holder's own (not from the shared table).
    bool IsOwn() const { return (bits_ & kOwn) != 0; }

private:
    static constexpr uintptr_t kOwn = 1;
    static_assert(alignof(UnicodeString) > 1, "the lowest bit of a text's address must be free");
    const UnicodeString* Own() const { return reinterpret_cast<const UnicodeString*>(bits_ & ~kOwn); }

    uintptr_t bits_ = 0;
};

// Text of which every character is below 0x80 (the giver makes sure): the same in UTF-16 and in
// every code page.
struct AsciiText {
    std::string_view text;
};

// One attribute, or one piece of character content under the DOM name of its node ("#text",
// "#cdata-section", "#comment"). The kind is the W3C node type it came from; nothing reads it.
// A value is UTF-16 text, ASCII bytes, or (taken from a read node) a place in the read's block.
class CAttribute {
public:
    CAttribute() : wide_() {}
    CAttribute(const UnicodeString& name, const UnicodeString& value, uint8_t kind)
        : name_(name), wide_(value), kind_(kind) {}
    CAttribute(const UnicodeString& name, UnicodeString&& value, uint8_t kind)
        : name_(name), wide_(std::move(value)), kind_(kind) {}
    // A shared name (not null); takes the value over instead of copying it.
    CAttribute(SharedName name, UnicodeString&& value, uint8_t kind) noexcept
        : name_(name), wide_(std::move(value)), kind_(kind) {}
    CAttribute(SharedName name, AsciiText value, uint8_t kind)
        : name_(name), ascii_(value.text), kind_(kind), form_(kAscii) {}
    CAttribute(const UnicodeString& name, AsciiText value, uint8_t kind)
        : name_(name), ascii_(value.text), kind_(kind), form_(kAscii) {}
    // The attribute of a read node as its block holds it.
    CAttribute(const CReadBlock& block, const AttributeRecord& record);
    CAttribute(const CAttribute& other);
    CAttribute(CAttribute&& other) noexcept;
    CAttribute& operator=(const CAttribute& other);
    CAttribute& operator=(CAttribute&& other) noexcept;
    ~CAttribute() { DestroyValue(); }

    const UnicodeString& GetName() const { return name_.Get(); }
    // The shared name's id; kNoNameId for a name of its own.
    uint32_t NameId() const { return name_.Id(); }
    UnicodeString GetValue() const;
    // The value in that code page (CP_ACP: the process's ANSI code page), as 8-bit text.
    AnsiString AnsiValue(UINT codePage = CP_ACP) const;
    bool ValueIsEmpty() const;
    uint8_t GetKind() const { return kind_; }
    void SetName(const UnicodeString& name) { name_ = CNameText(name); }
    // The value is 8-bit text of the ANSI code page.
    void SetValue(const AnsiString& value);
    void SetKind(uint8_t kind) { kind_ = kind; }
    // Whether the name is the attribute's own text rather than a shared one.
    bool OwnsName() const { return name_.IsOwn(); }

private:
    enum Form : uint8_t { kWide, kAscii, kBlock };
    struct BlockValue {
        CReadBlock* block;  // one reference held
        uint32_t record;
    };
    void DestroyValue() noexcept;
    void CopyValue(const CAttribute& other);
    void MoveValue(CAttribute&& other) noexcept;

    CNameText name_;
    union {
        UnicodeString wide_;  // kWide
        std::string ascii_;   // kAscii
        BlockValue block_;    // kBlock
    };
    uint8_t kind_ = 0;
    Form form_ = kWide;
};

// Insertion order; a repeated name stays in the list. Callers take its size and index it; a
// vector serves them as a double-ended queue would.
using TAttributesList = std::vector<CAttribute>;

// One attribute as a reader sees it in place: in a read node's block or in a list of its own.
class CAttributeRef {
public:
    CAttributeRef(const CReadBlock* block, const AttributeRecord* record) : block_(block), record_(record) {}
    explicit CAttributeRef(const CAttribute* attribute) : attribute_(attribute) {}
    const UnicodeString& GetName() const;
    uint32_t NameId() const;
    AnsiString AnsiValue(UINT codePage = CP_ACP) const;
    // The same into out, in the room it has where that suffices.
    void AnsiValue(UINT codePage, AnsiString& out) const;
    bool ValueIsEmpty() const;
    // True with the value's bytes when they are its text in every code page (ASCII in a read
    // node's block); false for every other value, which AnsiValue converts.
    bool AsciiBytes(std::string_view& bytes) const;

private:
    void OtherAnsiValue(UINT codePage, AnsiString& out) const;

    const CReadBlock* block_ = nullptr;
    const AttributeRecord* record_ = nullptr;
    const CAttribute* attribute_ = nullptr;
};

class CAttributes {
public:
    CAttributes() = default;
    // A read node's attributes: count records of the block from first on.
    CAttributes(BlockRef block, uint32_t first, uint32_t count) : block_(std::move(block)), first_(first), count_(count) {}
    CAttributes(const CAttributes& other);
    CAttributes(CAttributes&& other) noexcept = default;
    CAttributes& operator=(const CAttributes& other);
    CAttributes& operator=(CAttributes&& other) noexcept = default;
    ~CAttributes() = default;

    void Clear();
    void Reserve(size_t n) { Own().reserve(n); }
    void Add(const CAttribute& attribute) { Own().push_back(attribute); }
    void Add(CAttribute&& attribute) { Own().push_back(std::move(attribute)); }
    void Add(const UnicodeString& name, const UnicodeString& value, uint8_t kind) { Own().emplace_back(name, value, kind); }
    void Add(const UnicodeString& name, UnicodeString&& value, uint8_t kind) {
        Own().emplace_back(name, std::move(value), kind);
    }
    void Add(SharedName name, UnicodeString&& value, uint8_t kind) { Own().emplace_back(name, std::move(value), kind); }
    TAttributesList GetList() const { return List(); }
    // The list itself, for readers that only look (a read node's list is made on the first look).
    const TAttributesList& List() const;
    // For change: the attributes become the list's own.
    TAttributesList& List() { return Own(); }
    size_t Size() const;
    // Every attribute in order, in place.
    template <typename F>
    void ForEach(F&& f) const;
    // Sets the count of a read node's records (the reader, once it knows them all).
    void SetCount(uint32_t count) { count_ = count; }

private:
    TAttributesList& Own();
    bool Read() const { return block_ && !owned_; }

    BlockRef block_;  // while the attributes are a read node's records
    uint32_t first_ = 0, count_ = 0;
    mutable std::unique_ptr<TAttributesList> list_;  // the list: own, or made from the records
    bool owned_ = false;                             // list_ is the attributes, not the records
};

// A text that nodes hold together without copies of their own. Null for empty text.
using SharedText = std::shared_ptr<const UnicodeString>;
SharedText MakeSharedText(const UnicodeString& text);

// One element: its name, its own key, its parent's key (empty for the root) and its attributes.
// A node read from XML finds its guid and its parent's in the read's block: its parent by index,
// a guid made up by the reader formatted when first asked for.
class CNode {
public:
    static constexpr uint32_t kNoParent = 0xFFFFFFFF;
    CNode() = default;
    CNode(const UnicodeString& name, const UnicodeString& guid, const UnicodeString& parentGuid)
        : name_(name), guid_(MakeSharedText(guid)), parentGuid_(MakeSharedText(parentGuid)) {}
    // A read node: number index of the block, with its parent's index and its attributes.
    CNode(CNameText name, BlockRef block, uint32_t index, uint32_t parent, CAttributes attributes)
        : name_(std::move(name)),
          block_(std::move(block)),
          index_(index),
          parent_(parent),
          ownGuid_(false),
          ownParentGuid_(false),
          attributes_(std::move(attributes)) {}

    void Set(const UnicodeString& name, const UnicodeString& guid, const UnicodeString& parentGuid) {
        // The texts may be this node's own (its guid, for one): copied before anything changes.
        CNameText newName(name);
        SharedText newGuid = MakeSharedText(guid), newParentGuid = MakeSharedText(parentGuid);
        name_ = std::move(newName);
        guid_ = std::move(newGuid);
        parentGuid_ = std::move(newParentGuid);
        ownGuid_ = ownParentGuid_ = true;
        attributes_.Clear();
    }
    void SetName(const UnicodeString& name) { name_ = CNameText(name); }
    // A shared name (not null).
    void SetName(SharedName name) { name_ = CNameText(name); }
    void SetGuid(const UnicodeString& guid) {
        guid_ = MakeSharedText(guid);
        ownGuid_ = true;
    }
    // The node's guid becomes the value of its attribute at that index (which must exist).
    void SetGuidFromAttribute(size_t index);
    void SetParentGuid(const UnicodeString& parentGuid) {
        parentGuid_ = MakeSharedText(parentGuid);
        ownParentGuid_ = true;
    }
    // A text that other nodes may hold too.
    void SetParentGuid(SharedText parentGuid) {
        parentGuid_ = std::move(parentGuid);
        ownParentGuid_ = true;
    }
    const UnicodeString& GetName() const { return name_.Get(); }
    // The shared name's id; kNoNameId for a name of its own.
    uint32_t NameId() const { return name_.Id(); }
    const UnicodeString& GetGuid() const;
    // The guid as a text of the caller's own: a read node's is not kept for later requests when
    // none came before (a reader that takes each node once spares the read a text per node).
    UnicodeString GuidCopy() const;
    const UnicodeString& GetParentGuid() const;

    void AddAttribute(const UnicodeString& name, const UnicodeString& value, uint8_t kind) {
        attributes_.Add(name, value, kind);
    }
    void AddAttribute(const UnicodeString& name, UnicodeString&& value, uint8_t kind) {
        attributes_.Add(name, std::move(value), kind);
    }
    void AddAttribute(SharedName name, UnicodeString&& value, uint8_t kind) {
        attributes_.Add(name, std::move(value), kind);
    }
    void AddAttribute(CAttribute&& attribute) { attributes_.Add(std::move(attribute)); }
    void SetAttributes(const CAttributes& attributes) { attributes_ = attributes; }
    void SetAttributes(CAttributes&& attributes) { attributes_ = std::move(attributes); }
    CAttributes GetAttributes() const { return attributes_; }
    const CAttributes& Attributes() const { return attributes_; }
    CAttributes& Attributes() { return attributes_; }
    // The attributes of a read node, for its reader.
    CAttributes& ReadAttributes() { return attributes_; }
    // For readers of a read list: the read the node came from (null for one made otherwise), its
    // index there while its guid is the read's, and its parent's index while its parent guid is
    // the read's (kNoParent otherwise).
    const CReadBlock* ReadBlock() const { return block_.get(); }
    uint32_t ReadIndex() const { return block_ && !ownGuid_ ? index_ : kNoParent; }
    uint32_t ReadParentIndex() const { return block_ && !ownParentGuid_ ? parent_ : kNoParent; }

private:
    CNameText name_;
    BlockRef block_;  // the read the node came from
    uint32_t index_ = 0, parent_ = kNoParent;
    SharedText guid_;        // when ownGuid_
    SharedText parentGuid_;  // when ownParentGuid_; never changed in place: other nodes may hold it
    bool ownGuid_ = true, ownParentGuid_ = true;
    CAttributes attributes_;
};

// Parents before their children, in document order when read from XML.
using CNodes = std::deque<CNode>;

}  // namespace XML

namespace VARN_M {

// The value of the first attribute of that name (exact, case-sensitive) in the ANSI code page;
// empty text when there is none.
AnsiString FindAttributeValue(const UnicodeString& name, const XML::CAttributes& attributes);

}  // namespace VARN_M

#include "xml/XML_ReadBlock.h"

namespace XML {

// The walk to a data set asks these of every attribute: inline, where a read's record answers.
inline uint32_t CAttributeRef::NameId() const {
    if (attribute_) return attribute_->NameId();
    const uint32_t name = record_->Name();
    return name & AttributeRecord::kOwnName ? kNoNameId : name;
}

inline bool CAttributeRef::AsciiBytes(std::string_view& bytes) const {
    if (attribute_ || record_->GetForm() == AttributeRecord::kMadeGuid) return false;
    bool ascii = false;
    const std::string_view value = block_->BytesOf(*record_, ascii);
    if (ascii) bytes = value;
    return ascii;
}

// A read's ASCII value, the usual one, goes into out here; others are converted.
inline void CAttributeRef::AnsiValue(UINT codePage, AnsiString& out) const {
    if (!attribute_ && record_->GetForm() != AttributeRecord::kMadeGuid) {
        bool ascii = false;
        const std::string_view bytes = block_->BytesOf(*record_, ascii);
        if (ascii) return AssignBytes(out.str(), bytes);
        return block_->BeyondAscii(*record_, bytes, codePage, out.str());
    }
    OtherAnsiValue(codePage, out);
}

inline bool CAttributeRef::ValueIsEmpty() const {
    return attribute_ ? attribute_->ValueIsEmpty() : block_->ValueIsEmpty(*record_);
}

template <typename F>
void CAttributes::ForEach(F&& f) const {
    if (Read()) {
        const AttributeRecord* r = block_->Records() + first_;
        for (uint32_t i = 0; i < count_; ++i)
            f(CAttributeRef(block_.get(), r + i));
        return;
    }
    if (!list_) return;
    for (const CAttribute& a : *list_)
        f(CAttributeRef(&a));
}

}  // namespace XML
