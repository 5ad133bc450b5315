#include "baselib/forms/BTL_ComponentMap.h"

#include "baselib/forms/BTL_CU_Utilities.h"

namespace BTL {
namespace {
UnicodeString PathOf(const TComponent* c) {
    if (c->GetOwner() && c->GetOwner()->GetOwner()) return PathOf(c->GetOwner()) + u"." + c->GetName();
    return c->GetName();
}
}  // namespace

UnicodeString GetNamePath(const TComponent* component) {
    if (!component || component->GetName().IsEmpty()) return UnicodeString();
    return PathOf(component);
}

UnicodeString CComponentMap::GetNameOf(const TComponent* component) const {
    return useNamePaths_ ? GetNamePath(component) : component->GetName();
}

void CComponentMap::AddComponents(TComponent* component) {
    if (!component) return;
    map_[GetNameOf(component)] = component;
    for (int i = 0; i < component->ComponentCount(); ++i) AddComponents(component->Components(i));
}

void CComponentMap::AddComponents(TComponent* component, TClass cls) {
    if (!component) return;
    if (InheritsFrom(component, cls)) map_[GetNameOf(component)] = component;
    for (int i = 0; i < component->ComponentCount(); ++i) AddComponents(component->Components(i), cls);
}

TComponent* CComponentMap::Find(const UnicodeString& name) const {
    auto it = map_.find(name);
    return it == map_.end() ? nullptr : it->second;
}

TComponent* CComponentMap::Find(const TComponent* component) const {
    return component ? Find(component->GetName()) : nullptr;
}

void CComponentSet::AddComponents(const CComponentSet& other) { set_.insert(other.set_.begin(), other.set_.end()); }

void CComponentSet::AddComponents(const CComponentSet& other, TClass cls) {
    for (TComponent* c : other.set_)
        if (InheritsFrom(c, cls)) set_.insert(c);
}

void CComponentSet::AddComponents(TComponent* owner) {
    if (!owner) return;
    for (int i = 0; i < owner->ComponentCount(); ++i) set_.insert(owner->Components(i));
}

void CComponentSet::AddComponents(TComponent* owner, TClass cls) {
    if (!owner) return;
    for (int i = 0; i < owner->ComponentCount(); ++i)
        if (InheritsFrom(owner->Components(i), cls)) set_.insert(owner->Components(i));
}

}  // namespace BTL
