// Containers of platform Variants: an array with comparisons and comma text, maps from text and
// integer keys with typed lookups, and name/value records that give an SQL update list.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "baselib/values/Utl_cvariants.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/vcl/Variant.h"

namespace BTL {

// Adds conversions and comparisons to a vector whose own members stay open to callers. The
// vector's destructor is not virtual, so an object must not be deleted through a pointer to that
// base.
class CVariants : public std::vector<Variant> {
public:
    CVariants() = default;
    // Reserves room only: the array is still empty afterwards, unlike a vector built with a size.
    explicit CVariants(unsigned capacity) { reserve(capacity); }
    CVariants(const CVariants& other) = default;
    explicit CVariants(const UTL::CVariants& values) { Assign(values); }
    CVariants& operator=(const CVariants& other) = default;
    CVariants& operator=(const UTL::CVariants& values) {
        Assign(values);
        return *this;
    }

    void Assign(const UTL::CVariants& values);
    void AddVariantsTo(UTL::CVariants& target) const;
    void GetVariants(UTL::CVariants& target) const;
    void AssignArray(const Variant& v);
    Variant getVarArray() const;
    int getCount() const { return static_cast<int>(size()); }
    // Replaces an existing element and does not grow the array; the index must lie in 0 to
    // getCount() - 1, as nothing checks it.
    void setItem(int index, const Variant& value) { (*this)[static_cast<size_t>(index)] = value; }
    UnicodeString getCommaText() const;
    void setCommaText(UnicodeString text);

    bool operator==(const CVariants& other) const;
    bool operator<(const CVariants& other) const;
    bool operator==(const Variant& v) const { return size() == 1 && front() == v; }
    // An empty array sorts before every value. Otherwise the first element alone decides, so {5,9}
    // is not less than 5.
    bool operator<(const Variant& v) const { return empty() || front() < v; }
    bool operator==(int n) const;
    bool operator<(int n) const;
};

// The lookups are const and go through find, so asking for an absent key does not insert it, as
// operator[] would.
class CStrVariantMap : public std::map<UnicodeString, Variant> {
public:
    bool Find(const UnicodeString& key, Variant& value) const;
    Variant Find(const UnicodeString& key) const;
    Variant FindDef(const UnicodeString& key, const Variant& def) const;
    int FindInt(const UnicodeString& key, int def) const;
    int64_t FindInt64(const UnicodeString& key, int64_t def) const;
    int FindPropertyInt(const UnicodeString& key, int def) const;
    void AddInfoTextTo(TStrings* lines) const;
    // "[key]='<type-tagged value>;" for every entry in key order, on one line.
    UnicodeString getDebugText() const;
};

class CInt64VariantMap : public std::map<int64_t, Variant> {
public:
    bool Find(int64_t key, Variant& value) const;
    Variant Find(int64_t key) const;
    Variant FindDef(int64_t key, const Variant& def) const;
    // An absent key is no error: erase then removes nothing.
    void Delete(int64_t key) { erase(key); }
    // Stored under the largest key + 1 (1 for an empty map, and instead of 0).
    int64_t Append(const Variant& value);
};

// GetValue gives an absent key as a default-built Variant with no success flag; a caller who must
// tell that from a stored empty value needs the inherited find.
class CNativeIntVariantMap : public std::map<int, Variant> {
public:
    Variant GetValue(int key) const;
    void Delete(int key) { erase(key); }
    int Append(const Variant& value);
};

struct CNameValuePair {
    UnicodeString Name;
    Variant Value;
};

// Keeps the order of adding and does not merge equal names: a name added twice appears twice in
// the SQL list.
class CNameValuePairs : public std::vector<CNameValuePair> {
public:
    void Add(const UnicodeString& name, const Variant& value) { push_back(CNameValuePair{name, value}); }
    // Replaces the whole list by this one pair, not just the entry of that name.
    void Assign(const UnicodeString& name, const Variant& value) {
        clear();
        Add(name, value);
    }
    void AddSqlUpdateAssignTo(TStrings* lines) const;
    UnicodeString GetSqlUpdateAssign() const;
};

}  // namespace BTL
