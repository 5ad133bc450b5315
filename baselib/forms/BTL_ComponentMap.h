// Components by name (or by name path).
#pragma once

#include <map>

#include "baselib/forms/BTL_ComponentUtilities.h"
#include "platform/vcl/Classes.h"

namespace BTL {

// Holds bare pointers and frees none of them, so the components must outlive any use of what Find
// returns.
class CComponentMap {
public:
    explicit CComponentMap(bool useNamePaths) : useNamePaths_(useNamePaths) {}
    // The root itself is entered as well, not just what it owns.
    CComponentMap(TComponent* root, bool useNamePaths) : useNamePaths_(useNamePaths) { AddComponents(root); }

    void AddComponents(TComponent* component);
    void AddComponents(TComponent* component, TClass cls);
    TComponent* Find(const UnicodeString& name) const;
    TComponent* Find(const TComponent* component) const;
    UnicodeString GetNameOf(const TComponent* component) const;

private:
    std::map<UnicodeString, TComponent*> map_;
    // Decides the form of the keys.
    bool useNamePaths_;
};

}  // namespace BTL
