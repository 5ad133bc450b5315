// The pieces the library's forms are built from in code: a panel without bevel or caption and
// a button with its modal result.
#pragma once

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

namespace BTL {

inline TPanel* NewPanel(TComponent* owner, TWinControl* parent, const char16_t* name, TRect bounds, TAlign align) {
    auto* p = new TPanel(owner);
    p->SetName(name);
    p->SetParent(parent);
    p->SetBevelOuter(bvNone);
    p->SetCaption(UnicodeString());
    p->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    p->SetAlign(align);
    return p;
}

inline TButton* NewButton(TComponent* owner, TWinControl* parent, const char16_t* name, int left, int top,
                          const char16_t* caption, TModalResult result) {
    auto* b = new TButton(owner);
    b->SetName(name);
    b->SetParent(parent);
    b->SetBounds(left, top, 75, 25);
    b->SetCaption(caption);
    b->SetModalResult(result);
    return b;
}

}  // namespace BTL
