// The standard controls: labels, edits, buttons, check boxes and radio buttons.
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/StringList.h"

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
    // bsNone or bsSingle (the default).
    TBorderStyle GetBorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle v) { borderStyle_ = v == bsNone ? bsNone : bsSingle; }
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
    TBorderStyle borderStyle_ = bsSingle;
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
    UnicodeString Describe() const override { return u"<" + GetCaption() + u"> (" + GetName() + u")"; }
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

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
ZENTA_ENUM_INFO(TScrollStyle, "ssNone", "ssHorizontal", "ssVertical", "ssBoth");

// A box of several lines; its text is its lines joined with line breaks.
class TCustomMemo : public TCustomEdit {
    ZENTA_CLASS(TCustomMemo, TCustomEdit)
public:
    explicit TCustomMemo(TComponent* owner = nullptr);
    ~TCustomMemo() override;

    TStrings* GetLines() const { return lines_; }
    void SetLines(TStrings* v) { lines_->Assign(static_cast<const TObject*>(v)); }
    void SetText(const UnicodeString& v) override;
    TScrollStyle GetScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle v) { scrollBars_ = v; }
    bool GetWordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v) { wordWrap_ = v; }
    bool GetBorder() const { return border_; }
    void SetBorder(bool v) { border_ = v; }

    void DriverAction(const std::string& verb, const UnicodeString& value) override;
    UnicodeString Describe() const override;

protected:
    // The text the lines show when they were given this text (a rich edit reads rich text).
    virtual UnicodeString TextOfLines(const UnicodeString& text) const { return text; }

private:
    void LinesChanged();
    TStringList* lines_;
    TScrollStyle scrollBars_ = ssNone;
    bool wordWrap_ = true;
    bool border_ = true;
    bool syncing_ = false;
};

class TMemo : public TCustomMemo {
    ZENTA_CLASS(TMemo, TCustomMemo)
public:
    explicit TMemo(TComponent* owner = nullptr) : TCustomMemo(owner) {}
};

// The rich edit keeps plain text here: its formatting is not kept.
class TRichEdit : public TCustomMemo {
    ZENTA_CLASS(TRichEdit, TCustomMemo)
public:
    explicit TRichEdit(TComponent* owner = nullptr) : TCustomMemo(owner) {}
    // Off (the default): lines given as a rich-text document show the document's text.
    bool GetPlainText() const { return plainText_; }
    void SetPlainText(bool v) { plainText_ = v; }

protected:
    UnicodeString TextOfLines(const UnicodeString& text) const override;

private:
    bool plainText_ = false;
};

// A list of items of which one (or none, -1) is chosen.
class TCustomListControl : public TWinControl {
    ZENTA_CLASS(TCustomListControl, TWinControl)
public:
    explicit TCustomListControl(TComponent* owner = nullptr);
    ~TCustomListControl() override;

    TStrings* GetItems() const { return items_; }
    void SetItems(TStrings* v) { items_->Assign(static_cast<const TObject*>(v)); }
    int GetItemIndex() const { return itemIndex_; }
    // -1 or an index of an item; raises EListError for others.
    virtual void SetItemIndex(int v);
    // Every item goes, and the choice with them.
    virtual void Clear();
    // The chosen item goes; nothing when none is chosen.
    virtual void DeleteSelected();
    // "choose" takes an item's text (any letter case) or, failing that, its 0-based number.
    void DriverAction(const std::string& verb, const UnicodeString& value) override;
    UnicodeString Describe() const override;

    TNotifyEvent OnChange;

protected:
    int FindItem(const UnicodeString& value) const;
    virtual void Chosen() { OnChange(this); }

private:
    TStringList* items_;
    int itemIndex_ = -1;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
ZENTA_ENUM_INFO(TComboBoxStyle, "csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable");

class TComboBox : public TCustomListControl {
    ZENTA_CLASS(TComboBox, TCustomListControl)
public:
    explicit TComboBox(TComponent* owner = nullptr);
    TComboBoxStyle GetStyle() const { return style_; }
    void SetStyle(TComboBoxStyle v) { style_ = v; }
    void SetItemIndex(int v) override;
    // A drop-down list only takes the texts of its items.
    void SetText(const UnicodeString& v) override;
    void DriverAction(const std::string& verb, const UnicodeString& value) override;

private:
    TComboBoxStyle style_ = csDropDown;
};

class TListBox : public TCustomListControl {
    ZENTA_CLASS(TListBox, TCustomListControl)
public:
    explicit TListBox(TComponent* owner = nullptr) : TCustomListControl(owner) {}
};

// A list box with a check box before each item.
class TCheckListBox : public TListBox {
    ZENTA_CLASS(TCheckListBox, TListBox)
public:
    explicit TCheckListBox(TComponent* owner = nullptr) : TListBox(owner) {}
    bool Checked(int index) const;
    void SetChecked(int index, bool on);
    // "check" and "uncheck" take an item's text or number.
    void DriverAction(const std::string& verb, const UnicodeString& value) override;
    UnicodeString Describe() const override;
    TNotifyEvent OnClickCheck;

private:
    std::vector<bool> checked_;
};

// A group of radio buttons made from its items.
class TRadioGroup : public TCustomListControl {
    ZENTA_CLASS(TRadioGroup, TCustomListControl)
public:
    explicit TRadioGroup(TComponent* owner = nullptr) : TCustomListControl(owner) {}
    int GetColumns() const { return columns_; }
    void SetColumns(int v) { columns_ = v < 1 ? 1 : v; }
    UnicodeString Describe() const override;

protected:
    void Chosen() override { Click(); }

private:
    int columns_ = 1;
};

// "true", "1", "yes", "on" (any letter case) are true; "false", "0", "no", "off" false;
// anything else raises EConvertError.
bool DriverBool(const UnicodeString& value);
