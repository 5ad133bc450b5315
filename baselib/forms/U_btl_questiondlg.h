// A yes/no/cancel question from the text catalogue: a bold question line on a white band, an
// optional box of explanation below it, and Yes, No and Cancel.
#pragma once

#include "baselib/forms/BTL_FormCreator.h"
#include "baselib/forms/BTL_FormExtension.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

class TDLG_QuestionMsg : public TForm {
    ZENTA_CLASS(TDLG_QuestionMsg, TForm)
public:
    explicit TDLG_QuestionMsg(TComponent* owner = nullptr);
    ~TDLG_QuestionMsg() override;

    TPanel* fPanel_Question;
    TLabel* fLabel;
    TPanel* Panel1;
    TMemo* fMemo;
    TPanel* fPanel1;
    TButton* fBtn_Yes;
    TButton* fBtn_No;
    TButton* fBtn_Cancel;

    // Answers the modal result: 6 Yes, 7 No, 2 Cancel or closed.
    int Execute(const UnicodeString& section, const UnicodeString& questionKey, const UnicodeString& detailKey);

private:
    BTL::CFormExtension* formExtension_;
};

extern TDLG_QuestionMsg* DLG_QuestionMsg;
extern BTL::GAuto_FormCreator<TDLG_QuestionMsg> gDLG_QuestionMsg;
