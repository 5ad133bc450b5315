/*
 * Works on the direct children of a menu item: shows, enables, checks, fills and tidies them
 * without going down into deeper submenus. State lives in the menu items themselves, so the
 * functions can be combined freely, but RethinkMenuSeparators and ShowEnableMenuSeparator read the
 * visibility of the items and belong after the calls that change it. Captions are compared and
 * returned without their access key marks, so a caption marked by InsertShortCuts is still found.
 */
#include "baselib/forms/BTL_CU_MenuItem.h"

#include <set>

#include "baselib/strings/Btl_str_utilitiesw.h"

namespace BTL {

namespace {

UnicodeString WithoutMarks(const UnicodeString& caption) { return ClearShortCut(caption, u'&'); }

// Only a to z are changed; an accented letter stays as it is, so its two cases count as different
// keys.
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool NeverAKey(char16_t c) {
    char16_t u = Upper(c);
    return u == u'G' || u == u'J' || u == u'Y' || c == u'_';
}

}  // namespace

void ShowEnableMenuItem(TMenuItem* item, bool visible, bool enabled) {
    item->SetVisible(visible);
    item->SetEnabled(enabled);
}

void ShowEnableMenuItem(TMenuItem* item) { ShowEnableMenuItem(item, HasVisibleMenuItems(item)); }

// An item with a click handler stays usable without a submenu; one without a handler needs a
// visible child.
void ShowEnableMenuItemEx(TMenuItem* item) {
    ShowEnableMenuItem(item, static_cast<bool>(item->OnClick) || HasVisibleMenuItems(item));
}

// Separators count as well, so a submenu showing nothing but a separator gives true.
bool HasVisibleMenuItems(TMenuItem* item) {
    for (int i = 0; i < item->Count(); ++i)
        if (item->Items(i)->GetVisible()) return true;
    return false;
}

void EnableMenuItems(TMenuItem* item, bool enable) {
    for (int i = 0; i < item->Count(); ++i) item->Items(i)->SetEnabled(enable);
}

void ShowEnableMenuItems(TMenuItem* item, bool show) { ShowEnableMenuItems(item, show, show); }

void ShowEnableMenuItems(TMenuItem* item, bool show, bool enable) {
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* c = item->Items(i);
        // A child with an empty caption stays hidden and disabled even when show is true.
        bool visible = show && !c->GetCaption().IsEmpty();
        c->SetVisible(visible);
        c->SetEnabled(visible && enable);
    }
}

void ShowEnableMenuItems(TMenu* menu, bool show) { ShowEnableMenuItems(menu->GetItems(), show); }

void MarkMenuItems(TMenuItem* item, bool checked) {
    if (!item) return;
    for (int i = 0; i < item->Count(); ++i)
        if (!item->Items(i)->IsLine()) item->Items(i)->SetChecked(checked);
}

// A separator is shown when a visible item lies between it and the separator before it. For A,
// line, hidden B, line, C, line, the loop shows the first and third lines and hides the second;
// the last step then hides the third, as nothing visible follows C.
void RethinkMenuSeparators(TMenuItem* item) {
    bool visibleSince = false;
    int lastVisible = -1;
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* c = item->Items(i);
        if (c->IsLine()) {
            c->SetVisible(visibleSince);
            visibleSince = false;
        } else if (c->GetVisible()) {
            visibleSince = true;
            lastVisible = i;
        }
    }
    // Without a visible item the loop has already hidden every separator.
    if (lastVisible < 0) return;
    for (int i = lastVisible + 1; i < item->Count(); ++i) item->Items(i)->SetVisible(false);
}

// Looks only at the items below, up to the next separator, and not at those above. A separator
// without a parent is hidden.
void ShowEnableMenuSeparator(TMenuItem* separator) {
    TMenuItem* parent = separator->GetParent();
    bool any = false;
    if (parent) {
        for (int i = parent->IndexOf(separator) + 1; i < parent->Count(); ++i) {
            TMenuItem* c = parent->Items(i);
            if (c->IsLine()) break;
            any = any || c->GetVisible();
        }
    }
    ShowEnableMenuItem(separator, any);
}

void InsertShortCuts(TMenuItem* item) {
    if (!item) return;
    std::set<char16_t> used;
    // Keys already in use are collected first, so that a new one cannot clash with a marked
    // caption further down. Positions count from 1, and a mark at the very end has no letter to
    // collect.
    for (int i = 0; i < item->Count(); ++i) {
        UnicodeString c = item->Items(i)->GetCaption();
        int amp = c.Pos(u"&");
        if (amp > 0 && amp < c.Length()) used.insert(Upper(c[amp + 1]));
    }
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* child = item->Items(i);
        UnicodeString c = child->GetCaption();
        if (child->IsLine() || c.Pos(u"&") > 0) continue;
        // Takes the first free character: Copy and Cut become "&Copy" and "C&ut", since C is used
        // by then. When no character is free the caption stays unmarked.
        for (int k = 1; k <= c.Length(); ++k) {
            if (NeverAKey(c[k]) || used.count(Upper(c[k]))) continue;
            used.insert(Upper(c[k]));
            child->SetCaption(c.SubString(1, k - 1) + u"&" + c.SubString(k, c.Length() - k + 1));
            break;
        }
    }
}

void SetMenuItems(TMenuItem* item, TStrings* strings, const TNotifyEvent& onClick, bool radioItem,
                  unsigned char groupIndex) {
    // The old children go first, so null strings simply leave the submenu empty.
    DeleteAllMenuItems(item);
    for (int i = 0; strings && i < strings->GetCount(); ++i) {
        auto* c = new TMenuItem(nullptr);
        c->SetCaption(WithoutMarks(strings->Get(i)));
        c->OnClick = onClick;
        c->SetRadioItem(radioItem);
        c->SetGroupIndex(groupIndex);
        item->Add(c);
    }
}

// Sets every child, so items with another caption lose their check, and several with the same
// caption are all checked.
void CheckMenuItem(TMenuItem* item, const UnicodeString& caption) {
    UnicodeString wanted = WithoutMarks(caption);
    for (int i = 0; i < item->Count(); ++i)
        item->Items(i)->SetChecked(WithoutMarks(item->Items(i)->GetCaption()) == wanted);
}

// Gives the first checked child, or an empty string when none is checked. The result can be passed
// back to CheckMenuItem.
UnicodeString GetCheckedMenuItem(TMenuItem* item) {
    for (int i = 0; i < item->Count(); ++i)
        if (item->Items(i)->GetChecked()) return WithoutMarks(item->Items(i)->GetCaption());
    return UnicodeString();
}

void DeleteAllMenuItems(TMenuItem* item) { item->Clear(); }

}  // namespace BTL
