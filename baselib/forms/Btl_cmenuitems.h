// A list of menu items with operations applied to every item; it owns none of them.
#pragma once

#include "baselib/values/Utl_GSimpleVector.h"
#include "platform/vcl/Menus.h"

namespace BTL {

class CMenuItems : public UTL::GSimpleVector<TMenuItem*> {
public:
    void SetOnClickForAll(const TNotifyEvent& onClick);
    void ClearShortCutForAll();
    void HideAndDisableForAll();
    // Items without a parent item are left alone.
    void HideAndDisableParentForAll();
};

}  // namespace BTL
