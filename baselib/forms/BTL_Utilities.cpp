/*
 * Tests a form's bounds against the desktop and finds a control's topmost parent.
 */
#include "baselib/forms/BTL_Utilities.h"

namespace BTL {

void MakeFullyVisible(TCustomForm* form) {
    if (!form || !Screen) return;
    TRect r = form->BoundsRect();
    TRect desk = Screen->GetDesktopRect();
    // Touching edges do not overlap: a form whose Left equals the desktop's Right gets moved.
    bool overlaps = r.Bottom > desk.Top && r.Left < desk.Right && r.Top < desk.Bottom && r.Right > desk.Left;
    if (!overlaps) form->MakeFullyVisible(nullptr);
}

TCustomForm* GetFormOf(TWinControl* control) {
    if (!control) return nullptr;
    TWinControl* top = control;
    while (top->GetParent()) top = top->GetParent();
    return dynamic_cast<TCustomForm*>(top);
}

}  // namespace BTL
