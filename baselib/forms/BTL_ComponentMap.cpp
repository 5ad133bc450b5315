/*
 * Fills a map from name to component by walking the ownership tree, keyed by plain name or name
 * path as chosen at construction.
 */
#include "baselib/forms/BTL_ComponentMap.h"

#include "baselib/forms/BTL_CU_Utilities.h"

namespace BTL {
UnicodeString CComponentMap::GetNameOf(const TComponent* component) const {
    return useNamePaths_ ? GetNamePath(component) : component->GetName();
}

void CComponentMap::AddComponents(TComponent* component) {
    if (!component) return;
    // A later component with the same key replaces the earlier one.
    map_[GetNameOf(component)] = component;
    for (int i = 0; i < component->ComponentCount(); ++i) AddComponents(component->Components(i));
}

void CComponentMap::AddComponents(TComponent* component, TClass cls) {
    if (!component) return;
    // A component that fails the class is left out, but its own components are still searched.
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

}  // namespace BTL
