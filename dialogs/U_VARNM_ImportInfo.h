// A page of text with one of three button sets: information that can be switched off, a
// question with next and cancel, or a closing page.
#pragma once

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TDLG_ImportInfo : public TForm {
    ZENTA_CLASS(TDLG_ImportInfo, TForm)
public:
    explicit TDLG_ImportInfo(TComponent* owner = nullptr);

    TRichEdit* fRE_Info;
    TPanel* fPnl_Bottom;
    TCheckBox* fCB_DontShowAgain;
    TButton* fcxBtn_OK;
    TButton* fcxBtn_Finish;
    TButton* fcxBtn_Cancel;

    // True when the user went on; show then becomes the negation of the check box.
    bool Execute(const UnicodeString& text, bool& show);
    bool ExecuteQuestion(const UnicodeString& text);
    void ShowFinish(const UnicodeString& text);
    // The pages of an export say so in their caption.
    void ForExport();

    void fcxBtn_CancelClick(TObject* sender);
    void FormKeyDown(TObject* sender, WORD& key, TShiftState shift);

private:
    void Buttons(bool checkBox, bool okCancel, bool finish);
};
