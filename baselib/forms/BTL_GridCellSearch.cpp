/*
 * Searches a grid for text and moves the current cell to the match. The dialog's answers are kept,
 * so a repeated search asks nothing. The start cell marks where a round ends, and the cell left by
 * the last search shows whether the user has moved since. Both directions share one walk and
 * differ only in the step passed to it.
 */
#include "baselib/forms/BTL_GridCellSearch.h"

#include <algorithm>

#include "baselib/config/BTL_Ci18n.h"
#include "baselib/forms/U_BTL_FindDLG.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinTypes.h"

namespace BTL {

CGridCellSearch::~CGridCellSearch() { delete dialog_; }

bool CGridCellSearch::Execute() {
    if (!dialog_) dialog_ = new TFindDLG(nullptr);
    if (!dialog_->Execute()) return false;
    text_ = dialog_->getFindText();
    entireWord_ = dialog_->getEntireWord();
    matchCase_ = dialog_->getMatchCase();
    forward_ = dialog_->getForward();
    // Folded once here; TestCell folds each cell's text likewise before comparing.
    if (!matchCase_) text_ = AnsiUpperCase(text_);
    SetStartColRow();
    return DoFind(false);
}

bool CGridCellSearch::Repeat() {
    if (!dialog_) return Execute();
    // If the current cell is not where the last search left it, a new round begins there;
    // otherwise the old start cell still ends the round.
    if (grid_->GetCol() != lastCol_ || grid_->GetRow() != lastRow_) SetStartColRow();
    return DoFind(true);
}

void CGridCellSearch::SetStartColRow() {
    startCol_ = std::max(grid_->GetCol(), grid_->GetFixedCols());
    startRow_ = std::max(grid_->GetRow(), grid_->GetFixedRows());
}

bool CGridCellSearch::DoFind(bool repeat) {
    bool found = forward_ ? DoFindDown(repeat) : DoFindUp(repeat);
    if (!found) {
        grid_->SetCol(startCol_);
        grid_->SetRow(startRow_);
        Ci18nRep::MessageBox1_VASect(u"ids_BTL", u"kIDS_NotFound", MB_ICONINFORMATION | MB_OK, text_);
    }
    lastCol_ = grid_->GetCol();
    lastRow_ = grid_->GetRow();
    return found;
}

// A repeated search takes no extra step: the walk steps before each test, so it begins with
// the cell after the last match.
bool CGridCellSearch::DoFindDown(bool) { return Walk(&CGridCellSearch::NextCellDown); }

bool CGridCellSearch::DoFindUp(bool) { return Walk(&CGridCellSearch::NextCellUp); }

bool CGridCellSearch::Walk(bool (CGridCellSearch::*step)(int&, int&) const) {
    int col = std::max(grid_->GetCol(), grid_->GetFixedCols());
    int row = std::max(grid_->GetRow(), grid_->GetFixedRows());
    // The non-fixed cells bound the walk even when the start cell is never met.
    long limit = static_cast<long>(grid_->GetColCount()) * grid_->GetRowCount() + 1;
    while (limit-- > 0 && (this->*step)(col, row)) {
        if (!TestCell(col, row)) continue;
        grid_->SetRow(row);
        grid_->SetCol(col);
        return true;
    }
    return false;
}

// With 4 columns, 1 of them fixed, column 3 steps to 4, wraps to 1 and moves down a row. False
// means the step reached the start cell, which ends the walk.
bool CGridCellSearch::NextCellDown(int& col, int& row) const {
    if (++col >= grid_->GetColCount()) {
        col = grid_->GetFixedCols();
        if (++row >= grid_->GetRowCount()) row = grid_->GetFixedRows();
    }
    return !(col == startCol_ && row == startRow_);
}

bool CGridCellSearch::NextCellUp(int& col, int& row) const {
    if (--col < grid_->GetFixedCols()) {
        col = grid_->GetColCount() - 1;
        if (--row < grid_->GetFixedRows()) row = grid_->GetRowCount() - 1;
    }
    return !(col == startCol_ && row == startRow_);
}

bool CGridCellSearch::TestCell(int col, int row) const {
    UnicodeString cell = grid_->Cells(col, row);
    if (!matchCase_) cell = AnsiUpperCase(cell);
    // The entire-word option compares the whole cell; otherwise Pos counts from 1 and gives 0 for
    // no match.
    return entireWord_ ? cell == text_ : cell.Pos(text_) > 0;
}

}  // namespace BTL
