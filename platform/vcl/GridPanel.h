// A panel that places its controls in the cells of a grid, row by row in the order they were
// put on it. Columns and rows are absolute (pixels) or percent of what the absolute ones leave;
// a control keeps its size at the cell's top left, stretches along the sides it is anchored to
// on both ends, and is centred along a direction it is anchored to on neither end.
#pragma once

#include <vector>

#include "platform/vcl/ExtCtrls.h"

enum TSizeStyle { ssAbsolute, ssPercent, ssAuto };
ZENTA_ENUM_INFO(TSizeStyle, "ssAbsolute", "ssPercent", "ssAuto");

struct TCellItem {
    TSizeStyle SizeStyle = ssPercent;
    double Value = 50;
};

class TGridPanel : public TCustomPanel {
    ZENTA_CLASS(TGridPanel, TCustomPanel)
public:
    explicit TGridPanel(TComponent* owner = nullptr);

    std::vector<TCellItem>& Columns() { return columns_; }
    std::vector<TCellItem>& Rows() { return rows_; }
    // Applies changed columns or rows.
    void UpdateLayout() { AlignControls(nullptr); }
    using TCustomPanel::AlignControls;
    // The cell rectangle (client coordinates) of column and row.
    TRect CellRect(int column, int row) const;

    void AlignControls(TControl* trigger) override;

private:
    std::vector<int> Sizes(const std::vector<TCellItem>& items, int total) const;
    std::vector<TCellItem> columns_{{ssPercent, 50}, {ssPercent, 50}};
    std::vector<TCellItem> rows_{{ssPercent, 50}, {ssPercent, 50}};
};
