// The result filter of the imports: one grid row per result with an import check box, all
// ticked at first, over a working copy of the grid template database. On OK only the ticked
// results are handed back.
#pragma once

#include <map>
#include <vector>

#include "import/VARN_M_DBImportServices.h"
#include "import/VARN_M_ResultWithParameter.h"
#include "platform/dx/cxDBNavigator.h"
#include "platform/dx/cxGrid.h"
#include "platform/dx/cxLocalizer.h"
#include "platform/unidac/Uni.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TDLG_ResultFilter : public TForm {
    ZENTA_CLASS(TDLG_ResultFilter, TForm)
public:
    explicit TDLG_ResultFilter(TComponent* owner = nullptr);
    ~TDLG_ResultFilter() override;

    TUniConnection* UniConnection;
    TUniQuery* UniQuery;
    TDataSource* DataSourceTemp;
    TUniQuery* UniQueryGrid;
    TDataSource* DataSourceGrid;
    TcxLocalizer* cxLocalizer;
    TcxStyle* cxStyle_Header;

    TPanel* fPnl_Top;
    TcxDBNavigator* cxDBNavigator;
    TButton* fBtn_CountRecords;
    TPanel* fPnl_Bottom;
    TButton* fB_Ok;
    TButton* fB_Cancel;
    TButton* fBt_SelectAll;
    TButton* fBt_DeselctAll;
    TcxGrid* fcxGrid;
    TcxGridDBTableView* fcxGridDBDBTableView;
    TcxGridDBColumn* fcxViewColDoImport;
    TcxGridDBColumn* fcxViewColDate;
    TcxGridDBColumn* fcxViewColNumber;
    TcxGridDBColumn* fcxViewColGroupNo;
    TcxGridDBColumn* fcxViewColParentDsg;
    TcxGridDBColumn* fcxViewColParentNo;
    TcxGridDBColumn* fcxViewColResultDsg;
    TcxGridDBColumn* fcxViewColResultValue;
    TcxGridDBColumn* fcxViewColUnit;

    // Empties rows, shows their copies and, after OK, puts back the ticked ones in table order;
    // true on OK. After Cancel or a failure the rows stay empty; a failure leaves its reason
    // in FailureMessage.
    bool Execute(std::vector<VARN_M::CEI_TRI_ResultWithParameter>& rows);
    // Why the last Execute could not show or read the results; empty after OK or Cancel.
    UnicodeString FailureMessage() const { return failure_; }

    // The working copy of the template: the working folder's "database.db".
    static UnicodeString WorkingCopyPath();
    // The template beside the add-in library.
    static UnicodeString TemplatePath();

    void fBt_SelectAllClick(TObject* sender);
    void fBt_DeselctAllClick(TObject* sender);
    void fcxGridDBDBTableViewMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void fcxGridDBDBTableViewCellClick(TObject* sender, const TcxGridHitTest& cell, TMouseButton button,
                                       TShiftState shift, bool& handled);
    void fBtn_CountRecordsClick(TObject* sender);
    void FormKeyDown(TObject* sender, WORD& key, TShiftState shift);

private:
    // The statement query with the statement as its only line; parameters are set by the caller.
    TUniQuery* Statement(const UnicodeString& sql);
    void ConnectWorkingCopy();
    void FillResults();
    void SetAllFlags(bool on);
    std::vector<VARN_M::CEI_TRI_ResultWithParameter> list_;
    std::map<int, VARN_M::CEI_TRI_ResultWithParameter> map_;
    UnicodeString failure_;
};

namespace VARN_M {

// The result filter as the database writer asks for it: the dialog made for one use, its
// answer as Confirmed, Cancelled (the user's choice) or Failed with the reason in message.
EResultFilter ShowResultFilter(std::vector<CEI_TRI_ResultWithParameter>& rows, UnicodeString& message);

}  // namespace VARN_M
