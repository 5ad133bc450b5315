/*
 * Flattens an ownership tree into a list in which each component comes right before its
 * descendants. The constructors and AddComponents check for null and then hand over to the
 * recursive DoAddComponents, which relies on that check. A list can also be filtered into another
 * list by class, without walking the tree again.
 */
#include "baselib/forms/BTL_Components.h"

#include "baselib/forms/BTL_CU_Utilities.h"

namespace BTL {

CComponents::CComponents(TComponent* owner)
    : items_(UTL::ASimpleVector::kCapacity, owner ? owner->ComponentCount() : 0, 16), owner_(owner) {
    if (owner) DoAddComponents(owner);
}

CComponents::CComponents(TComponent* owner, bool withOwner)
    : items_(UTL::ASimpleVector::kCapacity, owner ? owner->ComponentCount() + 1 : 0, 16), owner_(owner) {
    if (!owner) return;
    // The owner goes in ahead of its components, which is why one more entry was reserved.
    if (withOwner) items_.push_back(owner);
    DoAddComponents(owner);
}

CComponents::CComponents(TComponent* owner, TClass cls)
    : items_(UTL::ASimpleVector::kCapacity, owner ? owner->ComponentCount() : 0, 16), owner_(owner) {
    if (owner) DoAddComponents(owner, cls);
}

CComponents::CComponents(const CComponents& other, TClass cls)
    : items_(UTL::ASimpleVector::kCapacity, 0, 16), owner_(other.owner_) {
    other.AddComponentsTo(*this, cls);
}

void CComponents::SynchronizeWithOwner() {
    items_.clear();
    // Rebuilds with the unfiltered walk; a class or withOwner given at construction is not applied
    // again.
    if (owner_) DoAddComponents(owner_);
}

void CComponents::AddComponents(TComponent* component) {
    if (!component) return;
    items_.reserve(items_.getCount() + static_cast<unsigned>(component->ComponentCount()));
    DoAddComponents(component);
}

void CComponents::AddComponents(TComponent* component, TClass cls) {
    // A component that fails the class contributes nothing, not even its direct components.
    if (!component || !InheritsFrom(component, cls)) return;
    DoAddComponents(component, cls);
}

void CComponents::DoAddComponents(TComponent* component) {
    for (int i = 0; i < component->ComponentCount(); ++i) {
        TComponent* c = component->Components(i);
        items_.push_back(c);
        if (c->ComponentCount() > 0) DoAddComponents(c);
    }
}

void CComponents::DoAddComponents(TComponent* component, TClass cls) {
    for (int i = 0; i < component->ComponentCount(); ++i) {
        TComponent* c = component->Components(i);
        items_.push_back(c);
        if (c->ComponentCount() > 0 && InheritsFrom(c, cls)) AddComponents(c, cls);
    }
}

void CComponents::AddComponentsTo(CComponents& target, TClass cls) const {
    for (unsigned i = 0; i < items_.getCount(); ++i)
        if (items_[i] && InheritsFrom(items_[i], cls)) target.items_.push_back(items_[i]);
}

void CComponents::GetComponents(CComponents& target, TClass cls) const {
    // The target must be a different list, because clearing it first would empty the source too.
    // Its remembered owner stays unchanged.
    target.items_.clear();
    AddComponentsTo(target, cls);
}

}  // namespace BTL
