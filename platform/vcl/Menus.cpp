/*
 * Keeps menus as trees of items and converts shortcuts to and from text. Insert and Remove change
 * a parent's list and the item's parent pointer together, and destruction relies on that link: a
 * dying item frees its sub-items, then takes itself out of its parent. Both shortcut functions get
 * their key names from KeyName, so they know the same keys.
 */
#include "platform/vcl/Menus.h"

#include <algorithm>

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/SysUtils.h"

UnicodeString StripHotkey(const UnicodeString& text) {
    UnicodeString r;
    for (int i = 1; i <= text.Length(); ++i) {
        // A doubled mark yields one "&"; a single one is dropped, even at the end: "&Save &&
        // E&xit" reads "Save & Exit".
        if (text[i] == u'&') {
            if (i < text.Length() && text[i + 1] == u'&') {
                r += u'&';
                ++i;
            }
            continue;
        }
        r += text[i];
    }
    return r;
}

TMenuItem::~TMenuItem() {
    Destroying();
    Clear();
    if (parent_) parent_->Remove(this);
}

TMenuItem* TMenuItem::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EListError(UnicodeString(u"Menu index out of range (") + UnicodeString(std::to_string(index).c_str()) + u")");
    return items_[static_cast<size_t>(index)];
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!item) return;
    if (item->parent_) throw EInvalidOperation(u"Menu inserted twice");
    // An item without a parent can still be an ancestor, namely the root of this tree; walking up
    // from here finds it and prevents a cycle.
    for (const TMenuItem* p = this; p; p = p->parent_)
        if (p == item) throw EInvalidOperation(u"A menu item cannot hold itself");
    if (index < 0 || index > Count())
        throw EListError(UnicodeString(u"Menu index out of range (") + UnicodeString(std::to_string(index).c_str()) + u")");
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
}

void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    items_.erase(it);
    item->parent_ = nullptr;
}

void TMenuItem::Delete(int index) { delete Items(index); }

// The loop ends because the destructor of each sub-item removes it from this list.
void TMenuItem::Clear() {
    while (!items_.empty()) delete items_.back();
}

TMenuItem* TMenuItem::Find(const UnicodeString& caption) const {
    UnicodeString wanted = StripHotkey(caption);
    for (TMenuItem* i : items_)
        if (StripHotkey(i->caption_).CompareIC(wanted) == 0) return i;
    return nullptr;
}

void TMenuItem::SetChecked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    // Unchecking a radio item checks no other, so a group can have none checked.
    if (v && radioItem_ && parent_) {
        for (TMenuItem* other : parent_->items_)
            if (other != this && other->radioItem_ && other->groupIndex_ == groupIndex_) other->checked_ = false;
    }
}

void TMenuItem::Click() {
    if (!enabled_) return;
    // A click only turns a radio item on, so a second click leaves it checked. The mark changes
    // before OnClick, so the handler sees the new state.
    if (autoCheck_) SetChecked(radioItem_ ? true : !checked_);
    OnClick(this);
}

TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(nullptr)) {}

// The root item was made without an owner, so the menu must free it.
TMenu::~TMenu() { delete items_; }

void TPopupMenu::Popup(int x, int y) {
    x_ = x;
    y_ = y;
    OnPopup(this);
}

namespace {
// The chains run for their effect while the program's statics are initialised; the constant only
// gives them a place to run.
const bool kProps = (Published<TMenuItem>()
                         .Prop("Caption", &TMenuItem::GetCaption, &TMenuItem::SetCaption, "TCaption")
                         .Prop("Checked", &TMenuItem::GetChecked, &TMenuItem::SetChecked)
                         .Prop("Enabled", &TMenuItem::GetEnabled, &TMenuItem::SetEnabled)
                         .Prop("Visible", &TMenuItem::GetVisible, &TMenuItem::SetVisible)
                         .Prop("RadioItem", &TMenuItem::GetRadioItem, &TMenuItem::SetRadioItem)
                         .Prop("AutoCheck", &TMenuItem::GetAutoCheck, &TMenuItem::SetAutoCheck)
                         .Prop("GroupIndex", &TMenuItem::GetGroupIndex, &TMenuItem::SetGroupIndex, "Byte")
                         .Prop("ShortCut", &TMenuItem::GetShortCut, &TMenuItem::SetShortCut, "TShortCut")
                         .Prop("ImageIndex", &TMenuItem::GetImageIndex, &TMenuItem::SetImageIndex, "TImageIndex")
                         .Prop("Hint", &TMenuItem::GetHint, &TMenuItem::SetHint)
                         .Event("OnClick", "TNotifyEvent", &TMenuItem::OnClick),
                     true) &&
                    (Published<TPopupMenu>().Event("OnPopup", "TNotifyEvent", &TPopupMenu::OnPopup), true);
}  // namespace

namespace {

UnicodeString KeyName(unsigned key) {
    static const struct {
        unsigned key;
        const char16_t* name;
    } kNamed[] = {{0x08, u"BkSp"},  {0x09, u"Tab"},  {0x0D, u"Enter"}, {0x1B, u"Esc"},   {0x20, u"Space"},
                  {0x21, u"PgUp"},  {0x22, u"PgDn"}, {0x23, u"End"},   {0x24, u"Home"},  {0x25, u"Left"},
                  {0x26, u"Up"},    {0x27, u"Right"}, {0x28, u"Down"}, {0x2D, u"Ins"},   {0x2E, u"Del"}};
    for (const auto& k : kNamed)
        if (k.key == key) return k.name;
    // For digits and letters the key code is the character code. The function keys are counted
    // from 0x70: 0x74 gives 0x74 - 0x70 + 1 = 5, so "F5".
    if ((key >= u'0' && key <= u'9') || (key >= u'A' && key <= u'Z')) return UnicodeString(static_cast<char16_t>(key));
    if (key >= 0x70 && key <= 0x7B) return u"F" + IntToStr(static_cast<int>(key - 0x70 + 1));
    return UnicodeString();
}

}  // namespace

UnicodeString ShortCutToText(TShortCut shortCut) {
    // For 0x4053 the low byte 0x53 is "S" and the bit 0x4000 is scCtrl, which gives "Ctrl+S". A
    // key without a name gives an empty text even with modifiers.
    UnicodeString name = KeyName(shortCut & 0xFF);
    if (name.IsEmpty()) return name;
    UnicodeString text;
    if (shortCut & scShift) text += u"Shift+";
    if (shortCut & scCtrl) text += u"Ctrl+";
    if (shortCut & scAlt) text += u"Alt+";
    return text + name;
}

TShortCut TextToShortCut(const UnicodeString& text) {
    static const struct {
        const char16_t* prefix;
        TShortCut bit;
    } kModifiers[] = {{u"shift+", scShift}, {u"ctrl+", scCtrl}, {u"alt+", scAlt}};
    UnicodeString rest = text;
    TShortCut bits = 0;
    // Passes repeat until one strips no prefix, which allows any order: "alt+CTRL+s" loses "alt+"
    // in the first pass and "CTRL+" in the second, leaving "s" and the bits 0xC000.
    for (bool found = true; found;) {
        found = false;
        for (const auto& m : kModifiers) {
            UnicodeString prefix(m.prefix);
            if (rest.Length() > prefix.Length() && rest.SubString(1, prefix.Length()).LowerCase() == prefix) {
                bits |= m.bit;
                rest = rest.SubString(prefix.Length() + 1, rest.Length() - prefix.Length());
                found = true;
            }
        }
    }
    // Names each code in turn and compares, so "s" meets "S" at 0x53 and the example ends as
    // 0xC053. The lowest code with a name is 0x08.
    for (unsigned key = 0x08; key <= 0xFF; ++key) {
        UnicodeString name = KeyName(key);
        if (!name.IsEmpty() && name.CompareIC(rest) == 0) return static_cast<TShortCut>(bits | key);
    }
    return 0;
}
