// The machine choice page: one checked line per machine with its customer. Nothing in the
// add-in opens it; its handlers serve whoever shows it.
#pragma once

#include "dialogs/U_VARNM_Filter.h"

class TDLG_MFilter : public TForm {
    ZENTA_CLASS(TDLG_MFilter, TForm)
public:
    explicit TDLG_MFilter(TComponent* owner = nullptr);

    TRichEdit* fRE_Info;
    TPanel* fcxGB_Anlage;
    TVARNM_CheckListBox* fCLB_Anlage;
    TButton* fcxBtn_OK;
    TButton* fcxBtn_Cancel;
    TButton* fcxB_SelectAll;
    TButton* cxButton1;

    void fcxBtn_OKClick(TObject* sender);
    void fcxBtn_CancelClick(TObject* sender);
    void MI_SelectAllClick(TObject* sender);
    void MI_DeselectAllClick(TObject* sender);
    void fCLB_AnlageClickCheck(TObject* sender);
    void FormKeyDown(TObject* sender, WORD& key, TShiftState shift);
};
