#include "baselib/system/PROP_Event.h"

#include "baselib/forms/BTL_Components.h"
#include "baselib/system/PROP_CPropList.h"

namespace PROP {

namespace {

// The component below the root reached by the names of the owners between them.
TComponent* Counterpart(TComponent* sourceRoot, TComponent* component, TComponent* destinationRoot) {
    if (component == sourceRoot) return destinationRoot;
    TComponent* owner = component->GetOwner();
    TComponent* place = owner ? Counterpart(sourceRoot, owner, destinationRoot) : nullptr;
    if (!place || component->GetName().IsEmpty()) return nullptr;
    return place->FindComponent(component->GetName());
}

}  // namespace

void ClearEvents(TComponent* component, bool descend) {
    CPropList events(component, tkMethods);
    for (int i = 0; i < events.GetCount(); ++i) ::SetMethodProp(component, events[i], TMethod());
    if (!descend) return;
    for (int i = 0; i < component->ComponentCount(); ++i) ClearEvents(component->Components(i), true);
}

void CopyEvents(TComponent* destination, TComponent* source) {
    BTL::CComponents components(source, true);
    for (int i = 0; i < components.getComponentCount(); ++i) {
        TComponent* from = components.getComponent(i);
        TComponent* to = Counterpart(source, from, destination);
        if (!to) continue;
        CPropList events(from, tkMethods);
        for (int e = 0; e < events.GetCount(); ++e) {
            const TPropInfo* target = ::GetPropInfo(to, events[e]->Name);
            if (target && target->Kind == tkMethod) ::SetMethodProp(to, target, ::GetMethodProp(from, events[e]));
        }
    }
}

CEvent::CEvent(TComponent* component, const TPropInfo* property)
    : mComponent(component), mProperty(property), mMethod(::GetMethodProp(component, property)) {}

void CEvent::SetMethodProp() const { ::SetMethodProp(mComponent, mProperty, mMethod); }

void CEvent::SetMethodProp(TComponent* other) const {
    // Through the other's own entry: a property's accessors work on objects of its class only.
    ::SetMethodProp(other, mProperty->Name, mMethod);
}

void CEvent::ClearMethodProp() const { ::SetMethodProp(mComponent, mProperty, TMethod()); }

void CEvents::SetEvents(TComponent* root) {
    mEvents.clear();
    BTL::CComponents components(root, true);
    for (int i = 0; i < components.getComponentCount(); ++i) {
        TComponent* component = components.getComponent(i);
        CPropList events(component, tkMethods);
        for (int e = 0; e < events.GetCount(); ++e) mEvents.emplace_back(component, events[e]);
    }
}

void CEvents::SetMethodProp() const {
    for (const auto& e : mEvents) e.SetMethodProp();
}

void CEvents::SetMethodProp(TComponent* other) const {
    for (const auto& e : mEvents) e.SetMethodProp(other);
}

void CEvents::ClearMethodProp() const {
    for (const auto& e : mEvents) e.ClearMethodProp();
}

CClearEvents::CClearEvents(TComponent* root) : CEvents(root) {
    try {
        ClearMethodProp();
    } catch (...) {
        SetMethodProp();
        throw;
    }
}

CClearEvents::~CClearEvents() { SetMethodProp(); }

}  // namespace PROP
