/*
 * Passes help requests from the dialogs to the add-in's current framework and drops them silently
 * when there is none.
 */
#include "dialogs/VARN_M_DialogHelp.h"

#include "addin/AWU_AAddIn.h"

namespace VARN_M {

void ShowDialogHelp(int helpContext) {
    if (AWU::AAddIn* fw = AWU::AAddIn::CurrentFramework()) fw->ShowHelp(helpContext);
}

void HelpKey(WORD& key) {
    if (key != VK_F1) return;
    // Zero marks the key as handled.
    key = 0;
    ShowDialogHelp(0);
}

}  // namespace VARN_M
