// All components of an owner at any depth (depth first: each component directly followed by
// those it owns), remembering the owner they were gathered from.
#pragma once

#include "baselib/values/Utl_GSimpleVector.h"
#include "platform/vcl/Classes.h"

namespace BTL {

class CComponents {
public:
    CComponents() : items_(UTL::ASimpleVector::kCapacity, 0, 16) {}
    explicit CComponents(TComponent* owner);
    CComponents(TComponent* owner, bool withOwner);
    // The owner's direct components, and below those that pass the class their components
    // (the class chooses where the walk descends).
    CComponents(TComponent* owner, TClass cls);
    CComponents(const CComponents& other, TClass cls);

    void SynchronizeWithOwner();
    void AddComponents(TComponent* component);
    void AddComponents(TComponent* component, TClass cls);
    void AddComponentsTo(CComponents& target, TClass cls) const;
    void GetComponents(CComponents& target, TClass cls) const;

    int getComponentCount() const { return static_cast<int>(items_.getCount()); }
    TComponent* getComponent(int index) const { return items_[static_cast<unsigned>(index)]; }
    TComponent* getOwner() const { return owner_; }

private:
    void DoAddComponents(TComponent* component);
    void DoAddComponents(TComponent* component, TClass cls);
    UTL::GSimpleVector<TComponent*> items_;
    TComponent* owner_ = nullptr;
};

}  // namespace BTL
