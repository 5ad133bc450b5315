// The standard controls: labels, edits, buttons, check boxes and radio buttons.
#pragma once

#include "platform/vcl/Controls.h"

class TCustomLabel : public TGraphicControl {
    ZENTA_CLASS(TCustomLabel, TGraphicControl)
public:
    explicit TCustomLabel(TComponent* owner = nullptr);

    TAlignment GetAlignment() const { return alignment_; }
    void SetAlignment(TAlignment v);
    TTextLayout GetLayout() const { return layout_; }
    void SetLayout(TTextLayout v);
    bool GetTransparent() const { return transparent_; }
    void SetTransparent(bool v);
    bool GetWordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);

    // The text as drawn and measured.
    virtual UnicodeString DisplayText() const { return GetCaption(); }
    void Paint() override;
    UnicodeString Describe() const override { return DisplayText(); }

protected:
    void AdjustSize() override;
    void TextChanged() override { Repaint(); }

private:
    TAlignment alignment_ = taLeftJustify;
    TTextLayout layout_ = tlTop;
    bool transparent_ = false;
    bool wordWrap_ = false;
};

class TLabel : public TCustomLabel {
    ZENTA_CLASS(TLabel, TCustomLabel)
public:
    explicit TLabel(TComponent* owner = nullptr) : TCustomLabel(owner) {}
};

class TCustomEdit : public TWinControl {
    ZENTA_CLASS(TCustomEdit, TWinControl)
public:
    explicit TCustomEdit(TComponent* owner = nullptr);

    void SetText(const UnicodeString& v) override;
    bool GetReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    int GetMaxLength() const { return maxLength_; }
    void SetMaxLength(int v) { maxLength_ = v < 0 ? 0 : v; }
    char16_t GetPasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char16_t v) { passwordChar_ = v; }
    bool GetModified() const { return modified_; }
    void SetModified(bool v) { modified_ = v; }
    int GetSelStart() const { return selStart_; }
    void SetSelStart(int v);
    int GetSelLength() const { return selLength_; }
    void SetSelLength(int v);
    void SelectAll();
    void Clear() { SetText(UnicodeString()); }
    // Text typed by a user: inserted at the caret over the selection, within MaxLength.
    void TypeText(const UnicodeString& text);

    void DriverAction(const std::string& verb, const UnicodeString& value) override;
    UnicodeString Describe() const override;

    TNotifyEvent OnChange;

protected:
    virtual void Change() { OnChange(this); }

private:
    bool readOnly_ = false;
    int maxLength_ = 0;
    char16_t passwordChar_ = 0;
    bool modified_ = false;
    int selStart_ = 0;
    int selLength_ = 0;
};

class TEdit : public TCustomEdit {
    ZENTA_CLASS(TEdit, TCustomEdit)
public:
    explicit TEdit(TComponent* owner = nullptr) : TCustomEdit(owner) {}
};

class TButtonControl : public TWinControl {
    ZENTA_CLASS(TButtonControl, TWinControl)
public:
    explicit TButtonControl(TComponent* owner = nullptr) : TWinControl(owner) { SetTabStop(true); }
};

class TButton : public TButtonControl {
    ZENTA_CLASS(TButton, TButtonControl)
public:
    explicit TButton(TComponent* owner = nullptr);

    TModalResult GetModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult v) { modalResult_ = v; }
    bool GetDefault() const { return default_; }
    void SetDefault(bool v) { default_ = v; }
    bool GetCancel() const { return cancel_; }
    void SetCancel(bool v) { cancel_ = v; }

    // The form takes the button's modal result, then OnClick runs.
    void Click() override;
    void DriverAction(const std::string& verb, const UnicodeString& value) override;
    UnicodeString Describe() const override { return u"<" + GetCaption() + u">"; }
    bool IsButton() const override { return true; }

private:
    TModalResult modalResult_ = mrNone;
    bool default_ = false;
    bool cancel_ = false;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
ZENTA_ENUM_INFO(TCheckBoxState, "cbUnchecked", "cbChecked", "cbGrayed");

class TCheckBox : public TButtonControl {
    ZENTA_CLASS(TCheckBox, TButtonControl)
public:
    explicit TCheckBox(TComponent* owner = nullptr) : TButtonControl(owner) {}

    bool GetChecked() const { return state_ == cbChecked; }
    void SetChecked(bool v) { SetState(v ? cbChecked : cbUnchecked); }
    TCheckBoxState GetState() const { return state_; }
    // A change of state runs OnClick, as a click would.
    void SetState(TCheckBoxState v);
    bool GetAllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool v) { allowGrayed_ = v; }

    void DriverAction(const std::string& verb, const UnicodeString& value) override;
    UnicodeString Describe() const override;

private:
    TCheckBoxState state_ = cbUnchecked;
    bool allowGrayed_ = false;
};

class TRadioButton : public TButtonControl {
    ZENTA_CLASS(TRadioButton, TButtonControl)
public:
    explicit TRadioButton(TComponent* owner = nullptr) : TButtonControl(owner) {}

    bool GetChecked() const { return checked_; }
    // Checking one unchecks the other radio buttons of the same parent.
    void SetChecked(bool v);

    void DriverAction(const std::string& verb, const UnicodeString& value) override;
    UnicodeString Describe() const override;

private:
    bool checked_ = false;
};

// "true", "1", "yes", "on" (any letter case) are true; "false", "0", "no", "off" false;
// anything else raises EConvertError.
bool DriverBool(const UnicodeString& value);
