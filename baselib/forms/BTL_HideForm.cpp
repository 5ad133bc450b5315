#include "baselib/forms/BTL_HideForm.h"

#include "platform/vcl/Exceptions.h"

namespace BTL {

CHideForm::CHideForm(bool enabled) {
    HideIt(Screen ? dynamic_cast<TForm*>(Screen->GetActiveForm()) : nullptr, enabled);
}

CHideForm::CHideForm(TForm* form, bool enabled) { HideIt(form, enabled); }

void CHideForm::HideIt(TForm* form, bool enabled) {
    if (!form || !form->GetVisible()) return;
    form_ = form;
    wasEnabled_ = form->GetEnabled();
    form->SetEnabled(enabled);
    form->Hide();
}

CHideForm::~CHideForm() {
    if (!form_) return;
    form_->SetEnabled(wasEnabled_);
    form_->Show();
    if (form_->GetVisible() && form_->GetEnabled() && form_->GetActiveControl()) {
        TWinControl* active = form_->GetActiveControl();
        try {
            // Setting it anew gives it the input focus again.
            form_->SetActiveControl(nullptr);
            form_->SetActiveControl(active);
        } catch (const Exception&) {
            // A control that cannot take the focus any more keeps the form as it is.
        }
    }
}

}  // namespace BTL
