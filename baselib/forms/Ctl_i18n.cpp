/*
 * Puts in the menu items before the inherited Loaded clears csLoading.
 */
#include "baselib/forms/Ctl_i18n.h"

void TCTL_i18n::Loaded() {
    const TComponentState state = ComponentState();
    if (state.Contains(csLoading) && !state.Contains(csDesigning)) InsertMenuItems();
    TComponent::Loaded();
}
