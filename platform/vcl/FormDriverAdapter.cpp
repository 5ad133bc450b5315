/*
 * Turns named actions into calls on a form and its controls, and reports what the form shows.
 * Apply handles key and close on the form itself and sends other verbs to a control that
 * FindControl looks up through the tree of owned components. Describe, Buttons and Progress walk
 * the tree of parents and children instead, by WalkShowing, and so see visible controls only. The
 * adapter holds just a reference to the form, which has to outlive it.
 */
#include "platform/vcl/FormDriverAdapter.h"

#include <functional>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// Compares all direct components before going deeper, so a form's own component wins over one of
// the same name inside a frame. Letter case is ignored.
TComponent* FindByName(TComponent* root, const UnicodeString& name) {
    for (int i = 0; i < root->ComponentCount(); ++i) {
        TComponent* c = root->Components(i);
        if (c->GetName().CompareIC(name) == 0) return c;
    }
    for (int i = 0; i < root->ComponentCount(); ++i)
        if (TComponent* found = FindByName(root->Components(i), name)) return found;
    return nullptr;
}

void WalkShowing(TWinControl* parent, const std::function<void(TControl*)>& visit) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        // An invisible control hides its whole subtree, even children whose own visible flag is
        // set.
        if (!c->GetVisible()) continue;
        visit(c);
        if (auto* w = dynamic_cast<TWinControl*>(c)) WalkShowing(w, visit);
    }
}

// "F1" to "F12", "Return", "Escape", "Delete", each after any of "Ctrl+", "Alt+", "Shift+".
bool ParseKey(const UnicodeString& name, WORD& key, TShiftState& shift) {
    UnicodeString rest = name;
    for (;;) {
        int plus = rest.Pos(u"+");
        // A plus at the very end is no separator; it stays in the rest and is refused as a key
        // name. In Ctrl+F5 the plus is at 5, the modifier is ctrl and F5 remains.
        if (plus == 0 || plus == rest.Length()) break;
        UnicodeString modifier = rest.SubString(1, plus - 1).LowerCase();
        if (modifier == u"ctrl") shift << ssCtrl;
        else if (modifier == u"alt") shift << ssAlt;
        else if (modifier == u"shift") shift << ssShift;
        else return false;
        rest = rest.SubString(plus + 1, rest.Length() - plus);
    }
    UnicodeString k = rest.LowerCase();
    if (k == u"return" || k == u"enter") key = VK_RETURN;
    else if (k == u"escape" || k == u"esc") key = VK_ESCAPE;
    else if (k == u"delete" || k == u"del") key = VK_DELETE;
    else if (k.Length() >= 2 && k.Length() <= 3 && k[1] == u'f') {
        // Strings count from 1, so the digits start at index 2. F12 gives n = 12 and VK_F1 + 11;
        // F0 and F13 are refused below.
        int n = 0;
        for (int i = 2; i <= k.Length(); ++i) {
            if (k[i] < u'0' || k[i] > u'9') return false;
            n = n * 10 + (k[i] - u'0');
        }
        if (n < 1 || n > 12) return false;
        key = static_cast<WORD>(VK_F1 + n - 1);
    } else {
        return false;
    }
    return true;
}

// A right click on the control opens its pop-up menu; the item is then chosen by name or caption.
void ChooseMenuItem(TControl& control, const UnicodeString& item) {
    TPopupMenu* menu = control.GetPopupMenu();
    if (!menu) throw EInvalidOperation(u"control " + control.GetName() + u" has no pop-up menu");
    if (!control.Showing() || !control.GetEnabled())
        throw EInvalidOperation(u"control " + control.GetName() + u" is hidden or disabled, cannot open its menu");
    // The menu opens before its items are looked up, so their names, visibility and enabled state
    // are those found after Popup.
    menu->Popup(control.GetLeft(), control.GetTop());
    TMenuItem* root = menu->GetItems();
    TMenuItem* chosen = nullptr;
    for (int i = 0; i < root->Count() && !chosen; ++i)
        if (root->Items(i)->GetName().CompareIC(item) == 0) chosen = root->Items(i);
    if (!chosen) chosen = root->Find(item);
    if (!chosen || !chosen->GetVisible()) throw EInvalidOperation(u"the menu of " + control.GetName() + u" has no item " + item);
    if (!chosen->GetEnabled()) throw EInvalidOperation(u"the menu item " + item + u" is disabled");
    chosen->Click();
}

}  // namespace

TComponent* FindComponentDeep(TComponent* root, const UnicodeString& nameOrPath) {
    if (!root || nameOrPath.IsEmpty()) return nullptr;
    TComponent* cur = root;
    int start = 1;
    for (;;) {
        int dot = nameOrPath.Pos(u".", start);
        UnicodeString step = dot ? nameOrPath.SubString(start, dot - start)
                                 : nameOrPath.SubString(start, nameOrPath.Length() - start + 1);
        // Only the first step searches at any depth; a later one asks just the component found
        // before it. For Frame1.fBtn_Ok the dot is at 7, so Frame1 is looked up first and start
        // becomes 8 for fBtn_Ok.
        cur = start == 1 ? FindByName(cur, step) : cur->FindComponent(step);
        if (!cur || !dot) return cur;
        start = dot + 1;
    }
}

UnicodeString TFormDriverAdapter::FormClassName() const { return form_.ClassName(); }

UnicodeString TFormDriverAdapter::FormCaption() const { return form_.GetCaption(); }

TControl* TFormDriverAdapter::FindControl(const UnicodeString& name) const {
    // A component of that name that is no control fails the cast and is reported like a missing
    // one.
    auto* c = dynamic_cast<TControl*>(FindComponentDeep(&form_, name));
    if (!c) throw EInvalidOperation(u"the form " + form_.ClassName() + u" has no control " + name);
    return c;
}

void TFormDriverAdapter::Apply(const ui::FormAction& action) {
    // Here action.control holds the key's name, so this verb must be handled before FindControl
    // would take it for a control.
    if (action.verb == "key") {
        WORD key = 0;
        TShiftState shift;
        if (!ParseKey(action.control, key, shift)) throw EInvalidOperation(u"no key is called " + action.control);
        form_.PressKey(key, shift);
        return;
    }
    if (action.verb == "close") {
        if (!form_.HasCloseBox()) throw EInvalidOperation(u"the form " + form_.ClassName() + u" has no close box");
        form_.Close();
        return;
    }
    TControl* c = FindControl(action.control);
    if (action.verb == "wheel") {
        UnicodeString way = action.value.LowerCase();
        if (way != u"up" && way != u"down") throw EInvalidOperation(u"the wheel turns \"up\" or \"down\", not " + action.value);
        c->MouseWheel(way == u"up" ? WHEEL_DELTA : -WHEEL_DELTA);
    } else if (action.verb == "menu") {
        ChooseMenuItem(*c, action.value);
    } else {
        c->DriverAction(action.verb, action.value);
    }
}

int TFormDriverAdapter::PendingResult() const { return form_.GetModalResult(); }

int TFormDriverAdapter::DefaultResult() {
    // Nobody there to choose: the default button is pressed; a form without one is closed as
    // by its close box.
    if (TButton* b = form_.DefaultButton()) {
        b->DriverAction("press", UnicodeString());
        // A press that leaves the result at mrNone has decided nothing, and the answer falls
        // through to mrCancel.
        if (form_.GetModalResult() != mrNone) return form_.GetModalResult();
    }
    return mrCancel;
}

std::vector<UnicodeString> TFormDriverAdapter::Describe() const {
    std::vector<UnicodeString> lines;
    lines.push_back(u"== " + form_.GetCaption() + u" (" + form_.ClassName() + u") ==");
    WalkShowing(&form_, [&](TControl* c) {
        UnicodeString d = c->Describe();
        if (!d.IsEmpty()) lines.push_back(d);
    });
    return lines;
}

std::vector<std::pair<UnicodeString, UnicodeString>> TFormDriverAdapter::Buttons() const {
    std::vector<std::pair<UnicodeString, UnicodeString>> out;
    WalkShowing(&form_, [&](TControl* c) {
        if (c->IsButton() && c->GetEnabled()) out.emplace_back(c->GetName(), c->DriverCaption());
    });
    return out;
}

bool TFormDriverAdapter::ShowsError() const {
    auto* message = dynamic_cast<const TMessageForm*>(&form_);
    return message && message->GetType() == mtError;
}

bool TFormDriverAdapter::Progress(int& position, int& max) const {
    bool found = false;
    WalkShowing(&form_, [&](TControl* c) {
        // The walk cannot be stopped early, so the flag keeps later bars from overwriting the
        // first one's values.
        if (found) return;
        if (auto* bar = dynamic_cast<TProgressBar*>(c)) {
            // Both numbers count from the bar's minimum: a bar from 10 to 60 standing at 35 gives
            // 25 of 50. Without a bar neither is written.
            position = bar->GetPosition() - bar->GetMin();
            max = bar->GetMax() - bar->GetMin();
            found = true;
        }
    });
    return found;
}
