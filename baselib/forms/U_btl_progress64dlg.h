// The progress window for ranges beyond the bar's 32-bit scale (byte counts, file sizes): the
// maximum and position are 64-bit and are mapped onto the bar. A counting mode notifies only
// every n-th step; the Cancel button also governs the window's close box.
#pragma once

#include <cstdint>

#include "baselib/forms/BTL_FormCreator.h"
#include "baselib/forms/CheckedFormat.h"
#include "baselib/forms/Ctl_label.h"
#include "baselib/forms/EProgressException.h"
#include "baselib/forms/U_btl_progressdlg.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

namespace BTL {
// The bar's scale for a 64-bit maximum (0 when the maximum fits the bar) and the bar position
// of a 64-bit position on that scale; computed without a product that can overflow.
int64_t Progress64Scale(int64_t max);
int Progress64BarPosition(int64_t position, int64_t scale);
}  // namespace BTL

class TProgress64DLG : public TForm {
    ZENTA_CLASS(TProgress64DLG, TForm)
public:
    explicit TProgress64DLG(TComponent* owner = nullptr);

    TPanel* fPanel1;
    TProgressBar* fProgressBar;
    TPanel* fPanel2;
    TCTL_Label* fLabel1;
    TPanel* fPanel3;
    TCTL_Label* fLabel2;
    TPanel* fPanel4;
    TPanel* Panel1;
    TPanel* Panel2;
    TMemo* fMemo;
    TPanel* fPanel5;
    TBevel* Bevel1;
    TButton* fBtn_Ok;
    TButton* fBtn_Cancel;

    FPtr_ControlButtonClick OnMaxPosition;
    FPtr_ControlButtonClick OnUserOk;
    FPtr_ControlButtonClick OnUserCancel;

    void Prepare(int64_t max, bool throwOnCancel, bool showCancel, const UnicodeString& caption,
                 const UnicodeString& text1, const UnicodeString& text2, const UnicodeString& linesText, int width);
    void Prepare(int64_t max, bool throwOnCancel, bool showCancel, const UnicodeString& caption,
                 const UnicodeString& text1, const UnicodeString& text2, TStrings* lines, int width);
    void DoPrepare(int64_t max, bool throwOnCancel, bool showCancel, const UnicodeString& caption,
                   const UnicodeString& text1, const UnicodeString& text2, bool showLines, int width);
    void Start(int64_t max);
    void Stop();
    static void SetTop(int top) { smTop = top; }

    int64_t getMax() const { return max_; }
    void setMax(int64_t max);
    int64_t getPosition() const { return position_; }
    void setPosition(int64_t position);
    void SetProgressBarPosition(int64_t position);
    void IncPosition(int delta);
    // Counts one step; notifies (and answers true) only at every n-th, unless the range is
    // short enough for every step to show.
    bool IncPositionModulo(int n);
    void PositionChanged();
    int64_t getBarScale() const { return scale_; }

    void ThrowIfUserCancel() const;
    void UserCancelClick() { fBtn_CancelClick(fBtn_Cancel); }
    bool getUserCancel() const { return userCancel_; }
    void setUserCancel(bool on) { userCancel_ = on; }

    void IncPositionExt(int delta, int index, const UnicodeString& text) {
        IncPosition(delta);
        setText(index, text);
    }
    template <class F, class... A>
    void IncPositionExt_VA(int delta, int index, const F& format, const A&... args) {
        IncPosition(delta);
        SetText_VA(index, format, args...);
    }

    UnicodeString getText(int index) const;
    void setText(int index, const UnicodeString& text);
    UnicodeString getText1() const { return fLabel1->GetCaption(); }
    void setText1(const UnicodeString& text);
    UnicodeString getText2() const { return fLabel2->GetCaption(); }
    void setText2(const UnicodeString& text);
    // printf-style, the arguments checked against the format (CheckedFormat.h).
    void SetText_V(int index, const UnicodeString& format, const BTL::FormatArgs& args) {
        setText(index, BTL::FormatOutsideText(format, args, 0, "TProgress64DLG::SetText_V"));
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
    TStrings* getLines() const { return fMemo->GetLines(); }

    void setProgressBar(bool show) { SetShowPanel(fPanel1, show); }
    void setShowText1(bool show) { SetShowPanel(fPanel2, show); }
    void setShowText2(bool show) { SetShowPanel(fPanel3, show); }
    void setShowLines(bool show) { SetShowPanel(fPanel4, show); }
    bool getShowOk() const { return fPanel5->GetVisible() && fBtn_Ok->GetVisible(); }
    void setShowOk(bool show);
    bool getShowCancel() const { return fPanel5->GetVisible() && fBtn_Cancel->GetVisible(); }
    void setShowCancel(bool show);
    void SetShowPanel(TPanel* panel, bool show);
    void setLinesHeight(int height);
    void AlignPanels();
    void InitControls();

    void FormShow(TObject* sender);
    void FormHide(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void fBtn_CancelClick(TObject* sender);
    void fBtn_OkClick(TObject* sender);

private:
    bool userCancel_ = false;
    bool throwOnCancel_ = false;
    int64_t max_ = 100;
    int64_t position_ = 0;
    int64_t scale_ = 0;
    static int smTop;
};

extern TProgress64DLG* Progress64DLG;
extern BTL::GAuto_FormCreator<TProgress64DLG> gProgress64DLG;

namespace BTL {

// A private 64-bit progress dialog owned by the object; without its form every operation does
// nothing.
class CProgress64Dialog : public GProgressDialogPtr<TProgress64DLG, int64_t> {
public:
    using GProgressDialogPtr::GProgressDialogPtr;
};

}  // namespace BTL
