/*
 * Runs a modal one-line text prompt and hands the text back only when it ends with OK. The Execute
 * overloads lead to the one for UnicodeString, which keeps the original text, fills the field and
 * shows the form. FormShow then fits buttons and height to whether there is a help context and a
 * prompt, while each change of the field decides anew whether OK is enabled. The flags for empty,
 * unchanged and case-sensitive texts must be set before Execute.
 */
#include "baselib/forms/U_BTL_DLG_EditString.h"

#include "baselib/forms/BTL_CU_Utilities.h"
#include "baselib/forms/BTL_FormParts.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/vcl/SysUtils.h"

TDLG_EditString* DLG_EditString = nullptr;
BTL::GAuto_FormCreator<TDLG_EditString> gDLG_EditString(DLG_EditString, false, false);

namespace {

constexpr int kPromptHeight = 28;

TPanel* Band(TDLG_EditString* form, const char16_t* name, int top, int height, TAlign align) {
    return BTL::NewPanel(form, form, name, Bounds(0, top, 280, height), align);
}

TButton* Button(TDLG_EditString* form, const char16_t* name, int left, const char16_t* caption, TModalResult result) {
    TButton* b = BTL::NewButton(form, form->fPanel_Bottom, name, left, 8, caption, result);
    b->SetAnchors({akRight, akBottom});
    return b;
}

}  // namespace

TDLG_EditString::TDLG_EditString(TComponent* owner) : TForm(owner) {
    SetName(u"DLG_EditString");
    SetCaption(u"Edit");
    SetClientWidth(280);
    SetClientHeight(107);
    SetBorderIcons({biSystemMenu});
    GetFont()->SetName(u"Tahoma");
    GetFont()->SetSize(8);
    SetPosition(poScreenCenter);
    OnShow = TNotifyEvent(this, &TDLG_EditString::FormShow);

    // The three bands fill the design client height exactly: 28 for the prompt, 38 for the field
    // and 41 for the buttons make 107.
    fPanel_Bottom = Band(this, u"fPanel_Bottom", 66, 41, alBottom);
    fPanel_Edit = Band(this, u"fPanel_Edit", 28, 38, alBottom);
    fPanel_Label = Band(this, u"fPanel_Label", 0, kPromptHeight, alClient);
    fLabel = new TLabel(this);
    fLabel->SetName(u"fLabel");
    fLabel->SetParent(fPanel_Label);
    fLabel->SetAutoSize(false);
    fLabel->SetBounds(9, 6, 247, 21);
    fLabel->SetAnchors({akLeft, akTop, akRight});
    fLabel->GetFont()->SetName(u"Segoe UI");
    fLabel->GetFont()->SetSize(9);
    fLabel->GetFont()->SetStyle({fsBold});
    fLabel->SetCaption(UnicodeString());
    fEdit = new TCTL_Edit(this);
    fEdit->SetName(u"fEdit");
    fEdit->SetParent(fPanel_Edit);
    fEdit->SetBounds(9, 6, 247, 21);
    fEdit->SetAnchors({akLeft, akTop, akRight});
    fEdit->SetText(UnicodeString());
    fEdit->OnChange = TNotifyEvent(this, &TDLG_EditString::fEdit_StringChange);
    fBtn_Ok = Button(this, u"fBtn_Ok", 5, u"OK", mrOk);
    fBtn_Ok->SetDefault(true);
    fBtn_Cancel = Button(this, u"fBtn_Cancel", 93, u"Abbrechen", mrCancel);
    fBtn_Cancel->SetCancel(true);
    fBtn_Help = Button(this, u"fBtn_Help", 181, u"Hilfe", mrNone);
    fBtn_Help->OnClick = TNotifyEvent(this, &TDLG_EditString::fBtn_HelpClick);
    SetActiveControl(fEdit);
    AfterConstruction();
}

// The constructor calls this last because the buttons must exist. Without the string table the
// captions given there stay, and the Help caption is not replaced in either case.
void TDLG_EditString::AfterConstruction() {
    ZRQ_IDS* ids = _g_IDS.instance;
    if (!ids) return;
    fBtn_Ok->SetCaption(ids->ValueS(u"ids_ZV", u"IDS_OK"));
    fBtn_Cancel->SetCaption(ids->ValueS(u"ids_ZV", u"IDS_CANCEL"));
}

bool TDLG_EditString::Execute(UnicodeString& text) {
    // Must be stored before the field is filled, because the change handler compares the field
    // with it.
    fOriginalText = text;
    fEdit->SetText(text);
    // Called directly, so that the state of OK fits the current flags and original text even if
    // filling the field raises no change event.
    fEdit_StringChange(fEdit);
    bool ok = ShowModal() == mrOk;
    if (ok) text = fEdit->GetText();
    // A prompt lasts for one run, so a later Execute without one shows no prompt panel. The window
    // caption stays.
    fLabel->SetCaption(UnicodeString());
    return ok;
}

bool TDLG_EditString::Execute(AnsiString& text) {
    UnicodeString wide(text);
    bool ok = Execute(wide);
    if (ok) text = AnsiString(wide);
    return ok;
}

bool TDLG_EditString::Execute(const UnicodeString& caption, UnicodeString& text, const UnicodeString& prompt) {
    SetCaption(caption);
    fLabel->SetCaption(prompt);
    return Execute(text);
}

bool TDLG_EditString::Execute(const UnicodeString& caption, AnsiString& text, const AnsiString& prompt) {
    SetCaption(caption);
    fLabel->SetCaption(UnicodeString(prompt));
    return Execute(text);
}

void TDLG_EditString::FormShow(TObject*) {
    SetActiveControl(fEdit);
    bool help = GetHelpContext() != 0;
    fBtn_Help->SetVisible(help);
    // Without help OK and Cancel take the places of Cancel and Help; each showing starts from
    // the design places, so that a second showing does not move them again.
    int shift = help ? 0 : fBtn_Help->GetLeft() - fBtn_Cancel->GetLeft() + buttonsShift_;
    // With Cancel at 93 and Help at 181 the shift is 88, which puts OK at 93 and Cancel at 181. On
    // a second showing it is 181 - 181 + 88, again 88, so nothing moves. If help comes back the
    // shift is 0 and OK returns to 5.
    fBtn_Ok->SetLeft(fBtn_Ok->GetLeft() - buttonsShift_ + shift);
    fBtn_Cancel->SetLeft(fBtn_Cancel->GetLeft() - buttonsShift_ + shift);
    buttonsShift_ = shift;
    fPanel_Label->SetVisible(!fLabel->GetCaption().IsEmpty());
    // The prompt panel fills what the form leaves free, so a form shortened before has left it
    // no height of its own: its design height counts.
    int height = (fPanel_Label->GetVisible() ? kPromptHeight : 0) + fPanel_Edit->GetHeight() +
                 fPanel_Bottom->GetHeight() + 39;
    // Equal limits keep the user from changing the height, while the width stays free. In the
    // design sizes the height is 28 + 38 + 41 + 39 = 146 with a prompt and 118 without.
    GetConstraints().MinHeight = height;
    GetConstraints().MaxHeight = height;
    SetHeight(height);
}

// The test for an empty text comes first, so an empty original is refused even where unchanged
// texts are allowed. With unchanged texts refused and case ignored, "Abc" edited to "ABC" counts
// as the same and OK stays disabled.
void TDLG_EditString::fEdit_StringChange(TObject*) {
    UnicodeString text = fEdit->GetText();
    if (!fAllowEmpty && text.IsEmpty()) {
        fBtn_Ok->SetEnabled(false);
    } else if (fAllowUnchanged) {
        fBtn_Ok->SetEnabled(true);
    } else {
        bool same = fCaseSensitive ? text == fOriginalText : AnsiUpperCase(text) == AnsiUpperCase(fOriginalText);
        fBtn_Ok->SetEnabled(!same);
    }
}

void TDLG_EditString::fBtn_HelpClick(TObject*) { BTL::ExecHelp(this, 0); }
