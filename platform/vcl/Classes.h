// Persistent objects and components: a component has an owner that frees it, a name that is
// unique among its owner's components, and a state.
#pragma once

#include <vector>

#include "platform/vcl/TypInfo.h"

class TPersistent : public TObject {
    ZENTA_CLASS(TPersistent, TObject)
public:
    // Copies what the source has; raises EConvertError when the classes do not fit.
    virtual void Assign(TPersistent* source);

protected:
    // Called by Assign of another object with this one as source; the base raises.
    virtual void AssignTo(TPersistent* dest);
};

enum TComponentStateItem {
    csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor, csUpdating, csFixups,
    csFreeNotification, csInline, csDesignInstance
};
ZENTA_ENUM_INFO(TComponentStateItem, "csLoading", "csReading", "csWriting", "csDestroying", "csDesigning",
                "csAncestor", "csUpdating", "csFixups", "csFreeNotification", "csInline", "csDesignInstance");
using TComponentState = TSet<TComponentStateItem>;
ZENTA_SET_INFO(TComponentState, TComponentStateItem);

enum TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
    ZENTA_CLASS(TComponent, TPersistent)
public:
    explicit TComponent(TComponent* owner = nullptr);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* GetOwner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    // 0-based; raises EListError outside the range.
    TComponent* Components(int index) const;
    int ComponentIndex() const;
    // The owned component of that name (any letter case), null when none.
    TComponent* FindComponent(const UnicodeString& name) const;

    UnicodeString GetName() const { return name_; }
    // Raises EComponentError for a name that is no identifier or that the owner already has.
    virtual void SetName(const UnicodeString& name);
    int64_t GetTag() const { return tag_; }
    void SetTag(int64_t tag) { tag_ = tag; }
    TComponentState ComponentState() const { return state_; }

    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // Frees every owned component, the last first.
    void DestroyComponents();
    // Asks to be told (Notification with opRemove) when the component is freed.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    // Runs Loaded on this component and its owned components after their properties are set;
    // csLoading holds until the base Loaded has run.
    void EndLoading();
    void BeginLoading();

    // Makes a component of a registered or known class with the given owner.
    static TComponent* Create(TClass cls, TComponent* owner);

protected:
    virtual void Notification(TComponent* component, TOperation operation);
    virtual void Loaded();
    void Destroying();
    void SetState(TComponentStateItem item, bool on) {
        if (on) state_ << item;
        else state_ >> item;
    }

private:
    void ValidateRename(const UnicodeString& name) const;
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> freeNotifies_;
    UnicodeString name_;
    int64_t tag_ = 0;
    TComponentState state_;
};

// True for a text that can be a component name: a letter or "_", then letters, digits, "_".
bool IsValidIdent(const UnicodeString& text);
