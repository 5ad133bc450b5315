/*
 * Offers three ways to export an installation's trees and hands back the index of the one picked.
 * The constructor builds the controls, and Execute sets the selection, runs the form modally and
 * reads the selection back. Nothing is stored between calls, so the caller supplies the
 * preselection.
 */
#include "dialogs/U_VARNM_ChoiseForExport.h"

#include "dialogs/VARN_M_DialogHelp.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "dialogs/VARN_M_DialogTexts.h"

namespace texts = VARN_M::texts;

TDLG_ChoiseForExport::TDLG_ChoiseForExport(TComponent* owner) : TForm(owner) {
    SetName(u"DLG_ChoiseForExport");
    SetCaption(VARN_M::DialogText(texts::kTreeOrBondingCaption));
    SetBorderStyle(bsSingle);
    SetPosition(poScreenCenter);
    SetKeyPreview(true);
    SetClientWidth(420);
    SetClientHeight(240);

    fRE_Info = new TRichEdit(this);
    fRE_Info->SetName(u"fRE_Info");
    fRE_Info->SetParent(this);
    fRE_Info->SetReadOnly(true);
    fRE_Info->SetEnabled(false);
    fRE_Info->SetBounds(12, 12, 396, 60);
    fRE_Info->SetText(VARN_M::DialogText(texts::kTreeOrBondingQuestion));

    fRG_ChoisForExport = new TRadioGroup(this);
    fRG_ChoisForExport->SetName(u"fRG_ChoisForExport");
    fRG_ChoisForExport->SetParent(this);
    fRG_ChoisForExport->SetBounds(12, 80, 396, 110);
    // The order of these texts fixes the meaning of the index that Execute takes and returns; a
    // new item belongs at the end, and the range test in Execute must grow with it.
    for (int text : {texts::kTreeOnly, texts::kBondingOnly, texts::kTreeAndBonding})
        fRG_ChoisForExport->GetItems()->Add(VARN_M::DialogText(text));

    fB_Ok = new TButton(this);
    fB_Ok->SetName(u"fB_Ok");
    fB_Ok->SetParent(this);
    fB_Ok->SetCaption(VARN_M::DialogText(texts::kOk));
    fB_Ok->SetModalResult(mrOk);
    fB_Ok->SetDefault(true);
    fB_Ok->SetBounds(228, 200, 85, 28);

    fB_Cancel = new TButton(this);
    fB_Cancel->SetName(u"fB_Cancel");
    fB_Cancel->SetParent(this);
    fB_Cancel->SetCaption(VARN_M::DialogText(texts::kCancel));
    fB_Cancel->SetModalResult(mrCancel);
    fB_Cancel->SetCancel(true);
    fB_Cancel->SetBounds(323, 200, 85, 28);

    OnKeyDown = TKeyEvent(this, &TDLG_ChoiseForExport::FormKeyDown);
}

// On cancel index keeps the caller's value. OK is accepted without a selection too, so a caller
// has to deal with -1.
bool TDLG_ChoiseForExport::Execute(int& index) {
    // An index outside 0 to 2 selects nothing: 3 becomes -1, while 2 stays 2.
    fRG_ChoisForExport->SetItemIndex(index < 0 || index > 2 ? -1 : index);
    if (ShowModal() != mrOk) return false;
    index = fRG_ChoisForExport->GetItemIndex();
    return true;
}

void TDLG_ChoiseForExport::FormKeyDown(TObject*, WORD& key, TShiftState) { VARN_M::HelpKey(key); }
