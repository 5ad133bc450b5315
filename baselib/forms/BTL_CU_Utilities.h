// Control utilities: the class test, enabling by class, parent search, deleting children,
// visibility up the parent chain and starting the application's help.
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Object.h"

namespace BTL {

// True when the object's class is cls or derives from it; the object must not be null.
inline bool InheritsFrom(const TObject* object, TClass cls) { return object->InheritsFrom(cls); }

void EnableControls(TComponent* owner, TClass cls, bool enable);
inline void DisableControls(TComponent* owner, TClass cls) { EnableControls(owner, cls, false); }
void EnableControlsOf(TWinControl* parent, TClass cls, bool enable);
void EnableControlsOf(TWinControl* parent, bool enable);
// The nearest ancestor of that class, starting at the control's Parent.
TWinControl* FindParentOf(TControl* control, TClass cls);
bool IsRoot(TControl* control, TControl* root);
void DeleteChildren(TWinControl* parent);
inline void DeleteChilds(TWinControl* parent) { DeleteChildren(parent); }
void ShowEnableControl(TControl* control, bool visible, bool enabled);
inline void ShowEnableControl(TControl* control, bool on) { ShowEnableControl(control, on, on); }
// Visible (or TabVisible, as a page that is not the active one) up to the top.
bool IsControlRecursiveVisible(TControl* control);
// Asks each parent upwards to show the control below it (a page control activates the page).
void ShowControlRecursive(TControl* control);
// Context 0 takes the control's context; still 0 opens the help finder.
void ExecHelp(TWinControl* control, int helpContext);
void ExecHelpFinder();

}  // namespace BTL
