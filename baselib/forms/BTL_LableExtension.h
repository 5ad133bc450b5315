// Paints a label's caption as attributed text (BTL_DrawText.h) when switched on.
#pragma once

#include "platform/vcl/StdCtrls.h"

namespace BTL {

class CLabelExtension {
public:
    explicit CLabelExtension(TCustomLabel* label) : label_(label) {}
    // True when it painted, so the label skips its own painting.
    bool Paint();
    bool GetTextHasAttributes() const { return textHasAttributes_; }
    void SetTextHasAttributes(bool on);

private:
    TCustomLabel* label_;
    bool textHasAttributes_ = false;
};

}  // namespace BTL
