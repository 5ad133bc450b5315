/*
 * Keeps the recorded properties of components and converts them to and from the one-line texts of
 * the document files. Reading runs from SetProperties(text) through the virtual AddProperties to
 * the virtual AddProperty, where derived classes divert a caption or shortcut into their own
 * fields. Writing builds a plain and a quoted text, and CarriedText chooses by parsing the plain
 * one again, so a change to the reading also affects what is written. CObjects holds its objects
 * in a name index and an ordered list that must stay in step.
 */
#include "baselib/system/PROP_Object.h"

#include <string>

#include "baselib/forms/BTL_Components.h"
#include "baselib/system/PROP_Filter.h"
#include "baselib/system/PROP_Utilities.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/SysUtils.h"

namespace PROP {

// Doubled inner quotes can be told from the closing one: a"b becomes "a""b".
UnicodeString QuotedItem(const UnicodeString& text) {
    std::u16string out = u"\"";
    for (char16_t c : text.str()) {
        out += c;
        if (c == u'"') out += c;
    }
    out += u'"';
    return UnicodeString(std::move(out));
}

namespace {

// The one-line text of the files: as it has always been written, an item in quotes with its
// quotes as they are.
UnicodeString InQuotes(const UnicodeString& text) { return u"\"" + text + u"\""; }

// The properties' texts joined with ",": as they are, or each as a quoted item.
UnicodeString Joined(const CProperties& properties, bool quoted) {
    UnicodeString text;
    for (const CProperty& p : properties) {
        if (!text.IsEmpty()) text += u",";
        text += quoted ? QuotedItem(p.GetPropString()) : p.GetPropString();
    }
    return text;
}

// Alike as the files store them: a keyword stands for every spelling of its value.
bool SameProperties(const CProperties& a, const CProperties& b) {
    if (a.size() != b.size()) return false;
    auto y = b.begin();
    for (const CProperty& x : a) {
        if (x.mName != y->mName || x.GetPropString() != y->GetPropString()) return false;
        ++y;
    }
    return true;
}

// The text an object of the class is written as: the plain layout of the files wherever it
// reads back to the object, else the form that quotes every item, which keeps what it can.
template <class T>
UnicodeString CarriedText(const T& object, const UnicodeString& plain, const UnicodeString& quoted) {
    CProperties held;
    // The qualified calls pin T's own GetProperties, so both sides list the same fields even for
    // an object of a class derived from T.
    object.T::GetProperties(held);
    auto readsBack = [&](const UnicodeString& text) {
        T back(object.mName, text);
        CProperties read;
        back.T::GetProperties(read);
        return SameProperties(held, read);
    };
    // With the properties Left(1) and Top(2) the plain text Left(1),Top(2) holds no quote, so it
    // is read as the single property Left with the value 1),Top(2 and fails the comparison;
    // "Left(1)","Top(2)" is returned instead. The quoted form itself is not tested.
    return plain == quoted || readsBack(plain) ? plain : quoted;
}

}  // namespace

// CObject

CObject::CObject(const UnicodeString& name) : mName(name) {}

CObject::CObject(const UnicodeString& name, const CProperties& props) : mName(name), mProperties(props) {}

// While this constructor runs, virtual calls inside SetProperties still resolve to CObject, so
// derived classes cannot fill their own fields through it.
CObject::CObject(const UnicodeString& name, const UnicodeString& text) : mName(name) { SetProperties(text); }

CObject::CObject(TObject* object, const CFilter* filter) { CObject::SetProperties(object, filter); }

CObject::~CObject() = default;

void CObject::SetProperties(TObject* object, const CFilter* filter) {
    auto* component = dynamic_cast<TComponent*>(object);
    mName = component ? GetComponentName(component) : UnicodeString();
    mProperties.SetProperties(object, filter);
}

void CObject::SetProperties(const UnicodeString& text) {
    mProperties.clear();
    if (text.IsEmpty()) return;
    TStringList lines;
    // Without a quote the whole text is one property, so Hint(a, b) keeps its comma and blank.
    if (text.Pos(u"\"") > 0) {
        lines.CommaText(text);
    } else {
        lines.Add(text);
    }
    AddProperties(&lines);
}

void CObject::AddProperty(const UnicodeString& propName, const UnicodeString& value) {
    mProperties.AddProperty(propName, value);
}

void CObject::AddProperties(TStrings* lines) {
    for (int i = 0; i < lines->Count(); ++i) {
        CProperty p(lines->Strings(i));
        AddProperty(p.mName, p.mValue);
    }
}

void CObject::ApplyProperties(TObject* object) const { mProperties.ApplyProperties(object); }

UnicodeString CObject::GetPropString() const {
    return CarriedText(*this, Joined(mProperties, false), Joined(mProperties, true));
}

void CObject::GetProperties(CProperties& out) const { out = mProperties; }

void CObject::SetProperty(const UnicodeString& propName, const UnicodeString& value) {
    mProperties.SetProperty(propName, value);
}

void CObject::DeleteProperty(const UnicodeString& propName) { mProperties.DeleteProperty(propName); }

// Searches mProperties alone; a caption or shortcut in its own field is not found. On false, value
// is left untouched.
bool CObject::GetValue(const UnicodeString& propName, UnicodeString& value) const {
    const CProperty* p = mProperties.FindProperty(propName);
    if (!p) return false;
    value = p->mValue;
    return true;
}

void CObject::GetDifferenceOf(const CObject& other, CProperties& out) const {
    CProperties mine, theirs;
    GetProperties(mine);
    other.GetProperties(theirs);
    mine.GetDifferenceOf(theirs, out);
}

// ACaptionProp

ACaptionProp::ACaptionProp(const UnicodeString& name) : CObject(name) {}

// The base gets just the name; in this body the virtual calls already reach ACaptionProp.
ACaptionProp::ACaptionProp(const UnicodeString& name, const UnicodeString& text) : CObject(name) {
    SetProperties(text);
}

void ACaptionProp::AddProperty(const UnicodeString& propName, const UnicodeString& value) {
    if (propName == u"Caption") {
        mCaption = value;
    } else {
        CObject::AddProperty(propName, value);
    }
}

void ACaptionProp::AddProperties(TStrings* lines) {
    if (lines->Count() > 0) {
        // The first line is the caption by position, whatever it looks like. It is removed so that
        // the base does not parse it as a property.
        mCaption = lines->Strings(0);
        lines->Delete(0);
    }
    CObject::AddProperties(lines);
}

// The caption is written even when empty, because reading takes the first item for it in any case.
UnicodeString ACaptionProp::PropText(bool quoted) const {
    UnicodeString text = quoted ? QuotedItem(mCaption) : InQuotes(mCaption);
    if (!mProperties.empty()) text += u"," + Joined(mProperties, quoted);
    return text;
}

UnicodeString ACaptionProp::GetPropString() const { return CarriedText(*this, PropText(false), PropText(true)); }

void ACaptionProp::GetProperties(CProperties& out) const {
    CObject::GetProperties(out);
    out.AddProperty(u"Caption", mCaption);
}

// CMenuItem

CMenuItem::CMenuItem(const UnicodeString& name) : ACaptionProp(name) {}

CMenuItem::CMenuItem(const UnicodeString& name, const UnicodeString& text) : ACaptionProp(name) {
    SetProperties(text);
}

CMenuItem::CMenuItem(TMenuItem* item) : ACaptionProp(item->GetName()) { SetMenuItemProperties(item); }

void CMenuItem::SetMenuItemProperties(TMenuItem* item) {
    mCaption = item->GetCaption();
    mShortcut = ShortCutToText(item->GetShortCut());
}

// Unlike the CObject version, this keeps mName and appends to mProperties instead of replacing
// them.
void CMenuItem::SetProperties(TObject* object, const CFilter* filter) {
    if (auto* item = dynamic_cast<TMenuItem*>(object)) SetMenuItemProperties(item);
    mProperties.AddProperties(object, filter);
}

void CMenuItem::AddProperty(const UnicodeString& propName, const UnicodeString& value) {
    if (propName == u"ShortCut") {
        // A shortcut given as the item's property value, a number, is kept as its text (digits
        // that name no shortcut stay as they are).
        const std::u16string& digits = value.str();
        // Five digits at most keep std::stol within range; the test against 0xFFFF below keeps the
        // cast from cutting off bits.
        bool number = !digits.empty() && digits.size() <= 5 &&
                      digits.find_first_not_of(u"0123456789") == std::u16string::npos;
        long n = number ? std::stol(value.ToUtf8()) : 0;
        UnicodeString text = number && n <= 0xFFFF ? ShortCutToText(static_cast<TShortCut>(n)) : UnicodeString();
        // 16467 (0x4053) becomes Ctrl+S, and 0 becomes the empty text. 70000 passes the digit test
        // but exceeds 0xFFFF, so it stays as written.
        mShortcut = number && (n == 0 || !text.IsEmpty()) ? text : value;
    } else {
        ACaptionProp::AddProperty(propName, value);
    }
}

void CMenuItem::AddProperties(TStrings* lines) {
    // Exactly two lines mean caption and shortcut. The shortcut has to be taken before the base
    // call, which removes the caption line and parses the rest as properties.
    if (lines->Count() == 2) {
        mShortcut = lines->Strings(1);
        lines->Delete(1);
    }
    ACaptionProp::AddProperties(lines);
}

void CMenuItem::ApplyProperties(TObject* object) const {
    if (auto* item = dynamic_cast<TMenuItem*>(object)) {
        item->SetCaption(mCaption);
        // A shortcut of "-" leaves the item's own alone and an empty one clears it. A text that
        // converts to 0 also changes nothing.
        if (mShortcut != u"-") {
            if (mShortcut.IsEmpty()) {
                item->SetShortCut(0);
            } else if (TShortCut sc = TextToShortCut(mShortcut)) {
                item->SetShortCut(sc);
            }
        }
    }
    CObject::ApplyProperties(object);
}

// The quoted form writes the shortcut as the property ShortCut whenever there are further
// properties, since the reading takes a shortcut by position only from a text of exactly two
// items; as the number of the shortcut, so that a reader that sets it as the item's property
// sets the item's shortcut.
UnicodeString CMenuItem::PropText(bool quoted) const {
    UnicodeString text = ACaptionProp::PropText(quoted);
    // A caption with one property and no shortcut would make two items, and the property would be
    // read as the shortcut. Writing ShortCut(0) even then makes three:
    // "&Save","Hint(x)","ShortCut(0)".
    if (quoted && !mProperties.empty()) {
        TShortCut number = TextToShortCut(mShortcut);
        // The number is used only if it turns back into exactly the stored text; any other
        // spelling is written as it is.
        bool canonical = mShortcut.IsEmpty() || (number != 0 && ShortCutToText(number) == mShortcut);
        UnicodeString value = canonical ? IntToStr(number) : mShortcut;
        text += u"," + QuotedItem(CProperty(u"ShortCut", value).GetPropString());
    } else if (!mShortcut.IsEmpty()) {
        text += u"," + (quoted ? QuotedItem(mShortcut) : InQuotes(mShortcut));
    }
    return text;
}

UnicodeString CMenuItem::GetPropString() const { return CarriedText(*this, PropText(false), PropText(true)); }

// Listing the shortcut as a property lets GetDifferenceOf and the trial parse in CarriedText
// notice a changed or lost one.
void CMenuItem::GetProperties(CProperties& out) const {
    ACaptionProp::GetProperties(out);
    out.AddProperty(u"ShortCut", mShortcut);
}

// CObjects

CObject* CObjects::AddObject(CObject* object) {
    if (!object) return nullptr;
    auto held = byName_.find(object->mName);
    if (held != byName_.end()) {
        Ptr release(object);  // deletes the newcomer unless someone else holds it
        // The passed pointer may be dead after this, so callers must go on with the result.
        return held->second.get();
    }
    Ptr p(object);
    // The key is a copy of the name at this moment; changing mName later does not move the entry
    // in the index.
    byName_.emplace(object->mName, p);
    order_.push_back(p);
    return object;
}

CObject* CObjects::AddObject(TObject* object, const CFilter* filter) { return AddObject(new CObject(object, filter)); }

void CObjects::AddObjects(TComponent* root, const CFilter* filter) {
    if (!filter || filter->IsObjectValid(root)) AddObject(root, filter);
    AddObjects(BTL::CComponents(root), filter);
}

void CObjects::AddObjects(const BTL::CComponents& components, const CFilter* filter) {
    for (int i = 0; i < components.getComponentCount(); ++i) {
        TComponent* c = components.getComponent(i);
        // Unnamed components are skipped. A second component with a name already held adds
        // nothing, since AddObject keeps the first.
        if (!c->GetName().IsEmpty() && (!filter || filter->IsObjectValid(c))) AddObject(c, filter);
    }
}

void CObjects::ApplyProperties(const BTL::CComponents& components) const {
    for (int i = 0; i < components.getComponentCount(); ++i) {
        TComponent* c = components.getComponent(i);
        if (const CObject* o = Find(GetComponentName(c))) o->ApplyProperties(c);
    }
}

// Objects found on one side only, or without a difference, are left out. The result is emptied
// first, so out must be neither this collection nor other.
void CObjects::GetDifferenceOf(const CObjects& other, CObjects& out) const {
    out.clear();
    for (const Ptr& o : order_) {
        const CObject* p = other.Find(o->mName);
        if (!p) continue;
        CProperties difference;
        o->GetDifferenceOf(*p, difference);
        if (!difference.empty()) out.AddObject(new CObject(p->mName, difference));
    }
}

CObject* CObjects::Find(const UnicodeString& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

CObject* CObjects::Find(TObject* component) const {
    auto* c = dynamic_cast<TComponent*>(component);
    return c ? Find(GetComponentName(c)) : nullptr;
}

void CObjects::clear() {
    byName_.clear();
    order_.clear();
}

}  // namespace PROP
