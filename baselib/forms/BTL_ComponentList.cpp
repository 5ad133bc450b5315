/*
 * Collects components from owner trees or from another list and can delete them together. The list
 * holds plain pointers, so a component freed elsewhere must not still be in it when
 * DeleteComponents runs, as that follows the owners of the entries.
 */
#include "baselib/forms/BTL_ComponentList.h"

#include "baselib/forms/BTL_CU_Utilities.h"

namespace BTL {

// Goes down through every component, including those that fail the class test, so matches at any
// depth are found. The owner itself is not added.
void CComponentList::AddPassing(TComponent* owner, TClass cls) {
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        TComponent* c = owner->Components(i);
        if (InheritsFrom(c, cls)) items_.push_back(c);
        AddPassing(c, cls);
    }
}

// Tests the entries of the other list and then everything they own. If that list holds both a
// panel and a button owned by it, a matching button is added twice.
void CComponentList::AddComponents(const CComponentList& other, TClass cls) {
    for (int i = 0; i < other.getComponentCount(); ++i) {
        TComponent* c = other.getComponent(i);
        if (!c) continue;
        if (InheritsFrom(c, cls)) items_.push_back(c);
        AddPassing(c, cls);
    }
}

void CComponentList::AddComponents(TComponent* owner) {
    if (!owner) return;
    // Room for the direct components only; matches from deeper levels can still make the list
    // grow.
    items_.reserve(items_.getCount() + static_cast<unsigned>(owner->ComponentCount()));
    for (int i = 0; i < owner->ComponentCount(); ++i) items_.push_back(owner->Components(i));
}

void CComponentList::AddComponents(TComponent* owner, TClass cls) {
    if (!owner) return;
    items_.reserve(items_.getCount() + static_cast<unsigned>(owner->ComponentCount()));
    AddPassing(owner, cls);
}

void CComponentList::DeleteComponents() {
    // Freeing an owner frees what it owns: take each entry out of the list before it goes, and
    // drop later entries that went with it.
    while (items_.getCount() > 0) {
        TComponent* c = items_[items_.getCount() - 1];
        items_.pop_back();
        if (!c) continue;
        UTL::GSimpleVector<TComponent*> rest;
        for (unsigned i = 0; i < items_.getCount(); ++i) {
            bool inside = false;
            // The walk starts at the entry itself, so duplicates of c are dropped too. It must
            // come before the delete, while the owners can still be read. A null entry is kept and
            // skipped when its turn comes.
            for (TComponent* o = items_[i]; o; o = o->GetOwner())
                if (o == c) inside = true;
            if (!inside) rest.push_back(items_[i]);
        }
        items_ = rest;
        delete c;
    }
}

}  // namespace BTL
