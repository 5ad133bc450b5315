// A label that can paint its caption as attributed text.
#pragma once

#include "baselib/forms/BTL_LableExtension.h"

class TCTL_Label : public TLabel {
    ZENTA_CLASS(TCTL_Label, TLabel)
public:
    explicit TCTL_Label(TComponent* owner = nullptr);
    ~TCTL_Label() override;

    void Paint() override;
    bool GetTextHasAttributes() const { return extension_->GetTextHasAttributes(); }
    void SetTextHasAttributes(bool on) { extension_->SetTextHasAttributes(on); }

private:
    BTL::CLabelExtension* extension_;
};
