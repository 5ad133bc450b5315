/*
 * Builds the message form in code and shows it modally. The constructor docks a button panel at
 * the bottom and lets a read-only memo fill the rest; Execute then refills that memo on each call,
 * so one form can serve several message lists.
 */
#include "dialogs/U_VARNM_ShowInfo.h"

#include "dialogs/VARN_M_DialogHelp.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "dialogs/VARN_M_DialogTexts.h"
#include "platform/vcl/ExtCtrls.h"

namespace texts = VARN_M::texts;

TDLG_Info::TDLG_Info(TComponent* owner) : TForm(owner) {
    SetName(u"DLG_Info");
    SetCaption(VARN_M::DialogText(texts::kInformationCaption));
    SetBorderStyle(bsSizeable);
    SetPosition(poScreenCenter);
    // The form sees keys before the focused control does; otherwise F1 pressed in the memo would
    // not reach FormKeyDown.
    SetKeyPreview(true);
    SetClientWidth(560);
    SetClientHeight(320);

    auto* bottom = new TPanel(this);
    bottom->SetName(u"fPnl_Bottom");
    bottom->SetParent(this);
    bottom->SetAlign(alBottom);
    bottom->SetHeight(40);
    // A VCL panel takes its name as caption, so the caption is cleared after naming.
    bottom->SetCaption(UnicodeString());
    fB_Ok = new TButton(this);
    fB_Ok->SetName(u"fB_Ok");
    fB_Ok->SetParent(bottom);
    fB_Ok->SetCaption(VARN_M::DialogText(texts::kOk));
    // The modal result closes the form, so the button needs no click handler.
    fB_Ok->SetModalResult(mrOk);
    fB_Ok->SetDefault(true);
    fB_Ok->SetBounds(460, 8, 90, 25);

    fMemo = new TMemo(this);
    fMemo->SetName(u"fMemo");
    fMemo->SetParent(this);
    fMemo->SetAlign(alClient);
    fMemo->SetReadOnly(true);
    fMemo->SetScrollBars(ssBoth);
    OnKeyDown = TKeyEvent(this, &TDLG_Info::FormKeyDown);
}

void TDLG_Info::Execute(std::vector<UnicodeString> lines) {
    // Drops the lines of an earlier call; with an empty vector only the heading is shown.
    fMemo->GetLines()->Clear();
    fMemo->GetLines()->Add(VARN_M::DialogText(texts::kInformationHeading));
    for (const UnicodeString& line : lines) fMemo->GetLines()->Add(line);
    ShowModal();
}

void TDLG_Info::FormKeyDown(TObject*, WORD& key, TShiftState) { VARN_M::HelpKey(key); }
