/*
 * Carries out assignment between objects and the ownership tree of components. InsertComponent and
 * RemoveComponent change the owner's list together with the back pointer, so a dying owner frees
 * what it still holds and a component freed by itself leaves its owner's list. A second, mutual
 * link in freeNotifies_ lets components hear of each other's end through Notification, whoever
 * owns them. Loading marks the tree from the top down and finishes it from the leaves up.
 */
#include "platform/vcl/Classes.h"

#include <algorithm>

#include "platform/vcl/Exceptions.h"

namespace {
[[noreturn]] void AssignError(const TPersistent* dest, const TPersistent* source) {
    throw EConvertError(u"Cannot assign a " + (source ? source->ClassName() : UnicodeString(u"nil")) + u" to a " +
                        dest->ClassName());
}
}  // namespace

// Hands the work to the source: a class that can write itself into this one overrides AssignTo,
// and a pair that neither side handles ends in the base AssignTo, which raises.
void TPersistent::Assign(TPersistent* source) {
    if (!source) AssignError(this, nullptr);
    source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* dest) { AssignError(dest, this); }

bool IsValidIdent(const UnicodeString& text) {
    if (text.IsEmpty()) return false;
    for (int i = 1; i <= text.Length(); ++i) {
        char16_t c = text[i];
        bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        bool digit = c >= u'0' && c <= u'9';
        if (!(letter || (i > 1 && digit))) return false;
    }
    return true;
}

TComponent::TComponent(TComponent* owner) {
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    // From here on RemoveComponent no longer calls Notification on this object.
    Destroying();
    // Those that asked are told first, so that none keeps a pointer to a dying component.
    std::vector<TComponent*> notify;
    // The loop walks a local list, so a Notification that calls RemoveFreeNotification on this
    // object does not change the vector being walked.
    notify.swap(freeNotifies_);
    for (TComponent* c : notify) {
        // The link is mutual. Without this step the survivor's own destructor would later call
        // into this freed object.
        auto& back = c->freeNotifies_;
        back.erase(std::remove(back.begin(), back.end(), this), back.end());
        c->Notification(this, opRemove);
    }
    DestroyComponents();
    if (owner_) owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount())
        throw EListError(UnicodeString(u"List index out of bounds (") + UnicodeString(std::to_string(index).c_str()) + u")");
    return components_[static_cast<size_t>(index)];
}

int TComponent::ComponentIndex() const {
    if (!owner_) return -1;
    auto& v = owner_->components_;
    auto it = std::find(v.begin(), v.end(), this);
    return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

TComponent* TComponent::FindComponent(const UnicodeString& name) const {
    // Unnamed components have an empty name, so an empty search would otherwise match the first of
    // them.
    if (name.IsEmpty()) return nullptr;
    for (TComponent* c : components_)
        if (c->name_.CompareIC(name) == 0) return c;
    return nullptr;
}

void TComponent::ValidateRename(const UnicodeString& name) const {
    if (!name.IsEmpty() && !IsValidIdent(name))
        throw EComponentError(u"\"" + name + u"\" is not a valid component name");
    if (owner_ && !name.IsEmpty()) {
        TComponent* other = owner_->FindComponent(name);
        // FindComponent ignores letter case, so renaming "Button1" to "BUTTON1" finds the
        // component itself, which is no clash.
        if (other && other != this) throw EComponentError(u"A component named " + name + u" already exists");
    }
}

void TComponent::SetName(const UnicodeString& name) {
    if (name == name_) return;
    ValidateRename(name);
    name_ = name;
}

void TComponent::InsertComponent(TComponent* component) {
    if (!component || component->owner_ == this) return;
    // Tested before the old owner lets go, so a name clash leaves the component where it was.
    if (!component->name_.IsEmpty()) {
        TComponent* other = FindComponent(component->name_);
        if (other) throw EComponentError(u"A component named " + component->name_ + u" already exists");
    }
    if (component->owner_) component->owner_->RemoveComponent(component);
    components_.push_back(component);
    component->owner_ = this;
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    if (!component || component->owner_ != this) return;
    // Told while the component is still listed and owned; InsertComponent tells after linking, so
    // a handler sees the component in place both times.
    if (!state_.Contains(csDestroying)) Notification(component, opRemove);
    components_.erase(std::remove(components_.begin(), components_.end(), component), components_.end());
    component->owner_ = nullptr;
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        // Unlinked before the delete, so its destructor finds no owner to call back. Taking the
        // back element anew each turn copes with a destructor that removes siblings.
        TComponent* c = components_.back();
        components_.pop_back();
        c->owner_ = nullptr;
        delete c;
    }
}

void TComponent::FreeNotification(TComponent* component) {
    if (!component || component == this) return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end()) {
        freeNotifies_.push_back(component);
        // Entered on both sides, so whichever is freed first tells the other. Asking twice adds
        // nothing.
        component->freeNotifies_.push_back(this);
    }
    state_ << csFreeNotification;
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    if (!component) return;
    freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), component), freeNotifies_.end());
    auto& back = component->freeNotifies_;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
}

void TComponent::BeginLoading() {
    state_ << csLoading;
    for (TComponent* c : components_) c->BeginLoading();
}

void TComponent::EndLoading() {
    // A Loaded may make components of its own: they are not loading.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->EndLoading();
    // The owned components have finished by now, so Loaded can use them.
    if (state_.Contains(csLoading)) {
        Loaded();
        // Repeated here for an override of Loaded that does not call the base.
        state_ >> csLoading;
    }
}

void TComponent::Notification(TComponent*, TOperation) {}

void TComponent::Loaded() { state_ >> csLoading; }

void TComponent::Destroying() { state_ << csDestroying; }

TComponent* TComponent::Create(TClass cls, TComponent* owner) {
    if (!cls || !cls->InheritsFrom(TComponent::StaticClass()))
        throw EInvalidCast(u"Not a component class: " + (cls ? cls->ClassName() : UnicodeString(u"nil")));
    TObject* made = cls->NewInstance();
    if (!made) throw EInvalidOperation(u"Cannot create an instance of the abstract class " + cls->ClassName());
    auto* c = static_cast<TComponent*>(made);
    // The instance is made without an owner and inserted afterwards. When that throws, for example
    // over a name already taken, nobody else would free it.
    if (owner) {
        try {
            owner->InsertComponent(c);
        } catch (...) {
            delete c;
            throw;
        }
    }
    return c;
}

namespace {
const bool kProps = (Published<TComponent>()
                         .Prop("Name", &TComponent::GetName, &TComponent::SetName)
                         .Prop("Tag", &TComponent::GetTag, &TComponent::SetTag, "NativeInt"),
                     true);
}  // namespace
