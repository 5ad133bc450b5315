// Small typed maps: text to text, text to 32- and 64-bit integers, integer to text and to
// Variant. Text keys are compared by UTF-16 code units, letter case counting.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "baselib/values/Utl_NumberVectors.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/vcl/Variant.h"

namespace BTL {

class CStrStrMap : public std::map<UnicodeString, UnicodeString> {
public:
    CStrStrMap() = default;
    CStrStrMap(const TStrings* keys, const TStrings* values) { SetValues(keys, values); }
    CStrStrMap(const UnicodeString& keys, const UnicodeString& values) { SetValues(keys, values); }

    // Key i gets value i (an empty value when the value list is shorter); other keys stay.
    void SetValues(const TStrings* keys, const TStrings* values);
    void SetValues(const UnicodeString& keys, const UnicodeString& values);
    void Add(const UnicodeString& key, const UnicodeString& value) { (*this)[key] = value; }
    void Remove(const UnicodeString& key) { erase(key); }
    bool Contains(const UnicodeString& key) const { return find(key) != end(); }
    UnicodeString GetValue(const UnicodeString& key) const;
    bool GetValue(const UnicodeString& key, UnicodeString& value) const;
    UnicodeString Get1stKey(const UnicodeString& value) const;
    bool Get1stKey(const UnicodeString& value, UnicodeString& key) const;
    void GetValues(TStrings* list) const;
    void GetKeys(TStrings* list) const;
};

class CStrStrMapEx : public CStrStrMap {
public:
    CStrStrMapEx() = default;
    CStrStrMapEx(const TStrings* keys, const TStrings* values) { SetValues(keys, values); }
    CStrStrMapEx(const UnicodeString& keys, const UnicodeString& values) { SetValues(keys, values); }

    void SetValues(const TStrings* keys, const TStrings* values);
    void SetValues(const UnicodeString& keys, const UnicodeString& values);
    void Add(const UnicodeString& key, const UnicodeString& value);
    void Clear();
    // The keys in the order they were given.
    const std::vector<UnicodeString>& Keys() const { return keys_; }

private:
    std::vector<UnicodeString> keys_;
};

template <class V>
class GStringValueMap {
public:
    GStringValueMap() : map_(new std::map<UnicodeString, V>()) {}
    GStringValueMap(const GStringValueMap& other) : map_(new std::map<UnicodeString, V>(*other.map_)) {}
    // Name i gets the value i; a name given twice keeps the later index.
    GStringValueMap(const char** names, int count) : GStringValueMap() {
        for (int i = 0; i < count; ++i) (*map_)[UnicodeString(AnsiString(names[i]))] = V(i);
    }
    GStringValueMap& operator=(const GStringValueMap& other) {
        if (this != &other) *map_ = *other.map_;
        return *this;
    }

    void Clear() { map_->clear(); }
    bool IsEmpty() const { return map_->empty(); }
    int getCount() const { return static_cast<int>(map_->size()); }
    void Add(const UnicodeString& key, V value) { (*map_)[key] = value; }
    bool Contains(const UnicodeString& key) const { return map_->count(key) != 0; }
    bool GetValue(const UnicodeString& key, V& value) const {
        auto it = map_->find(key);
        if (it == map_->end()) return false;
        value = it->second;
        return true;
    }
    bool GetValue(const UnicodeString& key, V& value, V def) const {
        if (GetValue(key, value)) return true;
        value = def;
        return false;
    }
    V ToValue(const UnicodeString& key, V def) const {
        V v = def;
        GetValue(key, v);
        return v;
    }

protected:
    std::unique_ptr<std::map<UnicodeString, V>> map_;
};

class CStringInt32Map : public GStringValueMap<int> {
public:
    using GStringValueMap<int>::GStringValueMap;
    int IncValue(const UnicodeString& key, int delta);
};

class CStringKeyMap : public GStringValueMap<int64_t> {
public:
    using GStringValueMap<int64_t>::GStringValueMap;
    void AddKeysTo(TStrings* list) const;
    void GetKeys(TStrings* list) const;
    void AddValuesTo(UTL::CInt64Vector& values) const;
};

class CIntToStrMap : public std::map<int, UnicodeString> {
public:
    // The values in key order joined by the delimiter, nothing quoted.
    UnicodeString GetDelimitedValues(const UnicodeString& delimiter) const;
};

class CIntToVarMap : public std::map<int, Variant> {
public:
    // Every key gets an unassigned Variant (a present key's value is reset), or the value.
    void Add(const UTL::CIntVector& keys);
    void Add(const UTL::CIntVector& keys, const Variant& value);
};

namespace Private {

// The id carried by a line of a string-id list.
class TId : public TObject {
    ZENTA_CLASS(TId, TObject)
public:
    explicit TId(int64_t id = 0) : Id(id) {}
    int64_t Id;
};

}  // namespace Private

// The list owns its line objects; a line with id 0 carries none.
class TStringIdPairList : public TStringList {
    ZENTA_CLASS(TStringIdPairList, TStringList)
public:
    TStringIdPairList();
    void AddStringIdPair(const UnicodeString& text, int64_t id);
    // Both raise the list's index error for an index outside the list.
    int64_t getId(int index) const;
    void setId(int index, int64_t id);
};

// Both switch the list to owning its line objects.
void AddStringIdPair(TStringList* list, const UnicodeString& text, int64_t id);
void SetIdAt(TStringList* list, int index, int64_t id);
// 0 for a negative index and for a line without id.
int64_t GetIdAt(TStrings* list, int index);

// Id to text, with a reverse index from text to id built on demand: a text carried by several
// ids answers the greatest of them, and never an id that no longer carries it.
class CI64StrMap {
public:
    CI64StrMap();
    CI64StrMap(const CI64StrMap& other);
    explicit CI64StrMap(const CI64StrMap* other);
    ~CI64StrMap();
    CI64StrMap& operator=(const CI64StrMap& other);
    CI64StrMap& operator=(const CI64StrMap* other);

    void Clear();
    void Add(int64_t id, const UnicodeString& text);
    bool IsEmpty() const;
    int GetCount() const;
    bool Contains(int64_t id) const;
    int Erase(int64_t id);
    const UnicodeString& GetString(int64_t id) const;
    // An absent id is added with an empty text.
    UnicodeString& operator[](int64_t id);
    bool GetKey(int64_t& id, const UnicodeString& text) const;
    // 0 when no id carries the text.
    int64_t Find(const UnicodeString& text) const;
    void Delete(const UnicodeString& text);

    void AddStringsTo(TStrings* list) const;
    void GetStrings(TStrings* list) const;
    UnicodeString GetCommaText() const;
    void AddStringIdPairsTo(TStringList* list) const;
    void AddStringIdPairsTo(TStringIdPairList* list) const;
    void GetStringIdPairs(TStringList* list) const;
    void GetStringIdPairs(TStringIdPairList* list) const;
    void SetStringIdPairs(TStringList* list, int64_t skipId);
    void SetStringIdPairs(TStringIdPairList* list, int64_t skipId);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace BTL
