/*
 * Keeps the true 64-bit position and maximum beside the bar and converts them whenever the bar is
 * set. A phase runs through Prepare, Start, any number of steps and Stop; each notifying step ends
 * in PositionChanged, which lets the message loop run and then acts on the cancel mark. Buttons
 * and close box only set that mark, so a cancel takes effect at a later check and not inside the
 * click. Since steps process messages, handlers can run in the middle of the caller's loop.
 */
#include "baselib/forms/U_btl_progress64dlg.h"

#include <algorithm>

#include "baselib/forms/BTL_HourGlassCursor.h"
#include "baselib/forms/BTL_ProgressLayout.h"

int TProgress64DLG::smTop = 0;

TProgress64DLG* Progress64DLG = nullptr;
BTL::GAuto_FormCreator<TProgress64DLG> gProgress64DLG(Progress64DLG, false, false);

using namespace BTL::ProgressLayout;

namespace {
constexpr int64_t kBarMax = 2147483647;
}

namespace BTL {

// The scale is the number of thousandths of a position that make up one bar unit: a maximum of
// 4294967294, twice kBarMax, gives 2000. A maximum just above kBarMax already gives 1000, so 0 is
// free to mean that no scaling is needed.
int64_t Progress64Scale(int64_t max) {
    if (max <= kBarMax) return 0;
    // max * 1000 / kBarMax, split so that no product leaves 64 bits.
    return max / kBarMax * 1000 + max % kBarMax * 1000 / kBarMax;
}

int Progress64BarPosition(int64_t position, int64_t scale) {
    if (scale == 0) return static_cast<int>(std::clamp<int64_t>(position, INT32_MIN, kBarMax));
    if (position <= 0) return 0;
    int64_t whole = position / scale;
    // From 2147484 whole scales on, the product with 1000 would lie past kBarMax, so the bar is
    // simply full.
    if (whole >= kBarMax / 1000 + 1) return static_cast<int>(kBarMax);
    int64_t bar = whole * 1000 + position % scale * 1000 / scale;
    // The scale is rounded down, so the end can come out too high: with maximum and position
    // 2147483648 the scale is 1000 and the bar value 2147483648, one more than the bar can hold.
    return static_cast<int>(std::min(bar, kBarMax));
}

}  // namespace BTL

TProgress64DLG::TProgress64DLG(TComponent* owner) : TForm(owner) {
    SetName(u"Progress64DLG");
    auto c = Build(this, {394, 378, 48, 396, 259, u"Panel1", u"Panel2", u"Bevel1"});
    fPanel1 = c.barPanel;
    fProgressBar = c.bar;
    fPanel2 = c.text1Panel;
    fLabel1 = c.label1;
    fPanel3 = c.text2Panel;
    fLabel2 = c.label2;
    fPanel4 = c.linesPanel;
    Panel1 = c.spacer1;
    Panel2 = c.spacer2;
    fMemo = c.memo;
    fPanel5 = c.buttonPanel;
    Bevel1 = c.bevel;
    fBtn_Ok = c.ok;
    fBtn_Cancel = c.cancel;
    OnShow = TNotifyEvent(this, &TProgress64DLG::FormShow);
    OnHide = TNotifyEvent(this, &TProgress64DLG::FormHide);
    OnClose = TCloseEvent(this, &TProgress64DLG::FormClose);
    fBtn_Ok->OnClick = TNotifyEvent(this, &TProgress64DLG::fBtn_OkClick);
    fBtn_Cancel->OnClick = TNotifyEvent(this, &TProgress64DLG::fBtn_CancelClick);
    SetActiveControl(fBtn_Cancel);
    // This needs fProgressBar to be assigned already, and brings the bar in line with the initial
    // max_.
    setMax(100);
}

void TProgress64DLG::Prepare(int64_t max, bool throwOnCancel, bool showCancel, const UnicodeString& caption,
                             const UnicodeString& text1, const UnicodeString& text2, const UnicodeString& linesText,
                             int width) {
    fMemo->GetLines()->Clear();
    if (!linesText.IsEmpty()) fMemo->GetLines()->Text(linesText);
    DoPrepare(max, throwOnCancel, showCancel, caption, text1, text2, !linesText.IsEmpty(), width);
}

void TProgress64DLG::Prepare(int64_t max, bool throwOnCancel, bool showCancel, const UnicodeString& caption,
                             const UnicodeString& text1, const UnicodeString& text2, TStrings* lines, int width) {
    fMemo->GetLines()->Clear();
    // A null list hides the lines box, while an empty list still shows it; the overload taking a
    // text hides it for an empty text.
    if (lines) fMemo->GetLines()->Assign(static_cast<const TObject*>(lines));
    DoPrepare(max, throwOnCancel, showCancel, caption, text1, text2, lines != nullptr, width);
}

void TProgress64DLG::DoPrepare(int64_t max, bool throwOnCancel, bool showCancel, const UnicodeString& caption,
                               const UnicodeString& text1, const UnicodeString& text2, bool showLines, int width) {
    // The mark of a cancelled earlier phase is cleared before the first notification, so that
    // the new phase does not throw the old cancel.
    userCancel_ = false;
    setMax(max);
    setPosition(0);
    // setPosition has processed messages, and a click handled there may have set the mark again.
    // Up to this point the previous phase's throwOnCancel_ is still in force.
    userCancel_ = false;
    throwOnCancel_ = throwOnCancel;
    SetCaption(caption.IsEmpty() && Application ? Application->GetTitle() : caption);
    fLabel1->SetCaption(text1);
    fLabel2->SetCaption(text2);
    setProgressBar(max != 0);
    setShowText1(!text1.IsEmpty());
    setShowText2(!text2.IsEmpty());
    setShowLines(showLines);
    setShowCancel(showCancel);
    if (width != 0) SetWidth(width);
    AlignPanels();
    BTL::ProgressLayout::PlaceOnScreen(this, smTop);
}

void TProgress64DLG::Start(int64_t max) {
    userCancel_ = false;
    setPosition(0);
    // A maximum of 0 keeps the range and the bar's visibility as Prepare left them.
    if (max != 0) {
        setMax(max);
        setProgressBar(true);
    }
    userCancel_ = false;
    Show();
    InitControls();
    if (Application) Application->ProcessMessages();
}

void TProgress64DLG::Stop() {
    // The bar is filled without PositionChanged, so that ending a phase neither throws a pending
    // cancel nor calls OnMaxPosition. The messages processed next let the full bar be painted
    // before the window hides.
    SetProgressBarPosition(max_);
    if (Application) Application->ProcessMessages();
    Hide();
}

void TProgress64DLG::setMax(int64_t max) {
    max_ = max;
    // The scale must be renewed together with the maximum, because later positions are converted
    // with it. The bar's current position is not converted anew here.
    scale_ = BTL::Progress64Scale(max);
    fProgressBar->SetMax(scale_ == 0 ? static_cast<int>(std::max<int64_t>(max, INT32_MIN)) : static_cast<int>(kBarMax));
}

void TProgress64DLG::SetProgressBarPosition(int64_t position) {
    position_ = position;
    fProgressBar->SetPosition(BTL::Progress64BarPosition(position, scale_));
}

void TProgress64DLG::setPosition(int64_t position) {
    SetProgressBarPosition(position);
    PositionChanged();
}

void TProgress64DLG::IncPosition(int delta) { setPosition(position_ + delta); }

bool TProgress64DLG::IncPositionModulo(int n) {
    // With fewer than ten notifications in the whole range, every step notifies: for a maximum of
    // 1000, n = 100 still counts and n = 101 does not. The same branch keeps an n of 0 away from
    // the modulo below, and the cast keeps the product from overflowing an int.
    if (static_cast<int64_t>(n) * 10 > max_ || n <= 0) {
        IncPosition(1);
        return true;
    }
    ++position_;
    if (position_ % n != 0) return false;
    PositionChanged();
    return true;
}

void TProgress64DLG::PositionChanged() {
    // One step past and back, so that the bar repaints at once instead of animating.
    int bar = fProgressBar->GetPosition();
    fProgressBar->SetPosition(bar + 1);
    fProgressBar->SetPosition(bar - 1);
    fProgressBar->SetPosition(bar);
    if (Application) Application->ProcessMessages();
    // The check follows the message processing so that a click just handled counts at once. A
    // thrown cancel skips OnMaxPosition, which otherwise is called at every notification at or
    // past the maximum, not just the first.
    ThrowIfUserCancel();
    if (OnMaxPosition && position_ >= max_) OnMaxPosition(this);
}

void TProgress64DLG::ThrowIfUserCancel() const {
    if (throwOnCancel_ && userCancel_) throw kProgressUserCancel;
}

UnicodeString TProgress64DLG::getText(int index) const {
    if (index == 1) return getText1();
    if (index == 2) return getText2();
    return UnicodeString();
}

void TProgress64DLG::setText(int index, const UnicodeString& text) {
    if (index == 1) setText1(text);
    else if (index == 2) setText2(text);
}

void TProgress64DLG::setText1(const UnicodeString& text) {
    if (text == fLabel1->GetCaption()) return;
    fLabel1->SetCaption(text);
    if (Application) Application->ProcessMessages();
}

void TProgress64DLG::setText2(const UnicodeString& text) {
    if (text == fLabel2->GetCaption()) return;
    fLabel2->SetCaption(text);
    if (Application) Application->ProcessMessages();
}

void TProgress64DLG::setShowOk(bool show) {
    fBtn_Ok->SetVisible(show);
    // The button panel stays as long as either button is visible. InitControls is called again
    // because SetShowPanel calls it only when ShowPanel reports true, and one button may change
    // while the panel stays.
    SetShowPanel(fPanel5, fBtn_Ok->GetVisible() || fBtn_Cancel->GetVisible());
    InitControls();
}

void TProgress64DLG::setShowCancel(bool show) {
    fBtn_Cancel->SetVisible(show);
    SetShowPanel(fPanel5, fBtn_Ok->GetVisible() || fBtn_Cancel->GetVisible());
    InitControls();
    TBorderIcons icons = GetBorderIcons();
    if (show) icons << biSystemMenu;
    else icons >> biSystemMenu;
    SetBorderIcons(icons);
}

void TProgress64DLG::SetShowPanel(TPanel* panel, bool show) {
    if (BTL::ProgressLayout::ShowPanel(this, panel, show)) InitControls();
}

void TProgress64DLG::setLinesHeight(int height) {
    int diff = height - fPanel4->GetHeight();
    fPanel4->SetHeight(height);
    // A hidden lines box only takes on the new height. A visible one going from 100 to 150 makes
    // the form 50 higher, so the other panels keep their room.
    if (fPanel4->GetVisible()) SetHeight(GetHeight() + diff);
}

void TProgress64DLG::AlignPanels() { BTL::ProgressLayout::AlignPanels(this, fPanel1, {fPanel2, fPanel3, fPanel4, fPanel5}); }

void TProgress64DLG::InitControls() { PlaceButtons(fPanel5, fBtn_Ok, fBtn_Cancel); }

void TProgress64DLG::FormShow(TObject*) { BTL::AHourGlassCursor::Disable(); }

void TProgress64DLG::FormHide(TObject*) { BTL::AHourGlassCursor::Enable(); }

void TProgress64DLG::FormClose(TObject*, TCloseAction& action) {
    // Closing the window counts as a cancel but does not call OnUserCancel. Stop uses Hide, which
    // raises no close event, so a normal end leaves the mark alone.
    if (action == caHide || action == caFree) userCancel_ = true;
}

void TProgress64DLG::fBtn_CancelClick(TObject*) {
    userCancel_ = true;
    OnUserCancel(this);
}

void TProgress64DLG::fBtn_OkClick(TObject*) {
    // Ok sets the same mark as Cancel, so in a phase that throws on cancel the next notifying step
    // throws after Ok too.
    userCancel_ = true;
    OnUserOk(this);
}
