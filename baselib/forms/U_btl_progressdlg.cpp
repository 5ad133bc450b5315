/*
 * Drives a progress bar either by direct steps or by a timer that spreads a distance over several
 * ticks. The position lives in the bar itself, and both ways end in PositionChanged, which
 * processes messages, checks the cancel mark and reports the maximum. Prepare sets up texts,
 * panels and the cancel mode, Start shows the window, and Stop fills the bar and hides it.
 * Handlers and timer ticks can run inside any step, so the delayed target may change while a tick
 * is still at work.
 */
#include "baselib/forms/U_btl_progressdlg.h"

#include "baselib/forms/BTL_HourGlassCursor.h"
#include "baselib/forms/BTL_ProgressLayout.h"
#include "platform/ids/IDS_PROC.h"

// One value for all instances, handed to PlaceOnScreen at each Prepare, so a change by SetTop
// takes effect with the next Prepare.
int TProgressDLG::smTop = 0;

TProgressDLG* ProgressDLG = nullptr;
BTL::GAuto_FormCreator<TProgressDLG> gProgressDLG(ProgressDLG, false, false);

using namespace BTL::ProgressLayout;

TProgressDLG::TProgressDLG(TComponent* owner) : TForm(owner) {
    SetName(u"ProgressDLG");
    auto c = Build(this, {382, 350, 55, 368, 238, u"fPanel_Spacer1", u"fPanel_Spacer2", u"fBevel1"});
    fPanel1 = c.barPanel;
    fProgressBar = c.bar;
    fPanel2 = c.text1Panel;
    fLabel1 = c.label1;
    fPanel3 = c.text2Panel;
    fLabel2 = c.label2;
    fPanel4 = c.linesPanel;
    fPanel_Spacer1 = c.spacer1;
    fPanel_Spacer2 = c.spacer2;
    fMemo = c.memo;
    fPanel5 = c.buttonPanel;
    fBevel1 = c.bevel;
    fBtn_Ok = c.ok;
    fBtn_Cancel = c.cancel;
    fBevel1->SetAnchors({akLeft, akTop, akRight});
    OnShow = TNotifyEvent(this, &TProgressDLG::FormShow);
    OnHide = TNotifyEvent(this, &TProgressDLG::FormHide);
    OnClose = TCloseEvent(this, &TProgressDLG::FormClose);
    fBtn_Ok->OnClick = TNotifyEvent(this, &TProgressDLG::fBtn_OkClick);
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
    // The bar is set directly and not through SetPosition, so that a cancel left from the previous
    // phase cannot throw here and OnMaxPosition is not called. It goes to 0 before the new
    // maximum, which may be smaller than the old position.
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
    // A width of 0 keeps the present one. The panels are aligned and the window placed last, when
    // its size and visible parts are settled.
    if (width != 0) SetWidth(width);
    AlignPanels();
    BTL::ProgressLayout::PlaceOnScreen(this, smTop);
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
    // Lets the window paint before the work begins. The mark is not checked here, so a cancel
    // pressed this early waits for the first step.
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
    // Without a whole tick in the duration there is nothing to spread the distance over.
    if (duration == 0 || interval == 0 || interval > duration || GetPosition() >= target) {
        // This replaces a delayed run still going.
        fTimer->SetEnabled(false);
        // If this call came from a handler run inside a tick, that tick compares with the target
        // when it resumes; an old, higher target would switch the timer on again.
        delayedTarget_ = target;
        SetPosition(target);
        return;
    }
    fTimer->SetEnabled(false);
    fTimer->SetInterval(interval);
    delayedTarget_ = target;
    // The interval is at most the duration here, so there is at least one tick and the division
    // below cannot be by zero. From 0 to 100 in 1000 ms with ticks of 100 ms this gives 10 ticks
    // of 10.
    unsigned ticks = duration / interval;
    delayedStep_ = (target - GetPosition()) / static_cast<int>(ticks);
    fTimer->SetEnabled(true);
}

void TProgressDLG::PositionChanged() {
    if (Application) Application->ProcessMessages();
    ThrowIfUserCancel();
    if (OnMaxPosition && GetPosition() >= GetMax()) OnMaxPosition(this);
}

void TProgressDLG::ThrowIfUserCancel() const {
    // Without throw-on-cancel the mark is only kept, and the caller has to ask GetUserCancel.
    if (throwOnCancel_ && userCancel_) throw kProgressUserCancel;
}

void TProgressDLG::SetText1(const UnicodeString& text) {
    // An unchanged text returns without processing messages, so repeated calls in a loop cost
    // little. A changed text processes them but does not check the cancel mark.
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
    if (BTL::ProgressLayout::ShowPanel(this, panel, show)) InitControls();
}

void TProgressDLG::AlignPanels() { BTL::ProgressLayout::AlignPanels(this, fPanel1, {fPanel2, fPanel3, fPanel4, fPanel5}); }

void TProgressDLG::InitControls() { PlaceButtons(fPanel5, fBtn_Ok, fBtn_Cancel); }

void TProgressDLG::SetLinesHeight(int height) {
    int diff = height - fPanel4->GetHeight();
    fPanel4->SetHeight(height);
    if (fPanel4->GetVisible()) SetHeight(GetHeight() + diff);
}

void TProgressDLG::FormShow(TObject*) {
    BTL::AHourGlassCursor::Disable();
    // The captions are fetched at every show, replacing whatever was set on the buttons before.
    fBtn_Cancel->SetCaption(I18N_Value(u"ids_BTL", u"kIDS_ProgBarCancel"));
    fBtn_Ok->SetCaption(I18N_Value(u"ids_BTL", u"kIDS_ProgBarOk"));
}

void TProgressDLG::FormHide(TObject*) { BTL::AHourGlassCursor::Enable(); }

// Unlike SetUserCancel, this also switches the timer off.
void TProgressDLG::MarkUserCancel() {
    userCancel_ = true;
    fTimer->SetEnabled(false);
}

void TProgressDLG::FormClose(TObject*, TCloseAction& action) {
    // Other close actions, such as caNone and caMinimize, leave the phase running.
    if (action == caHide || action == caFree) MarkUserCancel();
}

void TProgressDLG::fTimerTimer(TObject*) {
    // The handler runs before the position is looked at, so it may still set a new target for this
    // tick.
    OnTimer(this);
    if (GetPosition() < delayedTarget_) {
        // Off while the step runs, so that its message processing cannot re-enter the tick.
        fTimer->SetEnabled(false);
        IncPosition(delayedStep_);
        // The step is rounded down, so the last one can overshoot: on a bar up to 200, a target of
        // 105 with steps of 10 reaches 110 at the eleventh tick and is put back to 105. Setting
        // the bar directly avoids a second notification.
        if (GetPosition() > delayedTarget_) fProgressBar->SetPosition(delayedTarget_);
    }
    // Not reached when IncPosition throws the cancel, which leaves the timer off.
    fTimer->SetEnabled(GetPosition() < delayedTarget_);
}

void TProgressDLG::fBtn_CancelClick(TObject*) {
    // The mark is set before the handler is called, so a handler that wants the work to go on can
    // clear it with SetUserCancel.
    MarkUserCancel();
    OnUserCancel(this);
}

void TProgressDLG::fBtn_OkClick(TObject*) {
    MarkUserCancel();
    OnUserOk(this);
}
