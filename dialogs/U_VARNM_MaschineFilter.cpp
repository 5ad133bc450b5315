#include "dialogs/U_VARNM_MaschineFilter.h"
#include "dialogs/VARN_M_FormControls.h"

#include "dialogs/VARN_M_DialogHelp.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "dialogs/VARN_M_DialogTexts.h"

namespace texts = VARN_M::texts;

using VARN_M::DialogText;

TDLG_MFilter::TDLG_MFilter(TComponent* owner) : TForm(owner) {
    SetName(u"DLG_MFilter");
    SetCaption(DialogText(texts::kInstallationChoiceCaption) + VARN_M::kInstrumentCaption);
    SetBorderStyle(bsSizeable);
    SetPosition(poScreenCenter);
    SetKeyPreview(true);
    SetClientWidth(520);
    SetClientHeight(360);

    fRE_Info = VARN_M::MakeComponent<TRichEdit>(this, this, u"fRE_Info");
    fRE_Info->SetAlign(alTop);
    fRE_Info->SetHeight(60);
    fRE_Info->SetReadOnly(true);
    fRE_Info->SetEnabled(false);
    fRE_Info->SetColor(clWhite);
    fRE_Info->SetText(DialogText(texts::kChooseMachines));

    TPanel* bottom = VARN_M::MakeComponent<TPanel>(this, this, u"fPnl_Bottom");
    bottom->SetAlign(alBottom);
    bottom->SetHeight(40);
    bottom->SetCaption(UnicodeString());
    fcxB_SelectAll = VARN_M::MakeComponent<TButton>(this, bottom, u"fcxB_SelectAll");
    fcxB_SelectAll->SetCaption(DialogText(texts::kSelectAll));
    fcxB_SelectAll->SetBounds(8, 8, 110, 25);
    cxButton1 = VARN_M::MakeComponent<TButton>(this, bottom, u"cxButton1");
    cxButton1->SetCaption(DialogText(texts::kDeselectAll));
    cxButton1->SetBounds(124, 8, 110, 25);
    fcxBtn_OK = VARN_M::MakeComponent<TButton>(this, bottom, u"fcxBtn_OK");
    fcxBtn_OK->SetCaption(DialogText(texts::kOk));
    fcxBtn_OK->SetDefault(true);
    fcxBtn_OK->SetBounds(320, 8, 90, 25);
    fcxBtn_Cancel = VARN_M::MakeComponent<TButton>(this, bottom, u"fcxBtn_Cancel");
    fcxBtn_Cancel->SetCaption(DialogText(texts::kCancel));
    fcxBtn_Cancel->SetCancel(true);
    fcxBtn_Cancel->SetBounds(418, 8, 90, 25);

    fcxGB_Anlage = VARN_M::MakeComponent<TPanel>(this, this, u"fcxGB_Anlage");
    fcxGB_Anlage->SetAlign(alClient);
    fcxGB_Anlage->SetCaption(DialogText(texts::kChooseMachineHeading));
    fCLB_Anlage = VARN_M::MakeComponent<TVARNM_CheckListBox>(this, fcxGB_Anlage, u"fCLB_Anlage");
    fCLB_Anlage->SetAlign(alClient);

    fcxBtn_OK->OnClick = TNotifyEvent(this, &TDLG_MFilter::fcxBtn_OKClick);
    fcxBtn_Cancel->OnClick = TNotifyEvent(this, &TDLG_MFilter::fcxBtn_CancelClick);
    fcxB_SelectAll->OnClick = TNotifyEvent(this, &TDLG_MFilter::MI_SelectAllClick);
    cxButton1->OnClick = TNotifyEvent(this, &TDLG_MFilter::MI_DeselectAllClick);
    fCLB_Anlage->OnClickCheck = TNotifyEvent(this, &TDLG_MFilter::fCLB_AnlageClickCheck);
    OnKeyDown = TKeyEvent(this, &TDLG_MFilter::FormKeyDown);
}

void TDLG_MFilter::fcxBtn_OKClick(TObject*) {
    for (int i = 0; i < fCLB_Anlage->GetItems()->Count(); ++i)
        if (fCLB_Anlage->Checked(i)) {
            SetModalResult(mrOk);
            return;
        }
    VARN_M::DialogMessageBox(DialogText(texts::kSelectOneMachine), MB_OK | MB_ICONINFORMATION);
}

void TDLG_MFilter::fcxBtn_CancelClick(TObject*) {
    if (VARN_M::ConfirmCancel(texts::kReallyCancel)) SetModalResult(mrCancel);
}

void TDLG_MFilter::MI_SelectAllClick(TObject*) {
    for (int i = 0; i < fCLB_Anlage->GetItems()->Count(); ++i) fCLB_Anlage->SetChecked(i, true);
}

void TDLG_MFilter::MI_DeselectAllClick(TObject*) {
    for (int i = 0; i < fCLB_Anlage->GetItems()->Count(); ++i) fCLB_Anlage->SetChecked(i, false);
}

void TDLG_MFilter::fCLB_AnlageClickCheck(TObject*) {}

void TDLG_MFilter::FormKeyDown(TObject*, WORD& key, TShiftState) { VARN_M::HelpKey(key); }
