// The string grid: cells of text in rows and columns, the fixed ones first.
#pragma once

#include <vector>

#include "platform/vcl/Controls.h"

class TStringGrid : public TCustomControl {
    ZENTA_CLASS(TStringGrid, TCustomControl)
public:
    explicit TStringGrid(TComponent* owner = nullptr);

    int GetColCount() const { return cols_; }
    void SetColCount(int v) { ResizeCells(v, rows_); }
    int GetRowCount() const { return rows_; }
    void SetRowCount(int v) { ResizeCells(cols_, v); }
    int GetFixedCols() const { return fixedCols_; }
    void SetFixedCols(int v) { fixedCols_ = v; }
    int GetFixedRows() const { return fixedRows_; }
    void SetFixedRows(int v) { fixedRows_ = v; }
    int GetDefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int v);
    int GetDefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int v) { defaultRowHeight_ = v; }
    int ColWidths(int col) const { return widths_.at(static_cast<size_t>(col)); }
    void SetColWidth(int col, int width) { widths_.at(static_cast<size_t>(col)) = width; }
    // Raises EListError outside the grid.
    UnicodeString Cells(int col, int row) const;
    void SetCell(int col, int row, const UnicodeString& text);
    int GetRow() const { return row_; }
    void SetRow(int v);
    int GetCol() const { return col_; }
    void SetCol(int v);

    // "choose" takes a row's number or the text of a cell in it (first column first).
    void DriverAction(const std::string& verb, const UnicodeString& value) override;
    UnicodeString Describe() const override;
    TNotifyEvent OnSelectCell;

private:
    void ResizeCells(int cols, int rows);
    void Check(int col, int row) const;
    int cols_ = 5, rows_ = 5, fixedCols_ = 1, fixedRows_ = 1;
    int defaultColWidth_ = 64, defaultRowHeight_ = 24;
    int row_ = 1, col_ = 1;
    std::vector<int> widths_;
    std::vector<std::vector<UnicodeString>> cells_;  // [row][col]
};
