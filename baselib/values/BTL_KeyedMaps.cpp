/*
 * Fills, searches and lists small ordered maps, and keeps 64-bit ids attached to the lines of
 * string lists. Overloads taking text parse it as comma text into temporary lists and pass those
 * on to the list overloads. Ids travel in objects hung on the lines, which is how an id-to-text
 * map is written to a list and read back. That map also finds an id by its text, through a second
 * map built at the first such lookup and dropped when a stored text is changed or removed.
 */
#include "baselib/values/BTL_KeyedMaps.h"

#include "baselib/values/BTL_StringList.h"
#include "baselib/values/Btl_pascalobject.h"

namespace BTL {

void CStrStrMap::SetValues(const TStrings* keys, const TStrings* values) {
    for (int i = 0; i < keys->Count(); ++i)
        (*this)[keys->Get(i)] = i < values->Count() ? values->Get(i) : UnicodeString();
}

// Keys "a,b" with values "1" give a the value 1 and b an empty text.
void CStrStrMap::SetValues(const UnicodeString& keys, const UnicodeString& values) {
    TStringList k, v;
    k.CommaText(keys);
    v.CommaText(values);
    SetValues(&k, &v);
}

// An absent key and a key stored with an empty text both answer empty; the bool overload tells
// them apart.
UnicodeString CStrStrMap::GetValue(const UnicodeString& key) const {
    auto it = find(key);
    return it == end() ? UnicodeString() : it->second;
}

bool CStrStrMap::GetValue(const UnicodeString& key, UnicodeString& value) const {
    auto it = find(key);
    if (it == end()) return false;
    value = it->second;
    return true;
}

UnicodeString CStrStrMap::Get1stKey(const UnicodeString& value) const {
    UnicodeString key;
    Get1stKey(value, key);
    return key;
}

// Scans the whole map in key order, so among several keys with the value the smallest wins. On a
// miss key is left untouched, which the overload above relies on to return an empty text.
bool CStrStrMap::Get1stKey(const UnicodeString& value, UnicodeString& key) const {
    for (const auto& [k, v] : *this)
        if (v == value) {
            key = k;
            return true;
        }
    return false;
}

void CStrStrMap::GetValues(TStrings* list) const {
    list->Clear();
    for (const auto& entry : *this) list->Add(entry.second);
}

void CStrStrMap::GetKeys(TStrings* list) const {
    list->Clear();
    for (const auto& entry : *this) list->Add(entry.first);
}

void CStrStrMapEx::SetValues(const TStrings* keys, const TStrings* values) {
    CStrStrMap::SetValues(keys, values);
    keys_.clear();
    keys_.reserve(static_cast<size_t>(keys->Count()));
    for (int i = 0; i < keys->Count(); ++i) keys_.push_back(keys->Get(i));
}

// Repeats the parsing instead of calling the base overload: SetValues is not virtual, so the base
// would run its own list version and leave keys_ unfilled.
void CStrStrMapEx::SetValues(const UnicodeString& keys, const UnicodeString& values) {
    TStringList k, v;
    k.CommaText(keys);
    v.CommaText(values);
    SetValues(&k, &v);
}

void CStrStrMapEx::Add(const UnicodeString& key, const UnicodeString& value) {
    CStrStrMap::Add(key, value);
    keys_.push_back(key);
}

// The inherited clear() empties the map alone; the key order has to go with it.
void CStrStrMapEx::Clear() {
    clear();
    keys_.clear();
}

int CStringInt32Map::IncValue(const UnicodeString& key, int delta) {
    // emplace stores delta only for a new key. An absent key with delta 5 becomes 5; a further
    // call with -2 finds it present and returns 3.
    auto [it, inserted] = map_->emplace(key, delta);
    if (!inserted) it->second += delta;
    return it->second;
}

void CStringKeyMap::AddKeysTo(TStrings* list) const {
    for (const auto& entry : *map_) list->Add(entry.first);
}

void CStringKeyMap::GetKeys(TStrings* list) const {
    list->Clear();
    AddKeysTo(list);
}

// Appends in key order, the same order as AddKeysTo, so the two outputs line up entry by entry.
void CStringKeyMap::AddValuesTo(UTL::CInt64Vector& values) const {
    for (const auto& entry : *map_) values.push_back(entry.second);
}

void CIntToVarMap::Add(const UTL::CIntVector& keys) {
    for (int key : keys) (*this)[key] = Variant();
}

void CIntToVarMap::Add(const UTL::CIntVector& keys, const Variant& value) {
    for (int key : keys) (*this)[key] = value;
}

UnicodeString CIntToStrMap::GetDelimitedValues(const UnicodeString& delimiter) const {
    CStringList values;
    for (const auto& [key, value] : *this) values.getList()->Add(value);
    return values.GetDelimitedText(delimiter);
}

TStringIdPairList::TStringIdPairList() { OwnsObjects(true); }

// The BTL:: prefix is needed: unqualified, the name would resolve to this member, which hides the
// free function.
void TStringIdPairList::AddStringIdPair(const UnicodeString& text, int64_t id) { BTL::AddStringIdPair(this, text, id); }

int64_t TStringIdPairList::getId(int index) const {
    // The cast gives null for a line without an object or with one of another type; both read as
    // id 0.
    auto* line = dynamic_cast<Private::TId*>(GetObject(index));
    return line ? line->Id : 0;
}

void TStringIdPairList::setId(int index, int64_t id) { SetIdAt(this, index, id); }

void AddStringIdPair(TStringList* list, const UnicodeString& text, int64_t id) {
    list->OwnsObjects(true);
    if (id != 0) {
        // The unique_ptr holds the object until the list has taken it, so an exception from
        // AddObject does not leak it.
        auto line = std::make_unique<Private::TId>(id);
        list->AddObject(text, line.get());
        line.release();  // the list owns it now
    } else {
        list->Add(text);
    }
}

void SetIdAt(TStringList* list, int index, int64_t id) {
    list->OwnsObjects(true);
    // A line that already has an id object is changed in place; a new object is made only when
    // there is none.
    if (auto* line = dynamic_cast<Private::TId*>(list->GetObject(index))) {
        line->Id = id;
        return;
    }
    auto line = std::make_unique<Private::TId>(id);
    list->PutObject(index, line.get());
    line.release();
}

int64_t GetIdAt(TStrings* list, int index) {
    if (index < 0) return 0;
    auto* line = dynamic_cast<Private::TId*>(list->GetObject(index));
    return line ? line->Id : 0;
}

// ids holds the data and index is a cache, null until a text is looked up. Code that changes or
// removes a text in ids must reset index, or lookups would answer from the old text.
struct CI64StrMap::Impl {
    std::map<int64_t, UnicodeString> ids;
    std::unique_ptr<std::map<UnicodeString, int64_t>> index;

    std::map<UnicodeString, int64_t>& Index() {
        if (!index) {
            index = std::make_unique<std::map<UnicodeString, int64_t>>();
            // Ids come in ascending order and later ones overwrite: with 3 and 7 both carrying
            // "a", the built index maps "a" to 7.
            for (const auto& [id, text] : ids) (*index)[text] = id;
        }
        return *index;
    }
};

CI64StrMap::CI64StrMap() : impl_(std::make_unique<Impl>()) {}
CI64StrMap::CI64StrMap(const CI64StrMap& other) : CI64StrMap() { impl_->ids = other.impl_->ids; }
CI64StrMap::CI64StrMap(const CI64StrMap* other) : CI64StrMap() {
    if (other) impl_->ids = other->impl_->ids;
}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
CI64StrMap::~CI64StrMap() = default;

CI64StrMap& CI64StrMap::operator=(const CI64StrMap& other) { return *this = &other; }

CI64StrMap& CI64StrMap::operator=(const CI64StrMap* other) {
    // Assigning a map to itself returns early and keeps the built index; a null source empties the
    // map.
    if (other == this) return *this;
    if (other) impl_->ids = other->impl_->ids;
    else impl_->ids.clear();
    impl_->index.reset();
    return *this;
}

void CI64StrMap::Clear() {
    impl_->ids.clear();
    impl_->index.reset();
}

void CI64StrMap::Add(int64_t id, const UnicodeString& text) {
    auto it = impl_->ids.find(id);
    // Replacing a text would leave the old one in the index still pointing at this id, so the
    // index is dropped. A new id only needs its own entry added.
    if (it != impl_->ids.end() && it->second != text) impl_->index.reset();
    impl_->ids[id] = text;
    if (impl_->index) (*impl_->index)[text] = id;
}

bool CI64StrMap::IsEmpty() const { return impl_->ids.empty(); }
int CI64StrMap::GetCount() const { return static_cast<int>(impl_->ids.size()); }
bool CI64StrMap::Contains(int64_t id) const { return impl_->ids.count(id) != 0; }

int CI64StrMap::Erase(int64_t id) {
    int removed = static_cast<int>(impl_->ids.erase(id));
    // Dropped whole, not by entry, since another id may carry the same text: with 3 and 7 both
    // "a", erasing 7 lets the rebuilt index answer 3.
    if (removed) impl_->index.reset();
    return removed;
}

const UnicodeString& CI64StrMap::GetString(int64_t id) const {
    // Static, so that the reference returned for an absent id stays valid after the call.
    static const UnicodeString empty;
    auto it = impl_->ids.find(id);
    return it == impl_->ids.end() ? empty : it->second;
}

UnicodeString& CI64StrMap::operator[](int64_t id) {
    // The caller may change the text through the reference: the index cannot follow it.
    impl_->index.reset();
    return impl_->ids[id];
}

bool CI64StrMap::GetKey(int64_t& id, const UnicodeString& text) const {
    auto& index = impl_->Index();
    auto it = index.find(text);
    if (it == index.end()) return false;
    id = it->second;
    return true;
}

int64_t CI64StrMap::Find(const UnicodeString& text) const {
    // GetKey leaves id alone on a miss, so this 0 is the answer then. Where 0 is itself a stored
    // id, only GetKey can tell the two apart.
    int64_t id = 0;
    GetKey(id, text);
    return id;
}

void CI64StrMap::Delete(const UnicodeString& text) {
    int64_t id = 0;
    // Removes one id, the one the index answers; other ids with the same text stay.
    if (GetKey(id, text)) Erase(id);
}

void CI64StrMap::AddStringsTo(TStrings* list) const {
    CStringsUpdate update(list);
    for (const auto& [id, text] : impl_->ids) list->Add(text);
}

void CI64StrMap::GetStrings(TStrings* list) const {
    list->Clear();
    AddStringsTo(list);
}

UnicodeString CI64StrMap::GetCommaText() const {
    TStringList texts;
    AddStringsTo(&texts);
    return texts.CommaText();
}

void CI64StrMap::AddStringIdPairsTo(TStringList* list) const {
    for (const auto& [id, text] : impl_->ids) AddStringIdPair(list, text, id);
}

void CI64StrMap::AddStringIdPairsTo(TStringIdPairList* list) const {
    for (const auto& [id, text] : impl_->ids) list->AddStringIdPair(text, id);
}

void CI64StrMap::GetStringIdPairs(TStringList* list) const {
    list->Clear();
    AddStringIdPairsTo(list);
}

void CI64StrMap::GetStringIdPairs(TStringIdPairList* list) const {
    list->Clear();
    AddStringIdPairsTo(list);
}

void CI64StrMap::SetStringIdPairs(TStringList* list, int64_t skipId) {
    Clear();
    for (int i = 0; i < list->Count(); ++i) {
        int64_t id = GetIdAt(list, i);
        // Lines without an id read as 0, so a skipId of 0 leaves them out; with another skipId
        // they all land on id 0 and the last text stays. Writing to ids directly is fine here
        // because Clear has dropped the index.
        if (id != skipId) impl_->ids[id] = list->Strings(i);
    }
}

void CI64StrMap::SetStringIdPairs(TStringIdPairList* list, int64_t skipId) {
    // The cast selects the TStringList overload; without it this function would call itself
    // endlessly.
    SetStringIdPairs(static_cast<TStringList*>(list), skipId);
}

}  // namespace BTL
