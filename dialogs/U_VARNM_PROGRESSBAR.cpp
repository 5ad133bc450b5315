/*
 * Sets up the base progress form for each phase of a task and carries the user's Cancel from the
 * button to the task as a thrown value. A caller prepares a phase, calls StartPhase, steps the bar
 * while it works and ends with StopPhase. Window and task share one thread, so a click on Cancel
 * gets through only while messages are pumped. The click just marks the cancel; a later checking
 * step turns the mark into the exception. Preparing or starting another phase does not lose a mark
 * that is still pending.
 */
#include "dialogs/U_VARNM_PROGRESSBAR.h"

#include <string>

#include "addin/AW_AAddIn.h"
#include "addin/VARN_M_Ci18n.h"
#include "baselib/forms/BTL_HourGlassCursor.h"
#include "dialogs/VARN_M_DialogHelp.h"
#include "dialogs/VARN_M_DialogTexts.h"

namespace texts = VARN_M::texts;

TDLG_PROGRESSBAR* DLG_PROGRESSBAR = nullptr;

namespace {
const char16_t* const kCaption = u"KELDRIX ZENTA";

// The form class is known to the host from the unit's initialisation on.
BTL::GAuto_FormCreator<TDLG_PROGRESSBAR> gDLG_PROGRESSBAR(DLG_PROGRESSBAR, false, false);
// The comma expression makes the registration run as this constant's initialiser; the value is
// true whatever the call does.
const bool kAnnounced = (AW::AAddIn::RegisterFormClass(TDLG_PROGRESSBAR::StaticClass()), true);
}  // namespace

UnicodeString ProgressBarText(int id) { return VARN_M::Text(id); }

TDLG_PROGRESSBAR::TDLG_PROGRESSBAR(TComponent* owner) : TProgressDLG(owner) {
    SetName(u"DLG_PROGRESSBAR");
    SetCaption(u"DLG_PROGRESSBAR");
    SetClientWidth(362);
    // The design is 163 high with the lines box, which the base form has hidden already.
    SetClientHeight(163 - fPanel4->GetHeight());
    SetKeyPreview(true);
    fProgressBar->SetBounds(fProgressBar->GetLeft(), 12, 339, 12);
    fLabel2->GetFont()->SetColor(clBlue);

    FLabel3 = new TLabel(this);
    FLabel3->SetName(u"FLabel3");
    FLabel3->SetParent(fPanel3);
    FLabel3->SetAlignment(taRightJustify);
    FLabel3->GetFont()->SetColor(clBlue);
    FLabel3->SetCaption(u"...");
    // Leaves a gap of 8 to the panel's right edge: with a client width of 300 and a label width of
    // 12, the left edge is 280 and the right edge 292. The caption is set first because the
    // label's width depends on it.
    FLabel3->SetBounds(fPanel3->GetClientWidth() - 8 - FLabel3->GetWidth(), 1, FLabel3->GetWidth(), FLabel3->GetHeight());
    FLabel3->SetAnchors({akTop, akRight});

    FLabel0 = new TLabel(this);
    FLabel0->SetName(u"FLabel0");
    FLabel0->SetParent(fPanel1);
    FLabel0->GetFont()->SetStyle({fsBold});
    FLabel0->SetCaption(u"...");
    FLabel0->SetVisible(false);

    OnShow = TNotifyEvent(this, &TDLG_PROGRESSBAR::FormShow);
    OnHide = TNotifyEvent(this, &TDLG_PROGRESSBAR::FormHide);
    OnClose = TCloseEvent(this, &TDLG_PROGRESSBAR::FormClose);
    fBtn_Cancel->OnClick = TNotifyEvent(this, &TDLG_PROGRESSBAR::fBtn_CancelClick);
    fTimer->OnTimer = TNotifyEvent(this, &TDLG_PROGRESSBAR::fTimerTimer);
    OnKeyDown = TKeyEvent(this, &TDLG_PROGRESSBAR::FormKeyDown);

    fBtn_Ok->SetCaption(ProgressBarText(texts::kProgressOk));
    fBtn_Cancel->SetCaption(ProgressBarText(texts::kCancel));
}

void TDLG_PROGRESSBAR::Pump() {
    // Without an application object this does nothing. Otherwise event handlers, Cancel and the
    // timer among them, can run inside this call, so the form's state may differ afterwards.
    if (Application) Application->ProcessMessages();
}

void TDLG_PROGRESSBAR::PrepareKeepingCancel(int max, bool throwOnCancel, bool showCancel, const UnicodeString& text1,
                                            const UnicodeString& text2) {
    // The mark is saved before Prepare and combined with the one found after it, so a cancel
    // counts whether it came earlier or during the call.
    const bool cancelled = GetUserCancel();
    Prepare(max, throwOnCancel, showCancel, kCaption, text1, text2, nullptr, 0);
    SetUserCancel(cancelled || GetUserCancel());
}

// Phases set up here show the Cancel button and let it throw. With pump false, the new texts wait
// for the next message loop run to be painted.
void TDLG_PROGRESSBAR::Phase(int textId, int max, const UnicodeString& text2, bool pump) {
    PrepareKeepingCancel(max, true, true, ProgressBarText(textId), text2);
    FLabel3->SetCaption(UnicodeString());
    if (pump) Pump();
}

void TDLG_PROGRESSBAR::PrepareDetection() {
    Phase(texts::kSearchingInstrument, 20, u" ", true);
}
void TDLG_PROGRESSBAR::PrepareConnection(int max) {
    Phase(texts::kExchangingData, max, UnicodeString(), true);
}
void TDLG_PROGRESSBAR::PrepareFileRead(int max) {
    Phase(texts::kReadingFile, max, UnicodeString(), true);
}
void TDLG_PROGRESSBAR::PrepareXmlImport(int max) {
    Phase(texts::kReadingXml, max, UnicodeString(), true);
}
void TDLG_PROGRESSBAR::PrepareTranslationRead() {
    Phase(texts::kReadingTranslation, 1000, UnicodeString(), true);
}
void TDLG_PROGRESSBAR::PrepareSequencesRead() {
    Phase(texts::kReadingSequences, 1000, UnicodeString(), true);
}
void TDLG_PROGRESSBAR::PrepareSequencesUpload() {
    Phase(texts::kSendingSequences, 1000, UnicodeString(), true);
}
void TDLG_PROGRESSBAR::PrepareLanguageRead(int max) {
    Phase(texts::kReadingLanguageTexts, max, UnicodeString(), false);
}

void TDLG_PROGRESSBAR::PrepareDatabaseImport(int max) {
    PrepareKeepingCancel(max, true, true, ProgressBarText(texts::kWritingDatabase), UnicodeString());
    // The second text line and the height are set before the single Pump, so the window is first
    // painted in its final layout.
    SetShowText2(true);
    fLabel2->SetCaption(UnicodeString());
    FLabel3->SetCaption(UnicodeString());
    SetHeight(140);
    Pump();
}

void TDLG_PROGRESSBAR::PrepareMeasurementConvert(int max) {
    Phase(texts::kConvertingMeasurements, max, UnicodeString(), false);
}
void TDLG_PROGRESSBAR::PrepareResultWrite(int max) {
    Phase(texts::kWritingResults, max, UnicodeString(), false);
}
void TDLG_PROGRESSBAR::PrepareUploadSetup(int max) {
    Phase(texts::kPreparingTransfer, max, UnicodeString(), false);
}
void TDLG_PROGRESSBAR::PrepareExportCollect(int max) {
    Phase(texts::kCollectingObjects, max, UnicodeString(), false);
}
void TDLG_PROGRESSBAR::PrepareMissingParameters(int max) {
    Phase(texts::kFindingMissingParameters, max, UnicodeString(), false);
}
void TDLG_PROGRESSBAR::PrepareDatabaseUpload(int max) {
    Phase(texts::kSendingDatabase, max, UnicodeString(), false);
}

void TDLG_PROGRESSBAR::PrepareAbort() {
    // With throwing switched off, the checking steps leave a pending cancel alone, so ending the
    // transfer is not itself broken off by it.
    PrepareKeepingCancel(0, false, false, ProgressBarText(texts::kAwaitingAbort), UnicodeString());
    FLabel3->SetCaption(UnicodeString());
    Pump();
}

void TDLG_PROGRESSBAR::StartPhase() {
    BTL::CHourGlassCursorAppStart cursor(true);
    const bool cancelled = GetUserCancel();
    Start(0);
    // Start's own message pump may have seen a Cancel too.
    SetUserCancel(cancelled || GetUserCancel());
    Pump();
}

void TDLG_PROGRESSBAR::StopPhase() {
    Stop();
    // A tick after the end would still move the bar and could throw a cancel when no phase is
    // running.
    fTimer->SetEnabled(false);
}

void TDLG_PROGRESSBAR::StepAndCheckCancel() {
    fProgressBar->SetPosition(GetPosition() + 1);
    // Pumping comes before the check, so a click handled in this very step already ends the task
    // here.
    Pump();
    ThrowPendingCancel();
}

void TDLG_PROGRESSBAR::StepBelowThreeQuarters() {
    // Holds the bar at three quarters for work of unknown length; the pump and the check go on.
    // Multiplying first keeps the integer division useful: a maximum of 10 gives 30 / 4 = 7, so
    // the bar stops at 7.
    if (GetPosition() < GetMax() * 3 / 4) fProgressBar->SetPosition(GetPosition() + 1);
    Pump();
    ThrowPendingCancel();
}

void TDLG_PROGRESSBAR::ThrowPendingCancel() {
    // The order of the test matters: TakeUserCancel clears the mark, so it must run only when the
    // throw will follow.
    if (GetThrowOnCancel() && TakeUserCancel()) throw kProgressUserCancel;
}

bool TDLG_PROGRESSBAR::TakeUserCancel() {
    const bool cancelled = GetUserCancel();
    SetUserCancel(false);
    return cancelled;
}

// For work that must not be interrupted at this point; a cancel stays marked for the next checking
// step.
void TDLG_PROGRESSBAR::StepWithoutCancel() {
    fProgressBar->SetPosition(GetPosition() + 1);
    Pump();
}

void TDLG_PROGRESSBAR::SetPositionNow(int position) {
    fProgressBar->SetPosition(position);
    Pump();
}

void TDLG_PROGRESSBAR::SetDetailText(const UnicodeString& text) {
    fLabel2->SetCaption(text);
    Pump();
}

// The base form's show handling (the library's button texts) is not run: the captions stay.
void TDLG_PROGRESSBAR::FormShow(TObject*) {}

// The constructor made this the form's OnHide handler, so the base form's handling is passed on
// explicitly, as in FormClose.
void TDLG_PROGRESSBAR::FormHide(TObject* sender) { TProgressDLG::FormHide(sender); }

void TDLG_PROGRESSBAR::FormClose(TObject* sender, TCloseAction& action) { TProgressDLG::FormClose(sender, action); }

void TDLG_PROGRESSBAR::fBtn_CancelClick(TObject*) {
    // Nothing is thrown here, inside the message loop; the task ends at a checking step of its own
    // choice.
    MarkUserCancel();
    Pump();
}

// A tick counts as a full step, so it also consumes a pending cancel and throws it.
void TDLG_PROGRESSBAR::fTimerTimer(TObject*) { StepAndCheckCancel(); }

void TDLG_PROGRESSBAR::FormKeyDown(TObject*, WORD& key, TShiftState) { VARN_M::HelpKey(key); }
