/*
 * Opens the string-grid view on F11 with exactly Ctrl or Ctrl+Shift, zeroing the key only then so
 * other keystrokes pass through unchanged.
 */
#include "baselib/forms/BTL_TestSupport.h"

namespace BTL {

void ExecuteTestSupport(TStringGrid* grid, WORD& key, TShiftState shift) {
    constexpr WORD kF11 = 122;
    if (key != kF11) return;
    bool currentRow = shift == TShiftState{ssCtrl};
    bool allRows = shift == TShiftState{ssCtrl, ssShift};
    if (!currentRow && !allRows) return;
    key = 0;
    CStringGridViewDialog dialog(false);
    dialog->Execute(grid, currentRow);
}

}  // namespace BTL
