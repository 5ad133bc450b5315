/*
 * Builds input lines on a host control or in the cells of a grid panel, then names, measures and
 * places them. The Add methods take a parent from GetOwner, construct a line on it and pass it to
 * the line collection, which owns it from then on. Once the lines exist, CalcLayout names them,
 * sets the tab order, finds the widest caption and control of each column, positions the lines and
 * shows them. Values travel as one list in line order, in which all radio lines together take a
 * single slot.
 */
#include "baselib/forms/BTL_ControlLineManager.h"

#include <algorithm>
#include <climits>

#include "baselib/forms/Btl_controllinemanager_contollines.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/SysUtils.h"

namespace BTL {

using Lines = CControlLineManager::CContolLines;

// The line collection.

void Lines::Clear() {
    for (AContolLine* line : lines_) delete line;
    lines_.clear();
}

AContolLine* Lines::Line(int index) const {
    if (index < 0 || index >= Count())
        throw ERangeError(u"Control line index " + IntToStr(index) + u" out of range (" + IntToStr(Count()) + u" lines)");
    return lines_[static_cast<size_t>(index)];
}

void Lines::SetComponentNames(int nameNumber) {
    // A named first control means the list was named before, so a repeated layout keeps the
    // existing names.
    if (lines_.empty() || !lines_.front()->getControl()->GetName().IsEmpty()) return;
    // One counter runs through all lines, so the numbering continues from line to line instead of
    // restarting.
    int counter = 0;
    for (AContolLine* line : lines_) {
        try {
            line->SetComponentNames(nameNumber, counter);
        } catch (const Exception& e) {
            // A name the owner already holds: shown, and the next line named.
            if (Application) Application->MessageBox(e.Message, UnicodeString(), MB_ICONERROR | MB_OK);
        }
    }
}

void Lines::SetTabOrder() {
    // The counter is passed by reference because a line may take several tab positions, for
    // instance for its extra check box.
    int counter = 0;
    for (AContolLine* line : lines_) line->SetTabOrder(counter);
}

void Lines::SetReadOnly(bool readOnly) {
    for (AContolLine* line : lines_) line->SetReadOnly(readOnly);
}

void Lines::SetVisible(bool visible) {
    for (AContolLine* line : lines_) line->SetVisible(visible);
}

// Each line moves NextTop of the shared layout down past itself, which is how the next one finds
// its place.
void Lines::SetLayout(CLineLayout& layout) {
    for (AContolLine* line : lines_) line->SetLayout(layout);
}

void Lines::SetLayout(int start, CGridLayout& grid) {
    for (int i = start; i < Count(); i += std::max(grid.ColumnCount, 1)) lines_[static_cast<size_t>(i)]->SetLayout(grid);
}

void Lines::MaxWidths(int& captionWidth, int& controlWidth) const { MaxWidthsCol(0, 1, captionWidth, controlWidth); }

// Only ever raises the two widths, so the caller sets them to 0 or to a wanted minimum first. Part
// 0 of a line is its caption side, part 1 its control.
void Lines::MaxWidthsCol(int start, int step, int& captionWidth, int& controlWidth) const {
    for (int i = start; i < Count(); i += std::max(step, 1)) {
        captionWidth = std::max(captionWidth, lines_[static_cast<size_t>(i)]->GetWidth(0));
        controlWidth = std::max(controlWidth, lines_[static_cast<size_t>(i)]->GetWidth(1));
    }
}

void Lines::MaxCellWidth(int start, int step, int& cellWidth) const {
    for (int i = start; i < Count(); i += std::max(step, 1))
        cellWidth = std::max(cellWidth, lines_[static_cast<size_t>(i)]->GetCellWidth());
}

// Measures from the highest top edge to the lowest bottom edge: controls 21 high at tops 4 and 33
// give 54 - 4 = 50.
int Lines::GetHeight() const {
    int top = INT_MAX, bottom = 0;
    for (AContolLine* line : lines_) {
        TControl* c = line->getControl();
        top = std::min(top, c->GetTop());
        bottom = std::max(bottom, c->GetTop() + c->GetHeight());
    }
    return bottom - top;
}

// The result counts radio lines only, not all lines: with an edit followed by three radio lines,
// the second radio line being checked gives 1. It is -1 when none is checked.
int Lines::GetRadioValue() const {
    int n = 0;
    for (AContolLine* line : lines_) {
        if (!line->IsRadio()) continue;
        if (line->GetValue().AsBool()) return n;
        ++n;
    }
    return -1;
}

void Lines::SetRadioValue(int value) {
    // -1 stands for no choice, as GetRadioValue returns it, and leaves the buttons as they are. A
    // number past the last radio line changes nothing either.
    if (value == -1) return;
    int n = 0;
    for (AContolLine* line : lines_) {
        if (!line->IsRadio()) continue;
        if (n++ == value) {
            line->SetValue(Variant(1));
            return;
        }
    }
}

// Appends to what the list already holds. The radio lines share the slot of the first of them: an
// edit, two radio lines with the second checked, and a check box give three values, the middle one
// being 1.
void Lines::AddValuesTo(CVariants& values) const {
    int radioAt = -1;
    for (AContolLine* line : lines_) {
        if (!line->IsRadio()) {
            values.push_back(line->GetValue());
        } else if (radioAt < 0) {
            radioAt = static_cast<int>(values.size());
            // Holds the place so that later values keep their positions; the real number is filled
            // in after the loop.
            values.push_back(Variant(0));
        }
    }
    if (radioAt >= 0) values[static_cast<size_t>(radioAt)] = Variant(GetRadioValue());
}

void Lines::GetValues(CVariants& values) const {
    values.clear();
    AddValuesTo(values);
}

// Reads the list in the order AddValuesTo writes it, so the same lines must be present in the same
// order. Surplus values are ignored. With too few values it raises ERangeError, and the lines
// before the gap keep their new values.
void Lines::SetValues(const CVariants& values) {
    size_t p = 0;
    int radioAt = -1;
    auto next = [&]() -> const Variant& {
        if (p >= values.size()) throw ERangeError(u"Too few values for the control lines");
        return values[p++];
    };
    for (AContolLine* line : lines_) {
        if (!line->IsRadio()) {
            line->SetValue(next());
        } else if (radioAt < 0) {
            radioAt = static_cast<int>(p);
            // Steps over the shared radio slot, and raises if it is absent; its value is applied
            // after the loop.
            next();
        }
    }
    if (radioAt >= 0) SetRadioValue(values[static_cast<size_t>(radioAt)].AsInt());
}

// The manager.

CControlLineManager::CControlLineManager(TComponent* parent) : ParentControl(parent) {}

// Grid mode: every line gets a cell of its own. Column and row counts below 1 are raised to 1.
CControlLineManager::CControlLineManager(TComponent* parent, int columns, int rows) : ParentControl(parent) {
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    auto* host = dynamic_cast<TWinControl*>(parent);
    GridPanel = new TGridPanel(parent);
    GridPanel->SetParent(host);
    // Allows 31 per row, the height CalcGridLayout gives each row, plus 4: three rows make 97. A
    // parent that is no windowed control gives width 0 here.
    GridPanel->SetBounds(0, 0, host ? host->GetWidth() - 2 : 0, rows * 31 + 4);
    GridPanel->SetBevelInner(bvNone);
    GridPanel->SetBevelOuter(bvNone);
    GridPanel->SetCaption(UnicodeString());
    GridPanel->Columns().assign(static_cast<size_t>(columns), TCellItem{});
    GridPanel->Rows().assign(static_cast<size_t>(rows), TCellItem{});
}

CControlLineManager::~CControlLineManager() {
    // The lines delete their own controls, which sit in the grid's cells, so they have to go while
    // the panel still exists. The parent must still be alive as well, because as owner it would
    // free the panel itself.
    Clear();
    delete GridPanel;
}

void CControlLineManager::Clear() {
    CurrentOwner = nullptr;
    Lines.Clear();
    if (GridPanel)
        while (GridPanel->ControlCount() > 0) GridPanel->RemoveControl(GridPanel->Controls(0));
}

// Supplies the parent for the next line and remembers it in CurrentOwner. In grid mode each call
// creates a new cell, so it must be called exactly once per line; an additional call would leave
// an empty cell and shift the lines after it. Without a grid it returns the parent control, or
// null if that is not a windowed control.
TWinControl* CControlLineManager::GetOwner() {
    if (!GridPanel) {
        CurrentOwner = dynamic_cast<TWinControl*>(ParentControl);
        return CurrentOwner;
    }
    auto* cell = new TPanel(GridPanel->GetOwner());
    cell->SetParent(GridPanel);
    cell->SetAlign(alClient);
    cell->SetBevelInner(bvNone);
    cell->SetBevelOuter(bvNone);
    cell->SetCaption(UnicodeString());
    auto* frame = new TShape(cell);
    frame->SetParent(cell);
    frame->SetAlign(alClient);
    // A clear brush keeps the frame from painting over the cell.
    frame->GetBrush()->SetStyle(bsClear);
    frame->GetPen()->SetWidth(0);
    CurrentOwner = cell;
    return cell;
}

// Hands the line over to the collection. The returned control still belongs to the line, so
// callers must not delete it.
TControl* CControlLineManager::Append(AContolLine* line) {
    Lines.Append(line);
    return line->getControl();
}

// The meaning of text2 depends on the type: unit text for an edit, the item list for both combo
// box kinds. An unknown type returns null before any cell is created.
TControl* CControlLineManager::Add(const UnicodeString& caption, EContolLineType type, EEditValueType valueType,
                                   int maxLength, const UnicodeString& text2, int width) {
    switch (type) {
        case kCLT_Label: return AddLabel(caption, Variant(0));
        case kCLT_Edit: return Append(new CEditLine(GetOwner(), caption, valueType, maxLength, text2, width));
        case kCLT_CheckBox: return AddCheckBox(caption, false);
        case kCLT_Radio: return AddRadio(caption);
        case kCLT_ComboBox:
        case kCLT_ComboBoxList:
            return Append(new CComboBoxLine(GetOwner(), type == kCLT_ComboBox ? csDropDown : csDropDownList, caption,
                                            text2, 0, UnicodeString(), width));
        default: return nullptr;
    }
}

TControl* CControlLineManager::AddLabel(const UnicodeString& text) { return AddLabel(text, {}, kDefaultLineColor); }

TControl* CControlLineManager::AddLabel(const UnicodeString& text, TFontStyles style, TColor color) {
    return Append(new CLabelLine(GetOwner(), text, style, color, Variant(0)));
}

TControl* CControlLineManager::AddLabel(const UnicodeString& text, const Variant& value) {
    return Append(new CLabelLine(GetOwner(), text, {}, kDefaultLineColor, value));
}

TControl* CControlLineManager::AddColumnLabel(const UnicodeString& text, TFontStyles style, TColor color) {
    if (!GridPanel) return AddLabel(text, style, color);
    // In grid mode GetOwner returns the cell panel it has just created, so the cast holds.
    auto* cell = static_cast<TPanel*>(GetOwner());
    return Append(new CEmptyLine(cell, text, style, color, Variant(0)));
}

TControl* CControlLineManager::AddEdit(const UnicodeString& caption, EEditValueType valueType, int maxLength,
                                       const UnicodeString& text, double maxValue, double minValue,
                                       const UnicodeString& unitText, int width) {
    auto* line = new CEditLine(GetOwner(), caption, valueType, maxLength, unitText, width);
    line->edit()->SetText(text);
    line->MaxValue = maxValue;
    line->MinValue = minValue;
    return Append(line);
}

TControl* CControlLineManager::AddEdit2(int captionMaxLength, int captionWidth, EEditValueType valueType,
                                        int maxLength, const UnicodeString& text, double maxValue, double minValue,
                                        const UnicodeString& unitText, int width) {
    // A caption edit without a length limit still is one.
    auto* line = new CEditLine(GetOwner(), std::max(captionMaxLength, 0), captionWidth, valueType, maxLength,
                               unitText, width);
    line->edit()->SetText(text);
    line->MaxValue = maxValue;
    line->MinValue = minValue;
    return Append(line);
}

TControl* CControlLineManager::AddCheckBox2(bool allowGrayed, int maxLength, int width, const UnicodeString& unitText) {
    return Append(new CCheckBoxLine(GetOwner(), allowGrayed, maxLength, width, unitText));
}

TControl* CControlLineManager::AddComboBox2(TComboBoxStyle style, int captionMaxLength, int captionWidth,
                                            const UnicodeString& items, int itemIndex, const UnicodeString& unitText,
                                            int) {
    // Fetched once and shared by the combo box and its caption edit; a second GetOwner call would
    // put them into different grid cells.
    TWinControl* panel = GetOwner();
    auto* line = new CComboBoxLine(panel, style, UnicodeString(), items, itemIndex, unitText, 0, new TCTL_Edit(panel));
    line->InitCtlEdit(panel, line->CaptionEdit, captionMaxLength, captionWidth);
    return Append(line);
}

TControl* CControlLineManager::AddCheckBox(const UnicodeString& caption, bool allowGrayed) {
    return Append(new CCheckBoxLine(GetOwner(), caption, allowGrayed));
}

TControl* CControlLineManager::AddRadio(const UnicodeString& caption) {
    return Append(new CRadioLine(GetOwner(), caption));
}

TControl* CControlLineManager::AddComboBox(TComboBoxStyle style, const UnicodeString& caption,
                                           const UnicodeString& items, int itemIndex, const UnicodeString& unitText,
                                           int) {
    return Append(new CComboBoxLine(GetOwner(), style, caption, items, itemIndex, unitText, 0));
}

void CControlLineManager::MakeExtraCheckBox(bool allowGrayed) {
    // CurrentOwner is the parent handed out last, so the box lands beside the last line's control.
    // Call this right after adding the line it belongs to.
    Lines.Line(Lines.Count() - 1)->MakeExtraCheckBox(CurrentOwner, allowGrayed);
}

void CControlLineManager::SetHint(const UnicodeString& hint) const { Lines.Line(Lines.Count() - 1)->SetHint(hint); }
void CControlLineManager::SetHint(int index, const UnicodeString& hint) const { Lines.Line(index)->SetHint(hint); }
void CControlLineManager::SetCaption(int index, const UnicodeString& caption) { Lines.Line(index)->SetCaption(caption); }
UnicodeString CControlLineManager::GetCaption(int index) const { return Lines.Line(index)->GetCaption(); }
void CControlLineManager::SetValue(int index, const Variant& value) { Lines.Line(index)->SetValue(value); }
Variant CControlLineManager::GetValue(int index) const { return Lines.Line(index)->GetValue(); }
void CControlLineManager::SetText(int index, const UnicodeString& text) { Lines.Line(index)->SetText(text); }
UnicodeString CControlLineManager::GetText(int index) const { return Lines.Line(index)->GetText(); }
void CControlLineManager::SetExtraCheckBoxValue(int index, const Variant& value) {
    Lines.Line(index)->SetExtraCheckBoxValue(value);
}
Variant CControlLineManager::GetExtraCheckBoxValue(int index) { return Lines.Line(index)->GetExtraCheckBoxValue(); }

int CControlLineManager::SetLayout(const CLineLayout& layout, int nameNumber, int top) {
    // Hidden while the controls move; CalcLayout shows the lines again at its end.
    Lines.SetVisible(false);
    Layout = layout;
    return CalcLayout(nameNumber, top);
}

namespace {
// A position of 0 means it is to be computed; any other value is kept. With LineLeft 4, a caption
// of 80, a control of 100 and both gaps 4, the control starts at 88 and the trailing part at 192.
// MinControlLeft can push the control further right.
void ComputeColumns(CLineLayout& l, int captionWidth, int controlWidth) {
    if (l.ControlLeft == 0) l.ControlLeft = std::max(l.LineLeft + captionWidth + l.CaptionGap, l.MinControlLeft);
    if (l.TrailingLeft == 0) l.TrailingLeft = l.ControlLeft + controlWidth + l.ControlGap;
}
}  // namespace

// Returns the top for whatever follows below the lines. It may be called again after lines were
// added, using the stored Layout.
int CControlLineManager::CalcLayout(int nameNumber, int top) {
    Lines.SetComponentNames(nameNumber);
    Lines.SetTabOrder();
    return GridPanel ? CalcGridLayout(top) : CalcLineLayout(top);
}

int CControlLineManager::CalcLineLayout(int top) {
    // Works on a copy, so the computed columns do not stay in Layout and a later call measures
    // afresh.
    CLineLayout l = Layout;
    l.NextTop = top;
    int captionWidth = 0, controlWidth = 0;
    Lines.MaxWidths(captionWidth, controlWidth);
    ComputeColumns(l, captionWidth, controlWidth);
    Lines.SetLayout(l);
    Lines.SetVisible(true);
    return l.NextTop + l.LineGap;
}

int CControlLineManager::CalcGridLayout(int top) {
    GridPanel->SetTop(top);
    GridPanel->SetLeft(0);
    CGridLayout g;
    g.ColumnCount = static_cast<int>(GridPanel->Columns().size());
    g.RowCount = static_cast<int>(GridPanel->Rows().size());
    int total = 0;
    for (int c = 0; c < g.ColumnCount; ++c) {
        // Each column starts from the unmodified Layout, so its captions and controls align on
        // their own.
        CLineLayout l = Layout;
        int captionWidth = 0, controlWidth = 0;
        Lines.MaxWidthsCol(c, g.ColumnCount, captionWidth, controlWidth);
        ComputeColumns(l, captionWidth, controlWidth);
        g.LineLayout = l;
        // Must come before MaxCellWidth, which reads the control positions set here.
        Lines.SetLayout(c, g);
        int cellWidth = 0;
        Lines.MaxCellWidth(c, g.ColumnCount, cellWidth);
        // A column without lines has width 0 and keeps its previous sizing.
        if (cellWidth != 0) {
            TCellItem& column = GridPanel->Columns()[static_cast<size_t>(c)];
            column.SizeStyle = ssAbsolute;
            column.Value = cellWidth;
            total = static_cast<int>(total + column.Value);
        }
    }
    // The columns plus a margin of 4: widths 150 and 200 give 354.
    GridPanel->SetWidth(total + 4);
    Lines.SetVisible(true);
    for (TCellItem& row : GridPanel->Rows()) row = TCellItem{ssAbsolute, 31};
    // Comes after all column and row sizes are set, so that the cells are arranged by the new
    // values.
    GridPanel->UpdateLayout();
    return GridPanel->GetTop() + GridPanel->GetHeight() + Layout.LineGap;
}

void CControlLineManager::FocusControl(TForm* form) {
    // Does nothing without lines or while the form is missing, hidden or disabled. If the first
    // line's control is not windowed, the active control stays as it is.
    if (Lines.Count() == 0 || !form || !form->GetVisible() || !form->GetEnabled()) return;
    if (auto* w = dynamic_cast<TWinControl*>(Lines.Line(0)->getControl())) form->SetActiveControl(w);
}

}  // namespace BTL
