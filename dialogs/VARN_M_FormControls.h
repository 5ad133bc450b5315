// Building a form's controls in code: a control of the form, named, on its parent, placed.
#pragma once

#include "platform/vcl/Controls.h"

namespace VARN_M {

template <class T>
T* MakeControl(TComponent* owner, TWinControl* parent, const char16_t* name, int left, int top, int width, int height) {
    T* c = new T(owner);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(left, top, width, height);
    return c;
}

}  // namespace VARN_M
