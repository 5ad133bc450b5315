// Sets of components: an owner's direct components, with or without a class filter.
#pragma once

#include <set>

#include "platform/vcl/Classes.h"

namespace BTL {

// Compares components by address, not by name, and owns none of them.
class CComponentSet {
public:
    CComponentSet() = default;
    // Takes only the matching entries of the other set; what those entries own is not looked at.
    CComponentSet(const CComponentSet& other, TClass cls) { AddComponents(other, cls); }
    explicit CComponentSet(TComponent* owner) { AddComponents(owner); }
    CComponentSet(TComponent* owner, TClass cls) { AddComponents(owner, cls); }

    void AddComponents(const CComponentSet& other);
    void AddComponents(const CComponentSet& other, TClass cls);
    void AddComponents(TComponent* owner);
    void AddComponents(TComponent* owner, TClass cls);
    // The cast only fits the pointer to the key type; the component is not changed.
    bool Contains(const TComponent* component) const { return set_.count(const_cast<TComponent*>(component)) > 0; }
    size_t Count() const { return set_.size(); }

private:
    std::set<TComponent*> set_;
};

}  // namespace BTL
