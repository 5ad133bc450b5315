/*
 * Asks a two-way question in a modal form and returns the answer as a number. Each button handler
 * stores its choice before it sets the modal result, and that result ends ShowModal inside
 * Execute.
 */
#include "dialogs/U_VARNM_Msg.h"

#include "dialogs/VARN_M_DialogHelp.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "dialogs/VARN_M_DialogTexts.h"

namespace texts = VARN_M::texts;

// The form owns each control and frees it with itself; SetParent is what makes a control appear on
// it.
TDLG_Msg::TDLG_Msg(TComponent* owner) : TForm(owner) {
    SetName(u"DLG_Msg");
    SetCaption(VARN_M::kInstrumentCaption);
    SetBorderStyle(bsSingle);
    // No close box: the user answers with one of the two buttons.
    SetBorderIcons({});
    SetPosition(poScreenCenter);
    // Lets the form see a key before the focused button does, which FormKeyDown depends on.
    SetKeyPreview(true);
    SetHelpContext(112000);
    SetClientWidth(420);
    SetClientHeight(150);

    fL_which = new TLabel(this);
    fL_which->SetName(u"fL_which");
    fL_which->SetParent(this);
    fL_which->SetCaption(VARN_M::DialogText(texts::kNewTestQuestion));
    fL_which->SetBounds(12, 12, 396, 30);

    fB_NewTest = new TButton(this);
    fB_NewTest->SetName(u"fB_NewTest");
    fB_NewTest->SetParent(this);
    fB_NewTest->SetCaption(VARN_M::DialogText(texts::kNewTest));
    fB_NewTest->GetFont()->SetStyle({fsBold});
    fB_NewTest->GetFont()->SetColor(clBlue);
    fB_NewTest->SetBounds(12, 56, 190, 60);

    fB_OldTest = new TButton(this);
    fB_OldTest->SetName(u"fB_OldTest");
    fB_OldTest->SetParent(this);
    fB_OldTest->SetCaption(VARN_M::DialogText(texts::kExtendTest));
    fB_OldTest->GetFont()->SetStyle({fsBold});
    fB_OldTest->SetBounds(218, 56, 190, 60);

    fB_NewTest->OnClick = TNotifyEvent(this, &TDLG_Msg::fB_NewTestClick);
    fB_OldTest->OnClick = TNotifyEvent(this, &TDLG_Msg::fB_OldTestClick);
    OnKeyDown = TKeyEvent(this, &TDLG_Msg::FormKeyDown);
}

void TDLG_Msg::fB_NewTestClick(TObject*) {
    choice_ = 0;
    SetModalResult(mrOk);
}

void TDLG_Msg::fB_OldTestClick(TObject*) {
    choice_ = 1;
    SetModalResult(mrOk);
}

// The mrOk test is needed because choice_ starts at 0 and keeps its last value: without it, a form
// closed otherwise would count as an answer.
int TDLG_Msg::Execute() { return ShowModal() == mrOk ? choice_ : -1; }

void TDLG_Msg::FormKeyDown(TObject*, WORD& key, TShiftState) { VARN_M::HelpKey(key); }
