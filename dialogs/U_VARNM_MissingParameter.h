// The parameters that the instrument needs and the host lacks, one grid row each, filled by
// the user row by row or for every row of one parameter type, over a working copy of the grid
// template database.
#pragma once

#include "export/VARN_M_MissingParameter.h"
#include "platform/dx/cxGrid.h"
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
    TUniQuery* UniQuery;
    TUniQuery* UniQueryGrid;
    TDataSource* DataSourceGrid;
    TPanel* fPnl_Top;
    TPanel* fGB_Choice;  // the group of the two row choices
    TCheckBox* fCB_AllDta;
    TCheckBox* fCB_Onlyselcted;
    TLabel* fL_Parameter;
    TComboBox* fcxParameterTyp;
    TLabel* fL_Eingabe;
    TEdit* fcxMaskEdit;
    TComboBox* fcxLookupComboBox;
    TButton* fsp_refreshData;
    TcxGrid* fcxGrid;
    TcxGridDBTableView* fcxGridDBDBTableView;
    TcxGridDBColumn* fcxViewColumn_id;
    TcxGridDBColumn* fcxViewColumn_FacilityNo;
    TcxGridDBColumn* fcxViewColumn_FacilityName;
    TcxGridDBColumn* fcxViewColumn_ObjectNo;
    TcxGridDBColumn* fcxViewColumn_ObjectName;
    TcxGridDBColumn* fcxViewColumn_ObjectTypeStr;
    TcxGridDBColumn* fcxViewColumn_ParameterType;
    TcxGridDBColumn* fcxViewColumn_Parameter;
    TcxGridDBColumn* fcxViewColumn_Value;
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
    void fcxParameterTypPropertiesChange(TObject* sender);
    void fCB_AllDtaClick(TObject* sender);
    void fCB_OnlyselctedClick(TObject* sender);
    void fsp_refreshDataClick(TObject* sender);
    void FormKeyDown(TObject* sender, WORD& key, TShiftState shift);

private:
    TUniQuery* Statement(const UnicodeString& sql);
    void FillLookupTable(const char16_t* table, const char16_t* column, const VARN_M::TDefMap& map, bool plainBrackets);
    void FillRecordTable();
    void FillLookup(int type);
    void UpdateInputState();
    void Refresh();

    VARN_M::CMissingParameterList list_;
    TDLG_PROGRESSBAR* progress_ = nullptr;
    int chosenType_ = -1;
    UnicodeString failure_;
};

namespace VARN_M {
// The dialog on the list; true on OK.
bool ShowMissingParameters(TDLG_PROGRESSBAR* progress, CMissingParameterList& list, const CDefList& lists);
}  // namespace VARN_M
