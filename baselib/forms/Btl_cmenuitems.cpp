/*
 * Applies one change to each listed item, or to its parent, by index; an empty list does nothing,
 * and entries must not be null because they are dereferenced unchecked.
 */
#include "baselib/forms/Btl_cmenuitems.h"

namespace BTL {

void CMenuItems::SetOnClickForAll(const TNotifyEvent& onClick) {
    for (unsigned i = 0; i < getCount(); ++i) (*this)[i]->OnClick = onClick;
}

void CMenuItems::ClearShortCutForAll() {
    for (unsigned i = 0; i < getCount(); ++i) (*this)[i]->SetShortCut(0);
}

void CMenuItems::HideAndDisableForAll() {
    for (unsigned i = 0; i < getCount(); ++i) {
        (*this)[i]->SetVisible(false);
        (*this)[i]->SetEnabled(false);
    }
}

void CMenuItems::HideAndDisableParentForAll() {
    for (unsigned i = 0; i < getCount(); ++i) {
        // Items with a common parent simply set the same state on it again.
        TMenuItem* parent = (*this)[i]->GetParent();
        if (!parent) continue;
        parent->SetVisible(false);
        parent->SetEnabled(false);
    }
}

}  // namespace BTL
