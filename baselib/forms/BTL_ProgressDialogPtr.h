// A private progress dialog owned by the object, for either progress window: every operation
// goes to the object's own form and does nothing (or answers the default) while it does not
// exist. Count is the window's position type; without a form the position answers its largest
// value and the maximum 2147483647.
#pragma once

#include <limits>

#include "baselib/forms/BTL_FormCreator.h"
#include "baselib/forms/CheckedFormat.h"
#include "platform/vcl/UnicodeString.h"

class TStrings;

namespace BTL {

template <class TDlg, class Count>
class GProgressDialogPtr : public GAuto_FormPtr<TDlg> {
public:
    explicit GProgressDialogPtr(bool createNow = true) {
        if (createNow) this->CreateForm();
    }
    void Prepare(Count max, bool throwOnCancel, bool showCancel, const UnicodeString& caption,
                 const UnicodeString& text1, const UnicodeString& text2, TStrings* lines, int width) {
        if (Form()) Form()->Prepare(max, throwOnCancel, showCancel, caption, text1, text2, lines, width);
    }
    void Start(Count max) {
        if (Form()) Form()->Start(max);
    }
    void Stop() {
        if (Form()) Form()->Stop();
    }
    void ThrowIfUserCancel() const {
        if (Form()) Form()->ThrowIfUserCancel();
    }
    void IncPosition(int delta) {
        if (Form()) Form()->IncPosition(delta);
    }
    // Only for a window that counts in steps.
    bool IncPositionModulo(int n)
        requires requires(TDlg* f) { f->IncPositionModulo(n); }
    {
        return Form() ? Form()->IncPositionModulo(n) : false;
    }
    template <class F>
    void SetText_V(int index, const F& format, const BTL::FormatArgs& args) {
        if (Form()) Form()->SetText_V(index, format, args);
    }
    template <class F, class... A>
    void SetText_VA(int index, const F& format, const A&... args) {
        if (Form()) Form()->SetText_VA(index, format, args...);
    }
    void UserCancelClick() {
        if (Form()) Form()->UserCancelClick();
    }
    void setWidth(int width) {
        if (Form()) Form()->SetWidth(width);
    }
    int getWidth() const { return Form() ? Form()->GetWidth() : 0; }

    // The two windows name their accessors in two styles (SetMax and setMax); each of these
    // calls the one the window has.
    void setMax(Count max) {
        if (TDlg* f = Form()) {
            if constexpr (requires { f->setMax(max); }) f->setMax(max);
            else f->SetMax(max);
        }
    }
    void setPosition(Count position) {
        if (TDlg* f = Form()) {
            if constexpr (requires { f->setPosition(position); }) f->setPosition(position);
            else f->SetPosition(position);
        }
    }
    void setText1(const UnicodeString& t) {
        if (TDlg* f = Form()) {
            if constexpr (requires { f->setText1(t); }) f->setText1(t);
            else f->SetText1(t);
        }
    }
    void setText2(const UnicodeString& t) {
        if (TDlg* f = Form()) {
            if constexpr (requires { f->setText2(t); }) f->setText2(t);
            else f->SetText2(t);
        }
    }
    void setUserCancel(bool on) {
        if (TDlg* f = Form()) {
            if constexpr (requires { f->setUserCancel(on); }) f->setUserCancel(on);
            else f->SetUserCancel(on);
        }
    }
    Count getMax() const {
        const TDlg* f = Form();
        if (!f) return 2147483647;
        if constexpr (requires { f->getMax(); }) return f->getMax();
        else return f->GetMax();
    }
    Count getPosition() const {
        const TDlg* f = Form();
        if (!f) return std::numeric_limits<Count>::max();
        if constexpr (requires { f->getPosition(); }) return f->getPosition();
        else return f->GetPosition();
    }
    UnicodeString getText1() const {
        const TDlg* f = Form();
        if (!f) return UnicodeString();
        if constexpr (requires { f->getText1(); }) return f->getText1();
        else return f->GetText1();
    }
    UnicodeString getText2() const {
        const TDlg* f = Form();
        if (!f) return UnicodeString();
        if constexpr (requires { f->getText2(); }) return f->getText2();
        else return f->GetText2();
    }
    bool getUserCancel() const {
        const TDlg* f = Form();
        if (!f) return false;
        if constexpr (requires { f->getUserCancel(); }) return f->getUserCancel();
        else return f->GetUserCancel();
    }

private:
    TDlg* Form() const { return this->get(); }
};

}  // namespace BTL
