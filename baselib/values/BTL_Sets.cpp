/*
 * Implements set arithmetic on texts, a few helpers for integer sets, and the cleanup and lookup
 * of containers that own their elements. For text sets, << adds and >> removes, and the comma-text
 * and list methods are built on these operators and on AddStringsTo. Comma text passes through a
 * temporary string list in both directions.
 */
#include "baselib/values/BTL_Sets.h"

#include <cstring>
#include <string>

#include "baselib/values/BTL_Stream.h"
#include "baselib/values/BTL_StringList.h"

namespace BTL {

CStringSet& CStringSet::operator<<(const UnicodeString& s) {
    insert(s);
    return *this;
}

CStringSet& CStringSet::operator<<(const CStringSet& other) {
    insert(other.begin(), other.end());
    return *this;
}

CStringSet& CStringSet::operator<<(const TStrings* lines) {
    // A null list counts as an empty one, here and in the other list overloads.
    if (lines)
        for (int i = 0; i < lines->Count(); ++i) insert(lines->Get(i));
    return *this;
}

CStringSet& CStringSet::operator>>(const UnicodeString& s) {
    erase(s);
    return *this;
}

CStringSet& CStringSet::operator>>(const CStringSet& other) {
    // Erasing from the set while iterating over it would invalidate the loop's iterator, so
    // removing a set from itself is done as a clear.
    if (&other == this) {
        clear();
        return *this;
    }
    for (const UnicodeString& s : other) erase(s);
    return *this;
}

CStringSet& CStringSet::operator>>(const TStrings* lines) {
    if (lines)
        for (int i = 0; i < lines->Count(); ++i) erase(lines->Get(i));
    return *this;
}

void CStringSet::AddCommaText(const UnicodeString& commaText) {
    TStringList items;
    items.CommaText(commaText);
    *this << &items;
}

// An empty argument is contained in every set, even an empty one.
bool CStringSet::ContainsAll(const CStringSet& other) const {
    for (const UnicodeString& s : other)
        if (!Contains(s)) return false;
    return true;
}

bool CStringSet::ContainsAll(const TStrings* lines) const {
    if (!lines) return true;
    for (int i = 0; i < lines->Count(); ++i)
        if (!Contains(lines->Get(i))) return false;
    return true;
}

bool CStringSet::ContainsAll(const UnicodeString& commaText) const {
    TStringList items;
    items.CommaText(commaText);
    return ContainsAll(&items);
}

void CStringSet::AddStringsTo(TStrings* list) const {
    for (const UnicodeString& s : *this) list->Add(s);
}

void CStringSet::GetStrings(TStrings* list) const {
    list->Clear();
    AddStringsTo(list);
}

void CStringSet::SetStrings(const TStrings* lines) {
    clear();
    *this << lines;
}

UnicodeString CStringSet::getCommaText() const {
    TStringList items;
    AddStringsTo(&items);
    return items.CommaText();
}

UnicodeString CStringSet::GetDelimitedText(const UnicodeString& delimiter) const {
    CStringList items;
    AddStringsTo(items.getList());
    return items.GetDelimitedText(delimiter);
}

// The text is taken by value, so it survives clear() even when the caller passes an element of
// this very set.
void CStringSet::setCommaText(UnicodeString commaText) {
    clear();
    AddCommaText(commaText);
}

CInt64Set::CInt64Set(const int64_t* values, int count) {
    for (int i = 0; i < count; ++i) insert(values[i]);
}

// Looks for the first gap from start up to the greatest value, else answers one past that value.
// With 1, 2, 4 and start 1 the result is 3; with 1, 2, 3 it is 4. An empty set answers start.
int CInt64Set::NextFreeValue(int64_t start) const {
    if (empty()) return static_cast<int>(start);
    int last = static_cast<int>(*rbegin());
    for (int candidate = static_cast<int>(start); candidate < last; ++candidate)
        if (!Contains(candidate)) return candidate;
    return last + 1;
}

void CInt64Set::SaveToFile(const UnicodeString& fileName) const {
    CFileStream file(fileName, fmCreate);
    bool first = true;
    for (int64_t v : *this) {
        std::string text = (first ? "" : ",") + std::to_string(v);
        file.WriteBuffer(AnsiString(text));
        first = false;
    }
}

// Elements must come from new and be added only once, since each stored pointer is deleted here.
CElementVector::~CElementVector() {
    for (AElement* e : elements_) delete e;
}

// Only this map's own elements are deleted. The parent is merely referred to and must outlive
// every lookup made through this map.
CElementMap::~CElementMap() {
    for (auto& [name, e] : elements_) delete e;
}

AElement* CElementMap::operator[](const UnicodeString& name) const {
    auto it = elements_.find(name);
    if (it != elements_.end()) return it->second;
    // The parent applies the same rule, so the search climbs the chain until a map holds the name
    // or no parent is left.
    return parent_ ? (*parent_)[name] : nullptr;
}

bool IsEqual(const DynamicArray<unsigned char>& a, const DynamicArray<unsigned char>& b) {
    if (&a == &b || (a.empty() && b.empty())) return true;
    // Sizes must match before memcmp, which reads a.size() bytes from both arrays.
    if (a.size() != b.size()) return false;
    return std::memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace BTL
