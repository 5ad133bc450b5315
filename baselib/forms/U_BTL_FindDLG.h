// The library's modal find dialog: a search text, "whole word" and "match case" options and a
// search direction. It is a real form shown through the UI driver, so a script answers it as
// any form: {"form": "TFindDLG", "do": [{"set": "fEdit", "value": "..."}, {"press": "fBtn_Ok"}]}.
// The search button stays disabled while the text is empty; the default driver then closes the
// dialog as cancelled.
#pragma once

#include "baselib/forms/BTL_FormCreator.h"
#include "baselib/forms/BTL_FormExtension.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TFindDLG : public TForm {
    ZENTA_CLASS(TFindDLG, TForm)
public:
    explicit TFindDLG(TComponent* owner = nullptr);
    ~TFindDLG() override;

    TLabel* fL_Edit;
    TEdit* fEdit;
    TCheckBox* fCB_EntireWord;
    TCheckBox* fCB_MatchCase;
    TRadioGroup* fRG_UpDown;  // item 0 up, item 1 down
    TButton* fBtn_Ok;
    TButton* fBtn_Cancel;
    TButton* fBtn_Help;

    // Shows the dialog modally; true when it was closed with the search button.
    bool Execute();
    void UpdateControls();
    void fEditChange(TObject* sender);

    UnicodeString getFindText() const { return fEdit->GetText(); }
    void setFindText(const UnicodeString& text) { fEdit->SetText(text); }
    bool getEntireWord() const { return fCB_EntireWord->GetChecked(); }
    void setEntireWord(bool on) { fCB_EntireWord->SetChecked(on); }
    bool getMatchCase() const { return fCB_MatchCase->GetChecked(); }
    void setMatchCase(bool on) { fCB_MatchCase->SetChecked(on); }
    // Forward is "the down item chosen".
    bool getForward() const { return fRG_UpDown->GetItemIndex() == 1; }
    void setForward(bool on) { fRG_UpDown->SetItemIndex(on ? 1 : 0); }

    BTL::CFormExtension* getFormExtension() const { return formExtension_; }
    UnicodeString getInfoCaption() const { return infoCaption_; }
    void setInfoCaption(const UnicodeString& text) { infoCaption_ = text; }

private:
    BTL::CFormExtension* formExtension_;
    UnicodeString infoCaption_;
};

extern TFindDLG* FindDLG;
extern BTL::GAuto_FormCreator<TFindDLG> gFindDLG;
