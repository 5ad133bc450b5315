// What a UI driver sees of a form: its controls found by name (or by a dotted path through
// frames, "Frame1.fBtn_Ok"), the actions a script or a user does on them, its buttons and its
// text description.
#pragma once

#include "platform/ui/UiDriver.h"

class TCustomForm;
class TControl;
class TComponent;

class TFormDriverAdapter : public ui::ModalForm {
public:
    explicit TFormDriverAdapter(TCustomForm& form) : form_(form) {}

    UnicodeString FormClassName() const override;
    UnicodeString FormCaption() const override;
    void Apply(const ui::FormAction& action) override;
    int PendingResult() const override;
    int DefaultResult() override;
    std::vector<UnicodeString> Describe() const override;
    std::vector<std::pair<UnicodeString, UnicodeString>> Buttons() const override;
    bool Progress(int& position, int& max) const override;
    bool ShowsError() const override;

    // The control of that name or path on the form; raises EInvalidOperation when none.
    TControl* FindControl(const UnicodeString& name) const;

private:
    TCustomForm& form_;
};

// The component of that name among the owned components of root, at any depth (depth first),
// or along a dotted path; null when none.
TComponent* FindComponentDeep(TComponent* root, const UnicodeString& nameOrPath);
