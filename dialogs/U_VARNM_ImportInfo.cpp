/*
 * Shows a text page modally in one of three forms: a notice with a check box to suppress it, a
 * question, or a closing page. The constructor creates the controls for all three, and each of the
 * showing methods first calls Buttons to pick its set, then sets the text and runs the form. The
 * result comes from the modal result: the next button sets it directly, while cancel goes through
 * a confirmation first.
 */
#include "dialogs/U_VARNM_ImportInfo.h"

#include "dialogs/VARN_M_DialogHelp.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "dialogs/VARN_M_DialogTexts.h"

namespace texts = VARN_M::texts;

using VARN_M::DialogText;

TDLG_ImportInfo::TDLG_ImportInfo(TComponent* owner) : TForm(owner) {
    SetName(u"DLG_ImportInfo");
    SetCaption(DialogText(texts::kImportInfoCaption) + VARN_M::kInstrumentCaption);
    SetBorderStyle(bsSingle);
    SetPosition(poScreenCenter);
    SetKeyPreview(true);
    SetClientWidth(480);
    SetClientHeight(320);

    fPnl_Bottom = new TPanel(this);
    fPnl_Bottom->SetName(u"fPnl_Bottom");
    fPnl_Bottom->SetParent(this);
    fPnl_Bottom->SetAlign(alBottom);
    fPnl_Bottom->SetHeight(40);
    fPnl_Bottom->SetCaption(UnicodeString());

    fCB_DontShowAgain = new TCheckBox(this);
    fCB_DontShowAgain->SetName(u"fCB_DontShowAgain");
    fCB_DontShowAgain->SetParent(fPnl_Bottom);
    fCB_DontShowAgain->SetCaption(DialogText(texts::kDoNotShowAgain));
    fCB_DontShowAgain->SetBounds(8, 10, 250, 20);

    fcxBtn_OK = new TButton(this);
    fcxBtn_OK->SetName(u"fcxBtn_OK");
    fcxBtn_OK->SetParent(fPnl_Bottom);
    fcxBtn_OK->SetCaption(DialogText(texts::kNext));
    fcxBtn_OK->SetModalResult(mrOk);
    fcxBtn_OK->SetDefault(true);
    fcxBtn_OK->SetBounds(290, 8, 90, 25);

    fcxBtn_Finish = new TButton(this);
    fcxBtn_Finish->SetName(u"fcxBtn_Finish");
    fcxBtn_Finish->SetParent(fPnl_Bottom);
    fcxBtn_Finish->SetCaption(DialogText(texts::kFinish));
    // This button lies on the same spot as fcxBtn_OK and is a default button too, so only one of
    // the two may be visible at a time. The calls to Buttons keep to that.
    fcxBtn_Finish->SetModalResult(mrOk);
    fcxBtn_Finish->SetDefault(true);
    fcxBtn_Finish->SetBounds(290, 8, 90, 25);

    fcxBtn_Cancel = new TButton(this);
    fcxBtn_Cancel->SetName(u"fcxBtn_Cancel");
    fcxBtn_Cancel->SetParent(fPnl_Bottom);
    fcxBtn_Cancel->SetCaption(DialogText(texts::kCancel));
    fcxBtn_Cancel->SetCancel(true);
    // No modal result is set on this button: Escape or a click only runs fcxBtn_CancelClick, which
    // can leave the page open.
    fcxBtn_Cancel->SetBounds(384, 8, 90, 25);

    fRE_Info = new TRichEdit(this);
    fRE_Info->SetName(u"fRE_Info");
    fRE_Info->SetParent(this);
    fRE_Info->SetAlign(alClient);
    fRE_Info->SetReadOnly(true);
    fRE_Info->SetEnabled(false);
    fRE_Info->SetColor(clWhite);

    fcxBtn_Cancel->OnClick = TNotifyEvent(this, &TDLG_ImportInfo::fcxBtn_CancelClick);
    OnKeyDown = TKeyEvent(this, &TDLG_ImportInfo::FormKeyDown);
}

void TDLG_ImportInfo::ForExport() { SetCaption(DialogText(texts::kExportInfoCaption) + VARN_M::kInstrumentCaption); }

// Sets every button and the check box anew, so nothing remains visible from an earlier page of the
// same form.
void TDLG_ImportInfo::Buttons(bool checkBox, bool okCancel, bool finish) {
    fCB_DontShowAgain->SetVisible(checkBox);
    fcxBtn_OK->SetVisible(okCancel);
    fcxBtn_Cancel->SetVisible(okCancel);
    fcxBtn_Finish->SetVisible(finish);
}

bool TDLG_ImportInfo::Execute(const UnicodeString& text, bool& show) {
    Buttons(true, true, false);
    // The box means the opposite of show: show true starts it unchecked. After a cancel, show
    // keeps its old value even if the box was switched.
    fCB_DontShowAgain->SetChecked(!show);
    fRE_Info->SetText(text);
    if (ShowModal() != mrOk) return false;
    show = !fCB_DontShowAgain->GetChecked();
    return true;
}

bool TDLG_ImportInfo::ExecuteQuestion(const UnicodeString& text) {
    Buttons(false, true, false);
    fRE_Info->SetText(text);
    return ShowModal() == mrOk;
}

void TDLG_ImportInfo::ShowFinish(const UnicodeString& text) {
    Buttons(false, false, true);
    fRE_Info->SetText(text);
    ShowModal();
}

// Without the confirmation no modal result is set and the page stays open.
void TDLG_ImportInfo::fcxBtn_CancelClick(TObject*) {
    if (VARN_M::ConfirmCancel(texts::kReallyCancel)) SetModalResult(mrCancel);
}

void TDLG_ImportInfo::FormKeyDown(TObject*, WORD& key, TShiftState) { VARN_M::HelpKey(key); }
