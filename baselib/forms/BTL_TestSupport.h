// Key handling that opens the string-grid view from a grid: Ctrl+F11 shows the current row,
// Ctrl+Shift+F11 all rows.
#pragma once

#include "baselib/forms/U_BTL_StringGridViewDialog.h"
#include "platform/vcl/Controls.h"

namespace BTL {

using CStringGridViewDialog = GAuto_FormPtr<TBTL_StringGridViewDialog>;

void ExecuteTestSupport(TStringGrid* grid, WORD& key, TShiftState shift);

}  // namespace BTL
