/*
 * Keeps a form hidden for the lifetime of a guard object. The constructors save pending edits,
 * switch off the data sources and hide the form; the destructor undoes this from the state
 * remembered in the guard. The form is held by plain pointer, so it must outlive the guard.
 */
#include "baselib/forms/BTL_HideForm.h"

#include "baselib/forms/BTL_Components.h"
#include "platform/vcl/Exceptions.h"

namespace BTL {

CHideForm::CHideForm(bool enabled) {
    HideIt(Screen ? dynamic_cast<TForm*>(Screen->GetActiveForm()) : nullptr, enabled);
}

CHideForm::CHideForm(TForm* form, bool enabled) { HideIt(form, enabled); }

void CHideForm::HideIt(TForm* form, bool enabled) {
    // form_ stays null here, so the destructor leaves a form alone that was not visible to begin
    // with.
    if (!form || !form->GetVisible()) return;
    form_ = form;
    DisableDataSources();
    wasEnabled_ = form->GetEnabled();
    form->SetEnabled(enabled);
    form->Hide();
}

void CHideForm::DisableDataSources() {
    CComponents all(form_);
    for (int i = 0; i < all.getComponentCount(); ++i) {
        auto* edit = dynamic_cast<TDBEdit*>(all.getComponent(i));
        if (!edit || !edit->GetModified() || !edit->GetDataSource()) continue;
        TDataSet* ds = edit->GetDataSource()->GetDataSet();
        // A field takes a new value only while its data set is in edit or insert state.
        if (!ds || (ds->State() != dsEdit && ds->State() != dsInsert)) continue;
        if (TField* field = ds->FindField(edit->GetDataField())) field->SetAsString(edit->GetText());
    }
    for (int i = 0; i < all.getComponentCount(); ++i) {
        auto* source = dynamic_cast<TDataSource*>(all.getComponent(i));
        // Sources that are already off are not remembered, so they stay off when the form returns.
        if (source && source->GetEnabled()) disabled_.push_back(source);
    }
    for (TDataSource* source : disabled_) source->SetEnabled(false);
}

void CHideForm::EnableDataSources() {
    for (TDataSource* source : disabled_) source->SetEnabled(true);
    disabled_.clear();
}

CHideForm::~CHideForm() {
    if (!form_) return;
    // The enabled state comes back before the form is shown, and focus is handled last because it
    // needs both.
    form_->SetEnabled(wasEnabled_);
    form_->Show();
    EnableDataSources();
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
