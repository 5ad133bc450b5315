#include "baselib/forms/U_btl_progressdlg.h"

#include "baselib/forms/BTL_HourGlassCursor.h"
#include "platform/ids/IDS_PROC.h"

int TProgressDLG::smTop = 0;

TProgressDLG* ProgressDLG = nullptr;
BTL::GAuto_FormCreator<TProgressDLG> gProgressDLG(ProgressDLG, false, false);

namespace {

TPanel* MakePanel(TComponent* owner, TWinControl* parent, const char16_t* name, int top, int height, TAlign align) {
    auto* p = new TPanel(owner);
    p->SetName(name);
    p->SetParent(parent);
    p->SetBevelOuter(bvNone);
    p->SetCaption(UnicodeString());
    p->SetBounds(0, top, parent->GetClientWidth(), height);
    p->SetAlign(align);
    return p;
}

TCTL_Label* MakeLabel(TComponent* owner, TWinControl* parent, const char16_t* name) {
    auto* l = new TCTL_Label(owner);
    l->SetName(name);
    l->SetParent(parent);
    l->SetBounds(8, 1, l->GetWidth(), l->GetHeight());
    l->SetCaption(u"...");
    l->SetTextHasAttributes(true);
    return l;
}

TButton* MakeButton(TComponent* owner, TWinControl* parent, const char16_t* name, int left, const char16_t* caption,
                    TModalResult result) {
    auto* b = new TButton(owner);
    b->SetName(name);
    b->SetParent(parent);
    b->SetBounds(left, 11, 75, 25);
    b->SetCaption(caption);
    b->SetModalResult(result);
    return b;
}

}  // namespace

TProgressDLG::TProgressDLG(TComponent* owner) : TForm(owner) {
    SetName(u"ProgressDLG");
    SetBorderStyle(bsDialog);
    SetClientWidth(382);
    SetClientHeight(162);
    SetCaption(u"Progress");
    SetColor(clBtnFace);
    GetFont()->SetName(u"Tahoma");
    GetFont()->SetHeight(-11);
    TForm::SetPosition(poOwnerFormCenter);
    OnShow = TNotifyEvent(this, &TProgressDLG::FormShow);
    OnHide = TNotifyEvent(this, &TProgressDLG::FormHide);
    OnClose = TCloseEvent(this, &TProgressDLG::FormClose);

    fPanel1 = MakePanel(this, this, u"fPanel1", 0, 28, alTop);
    fProgressBar = new TProgressBar(this);
    fProgressBar->SetName(u"fProgressBar");
    fProgressBar->SetParent(fPanel1);
    fProgressBar->SetBounds(8, 7, 350, 16);
    fProgressBar->SetAnchors({akLeft, akTop, akRight});

    fPanel2 = MakePanel(this, this, u"fPanel2", 28, 18, alTop);
    fLabel1 = MakeLabel(this, fPanel2, u"fLabel1");
    fPanel3 = MakePanel(this, this, u"fPanel3", 46, 18, alTop);
    fLabel2 = MakeLabel(this, fPanel3, u"fLabel2");

    fPanel4 = MakePanel(this, this, u"fPanel4", 64, 55, alTop);
    fPanel_Spacer1 = MakePanel(this, fPanel4, u"fPanel_Spacer1", 0, 55, alNone);
    fPanel_Spacer1->SetWidth(8);
    fPanel_Spacer1->SetAlign(alLeft);
    fPanel_Spacer2 = MakePanel(this, fPanel4, u"fPanel_Spacer2", 0, 55, alNone);
    fPanel_Spacer2->SetBounds(fPanel4->GetClientWidth() - 8, 0, 8, 55);
    fPanel_Spacer2->SetAlign(alRight);
    fMemo = new TMemo(this);
    fMemo->SetName(u"fMemo");
    fMemo->SetParent(fPanel4);
    fMemo->SetAlign(alClient);
    fMemo->SetBorder(false);
    fMemo->SetReadOnly(true);
    fMemo->SetTabStop(false);

    fPanel5 = MakePanel(this, this, u"fPanel5", 119, 43, alBottom);
    fBevel1 = new TBevel(this);
    fBevel1->SetName(u"fBevel1");
    fBevel1->SetParent(fPanel5);
    fBevel1->SetBounds(0, 0, 368, 9);
    fBevel1->SetShape(bsTopLine);
    fBevel1->SetAnchors({akLeft, akTop, akRight});
    fBtn_Ok = MakeButton(this, fPanel5, u"fBtn_Ok", 48, u"Beenden", mrOk);
    fBtn_Ok->SetVisible(false);
    fBtn_Ok->OnClick = TNotifyEvent(this, &TProgressDLG::fBtn_OkClick);
    fBtn_Cancel = MakeButton(this, fPanel5, u"fBtn_Cancel", 238, u"Abbrechen", mrCancel);
    fBtn_Cancel->SetCancel(true);
    fBtn_Cancel->SetAnchors({});
    fBtn_Cancel->OnClick = TNotifyEvent(this, &TProgressDLG::fBtn_CancelClick);

    fTimer = new TTimer(this);
    fTimer->SetName(u"fTimer");
    fTimer->SetEnabled(false);
    fTimer->OnTimer = TNotifyEvent(this, &TProgressDLG::fTimerTimer);
    SetActiveControl(fBtn_Cancel);

    // Past the design: the lines box is hidden until a phase asks for lines.
    fPanel4->SetVisible(false);
    SetHeight(GetHeight() - fPanel4->GetHeight());
    fMemo->SetColor(clBtnFace);
}

void TProgressDLG::Prepare(int max, bool throwOnCancel, bool showCancel, const UnicodeString& caption,
                           const UnicodeString& text1, const UnicodeString& text2, TStrings* lines, int width) {
    fProgressBar->SetPosition(0);
    fProgressBar->SetMax(max);
    fProgressBar->SetPosition(0);
    userCancel_ = false;
    throwOnCancel_ = throwOnCancel;
    SetCaption(caption);
    fLabel1->SetCaption(text1);
    fLabel2->SetCaption(text2);
    fMemo->GetLines()->Clear();
    if (lines) fMemo->GetLines()->Assign(static_cast<const TObject*>(lines));
    SetProgressBar(max != 0);
    SetShowText1(!text1.IsEmpty());
    SetShowText2(!text2.IsEmpty());
    SetShowLines(lines != nullptr);
    SetShowCancel(showCancel);
    if (width != 0) SetWidth(width);
    AlignPanels();
    if (smTop == 0) {
        TForm::SetPosition(poScreenCenter);
    } else {
        TForm::SetPosition(poDesigned);
        int sw = Screen ? Screen->GetWidth() : 0;
        SetBounds(sw / 2 - GetWidth() / 2, smTop, GetWidth(), GetHeight());
    }
}

void TProgressDLG::Start(int max) {
    userCancel_ = false;
    fProgressBar->SetPosition(0);
    if (max != 0) {
        fProgressBar->SetMax(max);
        SetProgressBar(true);
    }
    Show();
    InitControls();
    if (Application) Application->ProcessMessages();
}

void TProgressDLG::Stop() {
    fProgressBar->SetPosition(fProgressBar->GetMax());
    if (Application) Application->ProcessMessages();
    Hide();
}

void TProgressDLG::SetPosition(int position) {
    fProgressBar->SetPosition(position);
    PositionChanged();
}

void TProgressDLG::IncPosition(int delta) {
    fProgressBar->SetPosition(fProgressBar->GetPosition() + delta);
    PositionChanged();
}

void TProgressDLG::SetPositionDelayed(int target, unsigned duration, unsigned interval) {
    if (duration == 0 || interval == 0 || GetPosition() >= target) {
        SetPosition(target);
        return;
    }
    fTimer->SetEnabled(false);
    fTimer->SetInterval(interval);
    delayedTarget_ = target;
    unsigned ticks = duration / interval;
    if (ticks == 0) ticks = 1;
    delayedStep_ = (target - GetPosition()) / static_cast<int>(ticks);
    fTimer->SetEnabled(true);
}

void TProgressDLG::PositionChanged() {
    if (Application) Application->ProcessMessages();
    ThrowIfUserCancel();
    if (OnMaxPosition && GetPosition() >= GetMax()) OnMaxPosition(this);
}

void TProgressDLG::ThrowIfUserCancel() const {
    if (throwOnCancel_ && userCancel_) throw kProgressUserCancel;
}

void TProgressDLG::SetText1(const UnicodeString& text) {
    if (text == fLabel1->GetCaption()) return;
    fLabel1->SetCaption(text);
    if (Application) Application->ProcessMessages();
}

void TProgressDLG::SetText2(const UnicodeString& text) {
    if (text == fLabel2->GetCaption()) return;
    fLabel2->SetCaption(text);
    if (Application) Application->ProcessMessages();
}

void TProgressDLG::SetText(int index, const UnicodeString& text) {
    if (index == 1) SetText1(text);
    else if (index == 2) SetText2(text);
}

UnicodeString TProgressDLG::GetText(int index) const {
    if (index == 1) return GetText1();
    if (index == 2) return GetText2();
    return UnicodeString();
}

void TProgressDLG::SetShowOk(bool show) {
    fBtn_Ok->SetVisible(show);
    SetShowPanel(fPanel5, fBtn_Ok->GetVisible() || fBtn_Cancel->GetVisible());
    InitControls();
}

void TProgressDLG::SetShowCancel(bool show) {
    fBtn_Cancel->SetVisible(show);
    SetShowPanel(fPanel5, fBtn_Ok->GetVisible() || fBtn_Cancel->GetVisible());
    InitControls();
}

void TProgressDLG::SetShowPanel(TPanel* panel, bool show) {
    bool was = panel->GetVisible();
    panel->SetVisible(show);
    if (was == show) return;
    SetHeight(GetHeight() + (show ? panel->GetHeight() : -panel->GetHeight()));
    InitControls();
}

void TProgressDLG::AlignPanels() {
    DisableAlign();
    int top = 0;
    fPanel1->SetTop(0);
    top += fPanel1->GetHeight();
    for (TPanel* p : {fPanel2, fPanel3, fPanel4, fPanel5}) {
        if (!p->GetVisible()) continue;
        p->SetTop(top);
        top += p->GetHeight();
    }
    EnableAlign();
}

void TProgressDLG::InitControls() {
    int half = fPanel5->GetWidth() / 2 - fPanel5->GetBevelWidth() / 2;
    bool ok = fBtn_Ok->GetVisible(), cancel = fBtn_Cancel->GetVisible();
    if (ok && cancel) {
        int quarter = half / 2;
        fBtn_Ok->SetLeft(quarter - fBtn_Ok->GetWidth() / 2);
        fBtn_Cancel->SetLeft(3 * quarter - fBtn_Cancel->GetWidth() / 2);
    } else if (ok) {
        fBtn_Ok->SetLeft(half - fBtn_Ok->GetWidth() / 2);
    } else if (cancel) {
        fBtn_Cancel->SetLeft(half - fBtn_Cancel->GetWidth() / 2);
    }
}

void TProgressDLG::SetLinesHeight(int height) {
    int diff = height - fPanel4->GetHeight();
    fPanel4->SetHeight(height);
    if (fPanel4->GetVisible()) SetHeight(GetHeight() + diff);
}

void TProgressDLG::FormShow(TObject*) {
    BTL::AHourGlassCursor::Disable();
    fBtn_Cancel->SetCaption(I18N_Value(u"ids_BTL", u"kIDS_ProgBarCancel"));
    fBtn_Ok->SetCaption(I18N_Value(u"ids_BTL", u"kIDS_ProgBarOk"));
}

void TProgressDLG::FormHide(TObject*) { BTL::AHourGlassCursor::Enable(); }

void TProgressDLG::MarkUserCancel() {
    userCancel_ = true;
    fTimer->SetEnabled(false);
}

void TProgressDLG::FormClose(TObject*, TCloseAction& action) {
    if (action == caHide || action == caFree) MarkUserCancel();
}

void TProgressDLG::fTimerTimer(TObject*) {
    OnTimer(this);
    if (GetPosition() < delayedTarget_) {
        // Off while the step runs, so that its message processing cannot re-enter the tick.
        fTimer->SetEnabled(false);
        IncPosition(delayedStep_);
        if (GetPosition() > delayedTarget_) fProgressBar->SetPosition(delayedTarget_);
    }
    fTimer->SetEnabled(GetPosition() < delayedTarget_);
}

void TProgressDLG::fBtn_CancelClick(TObject*) {
    MarkUserCancel();
    OnUserCancel(this);
}

void TProgressDLG::fBtn_OkClick(TObject*) {
    MarkUserCancel();
    OnUserOk(this);
}
