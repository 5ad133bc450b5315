// New test or extension of the existing test, asked when an installation already has a test.
#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TDLG_Msg : public TForm {
    ZENTA_CLASS(TDLG_Msg, TForm)
public:
    explicit TDLG_Msg(TComponent* owner = nullptr);

    TLabel* fL_which;
    TButton* fB_NewTest;
    TButton* fB_OldTest;

    // 0 a new test, 1 an extension of the existing test, -1 when the form was closed otherwise.
    int Execute();

    void fB_NewTestClick(TObject* sender);
    void fB_OldTestClick(TObject* sender);
    void FormKeyDown(TObject* sender, WORD& key, TShiftState shift);

private:
    int choice_ = 0;
};
