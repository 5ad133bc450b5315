/*
 * Runs the machine choice page: OK closes it only when at least one line is checked, and cancel
 * only after a confirmation. The page itself is built by the shared BuildFilterPage, and the check
 * marks live in the list box.
 */
#include "dialogs/U_VARNM_MaschineFilter.h"

#include "dialogs/VARN_M_DialogHelp.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "dialogs/VARN_M_DialogTexts.h"
#include "dialogs/VARN_M_FilterPage.h"

namespace texts = VARN_M::texts;

using VARN_M::DialogText;

TDLG_MFilter::TDLG_MFilter(TComponent* owner) : TForm(owner) {
    // The last two arguments belong together: the name of a button and the member that stands for
    // it in this class.
    VARN_M::BuildFilterPage(this, u"DLG_MFilter", DialogText(texts::kChooseMachines),
                            DialogText(texts::kChooseMachineHeading), u"cxButton1", &TDLG_MFilter::cxButton1);
}

void TDLG_MFilter::fcxBtn_OKClick(TObject*) {
    if (fCLB_Anlage->AnyChecked())
        SetModalResult(mrOk);
    else
        VARN_M::DialogMessageBox(DialogText(texts::kSelectOneMachine), MB_OK | MB_ICONINFORMATION);
}

void TDLG_MFilter::fcxBtn_CancelClick(TObject*) {
    if (VARN_M::ConfirmCancel(texts::kReallyCancel)) SetModalResult(mrCancel);
}

void TDLG_MFilter::MI_SelectAllClick(TObject*) { fCLB_Anlage->SetAllChecked(true); }

void TDLG_MFilter::MI_DeselectAllClick(TObject*) { fCLB_Anlage->SetAllChecked(false); }

void TDLG_MFilter::fCLB_AnlageClickCheck(TObject*) {}

void TDLG_MFilter::FormKeyDown(TObject*, WORD& key, TShiftState) { VARN_M::HelpKey(key); }
