// Ordered sets of texts and of 64-bit integers, containers that own polymorphic elements, and
// the equality of byte arrays.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "platform/vcl/DynamicArray.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/UnicodeString.h"

namespace BTL {

// Texts compared by UTF-16 code units, letter case counting.
class CStringSet : public std::set<UnicodeString> {
public:
    CStringSet() = default;
    explicit CStringSet(const UnicodeString& commaText) { setCommaText(commaText); }

    void Add(const UnicodeString& s) { insert(s); }
    void Clear() { clear(); }
    bool IsEmpty() const { return empty(); }
    CStringSet& operator<<(const UnicodeString& s);
    CStringSet& operator<<(const CStringSet& other);
    CStringSet& operator<<(const TStrings* lines);
    CStringSet& operator>>(const UnicodeString& s);
    CStringSet& operator>>(const CStringSet& other);
    CStringSet& operator>>(const TStrings* lines);
    void AddCommaText(const UnicodeString& commaText);
    bool Contains(const UnicodeString& s) const { return find(s) != end(); }
    bool ContainsAll(const CStringSet& other) const;
    bool ContainsAll(const TStrings* lines) const;
    bool ContainsAll(const UnicodeString& commaText) const;
    void AddStringsTo(TStrings* list) const;
    void GetStrings(TStrings* list) const;
    void SetStrings(const TStrings* lines);
    UnicodeString getCommaText() const;
    // The texts in ascending order joined by the delimiter, nothing quoted.
    UnicodeString GetDelimitedText(const UnicodeString& delimiter) const;
    void setCommaText(UnicodeString commaText);
};

class CInt64Set : public std::set<int64_t> {
public:
    CInt64Set() = default;
    CInt64Set(const int64_t* values, int count);
    bool Contains(int64_t value) const { return find(value) != end(); }
    int NextFreeValue(int64_t start) const;
    // The values in ascending order, "," between them; 8-bit, nothing else.
    void SaveToFile(const UnicodeString& fileName) const;
};

class AElement {
public:
    virtual ~AElement() = default;
};

class CElementVector {
public:
    CElementVector() = default;
    CElementVector(const CElementVector&) = delete;
    CElementVector& operator=(const CElementVector&) = delete;
    ~CElementVector();
    void AddElement(AElement* element) { elements_.push_back(element); }
    AElement* operator[](int index) const { return elements_[static_cast<size_t>(index)]; }
    int GetCount() const { return static_cast<int>(elements_.size()); }

private:
    std::vector<AElement*> elements_;
};

class CElementMap {
public:
    explicit CElementMap(const CElementMap* parent = nullptr) : parent_(parent) {}
    CElementMap(const CElementMap&) = delete;
    CElementMap& operator=(const CElementMap&) = delete;
    ~CElementMap();
    // An element stored before under the name goes back to the caller.
    void AddElement(const UnicodeString& name, AElement* element) { elements_[name] = element; }
    // This map's element, else the parent's, else null.
    AElement* operator[](const UnicodeString& name) const;

private:
    const CElementMap* parent_;
    std::map<UnicodeString, AElement*> elements_;
};

bool IsEqual(const DynamicArray<unsigned char>& a, const DynamicArray<unsigned char>& b);

}  // namespace BTL
