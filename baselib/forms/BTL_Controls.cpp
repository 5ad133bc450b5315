/*
 * Gathers controls into a list and applies one operation to the controls in it. The Add methods
 * append to what is already there without looking for duplicates, and a slot may be null. Each and
 * the name lookups skip null slots, so only code that reads a slot directly has to test for them.
 */
#include "baselib/forms/BTL_Controls.h"

namespace BTL {

// The search runs over the owner's components, so a child of the parent that has a different owner
// is not found.
void CControls::AddChildrenOf(TWinControl* parent, TClass cls) {
    TComponent* owner = parent ? parent->GetOwner() : nullptr;
    if (!owner) return;
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        auto* c = dynamic_cast<TControl*>(owner->Components(i));
        if (c && c->GetParent() == parent && c->InheritsFrom(cls)) push_back(c);
    }
}

void CControls::AddParentsOf(const CControls& other) {
    for (unsigned i = 0; i < other.getCount(); ++i) push_back(other[i] ? other[i]->GetParent() : nullptr);
}

int CControls::FirstIndexOfByName(const UnicodeString& name) const {
    for (unsigned i = 0; i < getCount(); ++i)
        if ((*this)[i] && (*this)[i]->GetName() == name) return static_cast<int>(i);
    return -1;
}

TControl* CControls::FindFirstByName(const UnicodeString& name) const {
    int i = FirstIndexOfByName(name);
    return i < 0 ? nullptr : (*this)[static_cast<unsigned>(i)];
}

// Null slots still use up a number: for A, null, B the tags become 0 and 2.
void CControls::AssignIndexToControlTags() const {
    for (unsigned i = 0; i < getCount(); ++i)
        if ((*this)[i]) (*this)[i]->SetTag(static_cast<int64_t>(i));
}

void CControls::SetParents(TWinControl* parent) {
    Each([parent](TControl* c) { c->SetParent(parent); });
}

void CControls::Hide() {
    Each([](TControl* c) { c->Hide(); });
}

void CControls::Show() {
    Each([](TControl* c) { c->Show(); });
}

void CControls::BringToFront() {
    Each([](TControl* c) { c->BringToFront(); });
}

void CControls::SendToBack() {
    Each([](TControl* c) { c->SendToBack(); });
}

void CControls::setEnabled(bool enabled) {
    Each([enabled](TControl* c) { c->SetEnabled(enabled); });
}

void CControls::setVisible(bool visible) {
    Each([visible](TControl* c) { c->SetVisible(visible); });
}

void CControls::DeleteControls() {
    Each([](TControl* c) { delete c; });
    // The pointers dangle after the loop, so the list is emptied at once.
    Clear();
}

}  // namespace BTL
