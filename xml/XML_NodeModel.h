// The flat node list in which every XML exchange travels: one node per element, each naming its
// parent by the parent's guid, with the element's attributes and its character content.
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

// A name (of an element or an attribute) from the process's table of shared names. A document has
// few names but millions of attributes, so the reader gives each of them the one shared text of
// its name instead of a copy. Null when the name is not shared.
struct SharedName {
    const UnicodeString* text = nullptr;
};
// The shared text of a name given in UTF-8; null when the name is too long or the table is full
// (a document with ever new names shares no more of them, and its attributes own their names).
SharedName ShareName(std::string_view utf8);
SharedName ShareName(std::u16string_view name);

// The empty text that empty names and guids read as.
const UnicodeString& NoText();

// The name of a node or an attribute: a shared text, or (rarely: a name too long, or one past the
// table's bound) a text of its own. One word, so that an attribute stays small: the lowest bit of
// the pointer tells an own text, which every copy copies and each holder frees.
class CNameText {
public:
    CNameText() = default;
    explicit CNameText(SharedName shared) noexcept : bits_(reinterpret_cast<uintptr_t>(shared.text)) {}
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
        if (bits_ & kOwn) delete Text();
    }

    const UnicodeString& Get() const { return bits_ ? *Text() : XML::NoText(); }
    // Whether the text is the holder's own (not from the shared table).
    bool IsOwn() const { return (bits_ & kOwn) != 0; }

private:
    static constexpr uintptr_t kOwn = 1;
    static_assert(alignof(UnicodeString) > 1, "the lowest bit of a text's address must be free");
    const UnicodeString* Text() const { return reinterpret_cast<const UnicodeString*>(bits_ & ~kOwn); }

    uintptr_t bits_ = 0;
};

// Text of which every character is below 0x80 (the giver makes sure): the same in UTF-16 and in
// every code page.
struct AsciiText {
    std::string_view text;
};

// One attribute, or one piece of character content under the DOM name of its node ("#text",
// "#cdata-section", "#comment"). The kind is the W3C node type it came from; nothing reads it.
// A value of ASCII characters only may be held as its bytes: most values of a document are, and
// so they take no conversion and, up to 15 characters, no allocation of their own.
class CAttribute {
public:
    CAttribute() : wide_() {}
    CAttribute(const UnicodeString& name, const UnicodeString& value, uint8_t kind)
        : name_(name), wide_(value), kind_(kind) {}
    CAttribute(const UnicodeString& name, UnicodeString&& value, uint8_t kind)
        : name_(name), wide_(std::move(value)), kind_(kind) {}
    // A shared name (not null); takes the value over instead of copying it: a reader makes
    // millions of these.
    CAttribute(SharedName name, UnicodeString&& value, uint8_t kind) noexcept
        : name_(name), wide_(std::move(value)), kind_(kind) {}
    CAttribute(SharedName name, AsciiText value, uint8_t kind)
        : name_(name), ascii_(value.text), kind_(kind), asciiValue_(true) {}
    CAttribute(const UnicodeString& name, AsciiText value, uint8_t kind)
        : name_(name), ascii_(value.text), kind_(kind), asciiValue_(true) {}
    CAttribute(const CAttribute& other);
    CAttribute(CAttribute&& other) noexcept;
    CAttribute& operator=(const CAttribute& other);
    CAttribute& operator=(CAttribute&& other) noexcept;
    ~CAttribute() { DestroyValue(); }

    const UnicodeString& GetName() const { return name_.Get(); }
    UnicodeString GetValue() const {
        return asciiValue_ ? UnicodeString(std::u16string(ascii_.begin(), ascii_.end())) : wide_;
    }
    // The value in that code page (CP_ACP: the process's ANSI code page), as 8-bit text.
    AnsiString AnsiValue(UINT codePage = CP_ACP) const;
    bool ValueIsEmpty() const { return asciiValue_ ? ascii_.empty() : wide_.IsEmpty(); }
    uint8_t GetKind() const { return kind_; }
    void SetName(const UnicodeString& name) { name_ = CNameText(name); }
    // The value is 8-bit text of the ANSI code page.
    void SetValue(const AnsiString& value);
    void SetKind(uint8_t kind) { kind_ = kind; }
    // Whether the name is the attribute's own text rather than a shared one.
    bool OwnsName() const { return name_.IsOwn(); }

private:
    friend class CNode;
    void DestroyValue() noexcept;
    // The value as UTF-16 text held by the attribute (a node refers to its guid there).
    const UnicodeString& WideValue() const { return wide_; }
    void MakeWide();

    CNameText name_;
    union {
        UnicodeString wide_;  // unless asciiValue_
        std::string ascii_;   // when asciiValue_
    };
    uint8_t kind_ = 0;
    bool asciiValue_ = false;
};

// Insertion order; a repeated name stays in the list. Callers take its size and index it; a
// vector serves them as a double-ended queue would, with one allocation per node instead of two.
using TAttributesList = std::vector<CAttribute>;

class CAttributes {
public:
    CAttributes() = default;
    void Clear() { list_.clear(); }
    void Reserve(size_t n) { list_.reserve(n); }
    void Add(const CAttribute& attribute) { list_.push_back(attribute); }
    void Add(CAttribute&& attribute) { list_.push_back(std::move(attribute)); }
    void Add(const UnicodeString& name, const UnicodeString& value, uint8_t kind) {
        list_.emplace_back(name, value, kind);
    }
    void Add(const UnicodeString& name, UnicodeString&& value, uint8_t kind) {
        list_.emplace_back(name, std::move(value), kind);
    }
    void Add(SharedName name, UnicodeString&& value, uint8_t kind) { list_.emplace_back(name, std::move(value), kind); }
    TAttributesList GetList() const { return list_; }
    // The list itself, for readers that only look.
    const TAttributesList& List() const { return list_; }
    TAttributesList& List() { return list_; }

private:
    TAttributesList list_;
};

// A text that nodes hold together without copies of their own: the reader gives every child of an
// element one shared text of the element's guid as its parent guid. Null for empty text.
using SharedText = std::shared_ptr<const UnicodeString>;
SharedText MakeSharedText(const UnicodeString& text);

// One element: its name, its own key, its parent's key (empty for the root) and its attributes.
// A node read from XML has its guid among its attributes as well; it keeps that text once, as the
// attribute's value, until the attributes are replaced or handed out for change.
class CNode {
public:
    CNode() = default;
    CNode(const UnicodeString& name, const UnicodeString& guid, const UnicodeString& parentGuid)
        : name_(name), guid_(guid), parentGuid_(MakeSharedText(parentGuid)) {}

    void Set(const UnicodeString& name, const UnicodeString& guid, const UnicodeString& parentGuid) {
        // The texts may be this node's own (its guid, for one): copied before anything changes.
        UnicodeString newGuid(guid);
        SharedText newParentGuid = MakeSharedText(parentGuid);
        name_ = CNameText(name);
        guid_ = std::move(newGuid);
        guidAttribute_ = kOwnGuid;
        parentGuid_ = std::move(newParentGuid);
        attributes_.Clear();
    }
    void SetName(const UnicodeString& name) { name_ = CNameText(name); }
    // A shared name (not null).
    void SetName(SharedName name) { name_ = CNameText(name); }
    void SetGuid(const UnicodeString& guid) {
        UnicodeString newGuid(guid);
        guid_ = std::move(newGuid);
        guidAttribute_ = kOwnGuid;
    }
    void SetGuid(UnicodeString&& guid) {
        guid_ = std::move(guid);
        guidAttribute_ = kOwnGuid;
    }
    // The node's guid is the value of its attribute at that index (which must exist): one text
    // for both, held as UTF-16 text by the attribute.
    void SetGuidFromAttribute(size_t index);
    void SetParentGuid(const UnicodeString& parentGuid) { parentGuid_ = MakeSharedText(parentGuid); }
    // A text that other nodes may hold too.
    void SetParentGuid(SharedText parentGuid) { parentGuid_ = std::move(parentGuid); }
    const UnicodeString& GetName() const { return name_.Get(); }
    const UnicodeString& GetGuid() const {
        return guidAttribute_ == kOwnGuid ? guid_ : attributes_.List()[guidAttribute_].WideValue();
    }
    const UnicodeString& GetParentGuid() const { return parentGuid_ ? *parentGuid_ : NoText(); }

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
    void SetAttributes(const CAttributes& attributes) {
        CAttributes copy(attributes);
        OwnGuid();
        attributes_ = std::move(copy);
    }
    void SetAttributes(CAttributes&& attributes) {
        OwnGuid();
        attributes_ = std::move(attributes);
    }
    CAttributes GetAttributes() const { return attributes_; }
    const CAttributes& Attributes() const { return attributes_; }
    // For change: the guid becomes the node's own text first, so that it stays what it was.
    CAttributes& Attributes() {
        OwnGuid();
        return attributes_;
    }

private:
    static constexpr size_t kOwnGuid = static_cast<size_t>(-1);
    void OwnGuid() {
        if (guidAttribute_ == kOwnGuid) return;
        guid_ = attributes_.List()[guidAttribute_].WideValue();
        guidAttribute_ = kOwnGuid;
    }

    CNameText name_;
    UnicodeString guid_;  // unless the guid is an attribute's value
    SharedText parentGuid_;  // never changed in place: other nodes may hold it
    CAttributes attributes_;
    size_t guidAttribute_ = kOwnGuid;  // the attribute that holds the guid, or kOwnGuid
};

// Parents before their children, in document order when read from XML.
using CNodes = std::deque<CNode>;

}  // namespace XML

namespace VARN_M {

// The value of the first attribute of that name (exact, case-sensitive) in the ANSI code page;
// empty text when there is none.
AnsiString FindAttributeValue(const UnicodeString& name, const XML::CAttributes& attributes);

}  // namespace VARN_M
