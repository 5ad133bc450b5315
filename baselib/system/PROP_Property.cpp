/*
 * Converts properties between live objects, recorded texts and the one-line form of the documents.
 * Capture walks an object by its type information and flattens nested objects into dotted names;
 * applying resolves such a name to the owner of its last part and sets the text there. CProperties
 * is a plain sequence whose AddProperty does not check for duplicate names, while lookup,
 * replacement and deletion act on the first match.
 */
#include "baselib/system/PROP_Property.h"

#include <algorithm>

#include "baselib/system/PROP_CPropList.h"
#include "baselib/system/PROP_Typinfo.h"

namespace PROP {

namespace {

struct Keyword {
    const char16_t* text;
    const char16_t* name;
    const char16_t* value;
};

// Used for reading, with an exact match. GetPropString has its own conditions for writing, so a
// new keyword must be added in both to survive a round trip.
const Keyword kKeywords[] = {
    {u"visible", u"Visible", u"true"},   {u"invisible", u"Visible", u"false"}, {u"readonly", u"ReadOnly", u"true"},
    {u"required", u"Required", u"true"}, {u"active", u"Active", u"true"},      {u"inactive", u"Active", u"false"},
};

// The keyword parser writes "true", the type information "True": both are true.
bool MeansTrue(const UnicodeString& value) { return value.CompareIC(u"true") == 0; }

}  // namespace

CProperty::CProperty(const UnicodeString& name, const UnicodeString& value) : mName(name), mValue(value) {}

CProperty::CProperty(const UnicodeString& name, TObject* object) { SetProperty(name, object); }

CProperty::CProperty(const UnicodeString& text) { SetProperty(text); }

void CProperty::SetProperty(const UnicodeString& name, TObject* object) {
    mName = name;
    mValue = GetPropValueAsString(object, name, false);
}

void CProperty::SetProperty(const UnicodeString& text) {
    if (text.IsEmpty()) return;
    // The closing parenthesis is taken to be the last character, whatever it is.
    if (int open = text.Pos(u"(")) {
        mName = text.SubString(1, open - 1);
        mValue = text.SubString(open + 1, text.Length() - open - 1);
        return;
    }
    if (int equals = text.Pos(u"=")) {
        mName = text.SubString(1, equals - 1);
        mValue = text.SubString(equals + 1, text.Length() - equals);
        return;
    }
    // A text that matches nothing leaves name and value as they were, which is empty for a newly
    // constructed property.
    for (const auto& k : kKeywords) {
        if (text == k.text) {
            mName = k.name;
            mValue = k.value;
            return;
        }
    }
}

UnicodeString CProperty::GetPropString() const {
    bool on = MeansTrue(mValue);
    // Visible and Active have a keyword for both states, and whatever is not true counts as off.
    // ReadOnly and Required have one for true alone, so false is written as ReadOnly(false).
    if (mName == u"Visible") return on ? u"visible" : u"invisible";
    if (mName == u"Active") return on ? u"active" : u"inactive";
    if (mName == u"ReadOnly" && on) return u"readonly";
    if (mName == u"Required" && on) return u"required";
    return mName + u"(" + mValue + u")";
}

void CProperty::ApplyProperty(TObject* object) const {
    TObject* owner = nullptr;
    UnicodeString leaf;
    if (!ResolvePropPath(object, mName, owner, leaf)) return;
    // Items are set only when the path led to the collection, as in Columns.Caption. If the object
    // passed in is itself a collection, the name means its own property.
    if (owner != object) {
        if (auto* collection = dynamic_cast<TCollection*>(owner)) {
            SetItemPropValuesFromString(collection, leaf, mValue);
            return;
        }
    }
    SetPropValueFromString(owner, leaf, mValue);
}

// The pointer leads into the vector, so adding or removing properties can invalidate it.
const CProperty* CProperties::FindProperty(const UnicodeString& name) const {
    for (const auto& p : mProperties)
        if (p.mName == name) return &p;
    return nullptr;
}

void CProperties::DeleteProperty(const UnicodeString& name) {
    auto it = std::find_if(mProperties.begin(), mProperties.end(), [&](const CProperty& p) { return p.mName == name; });
    if (it != mProperties.end()) mProperties.erase(it);
}

void CProperties::SetProperty(const UnicodeString& name, const UnicodeString& value) {
    for (auto& p : mProperties) {
        if (p.mName == name) {
            p.mValue = value;
            return;
        }
    }
    AddProperty(name, value);
}

void CProperties::AddProperty(const UnicodeString& name, const UnicodeString& value) {
    mProperties.emplace_back(name, value);
}

void CProperties::AddProperty(const CProperty& property) { mProperties.push_back(property); }

void CProperties::AddProperties(TStrings* lines) {
    for (int i = 0; i < lines->Count(); ++i) mProperties.emplace_back(lines->Strings(i));
}

void CProperties::AddProperties(TObject* object, const CFilter* filter) { DoAddProperties(object, UnicodeString(), filter); }

void CProperties::DoAddProperties(TObject* object, const UnicodeString& prefix, const CFilter* filter) {
    std::vector<TObject*> path;
    Walk(object, prefix, filter, path);
}

void CProperties::Walk(TObject* object, const UnicodeString& prefix, const CFilter* filter, std::vector<TObject*>& path) {
    // An object already being walked further up (a property that leads back) is not walked
    // again: the walk would never end.
    if (!object || std::find(path.begin(), path.end(), object) != path.end()) return;
    // The path holds just the objects from the root down to here, as each call removes its own at
    // the end. An object reached through two separate properties is therefore recorded under both
    // names.
    path.push_back(object);
    UnicodeString namePrefix = prefix.IsEmpty() ? UnicodeString() : prefix + u".";
    CPropList list(object, filter);
    mProperties.reserve(mProperties.size() + static_cast<size_t>(list.GetCount()));
    for (int i = 0; i < list.GetCount(); ++i) {
        const TPropInfo* prop = list[i];
        UnicodeString name = namePrefix + prop->Name;
        if (prop->Kind != tkClass) {
            AddProperty(name, GetPropValueAsString(object, prop, false));
            continue;
        }
        TObject* value = GetObjectProp(object, prop);
        // String lists and collections are caught before the general walk, which would list their
        // own properties instead. An unset object property reaches Walk as null and adds nothing.
        if (auto* lines = dynamic_cast<TStrings*>(value)) AddProperty(name, u"[" + lines->CommaText() + u"]");
        else if (auto* collection = dynamic_cast<TCollection*>(value)) DoAddProperties(collection, name, filter);
        else Walk(value, name, filter, path);
    }
    path.pop_back();
}

void CProperties::DoAddProperties(TCollection* collection, const UnicodeString& prefix, const CFilter* filter) {
    // Without a filter or item properties, a collection leaves nothing in the record.
    if (!filter || filter->mItemProperties->IsEmpty()) return;
    for (const UnicodeString& itemName : *filter->mItemProperties) {
        UnicodeString text;
        if (GetItemPropValuesAsString(collection, itemName, text)) AddProperty(prefix + u"." + itemName, text);
    }
}

void CProperties::SetProperties(TObject* object, const CFilter* filter) {
    clear();
    AddProperties(object, filter);
}

void CProperties::ApplyProperties(TObject* object) const {
    for (const auto& p : mProperties) p.ApplyProperty(object);
}

// Left=10 here against Left=12 in other gives Left=12. A name other lacks is left out. The result
// is emptied first, so out must be a separate object.
void CProperties::GetDifferenceOf(const CProperties& other, CProperties& out) const {
    out.clear();
    for (const auto& p : mProperties) {
        const CProperty* theirs = other.FindProperty(p.mName);
        if (theirs && theirs->mValue != p.mValue) out.AddProperty(*theirs);
    }
}

void CProperties::GetProperties(TStrings* list) const {
    list->Clear();
    for (const auto& p : mProperties) list->Add(p.ToString());
}

}  // namespace PROP
