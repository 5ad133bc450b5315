/*
 * Shares the panel's client area out among columns and rows and fits the visible child controls
 * into the resulting cells. AlignControls walks the children in order and asks CellRect for each
 * cell, and CellRect runs Sizes once per axis on the current area. No sizes are cached, so edits
 * to columns_ or rows_ count from the next alignment.
 */
#include "platform/vcl/GridPanel.h"

#include <cmath>

TGridPanel::TGridPanel(TComponent* owner) : TCustomPanel(owner) {}

// Percent values are weights over their own sum and need not total 100: 1 and 3 over 200 pixels
// give 50 and 150.
std::vector<int> TGridPanel::Sizes(const std::vector<TCellItem>& items, int total) const {
    std::vector<int> sizes(items.size(), 0);
    int rest = total;
    double percent = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].SizeStyle == ssPercent) {
            percent += items[i].Value;
        } else {
            // An automatic size has no content measure here: it takes its value as pixels.
            sizes[i] = static_cast<int>(items[i].Value);
            rest -= sizes[i];
        }
    }
    // Absolute items that exceed the total keep their sizes and leave 0 pixels to share.
    if (rest < 0) rest = 0;
    int given = 0, last = -1;
    for (size_t i = 0; i < items.size(); ++i) {
        // Skipping a sum of 0 avoids a division by zero.
        if (items[i].SizeStyle != ssPercent || percent <= 0) continue;
        // Two items of 50 over 101 pixels get 50 each here; the last then takes the leftover 1.
        sizes[i] = static_cast<int>(std::floor(rest * items[i].Value / percent));
        given += sizes[i];
        last = static_cast<int>(i);
    }
    // What rounding left over goes to the last percent column, so the cells fill the panel.
    if (last >= 0) sizes[static_cast<size_t>(last)] += rest - given;
    return sizes;
}

TRect TGridPanel::CellRect(int column, int row) const {
    TRect area = AdjustClientRect();
    std::vector<int> w = Sizes(columns_, area.Width()), h = Sizes(rows_, area.Height());
    if (column < 0 || row < 0 || column >= static_cast<int>(w.size()) || row >= static_cast<int>(h.size())) return TRect{};
    int x = area.Left, y = area.Top;
    for (int i = 0; i < column; ++i) x += w[static_cast<size_t>(i)];
    for (int i = 0; i < row; ++i) y += h[static_cast<size_t>(i)];
    return Bounds(x, y, w[static_cast<size_t>(column)], h[static_cast<size_t>(row)]);
}

void TGridPanel::AlignControls(TControl*) {
    if (columns_.empty() || rows_.empty()) return;
    // Controls beyond the last cell keep their bounds.
    size_t cell = 0, cells = columns_.size() * rows_.size();
    for (int i = 0; i < ControlCount() && cell < cells; ++i) {
        TControl* c = Controls(i);
        // A hidden control uses up no cell, so later ones move forward.
        if (!c->GetVisible()) continue;
        TRect r = CellRect(static_cast<int>(cell % columns_.size()), static_cast<int>(cell / columns_.size()));
        ++cell;
        TAnchors a = c->GetAnchors();
        int w = c->GetWidth(), h = c->GetHeight(), l = r.Left, t = r.Top;
        if (a.Contains(akLeft) && a.Contains(akRight)) w = r.Width();
        else if (!a.Contains(akLeft) && !a.Contains(akRight)) l = r.Left + (r.Width() - w) / 2;
        else if (a.Contains(akRight)) l = r.Right - w;
        if (a.Contains(akTop) && a.Contains(akBottom)) h = r.Height();
        else if (!a.Contains(akTop) && !a.Contains(akBottom)) t = r.Top + (r.Height() - h) / 2;
        else if (a.Contains(akBottom)) t = r.Bottom - h;
        SetChildBounds(c, l, t, w, h);
    }
}
