#include "platform/vcl/FormDriverAdapter.h"

#include <functional>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace {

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
        if (!c->GetVisible()) continue;
        visit(c);
        if (auto* w = dynamic_cast<TWinControl*>(c)) WalkShowing(w, visit);
    }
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
        cur = start == 1 ? FindByName(cur, step) : cur->FindComponent(step);
        if (!cur || !dot) return cur;
        start = dot + 1;
    }
}

UnicodeString TFormDriverAdapter::FormClassName() const { return form_.ClassName(); }

UnicodeString TFormDriverAdapter::FormCaption() const { return form_.GetCaption(); }

TControl* TFormDriverAdapter::FindControl(const UnicodeString& name) const {
    auto* c = dynamic_cast<TControl*>(FindComponentDeep(&form_, name));
    if (!c) throw EInvalidOperation(u"the form " + form_.ClassName() + u" has no control " + name);
    return c;
}

void TFormDriverAdapter::Apply(const ui::FormAction& action) {
    TControl* c = FindControl(action.control);
    c->DriverAction(action.verb, action.value);
}

int TFormDriverAdapter::PendingResult() const { return form_.GetModalResult(); }

int TFormDriverAdapter::DefaultResult() {
    // Nobody there to choose: the default button is pressed; a form without one is closed as
    // by its close box.
    if (TButton* b = form_.DefaultButton()) {
        b->DriverAction("press", UnicodeString());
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
        if (c->IsButton() && c->GetEnabled()) out.emplace_back(c->GetName(), c->GetCaption());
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
        if (found) return;
        if (auto* bar = dynamic_cast<TProgressBar*>(c)) {
            position = bar->GetPosition() - bar->GetMin();
            max = bar->GetMax() - bar->GetMin();
            found = true;
        }
    });
    return found;
}
