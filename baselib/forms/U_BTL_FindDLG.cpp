/*
 * Builds the find dialog in code and runs it modally. Callers set text, options and direction
 * through the accessors, call Execute and read the same controls afterwards, so the form itself
 * holds the search settings between runs. A form extension takes the info caption and the help
 * button.
 */
#include "baselib/forms/U_BTL_FindDLG.h"

#include "platform/ids/IDS_PROC.h"

TFindDLG* FindDLG = nullptr;
BTL::GAuto_FormCreator<TFindDLG> gFindDLG(FindDLG, false, false);

namespace {

// The form becomes both owner and parent, so it destroys the control and callers need not delete
// the pointer.
template <class T>
T* Make(TFindDLG* form, const char16_t* name, int left, int top, int width, int height) {
    T* c = new T(form);
    c->SetName(name);
    c->SetParent(form);
    c->SetBounds(left, top, width, height);
    return c;
}

}  // namespace

TFindDLG::TFindDLG(TComponent* owner) : TForm(owner) {
    SetName(u"FindDLG");
    SetCaption(u"Suchen");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(381);
    SetClientHeight(107);

    fL_Edit = Make<TLabel>(this, u"fL_Edit", 8, 12, 70, 13);
    fL_Edit->SetCaption(u"Suchen &nach:");
    fEdit = Make<TEdit>(this, u"fEdit", 84, 8, 200, 21);
    fEdit->SetText(UnicodeString());
    fCB_EntireWord = Make<TCheckBox>(this, u"fCB_EntireWord", 8, 40, 130, 17);
    fCB_EntireWord->SetCaption(u"Als &Wort");
    fCB_MatchCase = Make<TCheckBox>(this, u"fCB_MatchCase", 8, 62, 150, 17);
    fCB_MatchCase->SetCaption(u"&Gro\u00df-/Kleinschreibung");
    fRG_UpDown = Make<TRadioGroup>(this, u"fRG_UpDown", 160, 36, 124, 60);
    fRG_UpDown->SetCaption(u"Suchrichtung");
    fRG_UpDown->SetColumns(2);
    fRG_UpDown->GetItems()->Add(u"A&ufw\u00e4rts");
    fRG_UpDown->GetItems()->Add(u"Abw&\u00e4rts");
    // Searching downwards is the default; getForward and setForward rely on the order of these two
    // items.
    fRG_UpDown->SetItemIndex(1);

    fBtn_Ok = Make<TButton>(this, u"fBtn_Ok", 296, 8, 75, 25);
    fBtn_Ok->SetCaption(u"&Suchen");
    fBtn_Ok->SetDefault(true);
    fBtn_Ok->SetModalResult(mrOk);
    fBtn_Ok->SetEnabled(false);
    fBtn_Cancel = Make<TButton>(this, u"fBtn_Cancel", 296, 40, 75, 25);
    fBtn_Cancel->SetCaption(u"Abbrechen");
    fBtn_Cancel->SetCancel(true);
    fBtn_Cancel->SetModalResult(mrCancel);
    fBtn_Help = Make<TButton>(this, u"fBtn_Help", 296, 72, 75, 25);
    fBtn_Help->SetCaption(u"&Hilfe");

    fEdit->OnChange = TNotifyEvent(this, &TFindDLG::fEditChange);

    formExtension_ = BTL::CFormExtension::Create(this);
    formExtension_->setHelpControl(fBtn_Help);
    // The string table replaces the captions of the three buttons; the other texts keep the
    // wording set above.
    if (ZRQ_IDS* ids = _g_IDS.instance) {
        fBtn_Ok->SetCaption(ids->ValueS(u"ids_ZV", u"IDS_FIND"));
        fBtn_Cancel->SetCaption(ids->ValueS(u"ids_ZV", u"IDS_CANCEL"));
        fBtn_Help->SetCaption(ids->ValueS(u"ids_ZV", u"IDS_HELP"));
    }
}

TFindDLG::~TFindDLG() { formExtension_->Free(); }

// Blanks count as text here, since nothing is trimmed.
void TFindDLG::fEditChange(TObject*) { fBtn_Ok->SetEnabled(!fEdit->GetText().IsEmpty()); }

void TFindDLG::UpdateControls() { formExtension_->UpdateControls(); }

bool TFindDLG::Execute() {
    formExtension_->SetInfoCaption(infoCaption_);
    UpdateControls();
    // The text may have been set or left over before this run, so the state of the search button
    // is worked out again just before showing.
    fEditChange(fEdit);
    return ShowModal() == mrOk;
}
