// The data grid: a grid control that shows one table view bound to a data set through a data
// source. The view reads its rows from the data set each time it draws or is asked, so a
// refreshed data set shows at once; it never writes to the data set. Rows are selected whole
// and the focused row is the data set's current row.
//
// Geometry is fixed so that a click can be placed and hit-tested exactly: a header line of
// kHeaderHeight pixels, rows of kRowHeight, the row indicator kIndicatorWidth wide when shown,
// and, with automatic column widths, the design widths scaled to the client width (the last
// visible column takes what rounding leaves).
#pragma once

#include <map>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/DB.h"

class TcxGridDBTableView;
class TcxGrid;

// A style of the view's parts (the header): font and background colour.
class TcxStyle : public TComponent {
    ZENTA_CLASS(TcxStyle, TComponent)
public:
    explicit TcxStyle(TComponent* owner = nullptr);
    ~TcxStyle() override;
    TFont* GetFont() const { return font_; }
    TColor GetColor() const { return color_; }
    void SetColor(TColor v) { color_ = v; }

private:
    TFont* font_;
    TColor color_ = clWindow;
};

// How a column shows and edits its values.
enum TcxColumnEditKind { ceText, ceCheckBox };
ZENTA_ENUM_INFO(TcxColumnEditKind, "ceText", "ceCheckBox");

class TcxGridDBColumn : public TComponent {
    ZENTA_CLASS(TcxGridDBColumn, TComponent)
public:
    explicit TcxGridDBColumn(TComponent* owner = nullptr) : TComponent(owner) {}

    // The view that made the column (its owner); null for a free column.
    TcxGridDBTableView* GridView() const;
    // Position among the view's columns.
    int Index() const;

    UnicodeString GetCaption() const { return caption_; }
    void SetCaption(const UnicodeString& v) { caption_ = v; }
    UnicodeString GetFieldName() const { return fieldName_; }
    void SetFieldName(const UnicodeString& v) { fieldName_ = v; }
    int GetWidth() const { return width_; }
    void SetWidth(int v) { width_ = v < 1 ? 1 : v; }
    bool GetVisible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    TcxColumnEditKind GetEditKind() const { return editKind_; }
    void SetEditKind(TcxColumnEditKind v) { editKind_ = v; }

private:
    UnicodeString caption_;
    UnicodeString fieldName_;
    int width_ = 64;
    bool visible_ = true;
    TcxColumnEditKind editKind_ = ceText;
};

// What lies under a point of the grid.
enum TcxGridHitKind { ghtNone, ghtHeader, ghtIndicator, ghtRecordCell, ghtEmptyArea };
ZENTA_ENUM_INFO(TcxGridHitKind, "ghtNone", "ghtHeader", "ghtIndicator", "ghtRecordCell", "ghtEmptyArea");

struct TcxGridHitTest {
    TcxGridHitKind Kind = ghtNone;
    int RecordIndex = -1;              // the view's record (0-based) for cells and indicators
    TcxGridDBColumn* Column = nullptr;  // for headers and cells
};

// A click on a record cell, as the view reports it before the mouse button goes up.
using TcxGridCellClickEvent = TClosure<TObject*, const TcxGridHitTest&, TMouseButton, TShiftState, bool&>;

class TcxGridDBTableView : public TComponent {
    ZENTA_CLASS(TcxGridDBTableView, TComponent)
public:
    static constexpr int kHeaderHeight = 19;
    static constexpr int kRowHeight = 19;
    static constexpr int kIndicatorWidth = 12;

    explicit TcxGridDBTableView(TComponent* owner = nullptr) : TComponent(owner) {}
    ~TcxGridDBTableView() override;

    // The grid control that shows the view (its owner); null for a free view.
    TcxGrid* Grid() const;

    TDataSource* GetDataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* v);
    // The data set behind the data source; null when none is linked.
    TDataSet* DataSet() const;

    // Options as the forms set them.
    bool GridMode = false;
    bool GroupByBox = true;
    bool ColumnAutoWidth = false;
    bool CellSelect = true;
    bool ShowIndicator = false;
    bool DragScrolling = true;
    TcxStyle* GetHeaderStyle() const { return headerStyle_; }
    void SetHeaderStyle(TcxStyle* v);

    // A new column owned by the view, appended after the others.
    TcxGridDBColumn* CreateColumn(const UnicodeString& name = UnicodeString());
    int ColumnCount() const;
    TcxGridDBColumn* Columns(int index) const;
    // By component name, caption or 1-based position; null when none fits.
    TcxGridDBColumn* FindColumn(const UnicodeString& nameCaptionOrNumber) const;

    // The records shown: the data set's rows that pass the filter row, in data set order.
    int RecordCount() const;
    // The data set row (0-based) of a shown record; -1 outside.
    int DataRowOf(int record) const;
    // The value of a column in a shown record; Null when the data set has no such field.
    Variant Value(int record, const TcxGridDBColumn* column) const;
    // The text the cell shows: a check box as "[x]" or "[ ]", other values as text.
    UnicodeString DisplayText(int record, const TcxGridDBColumn* column) const;

    // The focused record is the data set's current row; focusing moves the data set. With
    // whole-row selection the focused record is the one selected record, unless MultiSelect
    // lets a Ctrl click add records to the selection (and take them out again) and a Shift
    // click select the records from the last clicked one. Moving the data set by other means
    // (a navigator) leaves the focused record the one selected.
    int FocusedRecordIndex() const;
    void SetFocusedRecordIndex(int record);
    bool MultiSelect = false;
    int SelectedRecordCount() const { return static_cast<int>(SelectedRecords().size()); }
    // The selected records in display order.
    int SelectedRecordIndex(int index) const;
    std::vector<int> SelectedRecords() const;

    // The filter row: a text per column that the shown records' cells contain (any letter case).
    bool GetFilterRowVisible() const { return filterRowVisible_; }
    // Hiding the filter row drops its texts.
    void SetFilterRowVisible(bool v);
    // Raises EInvalidOperation while the filter row is hidden.
    void SetFilterText(TcxGridDBColumn* column, const UnicodeString& text);
    UnicodeString FilterText(const TcxGridDBColumn* column) const;

    // Layout in the grid's client coordinates.
    int TopRecordIndex() const { return topRecord_; }
    void SetTopRecordIndex(int record);
    // Scrolls so that the record is in the visible rows.
    void MakeVisible(int record);
    int VisibleRowCount() const;
    // Left edge and width of each visible column, in the grid's client coordinates.
    std::vector<std::pair<TcxGridDBColumn*, TRect>> ColumnBounds() const;
    // The cell's rectangle; empty when the record or column is not shown.
    TRect CellRect(int record, const TcxGridDBColumn* column) const;
    TcxGridHitTest GetHitTest(int x, int y) const;

    // A user's click in the grid's client area: the button goes down (a record cell or an
    // indicator focuses its record; a cell reports OnCellClick), then up (OnMouseUp).
    void Click(int x, int y, TMouseButton button = mbLeft, TShiftState shift = {});

    TcxGridCellClickEvent OnCellClick;
    TMouseEvent OnMouseUp;

    // The view as text lines: captions, then one line per shown record, ">" before the focused.
    std::vector<UnicodeString> DescribeLines() const;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    bool Passes(int dataRow) const;
    int FieldIndex(const TcxGridDBColumn* column) const;
    void Select(int record, TShiftState shift);
    // The data rows selected, valid while the data set stands on selectionFocus_.
    std::vector<int> selectedRows_;
    int selectionFocus_ = -1;
    int anchorRow_ = -1;
    TDataSource* dataSource_ = nullptr;
    TcxStyle* headerStyle_ = nullptr;
    bool filterRowVisible_ = false;
    std::map<const TcxGridDBColumn*, UnicodeString> filters_;
    int topRecord_ = 0;
};

class TcxGrid : public TCustomControl {
    ZENTA_CLASS(TcxGrid, TCustomControl)
public:
    explicit TcxGrid(TComponent* owner = nullptr);

    // A new view owned by the grid; the first one made becomes the active view.
    TcxGridDBTableView* CreateView(const UnicodeString& name = UnicodeString());
    TcxGridDBTableView* ActiveView() const { return active_; }
    void SetActiveView(TcxGridDBTableView* v) { active_ = v; }

    // What a UI driver does (records are numbered from 1 as shown):
    //   "choose" value: a record number or the text of one of its cells: focuses the record;
    //   "press" value "record:column" (column by name, caption or number): clicks that cell;
    //   "check"/"uncheck" value "record" or "record:column": clicks the record's check-box cell
    //     when it does not show the wanted state, and fails when the click does not change it;
    //   "set" value "column=text": the filter row's text of that column;
    //   "select" value as "choose": a Ctrl click that adds the record to the selection (or
    //     takes it out) in a view with MultiSelect.
    // Each of them puts the focus on the grid first, as the click of a user would.
    void DriverAction(const std::string& verb, const UnicodeString& value) override;
    // The record and column of the cell that a control placed over the grid (an editor that
    // the form shows on a cell) covers: false when it covers none exactly.
    bool CellUnder(const TControl& control, int& record, TcxGridDBColumn*& column) const;
    // The view's lines, then a line for each visible editor that the form placed on a cell.
    UnicodeString Describe() const override;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TcxGridDBTableView* View(const std::string& verb) const;
    int RecordOf(const UnicodeString& text) const;
    TcxGridDBTableView* active_ = nullptr;
};
