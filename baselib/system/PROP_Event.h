// Event handlers of a component tree saved, cleared and restored: the values of every published
// method property of a component and of every component it owns. CClearEvents switches a
// tree's handlers off for its lifetime, for example while a form's properties are set.
#pragma once

#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/TypInfo.h"

namespace PROP {

// Clears the component's handlers, and with descend those of all it owns, at any depth.
void ClearEvents(TComponent* component, bool descend);
// Sets the handlers of the destination tree to those of the source tree: the roots to each
// other, and every component the source owns to the destination's component reached by the same
// names, where there is one and it has an event of the same name.
void CopyEvents(TComponent* destination, TComponent* source);

class CEvent {
public:
    CEvent() = default;
    // Saves the handler the property holds now.
    CEvent(TComponent* component, const TPropInfo* property);

    void SetMethodProp() const;
    // Writes the saved handler into the event of that name of another component; one without
    // such an event, or with an event of another type, is refused (EPropertyError).
    void SetMethodProp(TComponent* other) const;
    void ClearMethodProp() const;

    TComponent* mComponent = nullptr;
    const TPropInfo* mProperty = nullptr;
    TMethod mMethod;
};

class CEvents {
public:
    CEvents() = default;
    explicit CEvents(TComponent* root) { SetEvents(root); }
    CEvents(const CEvents&) = default;
    CEvents& operator=(const CEvents&) = default;
    virtual ~CEvents() = default;

    void Clear() { mEvents.clear(); }
    // The root's events, then those of every component it owns, depth-first.
    void SetEvents(TComponent* root);
    void SetMethodProp() const;
    void SetMethodProp(TComponent* other) const;
    void ClearMethodProp() const;

    const std::vector<CEvent>& getEvents() const { return mEvents; }

private:
    std::vector<CEvent> mEvents;
};

// The saved components have to outlive the guard; a handler assigned meanwhile is overwritten.
class CClearEvents : public CEvents {
public:
    // When clearing fails, the handlers already cleared are written back before the error goes on.
    explicit CClearEvents(TComponent* root);
    ~CClearEvents() override;
    CClearEvents(const CClearEvents&) = delete;
    CClearEvents& operator=(const CClearEvents&) = delete;
};

}  // namespace PROP
