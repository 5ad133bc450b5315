/*
 * Shows a rich-text file read-only in a modal form: Execute stores the name, and ShowFile checks
 * the file, loads it and answers how the form was closed.
 */
#include "dialogs/U_AWU_DLG_ReadMe.h"

#include "addin/AWU_AAddIn.h"
#include "baselib/forms/BTL_MessageBox.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/vcl/FileNames.h"

namespace AWU {

TDLG_ReadMe::TDLG_ReadMe(TComponent* owner) : TForm(owner) {
    SetName(u"DLG_ReadMe");
    SetClientWidth(428);
    SetClientHeight(315);
    SetPosition(poScreenCenter);
    if (AAddIn* fw = AAddIn::CurrentFramework()) SetCaption(fw->GetProductName());
    F_RichEdit = new TRichEdit(this);
    F_RichEdit->SetName(u"F_RichEdit");
    F_RichEdit->SetParent(this);
    F_RichEdit->SetAlign(alClient);
    F_RichEdit->SetReadOnly(true);
    F_RichEdit->SetScrollBars(ssVertical);
}

bool TDLG_ReadMe::Execute(const UnicodeString& fileName) {
    fileName_ = fileName;
    return ShowFile();
}

bool TDLG_ReadMe::ShowFile() {
    // Checked before the type, so a missing file is reported whatever its extension is.
    if (!FileExists(fileName_)) {
        UnicodeString text = I18N_ValueEvalSect(u"ids_AWU", u"IDS_TheFileNotExists", fileName_.c_str());
        BTL::MessageBoxW(text.c_str(), MB_OK | MB_ICONERROR);
        return false;
    }
    // The name is compared in upper case, so "guide.rtf" is loaded, while "guide.txt" returns here
    // before the form is touched.
    if (fileName_.UpperCase().Pos(u".RTF") == 0) return true;
    F_RichEdit->GetLines()->LoadFromFile(fileName_);
    return ShowModal() == mrOk;
}

}  // namespace AWU
