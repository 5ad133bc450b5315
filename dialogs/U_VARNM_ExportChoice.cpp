/*
 * Asks which part a partial export sends and remembers the answer in the settings. Execute loads
 * the last answer, shows the form modally and writes the new one back only after OK. The settings
 * hold a flag while the form works with an item index, so the value is converted in both
 * directions.
 */
#include "dialogs/U_VARNM_ExportChoice.h"

#include "addin/VARN_M_IniFile.h"
#include "dialogs/VARN_M_DialogHelp.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "dialogs/VARN_M_DialogTexts.h"
#include "dialogs/VARN_M_FormControls.h"

namespace texts = VARN_M::texts;

using VARN_M::DialogText;

TTDLG_ExportChoice::TTDLG_ExportChoice(TComponent* owner) : TForm(owner) {
    SetName(u"TDLG_ExportChoice");
    SetCaption(DialogText(texts::kExportPartCaption));
    SetBorderStyle(bsSingle);
    // Without border icons the title bar has no close button, which leaves OK and Cancel, with
    // Enter and Esc, as the form's own ways out.
    SetBorderIcons({});
    SetPosition(poScreenCenter);
    SetKeyPreview(true);
    SetClientWidth(330);
    SetClientHeight(133);
    Label1 = VARN_M::MakeControl<TLabel>(this, this, u"Label1", 8, 6, 314, 17);
    Label1->SetCaption(DialogText(texts::kWhichPartQuestion));
    fRG_ExportChoice = VARN_M::MakeControl<TRadioGroup>(this, this, u"fRG_ExportChoice", 0, 27, 330, 70);
    fRG_ExportChoice->GetItems()->Add(DialogText(texts::kOnlyRcds));
    fRG_ExportChoice->GetItems()->Add(DialogText(texts::kChooseSingleBoards));
    // Only a starting value; Execute replaces it with the remembered one.
    fRG_ExportChoice->SetItemIndex(0);
    fB_OK = VARN_M::MakeControl<TButton>(this, this, u"fB_OK", 160, 103, 80, 25);
    fB_OK->SetCaption(DialogText(texts::kOk));
    fB_OK->SetModalResult(mrOk);
    fB_OK->SetDefault(true);
    fB_Cancel = VARN_M::MakeControl<TButton>(this, this, u"fB_Cancel", 245, 103, 80, 25);
    fB_Cancel->SetCaption(DialogText(texts::kCancel));
    fB_Cancel->SetModalResult(mrCancel);
    fB_Cancel->SetCancel(true);
    OnKeyDown = TKeyEvent(this, &TTDLG_ExportChoice::FormKeyDown);
}

bool TTDLG_ExportChoice::Execute(int& answer) {
    VARN_M::CIniFile ini;
    // The flag true stands for item 0 and false for item 1. The line that stores the answer has to
    // mirror this, or the next call would preselect the other item.
    fRG_ExportChoice->SetItemIndex(ini.choiceExportOnlyRcdOrDistributor ? 0 : 1);
    if (ShowModal() != mrOk) return false;
    // Set only after OK, so a cancelled dialog changes neither the caller's answer nor the
    // settings.
    answer = fRG_ExportChoice->GetItemIndex();
    ini.SetChoiceExportOnlyRcdOrDistributor(answer == 0);
    ini.Write();
    return true;
}

void TTDLG_ExportChoice::FormKeyDown(TObject*, WORD& key, TShiftState) { VARN_M::HelpKey(key); }
