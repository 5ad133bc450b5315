// Components by name (or by name path), and sets of components.
#pragma once

#include <map>
#include <set>

#include "platform/vcl/Classes.h"

namespace BTL {

// The component's name, prefixed by its owners' names up to (not including) the outermost
// owner: Form1.Button1. Empty for a component without a name.
UnicodeString GetNamePath(const TComponent* component);

class CComponentMap {
public:
    explicit CComponentMap(bool useNamePaths) : useNamePaths_(useNamePaths) {}
    CComponentMap(TComponent* root, bool useNamePaths) : useNamePaths_(useNamePaths) { AddComponents(root); }

    void AddComponents(TComponent* component);
    void AddComponents(TComponent* component, TClass cls);
    TComponent* Find(const UnicodeString& name) const;
    TComponent* Find(const TComponent* component) const;
    UnicodeString GetNameOf(const TComponent* component) const;

private:
    std::map<UnicodeString, TComponent*> map_;
    bool useNamePaths_;
};

class CComponentSet {
public:
    CComponentSet() = default;
    CComponentSet(const CComponentSet& other, TClass cls) { AddComponents(other, cls); }
    explicit CComponentSet(TComponent* owner) { AddComponents(owner); }
    CComponentSet(TComponent* owner, TClass cls) { AddComponents(owner, cls); }

    void AddComponents(const CComponentSet& other);
    void AddComponents(const CComponentSet& other, TClass cls);
    void AddComponents(TComponent* owner);
    void AddComponents(TComponent* owner, TClass cls);
    bool Contains(const TComponent* component) const { return set_.count(const_cast<TComponent*>(component)) > 0; }
    size_t Count() const { return set_.size(); }

private:
    std::set<TComponent*> set_;
};

}  // namespace BTL
