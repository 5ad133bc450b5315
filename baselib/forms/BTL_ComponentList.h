// A form's components gathered by ownership, optionally filtered by class; the list owns none
// of them unless DeleteComponents is asked.
#pragma once

#include "baselib/values/Utl_GSimpleVector.h"
#include "platform/vcl/Classes.h"

namespace BTL {

class CComponentList {
public:
    CComponentList() = default;
    CComponentList(const CComponentList& other) = default;
    CComponentList& operator=(const CComponentList& other) = default;
    // Each entry that passes the class, then its own components that pass, recursively.
    CComponentList(const CComponentList& other, TClass cls) { AddComponents(other, cls); }
    // The owner's components, one level, no filter.
    explicit CComponentList(TComponent* owner) { AddComponents(owner); }
    // The owner's components at any depth that pass the class.
    CComponentList(TComponent* owner, TClass cls) { AddComponents(owner, cls); }

    void AddComponents(const CComponentList& other, TClass cls);
    void AddComponents(TComponent* owner);
    void AddComponents(TComponent* owner, TClass cls);
    void AddComponent(TComponent* component) { items_.push_back(component); }

    int getComponentCount() const { return static_cast<int>(items_.getCount()); }
    TComponent* getComponent(int index) const { return items_[static_cast<unsigned>(index)]; }
    // Frees every component of the list, then empties it.
    void DeleteComponents();

private:
    void AddPassing(TComponent* owner, TClass cls);
    UTL::GSimpleVector<TComponent*> items_;
};

}  // namespace BTL
