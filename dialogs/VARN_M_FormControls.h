// Building a form's controls in code: a component of the form, named; a control also on its
// parent, and placed when its bounds are given.
#pragma once

#include <type_traits>

#include "platform/vcl/Controls.h"

namespace VARN_M {

template <class T>
T* MakeComponent(TComponent* owner, TWinControl* parent, const char16_t* name) {
    T* c = new T(owner);
    c->SetName(name);
    if constexpr (std::is_base_of_v<TControl, T>) c->SetParent(parent);
    (void)parent;
    return c;
}

template <class T>
T* MakeControl(TComponent* owner, TWinControl* parent, const char16_t* name, int left, int top, int width, int height) {
    T* c = MakeComponent<T>(owner, parent, name);
    c->SetBounds(left, top, width, height);
    return c;
}

}  // namespace VARN_M
