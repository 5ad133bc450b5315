// Scope guards that show, hide, enable or disable a control or a menu item for the length of a
// block and put the recorded state back on every way out of it; and two form utilities.
// A guard on a null object does nothing.
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

namespace BTL {

class AResetVisibleControl {
public:
    explicit AResetVisibleControl(TControl* control) : control_(control), visible_(control && control->GetVisible()) {}
    ~AResetVisibleControl() {
        if (control_) control_->SetVisible(visible_);
    }
    AResetVisibleControl(const AResetVisibleControl&) = delete;
    AResetVisibleControl& operator=(const AResetVisibleControl&) = delete;

protected:
    TControl* control_;
    bool visible_;
};

class CShowControl : public AResetVisibleControl {
public:
    explicit CShowControl(TControl* control) : AResetVisibleControl(control) {
        if (control_) control_->SetVisible(true);
    }
};

class CHideControl : public AResetVisibleControl {
public:
    explicit CHideControl(TControl* control) : AResetVisibleControl(control) {
        if (control_) control_->SetVisible(false);
    }
};

class AResetEnableControl {
public:
    explicit AResetEnableControl(TControl* control) : control_(control), enabled_(control && control->GetEnabled()) {}
    ~AResetEnableControl() {
        if (control_) control_->SetEnabled(enabled_);
    }
    AResetEnableControl(const AResetEnableControl&) = delete;
    AResetEnableControl& operator=(const AResetEnableControl&) = delete;

protected:
    TControl* control_;
    bool enabled_;
};

class CEnableControl : public AResetEnableControl {
public:
    explicit CEnableControl(TControl* control) : AResetEnableControl(control) {
        if (control_) control_->SetEnabled(true);
    }
};

class CDisableControl : public AResetEnableControl {
public:
    explicit CDisableControl(TControl* control) : AResetEnableControl(control) {
        if (control_) control_->SetEnabled(false);
    }
};

class CDisableMenu {
public:
    explicit CDisableMenu(TMenuItem* item) : item_(item), enabled_(item && item->GetEnabled()) {
        if (item_) item_->SetEnabled(false);
    }
    ~CDisableMenu() {
        if (item_) item_->SetEnabled(enabled_);
    }
    CDisableMenu(const CDisableMenu&) = delete;
    CDisableMenu& operator=(const CDisableMenu&) = delete;

private:
    TMenuItem* item_;
    bool enabled_;
};

// Moves the form onto a monitor only when it lies wholly outside the desktop.
void MakeFullyVisible(TCustomForm* form);
// The form at the top of the control's parent chain; null when the top is not a form.
TCustomForm* GetFormOf(TWinControl* control);

}  // namespace BTL
