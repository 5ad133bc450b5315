/*
 * Copies a grid's texts into freshly created edit boxes on each refresh. Execute restores the last
 * size, stores the grid and the row choice, has RefreshGrid build the boxes through AddRow and
 * then stays in the modal loop until Close. The grid is held by plain pointer and not owned, so it
 * must still exist whenever RefreshGrid runs. Later changes in the grid show only after another
 * RefreshGrid.
 */
#include "baselib/forms/U_BTL_StringGridViewDialog.h"

#include <algorithm>

#include "baselib/forms/BTL_HourGlassCursor.h"
#include "baselib/strings/BTL_STR_UtilitiesW2.h"
#include "baselib/strings/Btl_str_utilitiesw.h"
#include "platform/vcl/SysUtils.h"

// Shared by all instances. Execute applies this size over the constructor's client size, so the
// first view opens at 500 by 500.
int TBTL_StringGridViewDialog::smHeight = 500;
int TBTL_StringGridViewDialog::smWidth = 500;

TBTL_StringGridViewDialog* BTL_StringGridViewDialog = nullptr;
BTL::GAuto_FormCreator<TBTL_StringGridViewDialog> gBTL_StringGridViewDialog(BTL_StringGridViewDialog, false, false);

namespace {
using TCellView = TBTL_StringGridViewDialog::TCellView;
// The constant exists to run the registration during static initialisation; the comma expression
// makes it true in any case. The setters have empty bodies, so writing one of these properties
// leaves the cell's text as it is.
const bool kProps = (Published<TCellView>()
                         .Prop("TextValue", &TCellView::GetTextValue, &TCellView::SetTextValue)
                         .Prop("IntValue", &TCellView::GetIntValue, &TCellView::SetIntValue)
                         .Prop("FloatValue", &TCellView::GetFloatValue, &TCellView::SetFloatValue)
                         .Prop("FloatValueWithUnit", &TCellView::GetFloatValueWithUnit,
                               &TCellView::SetFloatValueWithUnit),
                     true);
}  // namespace

TBTL_StringGridViewDialog::TCellView::TCellView(TComponent* owner) : TEdit(owner) { SetReadOnly(true); }

// Text that is no whole number gives 0, so "abc" and "0" cannot be told apart here.
int TBTL_StringGridViewDialog::TCellView::GetIntValue() const { return StrToIntDef(GetText(), 0); }

double TBTL_StringGridViewDialog::TCellView::GetFloatValue() const {
    return static_cast<double>(BTL::ToDoubleDef(GetText(), 0));
}

double TBTL_StringGridViewDialog::TCellView::GetFloatValueWithUnit() const {
    return BTL::ValueWithUnitToDoubleDef(GetText(), 0);
}

TBTL_StringGridViewDialog::TBTL_StringGridViewDialog(TComponent* owner) : TForm(owner) {
    SetName(u"BTL_StringGridViewDialog");
    SetCaption(u"Alle Zellen des Gitters");
    SetBorderStyle(bsSizeToolWin);
    SetClientWidth(465);
    SetClientHeight(90);
    SetPosition(poScreenCenter);
    GetFont()->SetName(u"Tahoma");
    GetFont()->SetSize(8);
    fGridPanel = new TGridPanel(this);
    fGridPanel->SetName(u"fGridPanel");
    fGridPanel->SetParent(this);
    fGridPanel->SetAlign(alClient);
    fGridPanel->SetCaption(UnicodeString());
    fMainMenu = new TMainMenu(this);
    fMainMenu->SetName(u"fMainMenu");
    fCloseMenu = new TMenuItem(this);
    fCloseMenu->SetName(u"fCloseMenu");
    fCloseMenu->SetCaption(u"Schlie\u00dfen");
    fCloseMenu->OnClick = TNotifyEvent(this, &TBTL_StringGridViewDialog::fCloseMenuClick);
    fCloseMenu->SetShortCut(VK_ESCAPE);
    fMainMenu->GetItems()->Add(fCloseMenu);
    // The form hands its keys to the menu first, so that the close item's short-cut works.
    SetKeyPreview(true);
    // The short-cut is a bare key code without modifier bits, hence the test for an empty shift
    // state. The key is zeroed so that the focused edit box does not handle it as well.
    OnKeyDown = TKeyEvent([this](TObject*, WORD& key, TShiftState shift) {
        if (shift.Empty() && key == fCloseMenu->GetShortCut() && fCloseMenu->GetEnabled()) {
            key = 0;
            fCloseMenu->Click();
        }
    });
}

void TBTL_StringGridViewDialog::Execute(TStringGrid* grid, bool currentRowOnly) {
    SetHeight(smHeight);
    SetWidth(smWidth);
    grid_ = grid;
    currentRowOnly_ = currentRowOnly;
    RefreshGrid();
    ShowModal();
    smHeight = GetHeight();
    smWidth = GetWidth();
}

void TBTL_StringGridViewDialog::RefreshGrid() {
    BTL::CHourGlassCursor wait(true);
    fGridPanel->SetVisible(false);
    // The old boxes must go first: AddRow gives out the same names again, and a component's name
    // has to be unique within its owner, the form.
    cellViews_.DeleteComponents();
    fGridPanel->Columns().clear();
    fGridPanel->Rows().clear();
    if (grid_) {
        fGridPanel->Columns().assign(static_cast<size_t>(grid_->GetColCount()), TCellItem{ssAuto, 0});
        fGridPanel->Rows().assign(static_cast<size_t>(grid_->GetRowCount()), TCellItem{ssAuto, 0});
        if (currentRowOnly_) {
            if (grid_->GetFixedRows() > 0) AddRow(0);
            int row = std::max(grid_->GetRow(), 0);
            if (row < grid_->GetRowCount()) AddRow(row);
        } else {
            for (int r = 0; r < grid_->GetRowCount(); ++r) AddRow(r);
        }
    }
    fGridPanel->UpdateLayout();
    fGridPanel->SetVisible(true);
}

void TBTL_StringGridViewDialog::AddRow(int row) {
    for (int c = 0; c < grid_->GetColCount(); ++c) {
        auto* view = new TCellView(this);
        view->SetName(UnicodeString(("cell_" + std::to_string(row) + "_" + std::to_string(c)).c_str()));
        view->SetText(grid_->Cells(c, row));
        // The text is measured in the box's own font and widened by half, so 40 pixels give 60.
        // Without a canvas each character counts as 7 pixels. An empty text still gets a box of
        // 20.
        TCanvas* canvas = GetCanvas();
        int width = 0;
        if (canvas) {
            canvas->Font()->Assign(view->GetFont());
            width = canvas->TextWidth(view->GetText()) * 3 / 2;
        } else {
            width = view->GetText().Length() * 7;
        }
        view->SetWidth(std::max(width, 20));
        // No cell is named here; the placing rests on the order of the calls, left to right and
        // row by row.
        view->SetParent(fGridPanel);
        cellViews_.AddComponent(view);
    }
}

void TBTL_StringGridViewDialog::fCloseMenuClick(TObject*) { Close(); }
