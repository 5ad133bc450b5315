// A list of controls gathered from a parent by class, looked up by name and switched together.
// The list does not own its controls, except that DeleteControls deletes them.
#pragma once

#include "baselib/values/Utl_GSimpleVector.h"
#include "platform/vcl/Controls.h"

namespace BTL {

class CControls : public UTL::GSimpleVector<TControl*> {
public:
    CControls() = default;

    // The controls owned by the parent's owner whose Parent is the parent and whose class is
    // cls or derives from it; a parent without owner has none.
    void AddChildrenOf(TWinControl* parent, TClass cls);
    // The Parent of every control of other, duplicates and nulls included.
    void AddParentsOf(const CControls& other);
    int FirstIndexOfByName(const UnicodeString& name) const;
    TControl* FindFirstByName(const UnicodeString& name) const;
    void AssignIndexToControlTags() const;
    void SetParents(TWinControl* parent);
    void Hide();
    void Show();
    void BringToFront();
    void SendToBack();
    void setEnabled(bool enabled);
    void setVisible(bool visible);
    void DeleteControls();

private:
    template <class F>
    void Each(F f) const {
        for (unsigned i = 0; i < getCount(); ++i)
            if ((*this)[i]) f((*this)[i]);
    }
};

}  // namespace BTL
