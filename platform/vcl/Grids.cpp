/*
 * Keeps a table of texts with one width per column and a current row and column. ResizeCells is
 * the one place that changes the counts, and it brings cells_, widths_ and the current position
 * into line with them. Cell access and selection go through Check first, and DriverAction selects
 * through SetRow, so a scripted choice raises OnSelectCell as well.
 */
#include "platform/vcl/Grids.h"

#include "platform/vcl/Exceptions.h"

TStringGrid::TStringGrid(TComponent* owner) : TCustomControl(owner) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBoundsRaw(0, 0, 320, 120);
    ResizeCells(5, 5);
}

// Texts and widths inside the new size survive, and added columns get the default width. A count
// of 0 moves the current index to -1, meaning no selection.
void TStringGrid::ResizeCells(int cols, int rows) {
    if (cols < 0 || rows < 0) throw EInvalidOperation(u"A grid needs a count of 0 or more");
    cols_ = cols;
    rows_ = rows;
    widths_.resize(static_cast<size_t>(cols), defaultColWidth_);
    cells_.resize(static_cast<size_t>(rows));
    for (auto& r : cells_) r.resize(static_cast<size_t>(cols));
    if (row_ >= rows_) row_ = rows_ - 1;
    if (col_ >= cols_) col_ = cols_ - 1;
}

// Overwrites widths set singly with SetColWidth too.
void TStringGrid::SetDefaultColWidth(int v) {
    defaultColWidth_ = v;
    for (auto& w : widths_) w = v;
}

// Guards the unchecked vector indexing of the callers, where a negative index would turn into a
// huge size_t.
void TStringGrid::Check(int col, int row) const {
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_)
        throw EListError(u"Grid index out of range (" + UnicodeString(std::to_string(col).c_str()) + u", " +
                         UnicodeString(std::to_string(row).c_str()) + u")");
}

UnicodeString TStringGrid::Cells(int col, int row) const {
    Check(col, row);
    return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void TStringGrid::SetCell(int col, int row, const UnicodeString& text) {
    Check(col, row);
    cells_[static_cast<size_t>(row)][static_cast<size_t>(col)] = text;
}

void TStringGrid::SetRow(int v) {
    // A current column of -1 is tested as 0, so a row can be selected again once the grid has
    // columns. A bad row throws before anything changes or the event fires.
    Check(col_ < 0 ? 0 : col_, v);
    row_ = v;
    OnSelectCell(this);
}

void TStringGrid::SetCol(int v) {
    Check(v, row_ < 0 ? 0 : row_);
    col_ = v;
    OnSelectCell(this);
}

void TStringGrid::DriverAction(const std::string& verb, const UnicodeString& value) {
    if (verb != "choose") RaiseUnsupportedAction(this, verb);
    CheckEnabled(verb);
    // Cell texts are tried before row numbers: with "3" in a cell of row 1, the value "3" selects
    // row 1. Fixed rows are skipped, fixed columns are searched.
    for (int r = fixedRows_; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c)
            if (cells_[static_cast<size_t>(r)][static_cast<size_t>(c)].CompareIC(value) == 0) {
                SetRow(r);
                return;
            }
    // Row numbers count from 0 with the fixed rows included, so with one fixed row "1" is the
    // first that can be chosen.
    int n = value.ToIntDef(-1);
    if (n >= fixedRows_ && n < rows_) {
        SetRow(n);
        return;
    }
    throw EInvalidOperation(u"control " + GetName() + u" has no row \"" + value + u"\"");
}

UnicodeString TStringGrid::Describe() const {
    UnicodeString r = GetName() + u":";
    for (int row = 0; row < rows_; ++row) {
        r += row == row_ ? u"\n  > " : u"\n    ";
        for (int c = 0; c < cols_; ++c) r += (c ? u" | " : u"") + cells_[static_cast<size_t>(row)][static_cast<size_t>(c)];
    }
    return r;
}

namespace {
// The comma expression runs the registration chain during static initialisation; the stored true
// merely gives it a variable to initialise.
const bool kProps = (Published<TStringGrid>()
                         .Prop("ColCount", &TStringGrid::GetColCount, &TStringGrid::SetColCount)
                         .Prop("RowCount", &TStringGrid::GetRowCount, &TStringGrid::SetRowCount)
                         .Prop("FixedCols", &TStringGrid::GetFixedCols, &TStringGrid::SetFixedCols)
                         .Prop("FixedRows", &TStringGrid::GetFixedRows, &TStringGrid::SetFixedRows)
                         .Prop("DefaultColWidth", &TStringGrid::GetDefaultColWidth, &TStringGrid::SetDefaultColWidth)
                         .Prop("DefaultRowHeight", &TStringGrid::GetDefaultRowHeight, &TStringGrid::SetDefaultRowHeight)
                         .Event("OnSelectCell", "TSelectCellEvent", &TStringGrid::OnSelectCell),
                     true);
}  // namespace
