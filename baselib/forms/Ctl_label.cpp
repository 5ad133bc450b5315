/*
 * Lets a label offer its painting to an extension it owns; the label's own painting runs when
 * there is no extension or its Paint answers false.
 */
#include "baselib/forms/Ctl_label.h"

TCTL_Label::TCTL_Label(TComponent* owner) : TLabel(owner), extension_(new BTL::CLabelExtension(this)) {}

TCTL_Label::~TCTL_Label() {
    delete extension_;
    extension_ = nullptr;
}

void TCTL_Label::Paint() {
    if (!extension_ || !extension_->Paint()) TLabel::Paint();
}

namespace {
const bool kProps = (Published<TCTL_Label>().Prop("TextHasAttributes", &TCTL_Label::GetTextHasAttributes,
                                                   &TCTL_Label::SetTextHasAttributes),
                     true);
}  // namespace
