// A component without a window that gives a translation tool its hooks: execute, save and
// apply. Every hook is empty here; a tool derives and fills them.
#pragma once

#include "platform/vcl/Classes.h"

class TCTL_i18n : public TComponent {
    ZENTA_CLASS(TCTL_i18n, TComponent)
public:
    explicit TCTL_i18n(TComponent* owner = nullptr) : TComponent(owner) {}

    void Execute() { DoExecute(this); }
    void Apply() { DoApply(this); }
    void InsertMenuItems() {}

protected:
    virtual void DoExecute(TObject* sender) { (void)sender; }
    virtual void DoSave(TObject* sender) { (void)sender; }
    virtual void DoApply(TObject* sender) { (void)sender; }
    // Loaded from a form outside the designer: the menu items are put in first.
    void Loaded() override;
};
