// Searches the cells of a string grid through the find dialog: row by row over the non-fixed
// cells, wrapping around the grid, ending at the cell where the search began.
#pragma once

#include "platform/vcl/Grids.h"

class TFindDLG;

namespace BTL {

class CGridCellSearch {
public:
    explicit CGridCellSearch(TStringGrid* grid) : grid_(grid) {}
    ~CGridCellSearch();
    CGridCellSearch(const CGridCellSearch&) = delete;
    CGridCellSearch& operator=(const CGridCellSearch&) = delete;

    // Asks for the text and options, then searches; false when cancelled or not found.
    bool Execute();
    // Goes on after the last match, up to the cell where the search began.
    bool Repeat();
    void SetStartColRow();
    bool DoFind(bool repeat);
    bool DoFindDown(bool repeat);
    bool DoFindUp(bool repeat);
    bool NextCellDown(int& col, int& row) const;
    bool NextCellUp(int& col, int& row) const;
    bool TestCell(int col, int row) const;

    TFindDLG* getFindDialog() const { return dialog_; }

private:
    bool Walk(bool (CGridCellSearch::*step)(int&, int&) const);

    TStringGrid* grid_;
    TFindDLG* dialog_ = nullptr;
    UnicodeString text_;
    bool entireWord_ = true;
    bool matchCase_ = true;
    bool forward_ = true;
    int startCol_ = -1;
    int startRow_ = -1;
    int lastCol_ = -1;
    int lastRow_ = -1;
};

}  // namespace BTL
