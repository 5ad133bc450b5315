/*
 * Draws every button icon as code, in design units of a 24 x 24 cell, and pairs each drawing with
 * its resource stem. Shared parts such as the funnel, the sheet or the grid come first; the icon
 * functions after them place those parts and add a sign or a few strokes. The functions keep no
 * state: all output goes into the Painter passed in. A later call paints over an earlier one, so
 * the order of calls within a function is the stacking order. Callers reach the drawings through
 * ButtonGlyphs.
 */
#include "Glyphs.h"

namespace draw_icons {

namespace {

// Parts that several icons share, placed by their top-left corner.
void Funnel(Painter& p, double x, double y, double k = 1.0) {
    p.Polygon({{x, y}, {x + 14 * k, y}, {x + 8.5 * k, y + 7 * k}, {x + 5.5 * k, y + 7 * k}}, Teal);
    p.Fill(x + 5.5 * k, y + 7 * k, x + 8.5 * k, y + 13 * k, Teal);
    p.Polyline({{x, y}, {x + 14 * k, y}}, Black, 1.2);
}
void Plus(Painter& p, double cx, double cy, uint8_t c = Green) {
    p.Line(cx - 4, cy, cx + 4, cy, c, 2.4);
    p.Line(cx, cy - 4, cx, cy + 4, c, 2.4);
}
void Minus(Painter& p, double cx, double cy) { p.Line(cx - 4, cy, cx + 4, cy, Red, 2.4); }
void Cross(Painter& p, double cx, double cy, double r = 4) {
    p.Line(cx - r, cy - r, cx + r, cy + r, Red, 2.4);
    p.Line(cx - r, cy + r, cx + r, cy - r, Red, 2.4);
}
// The three points scale with k from the top-left corner. Check passes (3, 5) and 1.5, which gives
// (3, 12.5), (9, 18.5) and (21, 5).
void Tick(Painter& p, double x, double y, double k = 1.0) {
    p.Polyline({{x, y + 5 * k}, {x + 4 * k, y + 9 * k}, {x + 12 * k, y}}, Green, 2.6 * k);
}
void Document(Painter& p, double x0, double y0, double x1, double y1) {
    p.Box(x0, y0, x1, y1, White, Black);
    // The text lines keep clear of the frame. For a sheet from y 2 to 18 they fall at 6, 9 and 12;
    // 15 is already too close to the bottom.
    for (double y = y0 + 4; y < y1 - 3; y += 3) p.Line(x0 + 3, y, x1 - 3, y, Gray, 1);
}
void Folder(Painter& p, double x, double y, uint8_t c = Yellow) {
    p.Fill(x, y, x + 7, y + 3, c);
    // The body starts one unit above the end of the tab, so that no gap shows between them at any
    // cell size.
    p.Box(x, y + 2, x + 18, y + 14, c, Olive);
}
void Cylinder(Painter& p, double x, double y) {
    p.Fill(x, y + 2, x + 12, y + 14, Silver);
    p.Frame(x, y + 2, x + 12, y + 14, Navy);
    p.Disk(x + 6, y + 2, 2.5, Navy);
    p.Line(x, y + 6, x + 12, y + 6, Navy, 1);
    p.Line(x, y + 10, x + 12, y + 10, Navy, 1);
}
void Grid(Painter& p, double x0, double y0, double x1, double y1, uint8_t header = Navy) {
    p.Box(x0, y0, x1, y1, White, Black);
    p.Fill(x0, y0, x1, y0 + 4, header);
    // The bound of x1 - 1 keeps a line off the right edge even if the repeated steps round a
    // little low. From 2 to 22 the lines stand at 8.67 and 15.33.
    for (double x = x0 + (x1 - x0) / 3; x < x1 - 1; x += (x1 - x0) / 3) p.Line(x, y0, x, y1, Gray, 1);
    // The first row line runs along the lower edge of the header, which is 4 units high like the
    // rows.
    for (double y = y0 + 4; y < y1 - 1; y += 4) p.Line(x0, y, x1, y, Gray, 1);
}
void Magnifier(Painter& p, double cx, double cy, double r = 5) {
    p.Disk(cx, cy, r, Aqua);
    p.Ring(cx, cy, r, Black, 1.8);
    // 0.7 is about the cosine of 45 degrees, so the handle starts on the ring. It ends at 1.9 r on
    // both axes, which limits how far right and down the lens may be placed: centre 9 with radius
    // 6 reaches 20.4.
    p.Line(cx + r * 0.7, cy + r * 0.7, cx + r * 1.9, cy + r * 1.9, Maroon, 3);
}
// The pair ends at x = 17, so the icons built on it put their own sign at the lower right, over
// the foot of the gray arrow.
void SortArrows(Painter& p) {
    p.Line(6, 3, 6, 19, Navy, 2);
    p.Polygon({{2, 15}, {10, 15}, {6, 21}}, Navy);
    p.Line(13, 19, 13, 5, Gray, 2);
    p.Polygon({{9, 7}, {17, 7}, {13, 1}}, Gray);
}
void Arrow(Painter& p, bool down) {
    // The up arrow is the down arrow mirrored about y = 12: tip 21 becomes 3 and base 11 becomes
    // 13. The shaft below uses the same base values, so change both together or shaft and head
    // come apart.
    const double tip = down ? 21 : 3, base = down ? 11 : 13;
    p.Fill(8, down ? 3 : 13, 16, down ? 11 : 21, Blue);
    p.Polygon({{3, base}, {21, base}, {12, tip}}, Blue);
}
void Bolt(Painter& p, uint8_t c) {
    p.Polygon({{13, 1}, {5, 13}, {11, 13}, {9, 23}, {19, 9}, {13, 9}, {16, 1}}, c);
    // Only the left side is outlined; the line stops at the lower tip.
    p.Polyline({{13, 1}, {5, 13}, {11, 13}, {9, 23}}, Black, 1);
}
void Clipboard(Painter& p) {
    p.Box(3, 3, 19, 22, Olive, Black);
    p.Fill(6, 6, 16, 20, White);
    p.Box(8, 1, 14, 5, Silver, Black);
}
void Floppy(Painter& p) {
    p.Box(2, 2, 21, 21, Navy, Black);
    p.Fill(6, 2, 17, 9, White);
    p.Fill(13, 3, 15, 8, Navy);
    p.Fill(6, 13, 17, 21, Silver);
}

// The second sheet must follow the first, as its white area hides the part of the first that lies
// behind it.
void Dup(Painter& p) {
    Document(p, 2, 2, 14, 18);
    Document(p, 8, 6, 20, 22);
    Plus(p, 18, 18);
}
void Filter(Painter& p) { Funnel(p, 4, 4, 1.15); }
void AddAnd(Painter& p) {
    Funnel(p, 1, 2);
    Plus(p, 18, 6);
    p.Text(14, 13, "&", Navy);
}
void AddOr(Painter& p) {
    Funnel(p, 1, 2);
    Plus(p, 18, 6);
    // Two calls rather than one text of two bars: a character advances by 4 dots, here 8 units,
    // which would put the second bar at x = 23 to 25, over the edge of the cell. This way the bars
    // fill 15 to 17 and 19 to 21.
    p.Text(13, 13, "|", Navy);
    p.Text(17, 13, "|", Navy);
}
void DelLast(Painter& p) {
    Funnel(p, 1, 2);
    Minus(p, 18, 17);
}
void ClearFilter(Painter& p) {
    Funnel(p, 1, 2);
    Cross(p, 18, 17);
}
void SortEdit(Painter& p) {
    SortArrows(p);
    p.Line(14, 21, 22, 13, Olive, 2.5);
    // The black tip goes over the lower end of the olive shaft.
    p.Line(13, 22, 14, 21, Black, 2);
}
void SortAddEdit(Painter& p) {
    SortArrows(p);
    Plus(p, 18, 17);
}
void SortAsc(Painter& p) {
    p.Text(2, 1, "A", Navy, 2);
    p.Text(2, 13, "Z", Navy, 2);
    p.Line(17, 3, 17, 17, Black, 2);
    p.Polygon({{13, 15}, {21, 15}, {17, 22}}, Black);
}
// Differs from SortAsc only in the order of the letters; the arrow points down in both, so a
// change to it belongs in both.
void SortDesc(Painter& p) {
    p.Text(2, 1, "Z", Navy, 2);
    p.Text(2, 13, "A", Navy, 2);
    p.Line(17, 3, 17, 17, Black, 2);
    p.Polygon({{13, 15}, {21, 15}, {17, 22}}, Black);
}
void SortRemove(Painter& p) {
    SortArrows(p);
    Minus(p, 18, 18);
}
void SortClear(Painter& p) {
    SortArrows(p);
    Cross(p, 18, 17);
}
void Find(Painter& p) { Magnifier(p, 9, 9, 6); }
void FindRepeat(Painter& p) {
    Magnifier(p, 8, 8, 5);
    p.Line(13, 19, 19, 19, Green, 2);
    p.Polygon({{18, 15}, {23, 19}, {18, 23}}, Green);
}
void SetColumnValues(Painter& p) {
    Grid(p, 2, 2, 22, 22);
    // Fills the middle column below the header, just inside the grid lines at 8.67 and 15.33. The
    // sign then covers the same 9 to 15, being 3 dots of 2 units wide.
    p.Fill(9, 6, 15, 21, Yellow);
    p.Text(9, 9, "=", Black, 2);
}
void CountRecords(Painter& p) {
    p.Box(1, 5, 23, 19, White, Black);
    // Three characters take 11 dots, so 1.7 units a dot make 18.7 units: the digits run from 2.5
    // to 21.2, inside the box.
    p.Text(2.5, 7.5, "123", Navy, 1.7);
}
void Action(Painter& p) {
    p.Polygon({{6, 3}, {20, 12}, {6, 21}}, Green);
    // The first point is repeated because Polyline does not close its path, while Polygon does.
    p.Polyline({{6, 3}, {20, 12}, {6, 21}, {6, 3}}, Black, 1);
}
void StartTransaction(Painter& p) {
    Cylinder(p, 1, 2);
    p.Polygon({{14, 11}, {23, 17}, {14, 23}}, Green);
}
void Commit(Painter& p) {
    Cylinder(p, 1, 2);
    Tick(p, 11, 12, 0.9);
}
void Rollback(Painter& p) {
    Cylinder(p, 1, 2);
    p.Polyline({{22, 22}, {22, 16}, {14, 16}}, Red, 2);
    p.Polygon({{15, 12}, {10, 16}, {15, 20}}, Red);
}
void Ellipsis(Painter& p) {
    for (double x : {5.0, 12.0, 19.0}) p.Disk(x, 15, 2, Black);
}
void Clear(Painter& p) {
    p.Line(6, 19, 19, 6, Gray, 2.4);  // a shadow under the cross
    Cross(p, 12, 12, 7);
}
void Open(Painter& p) { Folder(p, 3, 4); }
void RedOpen(Painter& p) { Folder(p, 3, 4, Red); }
void Save(Painter& p) { Floppy(p); }
void SaveAs(Painter& p) {
    Floppy(p);
    for (double x : {14.0, 18.0, 22.0}) p.Disk(x, 22, 1.3, Red);
}
void Calculate(Painter& p) {
    p.Box(4, 1, 20, 23, Silver, Black);
    p.Fill(7, 4, 17, 8, Green);
    for (double y : {11.0, 15.0, 19.0})
        for (double x : {7.0, 11.0, 15.0}) p.Fill(x, y, x + 2.5, y + 2.5, Black);
}
void Options(Painter& p) {
    for (int i = 0; i < 4; ++i) {
        const double o = 9.5;
        if (i % 2 == 0) p.Line(12, 12 - o, 12, 12 + o, Gray, 4);
        else p.Line(12 - o, 12, 12 + o, 12, Gray, 4);
    }
    // The diagonal strokes reach 6.5 units along each axis, about 9.2 from the centre, so that
    // their teeth stand out nearly as far as the 9.5 of the upright ones.
    p.Line(5.5, 5.5, 18.5, 18.5, Gray, 4);
    p.Line(5.5, 18.5, 18.5, 5.5, Gray, 4);
    // The disk covers where the strokes cross, and the white hub must come after it.
    p.Disk(12, 12, 7, Gray);
    p.Disk(12, 12, 3, White);
}
void Check(Painter& p) { Tick(p, 3, 5, 1.5); }
void Refresh(Painter& p) {
    p.Ring(12, 12, 8, Green, 3);
    // Painting the background colour over the upper right quarter opens the ring, as that colour
    // is what becomes transparent. The arrow head lies in this quarter and so has to be drawn
    // afterwards.
    p.Fill(12, 1, 23, 12, kBackground);
    p.Polygon({{12, 0}, {19, 4}, {12, 8}}, Green);
}
void Sum(Painter& p) { p.Polyline({{19, 4}, {5, 4}, {12, 12}, {5, 20}, {19, 20}}, Black, 2.5); }
void EditFont(Painter& p) {
    p.Text(3, 2, "A", Navy, 5.5);
    p.Fill(2, 21, 22, 23, Red);
}
void EditColor(Painter& p) {
    p.Box(2, 2, 12, 12, Red, Black);
    p.Box(12, 2, 22, 12, Lime, Black);
    p.Box(2, 12, 12, 22, Blue, Black);
    p.Box(12, 12, 22, 22, Yellow, Black);
}
void ArrowDown(Painter& p) { Arrow(p, true); }
void ArrowUp(Painter& p) { Arrow(p, false); }
void Flash(Painter& p) { Bolt(p, Yellow); }
void Flash2(Painter& p) { Bolt(p, Red); }
void Cut(Painter& p) {
    p.Line(7, 2, 15, 15, Black, 1.8);
    p.Line(17, 2, 9, 15, Black, 1.8);
    p.Ring(7, 18, 3.5, Red, 2);
    p.Ring(17, 18, 3.5, Red, 2);
}
void Copy(Painter& p) {
    Document(p, 2, 2, 14, 17);
    Document(p, 9, 7, 21, 22);
}
void Paste(Painter& p) {
    Clipboard(p);
    Document(p, 11, 10, 22, 23);
}
void ClipDelete(Painter& p) {
    Clipboard(p);
    Cross(p, 17, 17);
}
void Preview(Painter& p) {
    Document(p, 2, 1, 16, 21);
    Magnifier(p, 14, 13, 4.5);
}
// The upper sheet goes behind the body and the lower one in front of it, so the three boxes depend
// on this order.
void Print(Painter& p) {
    p.Box(6, 1, 18, 9, White, Black);
    p.Box(1, 8, 23, 18, Silver, Black);
    p.Box(6, 14, 18, 23, White, Black);
    p.Disk(19.5, 11, 1.2, Lime);
}
void Table(Painter& p) { Grid(p, 2, 3, 22, 21); }
void RedTable(Painter& p) { Grid(p, 2, 3, 22, 21, Red); }
// The folder comes last and hides the lower left of the grid.
void OpenTable(Painter& p) {
    Grid(p, 6, 1, 23, 15);
    Folder(p, 1, 10);
}
void OpenRedTable(Painter& p) {
    Grid(p, 6, 1, 23, 15, Red);
    Folder(p, 1, 10);
}
void FilterTable(Painter& p) {
    Grid(p, 1, 1, 17, 16);
    Funnel(p, 10, 10, 0.9);
}
void FilterRedTable(Painter& p) {
    Grid(p, 1, 1, 17, 16, Red);
    Funnel(p, 10, 10, 0.9);
}
void Tvx(Painter& p) {
    p.Disk(12, 12, 11, Navy);
    p.Text(1, 7, "TVX", White, 1.9);
}
void FilterClear(Painter& p) {
    Funnel(p, 1, 2);
    p.Line(13, 21, 22, 12, Red, 4);
}
// Shares the drawing of DelLast, so a change there alters both icons.
void FilterMinus(Painter& p) { DelLast(p); }
void FilterPlus(Painter& p) {
    Funnel(p, 1, 2);
    Plus(p, 18, 17);
}
void FilterTimes(Painter& p) {
    Funnel(p, 1, 2);
    p.Line(15, 13, 21, 19, Navy, 2);
    p.Line(15, 19, 21, 13, Navy, 2);
}

}  // namespace

// Position carries meaning here: an icon's value is its index plus one, from DUP at 1 to TVX at
// 50. Inserting or moving an entry renumbers those behind it. A new valued icon belongs directly
// after TVX, with kValuedIcons raised to match; the strips from FILTER_CLEAR on come after that
// count.
const std::vector<Glyph>& ButtonGlyphs() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and callers need no copy.
    static const std::vector<Glyph> glyphs = {
        {"DUP", Dup}, {"FILTER", Filter}, {"ADDFIELDFILTER_AND", AddAnd}, {"ADDFIELDFILTER_OR", AddOr},
        {"DELLASTFIELDFILTER", DelLast}, {"CLEARFILTER", ClearFilter}, {"SORT_EDIT", SortEdit},
        {"SORT_ADDANDEDIT", SortAddEdit}, {"SORT_ASC", SortAsc}, {"SORT_DESC", SortDesc}, {"SORT_REMOVE", SortRemove},
        {"SORT_CLEAR", SortClear}, {"FIND", Find}, {"FIND_REPEAT", FindRepeat}, {"SET_COLUMN_VALUES", SetColumnValues},
        {"COUNT_RECORDS", CountRecords}, {"ACTION", Action}, {"DB_START_TRANSACTION", StartTransaction},
        {"DB_COMMIT", Commit}, {"DB_ROLLBACK", Rollback}, {"ELLIPSIS", Ellipsis}, {"CLEAR", Clear}, {"OPEN", Open},
        {"RED_OPEN", RedOpen}, {"SAVE", Save}, {"SAVE_AS", SaveAs}, {"CALCULATE", Calculate}, {"OPTIONS", Options},
        {"CHECK", Check}, {"REFRESH", Refresh}, {"SUM", Sum}, {"EDITFONT", EditFont}, {"EDITCOLOR", EditColor},
        {"ARROW_DOWN", ArrowDown}, {"ARROW_UP", ArrowUp}, {"FLASH", Flash}, {"FLASH2", Flash2},
        {"CLIPBOARD_CUT", Cut}, {"CLIPBOARD_COPY", Copy}, {"CLIPBOARD_PASTE", Paste},
        {"CLIPBOARD_DELETE", ClipDelete}, {"PREVIEW", Preview}, {"PRINT", Print}, {"TABLE", Table},
        {"RED_TABLE", RedTable}, {"OPEN_TABLE", OpenTable}, {"OPEN_RED_TABLE", OpenRedTable},
        {"FILTER_TABLE", FilterTable}, {"FILTER_RED_TABLE", FilterRedTable}, {"TVX", Tvx},
        {"FILTER_CLEAR", FilterClear}, {"FILTER_MINUS", FilterMinus}, {"FILTER_PLUS", FilterPlus},
        {"FILTER_TIMES", FilterTimes},
    };
    return glyphs;
}

}  // namespace draw_icons
