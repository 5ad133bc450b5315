/*
 * Fills, converts, compares and searches the Variant containers. Members that assign to the array
 * clear it first and then append, so old elements do not mix with new ones. In the text and 64-bit
 * maps the lookups rest on the Find that answers success and leaves its output alone on a miss;
 * the typed ones then pass the value on to a tolerant conversion. The SQL members turn name/value
 * records into assignments through VarToSqlValue.
 */
#include "baselib/values/BTL_VariantMaps.h"

#include "baselib/values/BTL_VARI_Utilities.h"

namespace BTL {

void CVariants::Assign(const UTL::CVariants& values) {
    clear();
    reserve(static_cast<size_t>(values.GetCount()));
    for (int i = 0; i < values.GetCount(); ++i) push_back(values.Item(i).ToVariant());
}

void CVariants::AddVariantsTo(UTL::CVariants& target) const {
    for (const Variant& v : *this) target << v;
}

void CVariants::GetVariants(UTL::CVariants& target) const {
    target.SetItems(static_cast<const int*>(nullptr), 0);
    AddVariantsTo(target);
}

// A value that is no array becomes a single element, so callers need not tell the two cases apart.
void CVariants::AssignArray(const Variant& v) {
    clear();
    if (!VarIsArray(v)) {
        push_back(v);
        return;
    }
    int low = VarArrayLowBound(v, 1), high = VarArrayHighBound(v, 1);
    // Both bounds are inclusive. A two-dimensional array gives its first column: with bounds 0..2
    // and 1..4 the elements (0,1), (1,1) and (2,1) are taken.
    for (int i = low; i <= high; ++i)
        push_back(VarArrayDimCount(v) == 1 ? v.GetElement(i) : v.GetElement(i, VarArrayLowBound(v, 2)));
}

Variant CVariants::getVarArray() const { return System::VarArrayOf(*this); }

// A value that does not convert becomes an empty item, which keeps the positions of the others.
UnicodeString CVariants::getCommaText() const {
    TStringList items;
    for (const Variant& v : *this) items.Add(BTL::VarToStrDef(v, UnicodeString()));
    return items.CommaText();
}

// Types are chosen from the text alone, so a round trip through comma text need not restore the
// original ones.
void CVariants::setCommaText(UnicodeString text) {
    clear();
    TStringList items;
    items.CommaText(text);
    for (int i = 0; i < items.Count(); ++i) push_back(StringToBestVariant(items[i]));
}

bool CVariants::operator==(const CVariants& other) const {
    if (size() != other.size()) return false;
    for (size_t i = 0; i < size(); ++i)
        if (!((*this)[i] == other[i])) return false;
    return true;
}

// The first unequal pair decides; if there is none, the shorter array sorts first: {1,2} is less
// than {1,2,0}, but {1,3} is not less than {1,2,9}.
bool CVariants::operator<(const CVariants& other) const {
    size_t n = std::min(size(), other.size());
    for (size_t i = 0; i < n; ++i)
        if (!((*this)[i] == other[i])) return (*this)[i] < other[i];
    return size() < other.size();
}

bool CVariants::operator==(int n) const { return size() == 1 && front().AsInt() == n; }
bool CVariants::operator<(int n) const { return empty() || front().AsInt() < n; }

bool CStrVariantMap::Find(const UnicodeString& key, Variant& value) const {
    auto it = find(key);
    if (it == end()) return false;
    value = it->second;
    return true;
}

Variant CStrVariantMap::Find(const UnicodeString& key) const {
    Variant v;
    Find(key, v);
    return v;
}

// The default is loaded beforehand and survives a miss. A key stored with a Null value counts as
// found, so that Null is returned.
Variant CStrVariantMap::FindDef(const UnicodeString& key, const Variant& def) const {
    Variant v = def;
    Find(key, v);
    return v;
}

// The default serves twice: for an absent key and for a value that does not convert.
int CStrVariantMap::FindInt(const UnicodeString& key, int def) const {
    Variant v;
    return Find(key, v) ? ToIntDef(v, def) : def;
}

int64_t CStrVariantMap::FindInt64(const UnicodeString& key, int64_t def) const {
    Variant v;
    return Find(key, v) ? ToInt64Def(v, def) : def;
}

int CStrVariantMap::FindPropertyInt(const UnicodeString& key, int def) const {
    Variant v;
    return Find(key, v) ? ToPropertyIntDef(v, def) : def;
}

void CStrVariantMap::AddInfoTextTo(TStrings* lines) const {
    for (const auto& [key, value] : *this) lines->Add(key + u" = " + BTL::VarToStrDef(value, UnicodeString()));
}

bool CInt64VariantMap::Find(int64_t key, Variant& value) const {
    auto it = find(key);
    if (it == end()) return false;
    value = it->second;
    return true;
}

Variant CInt64VariantMap::Find(int64_t key) const {
    Variant v;
    Find(key, v);
    return v;
}

Variant CInt64VariantMap::FindDef(int64_t key, const Variant& def) const {
    Variant v = def;
    Find(key, v);
    return v;
}

int64_t CInt64VariantMap::Append(const Variant& value) {
    // The map is ordered, so rbegin holds the largest key: {3,7} gives 8, and {-1} gives 0, which
    // becomes 1. After the top key is deleted, its number is given out again.
    int64_t key = empty() ? 1 : rbegin()->first + 1;
    if (key == 0) key = 1;
    (*this)[key] = value;
    return key;
}

Variant CNativeIntVariantMap::GetValue(int key) const {
    auto it = find(key);
    return it == end() ? Variant() : it->second;
}

int CNativeIntVariantMap::Append(const Variant& value) {
    int key = empty() ? 1 : rbegin()->first + 1;
    if (key == 0) key = 1;
    (*this)[key] = value;
    return key;
}

void CNameValuePairs::AddSqlUpdateAssignTo(TStrings* lines) const {
    for (const CNameValuePair& p : *this) lines->Add(p.Name + u"=" + VarToSqlValue(p.Value));
}

// The comma goes before each pair but the first, so an empty list gives an empty text.
UnicodeString CNameValuePairs::GetSqlUpdateAssign() const {
    UnicodeString s;
    for (size_t i = 0; i < size(); ++i) {
        if (i > 0) s += u",";
        s += (*this)[i].Name + u"=" + VarToSqlValue((*this)[i].Value);
    }
    return s;
}

UnicodeString CStrVariantMap::getDebugText() const {
    UnicodeString text;
    for (const auto& [key, value] : *this) text += u"[" + key + u"]='" + VarToVStr(value) + u";";
    return text;
}

}  // namespace BTL
