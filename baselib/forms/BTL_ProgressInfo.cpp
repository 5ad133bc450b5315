/*
 * Gives progress reporting its default sequence and a sink that forwards to a TProgress64DLG. The
 * base Prepare, Start and indexed text calls work through the virtual setters, so a sink that
 * overrides just the setters still receives the whole sequence. The dialog sink hands Prepare and
 * Start to its dialog instead. Callers obtain a sink from Get, which returns either the one the
 * application registered or a single dialog sink kept for the whole process.
 */
#include "baselib/forms/BTL_ProgressInfo.h"

#include <memory>

#include "baselib/forms/U_btl_progress64dlg.h"

namespace BTL {

AProgressInfo* AProgressInfo::InvisibleProgressInfo = nullptr;

namespace {
// Made on the first request for a dialog; its dialog belongs to the application.
std::unique_ptr<CProgressInfoDialog>& DialogSink() {
    static std::unique_ptr<CProgressInfoDialog> sink;
    return sink;
}
}  // namespace

// The two flags and the width are ignored here. The message is emptied too, so none is left over
// from an earlier operation.
void AProgressInfo::Prepare(int64_t max, bool, bool, const UnicodeString& caption, const UnicodeString& text1,
                            const UnicodeString& text2, const UnicodeString& linesText, int) {
    setMax(max);
    setPosition(0);
    setCaption(caption);
    setText1(text1);
    setText2(text2);
    setTextLines(linesText);
    setMessage(UnicodeString());
}

void AProgressInfo::Prepare(int64_t max, bool throwOnCancel, bool showCancel, const UnicodeString& caption,
                            const UnicodeString& text1, const UnicodeString& text2, TStrings* lines, int width) {
    // The qualified name calls the base version without virtual dispatch, so a class that
    // overrides the text overload must override this one as well, as CProgressInfoDialog does.
    // Null lines count as empty text.
    AProgressInfo::Prepare(max, throwOnCancel, showCancel, caption, text1, text2,
                           lines ? lines->Text() : UnicodeString(), width);
}

void AProgressInfo::Start(int64_t max) {
    setPosition(0);
    // A max of 0 keeps the range already set: after Prepare with 500, Start(0) goes back to
    // position 0 of 500, while Start(200) makes the range 200.
    if (max != 0) setMax(max);
}

UnicodeString AProgressInfo::getText(int index) const {
    if (index == 1) return getText1();
    if (index == 2) return getText2();
    return UnicodeString();
}

void AProgressInfo::setText(int index, const UnicodeString& text) {
    if (index == 1) setText1(text);
    else if (index == 2) setText2(text);
}

void AProgressInfo::SetText_V(int index, const UnicodeString& format, const FormatArgs& args) {
    setText(index, FormatOutsideText(format, args, 0, "AProgressInfo::SetText_V"));
}

AProgressInfo* AProgressInfo::Get(bool withDialog) {
    if (!withDialog) return InvisibleProgressInfo;
    auto& sink = DialogSink();
    if (!sink) sink = std::make_unique<CProgressInfoDialog>(Application);
    // Clears a cancel left from the previous operation. Fetch the sink once per operation, since
    // another call midway would also wipe out a cancel the user has just made.
    sink->ResetUserCancel();
    return sink.get();
}

// The message calls are not overridden, so a message set on this sink is dropped by the base.
CProgressInfoDialog::CProgressInfoDialog(TComponent* owner) : owner_(owner), dialog_(new TProgress64DLG(owner)) {}

CProgressInfoDialog::~CProgressInfoDialog() {
    // Under the VCL's rule an owner destroys its components, so deleting an owned dialog here
    // would free it twice. Without an owner, the sink itself must delete it.
    if (!owner_) delete dialog_;
}

void CProgressInfoDialog::ResetUserCancel() { dialog_->setUserCancel(false); }
int64_t CProgressInfoDialog::getMax() const { return dialog_->getMax(); }
void CProgressInfoDialog::setMax(int64_t max) { dialog_->setMax(max); }
int64_t CProgressInfoDialog::getPosition() const { return dialog_->getPosition(); }
void CProgressInfoDialog::setPosition(int64_t position) { dialog_->setPosition(position); }
UnicodeString CProgressInfoDialog::getCaption() const { return dialog_->GetCaption(); }
void CProgressInfoDialog::setCaption(const UnicodeString& caption) { dialog_->SetCaption(caption); }
UnicodeString CProgressInfoDialog::getText1() const { return dialog_->getText1(); }
void CProgressInfoDialog::setText1(const UnicodeString& text) { dialog_->setText1(text); }
UnicodeString CProgressInfoDialog::getText2() const { return dialog_->getText2(); }
void CProgressInfoDialog::setText2(const UnicodeString& text) { dialog_->setText2(text); }
UnicodeString CProgressInfoDialog::getTextLines() const { return dialog_->getLines()->Text(); }
void CProgressInfoDialog::setTextLines(const UnicodeString& text) { dialog_->getLines()->Text(text); }
bool CProgressInfoDialog::getUserCancel() const { return dialog_->getUserCancel(); }

void CProgressInfoDialog::Prepare(int64_t max, bool throwOnCancel, bool showCancel, const UnicodeString& caption,
                                  const UnicodeString& text1, const UnicodeString& text2,
                                  const UnicodeString& linesText, int width) {
    dialog_->Prepare(max, throwOnCancel, showCancel, caption, text1, text2, linesText, width);
}

void CProgressInfoDialog::Prepare(int64_t max, bool throwOnCancel, bool showCancel, const UnicodeString& caption,
                                  const UnicodeString& text1, const UnicodeString& text2, TStrings* lines,
                                  int width) {
    dialog_->Prepare(max, throwOnCancel, showCancel, caption, text1, text2, lines, width);
}

void CProgressInfoDialog::Start(int64_t max) { dialog_->Start(max); }
void CProgressInfoDialog::Stop() { dialog_->Stop(); }
void CProgressInfoDialog::IncPosition() { dialog_->IncPosition(1); }

}  // namespace BTL
