/*
 * Lists the components of a class below a root and builds the key for a single component.
 */
#include "baselib/system/PROP_Utilities.h"

#include "baselib/forms/BTL_CU_Utilities.h"
#include "baselib/forms/BTL_ComponentUtilities.h"
#include "baselib/forms/BTL_Components.h"
#include "platform/vcl/Controls.h"

namespace PROP {

void GetChildNames(TComponent* root, TClass cls, TStrings* list) {
    BTL::CComponents components(root, TWinControl::StaticClass());
    for (int i = 0; i < components.getComponentCount(); ++i) {
        TComponent* component = components.getComponent(i);
        if (BTL::InheritsFrom(component, cls)) list->AddObject(component->GetName(), component);
    }
}

UnicodeString GetComponentName(TComponent* component) {
    TComponent* owner = component->GetOwner();
    TComponent* outer = owner ? owner->GetOwner() : nullptr;
    // Edit1 owned by an unowned Form1 stays "Edit1"; inside a Frame1 that Form1 owns, it gets the
    // full path, which tells it from an Edit1 in another frame.
    if (outer && !owner->GetName().IsEmpty() && !outer->GetName().IsEmpty()) return BTL::GetNamePath(component);
    return component->GetName();
}

}  // namespace PROP
