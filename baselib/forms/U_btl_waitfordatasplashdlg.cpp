/*
 * Shows a borderless wait window for as long as a guard object lives. The form builds itself and
 * sets its text, while CWaitSplash decides whether one is opened and closes it again. The static
 * smSplash is shared by the guards, so nested ones do not stack windows: the guard that opened the
 * splash closes it, and the others do nothing. Showing and hiding the form switches
 * AHourGlassCursor off and on.
 */
#include "baselib/forms/U_btl_waitfordatasplashdlg.h"

#include <memory>

#include "baselib/forms/BTL_HourGlassCursor.h"
#include "platform/ids/IDS_PROC.h"

TWaitForDataSplashDLG* WaitForDataSplashDLG = nullptr;

TWaitForDataSplashDLG::TWaitForDataSplashDLG(TComponent* owner) : TForm(owner) {
    // Build comes first in each constructor because it creates the label that receives the text.
    Build();
    fLabel->SetCaption(I18N_Value(u"ids_BTL", u"kIDS_WaitForData"));
}

TWaitForDataSplashDLG::TWaitForDataSplashDLG(bool forData, TComponent* owner) : TForm(owner) {
    Build();
    // The one-argument I18N_Value below names no section, so it is set here.
    I18N_SetSect(u"ids_BTL");
    fLabel->SetCaption(I18N_Value(forData ? u"kIDS_WaitForData" : u"kIDS_Wait"));
}

TWaitForDataSplashDLG::TWaitForDataSplashDLG(const UnicodeString& text, TComponent* owner) : TForm(owner) {
    Build();
    fLabel->SetCaption(text);
}

void TWaitForDataSplashDLG::Build() {
    SetName(u"WaitForDataSplashDLG");
    SetBorderStyle(bsNone);
    SetClientWidth(379);
    SetClientHeight(69);
    SetPosition(poScreenCenter);
    SetColor(clBtnFace);
    SetCaption(u"WaitForDataSplashDLG");
    OnShow = TNotifyEvent(this, &TWaitForDataSplashDLG::FormShow);
    OnHide = TNotifyEvent(this, &TWaitForDataSplashDLG::FormHide);
    fLabel = new TLabel(this);
    fLabel->SetName(u"fLabel");
    fLabel->SetParent(this);
    fLabel->SetAlign(alClient);
    fLabel->SetAlignment(taCenter);
    fLabel->SetLayout(tlCenter);
    fLabel->SetColor(clWhite);
    fLabel->GetFont()->SetName(u"Arial");
    fLabel->GetFont()->SetHeight(-19);
    fLabel->SetCursor(crHourGlass);
    fLabel->SetCaption(u"ABC");
}

void TWaitForDataSplashDLG::FormShow(TObject*) { BTL::AHourGlassCursor::Disable(); }

void TWaitForDataSplashDLG::FormHide(TObject*) { BTL::AHourGlassCursor::Enable(); }

namespace BTL {

TWaitForDataSplashDLG* CWaitSplash::smSplash = nullptr;

CWaitSplash::CWaitSplash(bool forData, bool show) {
    // form_ stays null here, which tells the destructor to leave a splash opened by another guard
    // alone.
    if (!show || smSplash) return;
    Open(new TWaitForDataSplashDLG(forData, nullptr));
}

CWaitSplash::CWaitSplash(const UnicodeString& text, bool show) {
    if (!show || smSplash) return;
    Open(new TWaitForDataSplashDLG(text, nullptr));
}

void CWaitSplash::Open(TWaitForDataSplashDLG* form) {
    // If Show or Update raises, the form is deleted and neither form_ nor smSplash ever points to
    // it.
    std::unique_ptr<TWaitForDataSplashDLG> owned(form);
    owned->Show();
    // Paints at once, since the slow work that follows may not process messages.
    owned->Update();
    form_ = owned.release();
    smSplash = form_;
}

CWaitSplash::~CWaitSplash() {
    if (!form_) return;
    smSplash = nullptr;
    // Hiding before the delete runs FormHide, which balances the Disable made in FormShow.
    form_->Hide();
    delete form_;
}

CWaitForDataSplashEx::CWaitForDataSplashEx(bool show) : CWaitForDataSplash(show) {
    if (show && Screen) {
        saved_ = Screen->GetCursor();
        savedAny_ = true;
        Screen->SetCursor(crHourGlass);
    }
}

// Runs before the base destructor, so the cursor is restored while the splash is still open.
CWaitForDataSplashEx::~CWaitForDataSplashEx() {
    if (savedAny_ && Screen) Screen->SetCursor(saved_);
}

}  // namespace BTL
