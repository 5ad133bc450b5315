/*
 * Builds a component's name path by recursing up its owner chain.
 */
#include "baselib/forms/BTL_ComponentUtilities.h"

namespace BTL {
namespace {
UnicodeString PathOf(const TComponent* c) {
    // The outermost owner is left out, so a button on an unowned form yields just its own name.
    if (c->GetOwner() && c->GetOwner()->GetOwner()) return PathOf(c->GetOwner()) + u"." + c->GetName();
    return c->GetName();
}
}  // namespace

UnicodeString GetNamePath(const TComponent* component) {
    if (!component || component->GetName().IsEmpty()) return UnicodeString();
    return PathOf(component);
}

}  // namespace BTL
