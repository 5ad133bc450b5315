// A diagnostic view of a string grid: its cells as read-only edit boxes in a grid panel, all
// rows or only the header row and the current row. The size the user gives the view is kept
// for the next one within the process.
#pragma once

#include "baselib/forms/BTL_ComponentList.h"
#include "baselib/forms/BTL_FormCreator.h"
#include "platform/vcl/GridPanel.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

class TBTL_StringGridViewDialog : public TForm {
    ZENTA_CLASS(TBTL_StringGridViewDialog, TForm)
public:
    // One cell's text, readable as text and numbers through published properties.
    class TCellView : public TEdit {
        ZENTA_CLASS(TCellView, TEdit)
    public:
        explicit TCellView(TComponent* owner = nullptr);
        UnicodeString GetTextValue() const { return GetText(); }
        void SetTextValue(const UnicodeString&) {}
        int GetIntValue() const;
        void SetIntValue(int) {}
        double GetFloatValue() const;
        void SetFloatValue(double) {}
        double GetFloatValueWithUnit() const;
        void SetFloatValueWithUnit(double) {}
    };

    explicit TBTL_StringGridViewDialog(TComponent* owner = nullptr);

    TGridPanel* fGridPanel;
    TMainMenu* fMainMenu;
    TMenuItem* fCloseMenu;

    void Execute(TStringGrid* grid, bool currentRowOnly);
    void RefreshGrid();
    void AddRow(int row);
    void fCloseMenuClick(TObject* sender);
    const BTL::CComponentList& CellViews() const { return cellViews_; }

    static int smHeight;
    static int smWidth;

private:
    bool currentRowOnly_ = false;
    TStringGrid* grid_ = nullptr;
    BTL::CComponentList cellViews_;
};

extern TBTL_StringGridViewDialog* BTL_StringGridViewDialog;
extern BTL::GAuto_FormCreator<TBTL_StringGridViewDialog> gBTL_StringGridViewDialog;
