/*
 * Asks where an import reads from and turns the answer into a mode and a file name. Execute
 * preselects the choice and the file of the last import from the settings, shows the form modally
 * and stores the new choice at once. Mode 0 is then finished; modes 1 and 2 go on to a file dialog
 * loop that starts from fileName_ and leaves the agreed name there. The path is stored only after
 * that loop has succeeded.
 */
#include "dialogs/U_VARNM_Choice.h"
#include "dialogs/VARN_M_FormControls.h"

#include "addin/VARN_M_IniFile.h"
#include "baselib/config/Btl_paths.h"
#include "dialogs/VARN_M_DialogHelp.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "dialogs/VARN_M_DialogTexts.h"
#include "instrument/VARN_M_WorkingFiles.h"
#include "platform/ui/UiDriver.h"
#include "platform/vcl/FileNames.h"

namespace texts = VARN_M::texts;

using VARN_M::DialogText;

namespace {

// The extension test looks for ".zrq" anywhere in the name, in this letter case only.
UnicodeString WithZrq(const UnicodeString& name) { return name.Pos(u".zrq") > 0 ? name : name + u".zrq"; }

}  // namespace

TDLG_Choice::TDLG_Choice(TComponent* owner) : TForm(owner) {
    SetName(u"DLG_Choice");
    SetCaption(DialogText(texts::kSourceCaption) + VARN_M::kInstrumentCaption);
    SetBorderStyle(bsSingle);
    SetPosition(poScreenCenter);
    // The form sees a key before the focused control does, which FormKeyDown needs to catch the
    // help key wherever the focus is.
    SetKeyPreview(true);
    SetHelpContext(150000);
    SetClientWidth(460);
    SetClientHeight(330);

    fRE_Info = VARN_M::MakeControl<TRichEdit>(this, this, u"fRE_Info", 8, 8, 444, 50);
    fRE_Info->SetReadOnly(true);
    fRE_Info->SetEnabled(false);
    fRE_Info->SetColor(clWhite);
    fRE_Info->SetText(DialogText(texts::kSourceQuestion));

    GroupBox1 = VARN_M::MakeControl<TPanel>(this, this, u"GroupBox1", 8, 64, 444, 220);
    // A VCL panel takes its name as caption until one is set, so the caption is emptied.
    GroupBox1->SetCaption(UnicodeString());
    // The three radio buttons share GroupBox1 as parent, which makes them one group: checking one
    // clears the other two.
    fcxRB_Tester2DB1 = VARN_M::MakeControl<TRadioButton>(this, GroupBox1, u"fcxRB_Tester2DB1", 12, 10, 420, 20);
    fcxRB_Tester2DB1->SetCaption(DialogText(texts::kReadFromInstrument));
    Lbl_Tester2DB1 = VARN_M::MakeControl<TLabel>(this, GroupBox1, u"Lbl_Tester2DB1", 32, 32, 400, 30);
    Lbl_Tester2DB1->SetCaption(DialogText(texts::kStraightIntoDatabase));
    fcxRB_Tester2DB2 = VARN_M::MakeControl<TRadioButton>(this, GroupBox1, u"fcxRB_Tester2DB2", 12, 80, 420, 20);
    fcxRB_Tester2DB2->SetCaption(DialogText(texts::kReadFromInstrument));
    Lbl_Tester2DB2 = VARN_M::MakeControl<TLabel>(this, GroupBox1, u"Lbl_Tester2DB2", 32, 102, 400, 30);
    Lbl_Tester2DB2->SetCaption(DialogText(texts::kAlsoKeptInFile));
    fcxRB_File2DB = VARN_M::MakeControl<TRadioButton>(this, GroupBox1, u"fcxRB_File2DB", 12, 150, 420, 20);
    fcxRB_File2DB->SetCaption(DialogText(texts::kReadFromFile));

    fcxBtn_OK = VARN_M::MakeControl<TButton>(this, this, u"fcxBtn_OK", 176, 294, 86, 25);
    fcxBtn_OK->SetCaption(DialogText(texts::kNext));
    fcxBtn_OK->SetDefault(true);
    fcxBtn_OK->SetModalResult(mrOk);
    fcxBtn_Cancel = VARN_M::MakeControl<TButton>(this, this, u"fcxBtn_Cancel", 270, 294, 86, 25);
    fcxBtn_Cancel->SetCaption(DialogText(texts::kCancel));
    // Esc presses this button. It has no modal result of its own, unlike OK, so that the click
    // handler can ask before the form closes.
    fcxBtn_Cancel->SetCancel(true);
    fcxBtn_Help = VARN_M::MakeControl<TButton>(this, this, u"fcxBtn_Help", 364, 294, 86, 25);
    fcxBtn_Help->SetCaption(DialogText(texts::kHelp));

    Lbl_Tester2DB1->OnClick = TNotifyEvent(this, &TDLG_Choice::Lbl_Tester2DB1Click);
    Lbl_Tester2DB2->OnClick = TNotifyEvent(this, &TDLG_Choice::Lbl_Tester2DB2Click);
    // A double click on a choice or its label accepts it like OK; its first click has already
    // selected the button.
    for (TControl* c : std::initializer_list<TControl*>{fcxRB_Tester2DB1, fcxRB_Tester2DB2, fcxRB_File2DB,
                                                        Lbl_Tester2DB1, Lbl_Tester2DB2})
        c->OnDblClick = TNotifyEvent(this, &TDLG_Choice::ChoiceDblClick);
    fcxBtn_Cancel->OnClick = TNotifyEvent(this, &TDLG_Choice::fcxBtn_CancelClick);
    fcxBtn_Help->OnClick = TNotifyEvent(this, &TDLG_Choice::fcxBtn_HelpClick);
    OnKeyDown = TKeyEvent(this, &TDLG_Choice::FormKeyDown);
}

// Returns true only with both mode and fileName settled. fileName is overwritten with the proposal
// before the form is shown, so after false a caller must not take it for a chosen file.
bool TDLG_Choice::Execute(int& mode, UnicodeString& fileName) {
    VARN_M::CIniFile settings;
    // Joined without a separator after the temporary path, which therefore has to end in a
    // backslash.
    const UnicodeString inWorkingFolder =
        BTL::GetTempPathW() + VARN_M::kWorkingFolderName + u"\\" + VARN_M::kInstrumentCaption + u".zrq";
    UnicodeString proposed = settings.lastChoiceFilePathName;
    if (proposed.IsEmpty()) proposed = inWorkingFolder;
    // The last file was one read, not one kept: a new file to keep goes to the working folder,
    // not beside whatever that file was (a download, a source tree).
    const bool lastWasKept = settings.lastImportChoice == 1;
    // The dialogs start from the bare proposal, as the last file may have been an .xml or .orq
    // one. For "a.xml", fileName_ stays "a.xml" while fileName becomes "a.xml.zrq".
    fileName_ = proposed;
    fileName = WithZrq(proposed);
    switch (settings.lastImportChoice) {
        case 1: fcxRB_Tester2DB2->SetChecked(true); break;
        case 2: fcxRB_File2DB->SetChecked(true); break;
        default: fcxRB_Tester2DB1->SetChecked(true);
    }
    if (ShowModal() != mrOk) return false;
    int chosen = fcxRB_Tester2DB1->GetChecked() ? 0 : fcxRB_Tester2DB2->GetChecked() ? 1 : 2;
    // Stored before any file dialog, so the choice is remembered even when the user cancels there.
    // lastWasKept has to be read before this point, since it is about the previous import.
    settings.SetLastImportChoice(chosen);
    settings.Write();
    if (chosen == 0) {
        mode = 0;
        // Mode 0 asks for no file and leaves the remembered path alone, so a later import by mode
        // 1 or 2 still proposes it.
        fileName = VARN_M::TempDataFileNameIn(BTL::GetTempPathW(), true);
        return true;
    }
    // With a last choice of 2 and now 1 the proposal is the working folder's file; with 1 both
    // times it is the file kept last.
    if (chosen == 1 && !lastWasKept) fileName_ = inWorkingFolder;
    if (!(chosen == 1 ? ChooseSaveFile() : ChooseOpenFile())) return false;
    fileName = fileName_;
    settings.SetLastChoiceFilePathName(fileName);
    settings.Write();
    mode = chosen;
    return true;
}

namespace {

// The file dialogs come again until the user decides; a driver that never does ends them.
constexpr int kFileDialogRounds = 20;

}  // namespace

// Each round opens with the name of the round before, so answering No to the overwrite question
// lets the user edit that name. Cancelling, or 20 rounds without a decision, gives false.
bool TDLG_Choice::ChooseSaveFile() {
    for (int round = 0; round < kFileDialogRounds; ++round) {
        ui::FileDialogRequest request;
        request.save = true;
        request.title = DialogText(texts::kSaveDataAs);
        request.filter = kSaveFilter;
        request.fileName = fileName_;
        request.initialDir = ExtractFilePath(fileName_);
        if (!ui::AskFile(request)) return false;
        // The extension is added before the existence test, so the question names the file that
        // will really be written: "data" is tested as "data.zrq".
        fileName_ = WithZrq(request.fileName);
        if (!FileExists(fileName_)) return true;
        UnicodeString question =
            DialogText(texts::kFileExistsStart) + fileName_ + DialogText(texts::kFileExistsEnd);
        if (VARN_M::DialogMessageBox(question, MB_YESNO | MB_ICONWARNING) == IDYES) return true;
    }
    return false;
}

// No extension is added here, because .xml and .orq files are valid too. The name is tested again
// after the dialog, and a missing file brings the dialog back.
bool TDLG_Choice::ChooseOpenFile() {
    for (int round = 0; round < kFileDialogRounds; ++round) {
        ui::FileDialogRequest request;
        request.save = false;
        request.filter = kOpenFilter;
        request.fileName = fileName_;
        request.initialDir = ExtractFilePath(fileName_);
        request.mustExist = true;
        if (!ui::AskFile(request)) return false;
        fileName_ = request.fileName;
        if (FileExists(fileName_)) return true;
    }
    return false;
}

void TDLG_Choice::Lbl_Tester2DB1Click(TObject*) { fcxRB_Tester2DB1->SetChecked(true); }

void TDLG_Choice::Lbl_Tester2DB2Click(TObject*) { fcxRB_Tester2DB2->SetChecked(true); }

void TDLG_Choice::ChoiceDblClick(TObject*) { SetModalResult(mrOk); }

// When the question is declined no modal result is set and the form stays open with its selection.
void TDLG_Choice::fcxBtn_CancelClick(TObject*) {
    if (VARN_M::ConfirmCancel(texts::kReallyCancel)) SetModalResult(mrCancel);
}

void TDLG_Choice::fcxBtn_HelpClick(TObject*) { VARN_M::ShowDialogHelp(GetHelpContext()); }

void TDLG_Choice::FormKeyDown(TObject*, WORD& key, TShiftState) { VARN_M::HelpKey(key); }
