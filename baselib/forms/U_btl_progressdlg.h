// The progress window: a caption, a bar, two texts, an optional box of lines and Ok and Cancel
// buttons. Long operations prepare it, show it, advance it and hide it again; every step runs
// the message loop, and a Cancel pressed meanwhile becomes the cancel value of
// EProgressException at the next step of a phase prepared with throw-on-cancel.
#pragma once

#include <vector>

#include "baselib/forms/BTL_FormCreator.h"
#include "baselib/forms/BTL_ProgressDialogPtr.h"
#include "baselib/forms/CheckedFormat.h"
#include "baselib/forms/Ctl_label.h"
#include "baselib/forms/EProgressException.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

using FPtr_ControlButtonClick = TClosure<TObject*>;

class TProgressDLG : public TForm {
    ZENTA_CLASS(TProgressDLG, TForm)
public:
    explicit TProgressDLG(TComponent* owner = nullptr);

    TPanel* fPanel1;
    TProgressBar* fProgressBar;
    TPanel* fPanel2;
    TCTL_Label* fLabel1;
    TPanel* fPanel3;
    TCTL_Label* fLabel2;
    TPanel* fPanel4;
    TPanel* fPanel_Spacer1;
    TPanel* fPanel_Spacer2;
    TMemo* fMemo;
    TPanel* fPanel5;
    TBevel* fBevel1;
    TButton* fBtn_Ok;
    TButton* fBtn_Cancel;
    TTimer* fTimer;

    FPtr_ControlButtonClick OnTimer;
    FPtr_ControlButtonClick OnMaxPosition;
    FPtr_ControlButtonClick OnUserOk;
    FPtr_ControlButtonClick OnUserCancel;

    void Prepare(int max, bool throwOnCancel, bool showCancel, const UnicodeString& caption, const UnicodeString& text1,
                 const UnicodeString& text2, TStrings* lines, int width);
    void Start(int max);
    void Stop();
    static void SetTop(int top) { smTop = top; }

    void SetPosition(int position);
    void IncPosition(int delta);
    // Lets the timer move the bar to target over duration ms in ticks of interval ms; an
    // interval of 0 or one longer than the duration sets the position at once.
    void SetPositionDelayed(int target, unsigned duration, unsigned interval);
    int GetPosition() const { return fProgressBar->GetPosition(); }
    int GetMax() const { return fProgressBar->GetMax(); }
    void SetMax(int max) { fProgressBar->SetMax(max); }
    void StepIt() { fProgressBar->StepIt(); }
    void StepBy(int delta) { fProgressBar->StepBy(delta); }
    void PositionChanged();

    void ThrowIfUserCancel() const;
    void UserCancelClick() { fBtn_CancelClick(fBtn_Cancel); }
    bool GetUserCancel() const { return userCancel_; }
    void SetUserCancel(bool on) { userCancel_ = on; }
    bool GetThrowOnCancel() const { return throwOnCancel_; }

    void SetText1(const UnicodeString& text);
    void SetText2(const UnicodeString& text);
    UnicodeString GetText1() const { return fLabel1->GetCaption(); }
    UnicodeString GetText2() const { return fLabel2->GetCaption(); }
    using TForm::SetText;  // the caption's setter stays callable beside the indexed one
    void SetText(int index, const UnicodeString& text);
    UnicodeString GetText(int index) const;
    // printf-style with an 8-bit or a wide format, the arguments checked against it
    // (CheckedFormat.h): a format that asks for more or other arguments than given is shown
    // unformatted, with a note in the diagnostic output.
    void SetText_V(int index, const UnicodeString& format, const BTL::FormatArgs& args) {
        SetText(index, BTL::FormatOutsideText(format, args, 0, "TProgressDLG::SetText_V"));
    }
    void SetText_V(int index, const char* format, const BTL::FormatArgs& args) {
        SetText_V(index, UnicodeString(AnsiString(format ? format : "")), args);
    }
    template <class... A>
    void SetText_VA(int index, const UnicodeString& format, const A&... args) {
        SetText_V(index, format, {BTL::FormatArg(args)...});
    }
    template <class... A>
    void SetText_VA(int index, const char* format, const A&... args) {
        SetText_V(index, format, {BTL::FormatArg(args)...});
    }
    void IncPositionExt(int delta, int index, const UnicodeString& text) {
        IncPosition(delta);
        SetText(index, text);
    }
    template <class... A>
    void IncPositionExt_VA(int delta, int index, const UnicodeString& format, const A&... args) {
        IncPosition(delta);
        SetText_VA(index, format, args...);
    }

    TStrings* GetLines() const { return fMemo->GetLines(); }
    void SetProgressBar(bool show) { SetShowPanel(fPanel1, show); }
    void SetShowText1(bool show) { SetShowPanel(fPanel2, show); }
    void SetShowText2(bool show) { SetShowPanel(fPanel3, show); }
    void SetShowLines(bool show) { SetShowPanel(fPanel4, show); }
    void SetShowOk(bool show);
    void SetShowCancel(bool show);
    bool GetShowOk() const { return fPanel5->GetVisible() && fBtn_Ok->GetVisible(); }
    bool GetShowCancel() const { return fPanel5->GetVisible() && fBtn_Cancel->GetVisible(); }
    void SetShowPanel(TPanel* panel, bool show);
    void AlignPanels();
    void InitControls();
    void SetLinesHeight(int height);

    void FormShow(TObject* sender);
    void FormHide(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void fTimerTimer(TObject* sender);
    void fBtn_CancelClick(TObject* sender);
    void fBtn_OkClick(TObject* sender);

protected:
    // The cancel mark as the buttons and the close box set it.
    void MarkUserCancel();
    int delayedTarget_ = 0;
    int delayedStep_ = 0;

private:
    bool userCancel_ = false;
    bool throwOnCancel_ = false;
    static int smTop;
};

extern TProgressDLG* ProgressDLG;
extern BTL::GAuto_FormCreator<TProgressDLG> gProgressDLG;

namespace BTL {

// A private progress dialog owned by the object; without its form every operation does nothing.
class CProgressDialog : public GProgressDialogPtr<TProgressDLG, int> {
public:
    using GProgressDialogPtr::GProgressDialogPtr;
};

}  // namespace BTL
