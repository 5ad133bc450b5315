/*
 * Builds a small stay-on-top form in code and shows a text file in its read-only rich edit, above
 * a check box and a single button. Execute runs the form modally and answers the state of the box.
 * The text is not read in the constructor but when the form appears: OnShow calls FormShow, which
 * writes the version into the caption and then loads the file named by the current framework
 * object. Without a framework the form still opens, with a substitute text.
 */
#include "dialogs/U_AWU_DLG_FirstUseInfo.h"

#include "addin/AWU_AAddIn.h"
#include "dialogs/AWU_WindowsVersion.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/Graphics.h"

namespace AWU {

TDLG_FirstUseInfo::TDLG_FirstUseInfo(TComponent* owner) : TForm(owner) {
    SetName(u"DLG_FirstUseInfo");
    SetClientWidth(352);
    SetClientHeight(286);
    SetBorderStyle(bsSingle);
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    GetFont()->SetName(u"Tahoma");
    GetFont()->SetHeight(-11);
    if (AAddIn* fw = AAddIn::CurrentFramework()) SetCaption(fw->GetCaption());
    I18N_SetSect(u"ids_AWU");

    fPnl_Bottom = new TPanel(this);
    fPnl_Bottom->SetName(u"fPnl_Bottom");
    fPnl_Bottom->SetParent(this);
    fPnl_Bottom->SetCaption(UnicodeString());
    fPnl_Bottom->SetBounds(0, 245, 352, 41);
    fPnl_Bottom->SetAlign(alBottom);
    fCB_DontShowAgain = new TCheckBox(this);
    fCB_DontShowAgain->SetName(u"fCB_DontShowAgain");
    fCB_DontShowAgain->SetParent(fPnl_Bottom);
    fCB_DontShowAgain->SetBounds(8, 14, 185, 17);
    fCB_DontShowAgain->SetCaption(I18N_Value(u"ids_AWU", u"IDS_Dont_Open_Again"));
    fCB_DontShowAgain->SetChecked(false);
    fPnl_Buttons = new TPanel(this);
    fPnl_Buttons->SetName(u"fPnl_Buttons");
    fPnl_Buttons->SetParent(fPnl_Bottom);
    fPnl_Buttons->SetCaption(UnicodeString());
    fPnl_Buttons->SetBounds(248, 0, 104, 41);
    fPnl_Buttons->SetAlign(alRight);
    fBtn_Ok = new TButton(this);
    fBtn_Ok->SetName(u"fBtn_Ok");
    fBtn_Ok->SetParent(fPnl_Buttons);
    fBtn_Ok->SetBounds(6, 8, 91, 25);
    fBtn_Ok->SetCaption(I18N_Value(u"ids_AWU", u"IDS_Btn_Close"));
    // Default and Cancel let both Enter and Esc press this button, and its modal result then ends
    // ShowModal.
    fBtn_Ok->SetDefault(true);
    fBtn_Ok->SetCancel(true);
    fBtn_Ok->SetModalResult(mrOk);
    fREd_Info = new TRichEdit(this);
    fREd_Info->SetName(u"fREd_Info");
    fREd_Info->SetParent(this);
    fREd_Info->SetAlign(alClient);
    fREd_Info->SetBorder(false);
    fREd_Info->SetReadOnly(true);
    fREd_Info->SetScrollBars(ssVertical);
    SetActiveControl(fBtn_Ok);
    OnShow = TNotifyEvent(this, &TDLG_FirstUseInfo::FormShow);
}

bool TDLG_FirstUseInfo::Execute() {
    // The modal result is ignored: however the form is closed, the state of the box counts.
    if (!fCB_DontShowAgain->GetChecked()) ShowModal();
    return fCB_DontShowAgain->GetChecked();
}

void TDLG_FirstUseInfo::FormShow(TObject*) {
    AppendVersionToCaption();
    AAddIn* fw = AAddIn::CurrentFramework();
    UnicodeString readme = fw ? fw->GetReadmeFileName() : UnicodeString();
    if (!readme.IsEmpty() && FileExists(readme))
        fREd_Info->GetLines()->LoadFromFile(readme);
    else
        fREd_Info->SetText(u"\n\n\t\t\tMissing Infofile");
}

void TDLG_FirstUseInfo::AppendVersionToCaption() {
    AAddIn* fw = AAddIn::CurrentFramework();
    UnicodeString suffix = fw ? u"v" + fw->GetFileVersion() : UnicodeString();
    TCanvas measure;
    measure.Font()->SetName(GetFont()->GetName());
    measure.Font()->SetHeight(GetFont()->GetHeight());
    // On a second showing this text already holds the blanks and the version and reaches the
    // limit, so the loop below does not run and the version is not added twice.
    UnicodeString base = GetCaption();
    UnicodeString candidate = base;
    int width = measure.TextWidth(candidate);
    CWindowsVersion windows;
    const OSVERSIONINFOEXW& v = windows.VersionRecord();
    int version = static_cast<int>(v.dwMajorVersion * 10 + v.dwMinorVersion);
    // Pixels kept free at the right of the caption, chosen by major * 10 + minor: 5.1 gives 51 and
    // 35 pixels, 6.1 gives 61 and 50, 10.0 gives 100 and 105.
    int margin = (version == 50 || version == 51 || version == 52 || version == 60) ? 35 : version == 61 ? 50 : 105;
    // Each pass adds one blank to the base and measures it anew with the version behind it.
    while (width + margin < GetWidth()) {
        base += u" ";
        candidate = base + suffix;
        width = measure.TextWidth(candidate);
    }
    SetCaption(candidate);
}

}  // namespace AWU
