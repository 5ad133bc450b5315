// Asks for one line of text: an optional bold prompt, one edit field, OK, Cancel and Help. OK
// is refused for an empty text and, on request, for the text as it was handed in; the text
// goes back to the caller only on OK.
#pragma once

#include "baselib/forms/BTL_FormCreator.h"
#include "baselib/forms/CTL_Edit.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

class TDLG_EditString : public TForm {
    ZENTA_CLASS(TDLG_EditString, TForm)
public:
    explicit TDLG_EditString(TComponent* owner = nullptr);

    TPanel* fPanel_Label;
    TLabel* fLabel;
    TPanel* fPanel_Edit;
    TCTL_Edit* fEdit;
    TPanel* fPanel_Bottom;
    TButton* fBtn_Ok;
    TButton* fBtn_Cancel;
    TButton* fBtn_Help;

    UnicodeString fOriginalText;
    bool fAllowEmpty = false;
    bool fAllowUnchanged = true;
    bool fCaseSensitive = true;

    void AfterConstruction();
    bool Execute(UnicodeString& text);
    bool Execute(AnsiString& text);
    bool Execute(const UnicodeString& caption, UnicodeString& text, const UnicodeString& prompt);
    bool Execute(const UnicodeString& caption, AnsiString& text, const AnsiString& prompt);
    UnicodeString GetString() const { return fEdit->GetText(); }
    void SetString(const UnicodeString& text) { fEdit->SetText(text); }

    void FormShow(TObject* sender);
    void fEdit_StringChange(TObject* sender);
    void fBtn_HelpClick(TObject* sender);

private:
    int buttonsShift_ = 0;  // how far OK and Cancel stand right of their design places
};

extern TDLG_EditString* DLG_EditString;
extern BTL::GAuto_FormCreator<TDLG_EditString> gDLG_EditString;
