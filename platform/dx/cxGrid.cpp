/*
 * Shows a data set as a grid of filtered rows and turns clicks and text commands into focus,
 * selection and filter changes. Two numberings run through the view: a record counts the rows that
 * pass the filters, a data row counts all rows of the data set, both from 0, while the data set's
 * RecNo counts from 1. DataRowOf translates records to data rows, and nearly everything else
 * builds on it. Layout goes from column bounds to cell rectangles, and GetHitTest goes back from a
 * point to a cell. The grid control forwards its work to one active view.
 */
#include "platform/dx/cxGrid.h"

#include <algorithm>

#include "platform/dx/cxLocalizer.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/SysUtils.h"

TcxStyle::TcxStyle(TComponent* owner) : TComponent(owner), font_(new TFont) {}
TcxStyle::~TcxStyle() { delete font_; }

TcxGridDBTableView* TcxGridDBColumn::GridView() const { return dynamic_cast<TcxGridDBTableView*>(GetOwner()); }

// The position counts hidden columns too and changes when an earlier column is removed.
int TcxGridDBColumn::Index() const {
    TcxGridDBTableView* view = GridView();
    if (!view) return -1;
    for (int i = 0; i < view->ColumnCount(); ++i)
        if (view->Columns(i) == this) return i;
    return -1;
}

// The view.

namespace {
// The state a check box shows for a value: a Boolean or number as such, "True" or "1" as text.
bool Checked(const Variant& v) {
    // Null and empty values are unchecked, and so is any other text, such as "yes" or "2".
    if (v.IsNull() || v.IsEmpty()) return false;
    if (VarIsStr(v)) return v.AsString().Trim().CompareIC(u"true") == 0 || v.AsString().Trim() == u"1";
    return v.AsBool();
}
}  // namespace

TcxGridDBTableView::~TcxGridDBTableView() {
    if (dataSource_) dataSource_->RemoveFreeNotification(this);
    if (headerStyle_) headerStyle_->RemoveFreeNotification(this);
}

TcxGrid* TcxGridDBTableView::Grid() const { return dynamic_cast<TcxGrid*>(GetOwner()); }

void TcxGridDBTableView::SetDataSource(TDataSource* v) {
    if (dataSource_) dataSource_->RemoveFreeNotification(this);
    dataSource_ = v;
    if (v) v->FreeNotification(this);
}

TDataSet* TcxGridDBTableView::DataSet() const { return dataSource_ ? dataSource_->GetDataSet() : nullptr; }

void TcxGridDBTableView::SetHeaderStyle(TcxStyle* v) {
    if (headerStyle_) headerStyle_->RemoveFreeNotification(this);
    headerStyle_ = v;
    if (v) v->FreeNotification(this);
}

// The view owns neither the data source nor the style, so both pointers must be dropped here
// before they dangle.
void TcxGridDBTableView::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == dataSource_) dataSource_ = nullptr;
    if (component == headerStyle_) headerStyle_ = nullptr;
}

TcxGridDBColumn* TcxGridDBTableView::CreateColumn(const UnicodeString& name) {
    // Ownership is what adds the column: ColumnCount and Columns find columns by searching the
    // view's components, so there is no separate list to keep up to date.
    auto* c = new TcxGridDBColumn(this);
    if (!name.IsEmpty()) c->SetName(name);
    return c;
}

int TcxGridDBTableView::ColumnCount() const {
    int n = 0;
    for (int i = 0; i < ComponentCount(); ++i)
        if (dynamic_cast<TcxGridDBColumn*>(Components(i))) ++n;
    return n;
}

TcxGridDBColumn* TcxGridDBTableView::Columns(int index) const {
    int n = 0;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* c = dynamic_cast<TcxGridDBColumn*>(Components(i))) {
            // The index counts columns only and skips other owned components; a negative or too
            // large index falls through to the error.
            if (n == index) return c;
            ++n;
        }
    throw EListError(u"List index out of bounds");
}

// The name is tried first, then the caption, then a number from 1, so a column captioned "2" wins
// over the second column. Text that matches nothing gives null.
TcxGridDBColumn* TcxGridDBTableView::FindColumn(const UnicodeString& key) const {
    for (int i = 0; i < ColumnCount(); ++i)
        if (Columns(i)->GetName().CompareIC(key) == 0) return Columns(i);
    for (int i = 0; i < ColumnCount(); ++i)
        if (Columns(i)->GetCaption().CompareIC(key) == 0) return Columns(i);
    int n = key.ToIntDef(0);
    return n >= 1 && n <= ColumnCount() ? Columns(n - 1) : nullptr;
}

// Columns are tied to fields by name, ignoring case; -1 covers a missing data set, column or
// field.
int TcxGridDBTableView::FieldIndex(const TcxGridDBColumn* column) const {
    TDataSet* ds = DataSet();
    if (!ds || !column) return -1;
    for (int i = 0; i < ds->FieldCount(); ++i)
        if (ds->Fields(i)->FieldName().CompareIC(column->GetFieldName()) == 0) return i;
    return -1;
}

// A row must satisfy the filters of all columns. Text matches anywhere in the cell regardless of
// case, so "om1" finds "COM10". A filtered column whose field is missing rejects every row, which
// also returns before a null data set could be read.
bool TcxGridDBTableView::Passes(int dataRow) const {
    TDataSet* ds = DataSet();
    for (const auto& [column, text] : filters_) {
        int field = FieldIndex(column);
        if (field < 0) return false;
        Variant value = ds->ValueAt(dataRow, field);
        if (column->GetEditKind() == ceCheckBox) {
            // A check-box column filters by its state, written as the cell shows it.
            bool on = Checked(value);
            // Here the whole text must match, unlike the search within text cells: "[x]" or "true"
            // for a checked box, "[ ]" or "false" for an unchecked one.
            if (text.Trim().CompareIC(on ? u"[x]" : u"[ ]") != 0 && text.Trim().CompareIC(on ? u"true" : u"false") != 0)
                return false;
            continue;
        }
        UnicodeString cell = value.IsNull() || value.IsEmpty() ? UnicodeString() : value.AsString();
        if (!cell.UpperCase().Contains(text.UpperCase())) return false;
    }
    return true;
}

int TcxGridDBTableView::RecordCount() const {
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active()) return 0;
    // Without filters each row is a record, so the row by row test is skipped.
    if (filters_.empty()) return ds->RecordCount();
    int n = 0;
    for (int r = 0; r < ds->RecordCount(); ++r)
        if (Passes(r)) ++n;
    return n;
}

// Counts passing rows from the top until it reaches the wanted record. With five rows of which 1
// and 3 are filtered out, record 1 is data row 2, record 2 is row 4, and record 3 gives -1.
int TcxGridDBTableView::DataRowOf(int record) const {
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || record < 0) return -1;
    int n = 0;
    for (int r = 0; r < ds->RecordCount(); ++r) {
        if (!filters_.empty() && !Passes(r)) continue;
        if (n == record) return r;
        ++n;
    }
    return -1;
}

Variant TcxGridDBTableView::Value(int record, const TcxGridDBColumn* column) const {
    int row = DataRowOf(record);
    int field = FieldIndex(column);
    if (row < 0 || field < 0) return System::Null();
    return DataSet()->ValueAt(row, field);
}

UnicodeString TcxGridDBTableView::DisplayText(int record, const TcxGridDBColumn* column) const {
    Variant v = Value(record, column);
    if (column && column->GetEditKind() == ceCheckBox) {
        return Checked(v) ? u"[x]" : u"[ ]";
    }
    return v.IsNull() || v.IsEmpty() ? UnicodeString() : v.AsString();
}

// The way back from the data set's position to a record: RecNo 3 is data row 2, which is record 1
// if row 1 is filtered out. The result is -1 when there is no current row or a filter hides it.
int TcxGridDBTableView::FocusedRecordIndex() const {
    TDataSet* ds = DataSet();
    if (!ds || ds->RecNo() == 0) return -1;
    int row = ds->RecNo() - 1;
    for (int record = 0, n = RecordCount(); record < n; ++record)
        if (DataRowOf(record) == row) return record;
    return -1;
}

void TcxGridDBTableView::SetFocusedRecordIndex(int record) {
    int row = DataRowOf(record);
    if (row < 0) throw EListError(u"the view " + GetName() + u" has no record " + IntToStr(record + 1));
    DataSet()->SetRecNo(row + 1);
    // The selection is kept as data rows, not records, so a filter that renumbers the records
    // leaves it on the same rows.
    selectedRows_ = {row};
    selectionFocus_ = anchorRow_ = row;
    MakeVisible(record);
}

std::vector<int> TcxGridDBTableView::SelectedRecords() const {
    int focused = FocusedRecordIndex();
    if (focused < 0) return {};
    // selectionFocus_ remembers which row was current when the selection was made. If the data set
    // has moved since, for example through a navigator, the stored selection is out of date and
    // only the focused record counts. With rows 2 and 4 selected and row 4 current, a move to row
    // 1 leaves just row 1's record.
    if (!MultiSelect || selectionFocus_ != DataSet()->RecNo() - 1) return {focused};
    std::vector<int> out;
    // Walking the records yields them in the order shown, whatever the order of the clicks, and
    // leaves out selected rows that a filter hides.
    for (int record = 0, n = RecordCount(); record < n; ++record) {
        int row = DataRowOf(record);
        if (std::find(selectedRows_.begin(), selectedRows_.end(), row) != selectedRows_.end()) out.push_back(record);
    }
    return out;
}

int TcxGridDBTableView::SelectedRecordIndex(int index) const {
    std::vector<int> records = SelectedRecords();
    if (index < 0 || static_cast<size_t>(index) >= records.size()) throw EListError(u"List index out of bounds");
    return records[static_cast<size_t>(index)];
}

// A plain click, or any click without MultiSelect, selects one record. Shift selects a range and
// takes precedence over Ctrl; Ctrl adds or removes one record, as does Shift while there is no
// anchor yet.
void TcxGridDBTableView::Select(int record, TShiftState shift) {
    int row = DataRowOf(record);
    if (row < 0) throw EListError(u"the view " + GetName() + u" has no record " + IntToStr(record + 1));
    if (!MultiSelect || (!shift.Contains(ssCtrl) && !shift.Contains(ssShift))) {
        SetFocusedRecordIndex(record);
        return;
    }
    std::vector<int> rows;
    // Starts from SelectedRecords rather than selectedRows_, so an outdated selection is not
    // extended.
    for (int r : SelectedRecords()) rows.push_back(DataRowOf(r));
    if (shift.Contains(ssShift) && anchorRow_ >= 0) {
        // From the record clicked last to this one, in the order shown.
        int from = -1;
        for (int r = 0, n = RecordCount(); r < n && from < 0; ++r)
            if (DataRowOf(r) == anchorRow_) from = r;
        // A filter may hide the anchor, and then the range is the clicked record alone.
        if (from < 0) from = record;
        rows.clear();
        // With the anchor at record 5, a Shift click on 2 selects 2 to 5. The anchor stays where
        // it was, so the next Shift click measures from it again.
        for (int r = std::min(from, record); r <= std::max(from, record); ++r) rows.push_back(DataRowOf(r));
    } else {
        auto it = std::find(rows.begin(), rows.end(), row);
        // A record taken out of the selection still becomes the current one below.
        if (it != rows.end()) rows.erase(it);
        else rows.push_back(row);
        anchorRow_ = row;
    }
    DataSet()->SetRecNo(row + 1);
    selectedRows_ = rows;
    // Must match the row just given to the data set, or SelectedRecords would treat this selection
    // as outdated.
    selectionFocus_ = row;
    MakeVisible(record);
}

void TcxGridDBTableView::SetFilterRowVisible(bool v) {
    filterRowVisible_ = v;
    // Filters go with their row, so no rows stay hidden by a text that is not shown. The scroll
    // position restarts because the records are renumbered.
    if (!v) filters_.clear();
    topRecord_ = 0;
}

void TcxGridDBTableView::SetFilterText(TcxGridDBColumn* column, const UnicodeString& text) {
    if (!filterRowVisible_) throw EInvalidOperation(u"the view " + GetName() + u" shows no filter row");
    // An empty text removes the entry, so filters_.empty() really means that nothing is filtered,
    // which RecordCount and DataRowOf rely on.
    if (text.IsEmpty()) filters_.erase(column);
    else filters_[column] = text;
    topRecord_ = 0;
}

UnicodeString TcxGridDBTableView::FilterText(const TcxGridDBColumn* column) const {
    auto it = filters_.find(column);
    return it == filters_.end() ? UnicodeString() : it->second;
}

// Layout.

namespace {
// The top of the first record row; a visible filter row takes the height of one record.
int HeaderBottom(const TcxGridDBTableView& v) {
    return TcxGridDBTableView::kHeaderHeight + (v.GetFilterRowVisible() ? TcxGridDBTableView::kRowHeight : 0);
}
}  // namespace

int TcxGridDBTableView::VisibleRowCount() const {
    TcxGrid* grid = Grid();
    if (!grid) return 0;
    // Only whole rows count. The result turns negative when the header is taller than the client
    // area, hence the floor of 0.
    int rows = (grid->GetClientHeight() - HeaderBottom(*this)) / kRowHeight;
    return rows < 0 ? 0 : rows;
}

void TcxGridDBTableView::SetTopRecordIndex(int record) {
    // With 10 records and 4 visible rows the last top record is 6. The floor of 0 also keeps the
    // clamp's bounds in order when all records fit.
    int last = std::max(0, RecordCount() - VisibleRowCount());
    topRecord_ = std::clamp(record, 0, last);
}

void TcxGridDBTableView::MakeVisible(int record) {
    // At least one row is assumed, since with 0 the second branch would scroll past the wanted
    // record. With the top at 0 and 4 rows, record 6 moves the top to 3.
    int rows = std::max(1, VisibleRowCount());
    if (record < topRecord_) SetTopRecordIndex(record);
    else if (record >= topRecord_ + rows) SetTopRecordIndex(record - rows + 1);
}

std::vector<std::pair<TcxGridDBColumn*, TRect>> TcxGridDBTableView::ColumnBounds() const {
    std::vector<std::pair<TcxGridDBColumn*, TRect>> out;
    TcxGrid* grid = Grid();
    int left = ShowIndicator ? kIndicatorWidth : 0;
    int height = grid ? grid->GetClientHeight() : 0;
    std::vector<TcxGridDBColumn*> shown;
    int designTotal = 0;
    for (int i = 0; i < ColumnCount(); ++i)
        if (Columns(i)->GetVisible()) {
            shown.push_back(Columns(i));
            designTotal += Columns(i)->GetWidth();
        }
    // Without a grid the available width equals the design widths, so scaling leaves them
    // unchanged.
    int available = (grid ? grid->GetClientWidth() : designTotal + left) - left;
    int x = left;
    for (size_t i = 0; i < shown.size(); ++i) {
        int w = shown[i]->GetWidth();
        if (ColumnAutoWidth && designTotal > 0) {
            // The last column takes what rounding left over: three columns of width 50 in 100
            // pixels get 33, 33 and 34. The product is formed in 64 bits so that it cannot
            // overflow.
            w = i + 1 == shown.size() ? left + available - x
                                      : static_cast<int>(static_cast<int64_t>(w) * available / designTotal);
        }
        out.emplace_back(shown[i], Bounds(x, 0, w, height));
        x += w;
    }
    return out;
}

// Gives an empty rectangle for a record scrolled out of view or a hidden column, so callers bring
// the record into view with MakeVisible first.
TRect TcxGridDBTableView::CellRect(int record, const TcxGridDBColumn* column) const {
    if (record < topRecord_ || record >= topRecord_ + VisibleRowCount() || record >= RecordCount()) return TRect{};
    int top = HeaderBottom(*this) + (record - topRecord_) * kRowHeight;
    for (const auto& [c, r] : ColumnBounds())
        if (c == column) return Rect(r.Left, top, r.Right, top + kRowHeight);
    return TRect{};
}

// Tests from the top down: header, filter row, then records. The column ranges exclude their right
// edge, so a shared border belongs to the column on its right.
TcxGridHitTest TcxGridDBTableView::GetHitTest(int x, int y) const {
    TcxGridHitTest hit;
    TcxGrid* grid = Grid();
    if (!grid || x < 0 || y < 0 || x >= grid->GetClientWidth() || y >= grid->GetClientHeight()) return hit;
    auto columns = ColumnBounds();
    TcxGridDBColumn* column = nullptr;
    for (const auto& [c, r] : columns)
        if (x >= r.Left && x < r.Right) column = c;
    if (y < kHeaderHeight) {
        hit.Kind = column ? ghtHeader : ghtNone;
        hit.Column = column;
        return hit;
    }
    if (y < HeaderBottom(*this)) return hit;  // the filter row
    int record = topRecord_ + (y - HeaderBottom(*this)) / kRowHeight;
    if (record >= RecordCount()) {
        hit.Kind = ghtEmptyArea;
        return hit;
    }
    hit.RecordIndex = record;
    // Tested before the missing column below, because no column covers the indicator strip.
    if (ShowIndicator && x < kIndicatorWidth) {
        hit.Kind = ghtIndicator;
        return hit;
    }
    if (!column) {
        hit.Kind = ghtEmptyArea;
        // Right of the last column the point belongs to no record, so the index set above is
        // withdrawn.
        hit.RecordIndex = -1;
        return hit;
    }
    hit.Kind = ghtRecordCell;
    hit.Column = column;
    return hit;
}

void TcxGridDBTableView::Click(int x, int y, TMouseButton button, TShiftState shift) {
    TcxGridHitTest hit = GetHitTest(x, y);
    // The selection moves before OnCellClick, so the handler finds the clicked record already
    // current. OnMouseUp runs last and for any point, even outside the records.
    if (hit.Kind == ghtRecordCell || hit.Kind == ghtIndicator) Select(hit.RecordIndex, shift);
    if (hit.Kind == ghtRecordCell) {
        bool handled = false;
        OnCellClick(this, hit, button, shift, handled);
    }
    OnMouseUp(this, button, shift, x, y);
}

// Lists all records that pass the filters, not just those scrolled into view. Each line opens with
// four characters, so the header, filter and record texts line up.
std::vector<UnicodeString> TcxGridDBTableView::DescribeLines() const {
    std::vector<UnicodeString> lines;
    auto columns = ColumnBounds();
    UnicodeString head = u"    ";
    for (size_t i = 0; i < columns.size(); ++i) head += (i ? u" | " : u"") + columns[i].first->GetCaption();
    lines.push_back(head);
    if (filterRowVisible_) {
        UnicodeString f = u"  ? ";
        for (size_t i = 0; i < columns.size(); ++i) f += (i ? u" | " : u"") + FilterText(columns[i].first);
        lines.push_back(f);
    }
    int n = RecordCount();
    if (n == 0) lines.push_back(u"    " + TcxLocalizer::Translate(u"NoDataToDisplay", u"<No data to display>"));
    int focused = FocusedRecordIndex();
    std::vector<int> selected = SelectedRecords();
    for (int record = 0; record < n; ++record) {
        // The focused record, and the others selected with it.
        bool inSelection = std::find(selected.begin(), selected.end(), record) != selected.end();
        // The focus mark comes first, so a focused record that Ctrl took out of the selection
        // still shows ">".
        UnicodeString line = record == focused ? u"  > " : inSelection ? u"  * " : u"    ";
        for (size_t i = 0; i < columns.size(); ++i) line += (i ? u" | " : u"") + DisplayText(record, columns[i].first);
        lines.push_back(line);
    }
    return lines;
}

// The grid control.

TcxGrid::TcxGrid(TComponent* owner) : TCustomControl(owner) {
    SetTabStop(true);
    SetColor(clWindow);
}

TcxGridDBTableView* TcxGrid::CreateView(const UnicodeString& name) {
    auto* v = new TcxGridDBTableView(this);
    if (!name.IsEmpty()) v->SetName(name);
    // The first view created becomes the active one, and later views leave it in place.
    if (!active_) active_ = v;
    return v;
}

void TcxGrid::Notification(TComponent* component, TOperation operation) {
    TCustomControl::Notification(component, operation);
    if (operation == opRemove && component == active_) active_ = nullptr;
}

// Raises when there is no view, so DriverAction calls it before RecordOf, which uses active_
// unchecked.
TcxGridDBTableView* TcxGrid::View(const std::string& verb) const {
    if (!active_) throw EInvalidOperation(u"the grid " + GetName() + u" has no view to " + UnicodeString(verb.c_str()));
    return active_;
}

// A number within range is a record number from 1, even if some cell shows the same digits.
// Otherwise the first record with a visible cell equal to the whole text, ignoring case, is taken.
int TcxGrid::RecordOf(const UnicodeString& text) const {
    TcxGridDBTableView* v = active_;
    int n = text.Trim().ToIntDef(0);
    if (n >= 1 && n <= v->RecordCount()) return n - 1;
    for (int record = 0; record < v->RecordCount(); ++record)
        for (int c = 0; c < v->ColumnCount(); ++c)
            if (v->Columns(c)->GetVisible() && v->DisplayText(record, v->Columns(c)).CompareIC(text) == 0) return record;
    throw EInvalidOperation(u"the grid " + GetName() + u" shows no record \"" + text + u"\"");
}

// Apart from "set", which takes "column=text", the value is a record with an optional column after
// the first colon: "3:Port" means the third record and the column Port. Commands other than
// "choose" and "set" act through Click, so the form's handlers run as they do for a mouse click.
void TcxGrid::DriverAction(const std::string& verb, const UnicodeString& value) {
    if (verb != "choose" && verb != "press" && verb != "check" && verb != "uncheck" && verb != "set" && verb != "select")
        RaiseUnsupportedAction(this, verb);
    CheckEnabled(verb);
    TcxGridDBTableView* v = View(verb);
    if (verb == "select" && !v->MultiSelect)
        throw EInvalidOperation(u"the grid " + GetName() + u" selects one record at a time");
    if (CanFocus() && GetParentForm()) SetFocus();
    if (verb == "set") {
        int eq = value.Pos(u"=");
        TcxGridDBColumn* column = eq ? v->FindColumn(value.SubString(1, eq - 1)) : nullptr;
        if (!column) throw EInvalidOperation(u"the grid " + GetName() + u" has no column for \"" + value + u"\"");
        // Only the first "=" splits the value, so the filter text may contain more of them;
        // "Port=" clears that column's filter.
        v->SetFilterText(column, value.SubString(eq + 1, value.Length() - eq));
        return;
    }
    int colon = value.Pos(u":");
    UnicodeString recordText = colon ? value.SubString(1, colon - 1) : value;
    UnicodeString columnText = colon ? value.SubString(colon + 1, value.Length() - colon) : UnicodeString();
    int record = RecordOf(recordText);
    if (verb == "choose") {
        v->SetFocusedRecordIndex(record);
        return;
    }
    if (verb == "select") {
        v->MakeVisible(record);
        TRect cell = v->CellRect(record, v->ColumnBounds().empty() ? nullptr : v->ColumnBounds().front().first);
        if (cell.Width() <= 0) throw EInvalidOperation(u"the grid " + GetName() + u" shows no column to click");
        // A Ctrl click toggles, so selecting a record that is already selected takes it out.
        v->Click(cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2, mbLeft, TShiftState{ssCtrl});
        return;
    }
    TcxGridDBColumn* column = nullptr;
    if (!columnText.IsEmpty()) {
        column = v->FindColumn(columnText);
    } else if (verb != "press") {
        // Checking without a column means the first visible check-box column; "press" has no such
        // default and needs a column.
        for (int c = 0; c < v->ColumnCount() && !column; ++c)
            if (v->Columns(c)->GetVisible() && v->Columns(c)->GetEditKind() == ceCheckBox) column = v->Columns(c);
    }
    if (!column || !column->GetVisible())
        throw EInvalidOperation(u"the grid " + GetName() + u" shows no column for \"" + value + u"\"");
    if (verb != "press" && column->GetEditKind() != ceCheckBox)
        throw EInvalidOperation(u"the column " + column->GetName() + u" has no check boxes");
    bool wanted = verb == "check";
    // A box already in the wanted state is not clicked, since a handler that toggles the value
    // would undo it.
    if (verb != "press" && (v->DisplayText(record, column) == u"[x]") == wanted) return;
    v->MakeVisible(record);
    TRect cell = v->CellRect(record, column);
    v->Click(cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2);
    if (verb == "press") return;
    // The grid does not edit by itself: the form's handler must have changed the value.
    int after = -1;
    for (int r = 0; r < v->RecordCount(); ++r)
        if (v->DataRowOf(r) == v->DataRowOf(record)) after = r;
    if (after < 0 || (v->DisplayText(after, column) == u"[x]") != wanted)
        throw EInvalidOperation(u"the check box of record " + recordText + u" in " + GetName() + u" did not change");
}

// Tells whether a sibling control, such as an editor, sits exactly on a cell. Both positions are
// relative to the shared parent, so with the grid at (10, 20) a control at (60, 57) is tested at
// (50, 37), which must be a cell's top left corner. The output arguments are written only on
// success.
bool TcxGrid::CellUnder(const TControl& control, int& record, TcxGridDBColumn*& column) const {
    if (!active_ || control.GetParent() != GetParent() || &control == this) return false;
    int x = control.GetLeft() - GetLeft(), y = control.GetTop() - GetTop();
    TcxGridHitTest hit = active_->GetHitTest(x, y);
    if (hit.Kind != ghtRecordCell) return false;
    TRect cell = active_->CellRect(hit.RecordIndex, hit.Column);
    if (cell.Left != x || cell.Top != y) return false;
    record = hit.RecordIndex;
    column = hit.Column;
    return true;
}

UnicodeString TcxGrid::Describe() const {
    UnicodeString r = GetName() + u":";
    if (!active_) return r;
    for (const UnicodeString& line : active_->DescribeLines()) r += u"\n" + line;
    if (TWinControl* parent = GetParent())
        for (int i = 0; i < parent->ControlCount(); ++i) {
            TControl* c = parent->Controls(i);
            int record = -1;
            TcxGridDBColumn* column = nullptr;
            if (c->GetVisible() && CellUnder(*c, record, column))
                r += u"\n    editing record " + IntToStr(record + 1) + u", " + column->GetCaption() + u": " + c->GetName();
        }
    return r;
}
