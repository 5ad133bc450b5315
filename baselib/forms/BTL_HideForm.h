// Hides a form (by default the active one) for a scope and shows it again afterwards with its
// enabled state and focus restored. While hidden, the form's data sources are switched off (a
// modified data-aware edit first writes its text into its field when its data set is being
// edited), and those it switched off are switched on again afterwards.
#pragma once

#include <vector>

#include "platform/vcl/DBCtrls.h"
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

    void DisableDataSources();
    void EnableDataSources();

private:
    void HideIt(TForm* form, bool enabled);
    TForm* form_ = nullptr;
    bool wasEnabled_ = false;
    std::vector<TDataSource*> disabled_;
};

}  // namespace BTL
