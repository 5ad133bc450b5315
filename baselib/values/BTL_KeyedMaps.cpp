#include "baselib/values/BTL_KeyedMaps.h"

namespace BTL {

void CStrStrMap::SetValues(const TStrings* keys, const TStrings* values) {
    for (int i = 0; i < keys->Count(); ++i)
        (*this)[keys->Get(i)] = i < values->Count() ? values->Get(i) : UnicodeString();
}

void CStrStrMap::SetValues(const UnicodeString& keys, const UnicodeString& values) {
    TStringList k, v;
    k.CommaText(keys);
    v.CommaText(values);
    SetValues(&k, &v);
}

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

void CStrStrMapEx::Clear() {
    clear();
    keys_.clear();
}

int CStringInt32Map::IncValue(const UnicodeString& key, int delta) {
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

void CStringKeyMap::AddValuesTo(UTL::CInt64Vector& values) const {
    for (const auto& entry : *map_) values.push_back(entry.second);
}

void CIntToVarMap::Add(const UTL::CIntVector& keys) {
    for (int key : keys) (*this)[key] = Variant();
}

void CIntToVarMap::Add(const UTL::CIntVector& keys, const Variant& value) {
    for (int key : keys) (*this)[key] = value;
}

}  // namespace BTL
