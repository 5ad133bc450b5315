// Hides a form (by default the active one) for a scope and shows it again afterwards with its
// enabled state and focus restored.
#pragma once

#include "platform/vcl/Forms.h"

namespace BTL {

class CHideForm {
public:
    // enabled: the enabled state the form has while hidden (callers pass false).
    explicit CHideForm(bool enabled);
    CHideForm(TForm* form, bool enabled);
    ~CHideForm();
    CHideForm(const CHideForm&) = delete;
    CHideForm& operator=(const CHideForm&) = delete;

    TForm* HiddenForm() const { return form_; }

private:
    void HideIt(TForm* form, bool enabled);
    TForm* form_ = nullptr;
    bool wasEnabled_ = false;
};

}  // namespace BTL
