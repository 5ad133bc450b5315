/*
 * Draws a label's caption through the attributed text routine while the switch is on, and
 * otherwise leaves painting to the label.
 */
#include "baselib/forms/BTL_LableExtension.h"

#include "baselib/forms/BTL_DrawText.h"

namespace BTL {

bool CLabelExtension::Paint() {
    if (!textHasAttributes_) return false;
    TCanvas* c = label_->GetCanvas();
    if (!label_->GetTransparent()) {
        c->Brush()->SetColor(label_->GetColor());
        c->Brush()->SetStyle(bsSolid);
    } else if (label_->GetParent()) {
        c->Brush()->SetColor(label_->GetParent()->GetColor());
        // The style is set after the colour, because giving a clear brush a colour makes it solid
        // again.
        c->Brush()->SetStyle(bsClear);
    }
    c->Font()->Assign(label_->GetFont());
    DrawTextW(c, label_->ClientRect(), label_->GetCaption(), label_->GetAlignment(), label_->GetTransparent());
    return true;
}

void CLabelExtension::SetTextHasAttributes(bool on) {
    if (on == textHasAttributes_) return;
    textHasAttributes_ = on;
    label_->Repaint();
}

}  // namespace BTL
