// The set-up that both grid dialogs give their grid: the grid pack's localiser, the header
// style, the navigator with the count button beside it, and the count message.
#pragma once

#include "platform/dx/cxDBNavigator.h"
#include "platform/dx/cxGrid.h"
#include "platform/dx/cxLocalizer.h"
#include "platform/vcl/StdCtrls.h"

namespace VARN_M {

// The data folder's "CXLOCALIZATION.ini", German unless the user interface is British English.
void SetUpGridLocalizer(TcxLocalizer& localizer);
// Bold "Tahoma" 8 point on the 3-D light colour.
void SetUpHeaderStyle(TcxStyle& style);
// First, prior, next, last, refresh and filter, each with its hint, the filter on the view;
// the editing and bookmark buttons hidden and disabled.
void SetUpGridNavigator(TcxDBNavigator& navigator, TDataSource* source, TcxGridDBTableView* view);
// The grid "fcxGrid" on the form's client area and its view "fcxGridDBDBTableView" in grid mode
// on the source: no group-by box, columns sized to the grid, the header style, whole rows
// selected; the navigator set up on it.
TcxGridDBTableView* MakeGridView(TWinControl& form, TcxGrid*& grid, TDataSource* source, TcxStyle* header,
                                 TcxDBNavigator& navigator);
// The flat button beside the navigator that counts the records.
void SetUpCountButton(TButton& button);
// The count button's message: the dialog's text followed directly by the record count.
void ShowRecordCount(int text, const TDataSet& dataSet);

}  // namespace VARN_M
