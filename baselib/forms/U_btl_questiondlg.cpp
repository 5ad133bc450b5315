/*
 * Asks a modal question through a form whose controls are built in code, without a form resource.
 * The constructor lays out three bands and fixes the window title and button captions; Execute
 * changes just the question and the explanation, so one form can serve several questions in turn.
 * The buttons carry their modal results, and ShowModal hands the chosen one back to the caller.
 */
#include "baselib/forms/U_btl_questiondlg.h"

#include "baselib/forms/BTL_FormParts.h"
#include "platform/ids/IDS_PROC.h"

TDLG_QuestionMsg* DLG_QuestionMsg = nullptr;
BTL::GAuto_FormCreator<TDLG_QuestionMsg> gDLG_QuestionMsg(DLG_QuestionMsg, false, false);

namespace {

// Tops and heights must add up to the client height of 190: 0 + 41 = 41, 41 + 108 = 149, 149 + 41
// = 190.
TPanel* Band(TDLG_QuestionMsg* form, const char16_t* name, int top, int height, TAlign align) {
    return BTL::NewPanel(form, form, name, Bounds(0, top, 429, height), align);
}

TButton* Button(TDLG_QuestionMsg* form, TPanel* panel, const char16_t* name, int left, const char16_t* caption,
                TModalResult result) {
    TButton* b = BTL::NewButton(form, panel, name, left, 8, caption, result);
    // Anchored right and bottom, the buttons keep their distance to that corner when the band
    // changes size.
    b->SetAnchors({akRight, akBottom});
    return b;
}

}  // namespace

TDLG_QuestionMsg::TDLG_QuestionMsg(TComponent* owner) : TForm(owner) {
    SetName(u"DLG_QuestionMsg");
    SetBorderStyle(bsDialog);
    SetClientWidth(429);
    SetClientHeight(190);
    SetColor(clBtnFace);
    GetFont()->SetName(u"Segoe UI");
    GetFont()->SetHeight(-12);
    SetPosition(poMainFormCenter);
    SetCaption(u"DLG_QuestionMsg");

    fPanel_Question = Band(this, u"fPanel_Question", 0, 41, alTop);
    fPanel_Question->SetColor(clWindow);
    fLabel = new TLabel(this);
    fLabel->SetName(u"fLabel");
    fLabel->SetParent(fPanel_Question);
    fLabel->SetAutoSize(false);
    fLabel->SetBounds(20, 13, 378, 15);
    fLabel->SetAnchors({akLeft, akTop, akRight, akBottom});
    fPanel1 = Band(this, u"fPanel1", 149, 41, alBottom);
    Panel1 = Band(this, u"Panel1", 41, 108, alClient);
    Panel1->SetColor(clWindow);
    fMemo = new TMemo(this);
    fMemo->SetName(u"fMemo");
    fMemo->SetParent(Panel1);
    fMemo->SetBounds(20, 6, 378, 96);
    fMemo->SetAnchors({akLeft, akTop, akRight, akBottom});
    fMemo->SetBorder(false);
    fMemo->SetReadOnly(true);
    fBtn_Yes = Button(this, fPanel1, u"fBtn_Yes", 160, u"Ja", mrYes);
    fBtn_Yes->SetDefault(true);
    fBtn_No = Button(this, fPanel1, u"fBtn_No", 248, u"Nein", mrNo);
    // Escape presses this button and therefore answers mrNo, while closing the window answers
    // mrCancel.
    fBtn_No->SetCancel(true);
    fBtn_Cancel = Button(this, fPanel1, u"fBtn_Cancel", 336, u"Abbrechen", mrCancel);

    formExtension_ = BTL::CFormExtension::Create(this);
    // Without an Application object the title stays the form's name set above.
    if (Application) SetCaption(Application->GetTitle());
    // The catalogue texts replace the German captions given at creation.
    fBtn_Yes->SetCaption(I18N_Value(u"ids_ZV", u"IDS_YES"));
    fBtn_No->SetCaption(I18N_Value(u"ids_ZV", u"IDS_NO"));
    fBtn_Cancel->SetCaption(I18N_Value(u"ids_ZV", u"IDS_CANCEL"));
    fLabel->GetFont()->SetStyle({fsBold});
}

// The controls have the form as owner and go with it; the extension is released by hand.
TDLG_QuestionMsg::~TDLG_QuestionMsg() { formExtension_->Free(); }

int TDLG_QuestionMsg::Execute(const UnicodeString& section, const UnicodeString& questionKey,
                              const UnicodeString& detailKey) {
    fLabel->SetCaption(I18N_Value(section, questionKey));
    if (detailKey.IsEmpty()) {
        // Hiding and clearing keeps the explanation of an earlier call from showing; the other
        // branch must turn the box visible again for the same reason.
        fMemo->SetVisible(false);
        fMemo->GetLines()->Clear();
    } else {
        fMemo->SetVisible(true);
        fMemo->GetLines()->Text(I18N_Value(section, detailKey));
    }
    return ShowModal();
}
