// The flat node list in which every XML exchange travels: one node per element, each naming its
// parent by the parent's guid, with the element's attributes and its character content.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"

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

// One attribute, or one piece of character content under the DOM name of its node ("#text",
// "#cdata-section", "#comment"). The kind is the W3C node type it came from; nothing reads it.
class CAttribute {
public:
    CAttribute() = default;
    CAttribute(const UnicodeString& name, const UnicodeString& value, uint8_t kind)
        : name_(name), value_(value), kind_(kind) {}
    // Takes the texts over instead of copying them: a reader makes millions of these.
    CAttribute(UnicodeString&& name, UnicodeString&& value, uint8_t kind) noexcept
        : name_(std::move(name)), value_(std::move(value)), kind_(kind) {}
    // A shared name (not null).
    CAttribute(SharedName name, UnicodeString&& value, uint8_t kind) noexcept
        : shared_(name.text), value_(std::move(value)), kind_(kind) {}

    const UnicodeString& GetName() const { return shared_ ? *shared_ : name_; }
    const UnicodeString& GetValue() const { return value_; }
    uint8_t GetKind() const { return kind_; }
    void SetName(const UnicodeString& name) {
        name_ = name;
        shared_ = nullptr;
    }
    // The value is 8-bit text of the ANSI code page.
    void SetValue(const AnsiString& value) { value_ = UnicodeString(value); }
    void SetKind(uint8_t kind) { kind_ = kind; }

private:
    const UnicodeString* shared_ = nullptr;  // the name, when it is a shared one
    UnicodeString name_;
    UnicodeString value_;
    uint8_t kind_ = 0;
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
    void Add(UnicodeString&& name, UnicodeString&& value, uint8_t kind) {
        list_.emplace_back(std::move(name), std::move(value), kind);
    }
    void Add(SharedName name, UnicodeString&& value, uint8_t kind) { list_.emplace_back(name, std::move(value), kind); }
    TAttributesList GetList() const { return list_; }
    // The list itself, for readers that only look.
    const TAttributesList& List() const { return list_; }
    TAttributesList& List() { return list_; }

private:
    TAttributesList list_;
};

// One element: its name, its own key, its parent's key (empty for the root) and its attributes.
class CNode {
public:
    CNode() = default;
    CNode(const UnicodeString& name, const UnicodeString& guid, const UnicodeString& parentGuid)
        : name_(name), guid_(guid), parentGuid_(parentGuid) {}

    void Set(const UnicodeString& name, const UnicodeString& guid, const UnicodeString& parentGuid) {
        name_ = name;
        sharedName_ = nullptr;
        guid_ = guid;
        parentGuid_ = parentGuid;
        attributes_.Clear();
    }
    void SetName(const UnicodeString& name) {
        name_ = name;
        sharedName_ = nullptr;
    }
    void SetName(UnicodeString&& name) {
        name_ = std::move(name);
        sharedName_ = nullptr;
    }
    // A shared name (not null).
    void SetName(SharedName name) {
        name_ = UnicodeString();
        sharedName_ = name.text;
    }
    void SetGuid(const UnicodeString& guid) { guid_ = guid; }
    void SetGuid(UnicodeString&& guid) { guid_ = std::move(guid); }
    void SetParentGuid(const UnicodeString& parentGuid) { parentGuid_ = parentGuid; }
    void SetParentGuid(UnicodeString&& parentGuid) { parentGuid_ = std::move(parentGuid); }
    const UnicodeString& GetName() const { return sharedName_ ? *sharedName_ : name_; }
    const UnicodeString& GetGuid() const { return guid_; }
    const UnicodeString& GetParentGuid() const { return parentGuid_; }

    void AddAttribute(const UnicodeString& name, const UnicodeString& value, uint8_t kind) {
        attributes_.Add(name, value, kind);
    }
    void AddAttribute(UnicodeString&& name, UnicodeString&& value, uint8_t kind) {
        attributes_.Add(std::move(name), std::move(value), kind);
    }
    void AddAttribute(SharedName name, UnicodeString&& value, uint8_t kind) {
        attributes_.Add(name, std::move(value), kind);
    }
    void SetAttributes(const CAttributes& attributes) { attributes_ = attributes; }
    void SetAttributes(CAttributes&& attributes) { attributes_ = std::move(attributes); }
    CAttributes GetAttributes() const { return attributes_; }
    const CAttributes& Attributes() const { return attributes_; }
    CAttributes& Attributes() { return attributes_; }

private:
    const UnicodeString* sharedName_ = nullptr;  // the name, when it is a shared one
    UnicodeString name_;
    UnicodeString guid_;
    UnicodeString parentGuid_;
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
