// The parameters that the instrument needs and the host lacks, one grid row each, filled by
// the user row by row in an editor placed over the value cell, or for every (or every
// selected) row of one parameter type from the editors above the grid, over a working copy of
// the grid template database.
#pragma once

#include "export/VARN_M_MissingParameter.h"
#include "platform/dx/cxDBNavigator.h"
#include "platform/dx/cxEdit.h"
#include "platform/dx/cxGrid.h"
#include "platform/dx/cxLocalizer.h"
#include "platform/unidac/Uni.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "xml/VARN_M_DefList.h"

class TDLG_PROGRESSBAR;

class TDLG_MissingParameter : public TForm {
    ZENTA_CLASS(TDLG_MissingParameter, TForm)
public:
    explicit TDLG_MissingParameter(TComponent* owner = nullptr);
    ~TDLG_MissingParameter() override;

    TUniConnection* UniConnection;
    TUniQuery* UniQueryTemp;
    TDataSource* DataSourceTemp;
    TUniQuery* UniQueryGrid;
    TDataSource* DataSourceGrid;
    TUniQuery* UniQueryComboBox;
    TDataSource* DataSourceComboBox;
    TcxLocalizer* cxLocalizer;
    TcxStyle* cxStyle_Header;
    TPanel* fPnl_Top;
    TcxDBNavigator* cxDBNavigator;
    TButton* fBtn_CountRecords;
    TPanel* fGB_Choice;  // the group of the two row choices
    TCheckBox* fCB_AllDta;
    TCheckBox* fCB_Onlyselcted;
    TLabel* fL_Parameter;
    TComboBox* fcxParameterTyp;
    TLabel* fL_Eingabe;
    TcxMaskEdit* fcxMaskEdit;
    TcxLookupComboBox* fcxLookupComboBox;
    TButton* fsp_refreshData;
    TcxGrid* fcxGrid;
    TcxGridDBTableView* fcxGridDBDBTableView;
    TcxGridDBColumn* fcxViewColumn_id;
    TcxGridDBColumn* fcxViewColumn_FacilityNo;
    TcxGridDBColumn* fcxViewColumn_FacilityName;
    TcxGridDBColumn* fcxViewColumn_ObjectDBNo;
    TcxGridDBColumn* fcxViewColumn_ObjectNo;
    TcxGridDBColumn* fcxViewColumn_ObjectName;
    TcxGridDBColumn* fcxViewColumn_ObjectTypeStr;
    TcxGridDBColumn* fcxViewColumn_ParameterType;
    TcxGridDBColumn* fcxViewColumn_Parameter;
    TcxGridDBColumn* fcxViewColumn_Value;
    // The editors placed over a value cell of the grid.
    TcxMaskEdit* fcxMaskEditGrid;
    TcxLookupComboBox* fcxLookupComboBox_Temp;
    TPanel* fPnl_Bottom;
    TButton* fB_Ok;
    TButton* fB_Cancel;

    // True when closed with OK; the list then holds the entered values. The maps are the
    // definition lists (instrument keys as their values) that the pick lists offer.
    bool Execute(TDLG_PROGRESSBAR* progress, VARN_M::CMissingParameterList& list, VARN_M::TDefMap rcdKinds,
                 VARN_M::TDefMap rcdTypes, VARN_M::TDefMap characteristics, VARN_M::TDefMap equipmentKinds);
    // Why the dialog could not be filled; empty otherwise.
    const UnicodeString& FailureMessage() const { return failure_; }

    static UnicodeString ParameterTypeText(int type);
    static UnicodeString ObjectTypeText(int type);
    // The value as it is stored for the type: its unit appended when absent, a decimal point.
    static UnicodeString WithUnit(int type, const UnicodeString& text);
    void StoreValue(int type, int row, const UnicodeString& text);

    void fB_OkClick(TObject* sender);
    void fcxGridDBDBTableViewCellClick(TObject* sender, const TcxGridHitTest& cell, TMouseButton button,
                                       TShiftState shift, bool& handled);
    void fcxParameterTypPropertiesChange(TObject* sender);
    void fCB_AllDtaClick(TObject* sender);
    void fCB_OnlyselctedClick(TObject* sender);
    void fsp_refreshDataClick(TObject* sender);
    void fcxMaskEditKeyPress(TObject* sender, char16_t& key);
    void fcxMaskEditKeyUp(TObject* sender, WORD& key, TShiftState shift);
    void fcxMaskEditPropertiesChange(TObject* sender);
    void cxLookupComboBoxPropertiesChange(TObject* sender);
    void fcxLookupComboBoxPropertiesPopup(TObject* sender);
    void fcxLookupComboBox_TempPropertiesPopup(TObject* sender);
    void fBtn_CountRecordsClick(TObject* sender);
    void FormResize(TObject* sender);
    void FormKeyDown(TObject* sender, WORD& key, TShiftState shift);

private:
    void MakeTopPanel();
    void MakeGrid();
    TUniQuery* Statement(const UnicodeString& sql);
    void FillLookupTable(const char16_t* table, const char16_t* column, const VARN_M::TDefMap& map, bool plainBrackets);
    void FillRecordTable();
    // Opens the pick list of the type behind the box and shows the box with the text.
    void FillLookup(TcxLookupComboBox* box, const UnicodeString& text, int type);
    void ShowCellEditor(TControl* editor, int record);
    void HideCellEditors();
    void UpdateInputState();
    void Refresh();

    VARN_M::CMissingParameterList list_;
    TDLG_PROGRESSBAR* progress_ = nullptr;
    // Of the top editor: 0 free text, 2 a decimal number.
    int inputMode_ = 0;
    int chosenType_ = -1;
    // The row (its id) and parameter type of the cell that the placed editor edits.
    int editorRow_ = -1;
    int editorType_ = -1;
    UnicodeString failure_;
};

namespace VARN_M {
// The dialog on the list; true on OK.
bool ShowMissingParameters(TDLG_PROGRESSBAR* progress, CMissingParameterList& list, const CDefList& lists);
}  // namespace VARN_M
