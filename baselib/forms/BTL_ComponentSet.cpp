/*
 * Gathers components into a set, either from another set or from one level of an owner's
 * components. Repeated calls accumulate, and a component met twice is held once.
 */
#include "baselib/forms/BTL_ComponentSet.h"

#include "baselib/forms/BTL_CU_Utilities.h"

namespace BTL {

void CComponentSet::AddComponents(const CComponentSet& other) { set_.insert(other.set_.begin(), other.set_.end()); }

void CComponentSet::AddComponents(const CComponentSet& other, TClass cls) {
    for (TComponent* c : other.set_)
        if (InheritsFrom(c, cls)) set_.insert(c);
}

void CComponentSet::AddComponents(TComponent* owner) {
    // A null owner adds nothing and leaves the set as it was.
    if (!owner) return;
    for (int i = 0; i < owner->ComponentCount(); ++i) set_.insert(owner->Components(i));
}

void CComponentSet::AddComponents(TComponent* owner, TClass cls) {
    if (!owner) return;
    for (int i = 0; i < owner->ComponentCount(); ++i)
        if (InheritsFrom(owner->Components(i), cls)) set_.insert(owner->Components(i));
}

}  // namespace BTL
