#include "platform/vcl/StdCtrls.h"

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Forms.h"

bool DriverBool(const UnicodeString& value) {
    UnicodeString v = value.Trim().LowerCase();
    if (v == u"true" || v == u"1" || v == u"yes" || v == u"on") return true;
    if (v == u"false" || v == u"0" || v == u"no" || v == u"off") return false;
    throw EConvertError(u"\"" + value + u"\" is neither true nor false");
}

// --- labels ---------------------------------------------------------------------------

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner) {
    SetAutoSize(true);
    AdjustSize();
}

void TCustomLabel::SetAlignment(TAlignment v) {
    alignment_ = v;
    Repaint();
}

void TCustomLabel::SetLayout(TTextLayout v) {
    layout_ = v;
    Repaint();
}

void TCustomLabel::SetTransparent(bool v) {
    transparent_ = v;
    Repaint();
}

void TCustomLabel::SetWordWrap(bool v) {
    wordWrap_ = v;
    AdjustSize();
}

void TCustomLabel::AdjustSize() {
    if (!GetAutoSize() || GetAlign() == alClient) return;
    Canvas()->Font()->Assign(GetFont());
    TSize s = Canvas()->TextExtent(DisplayText());
    int w = wordWrap_ ? GetWidth() : s.cx;
    // A right-aligned label that sizes itself keeps its right edge.
    int left = alignment_ == taRightJustify && !wordWrap_ ? GetLeft() + GetWidth() - w : GetLeft();
    SetBounds(left, GetTop(), w, s.cy);
}

void TCustomLabel::Paint() {
    TCanvas* c = Canvas();
    c->Font()->Assign(GetFont());
    TRect r = ClientRect();
    if (!transparent_) {
        c->Brush()->SetColor(GetColor());
        c->Brush()->SetStyle(bsSolid);
        c->FillRect(r);
    }
    c->Brush()->SetStyle(bsClear);
    UnicodeString text = DisplayText();
    TSize s = c->TextExtent(text);
    int x = alignment_ == taRightJustify ? r.Width() - s.cx : alignment_ == taCenter ? (r.Width() - s.cx) / 2 : 0;
    int y = layout_ == tlBottom ? r.Height() - s.cy : layout_ == tlCenter ? (r.Height() - s.cy) / 2 : 0;
    c->TextRect(r, x, y, text);
}

// --- edits ----------------------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBoundsRaw(0, 0, 121, 21);
}

void TCustomEdit::SetText(const UnicodeString& v) {
    if (v == GetText()) return;
    TWinControl::SetText(v);
    selStart_ = v.Length();
    selLength_ = 0;
    Change();
}

void TCustomEdit::SetSelStart(int v) {
    int len = GetText().Length();
    selStart_ = v < 0 ? 0 : v > len ? len : v;
    selLength_ = 0;
}

void TCustomEdit::SetSelLength(int v) {
    int rest = GetText().Length() - selStart_;
    selLength_ = v < 0 ? 0 : v > rest ? rest : v;
}

void TCustomEdit::SelectAll() {
    selStart_ = 0;
    selLength_ = GetText().Length();
}

void TCustomEdit::TypeText(const UnicodeString& text) {
    UnicodeString t = GetText();
    t.Delete(selStart_ + 1, selLength_);
    UnicodeString add = text;
    if (maxLength_ > 0 && t.Length() + add.Length() > maxLength_) add = add.SubString(1, maxLength_ - t.Length());
    t.Insert(add, selStart_ + 1);
    int caret = selStart_ + add.Length();
    modified_ = true;
    SetText(t);
    selStart_ = caret;
    selLength_ = 0;
}

void TCustomEdit::DriverAction(const std::string& verb, const UnicodeString& value) {
    if (verb != "set" && verb != "type") RaiseUnsupportedAction(this, verb);
    CheckEnabled(verb);
    if (readOnly_) throw EInvalidOperation(u"control " + GetName() + u" is read-only");
    if (verb == "set") {
        modified_ = true;
        SetText(value);
    } else {
        TypeText(value);
    }
}

UnicodeString TCustomEdit::Describe() const {
    UnicodeString shown = passwordChar_ ? UnicodeString::StringOfChar(passwordChar_, GetText().Length()) : GetText();
    return GetName() + u": [" + shown + u"]";
}

// --- buttons --------------------------------------------------------------------------

TButton::TButton(TComponent* owner) : TButtonControl(owner) { SetBoundsRaw(0, 0, 75, 25); }

void TButton::Click() {
    if (TCustomForm* f = GetParentForm()) f->SetModalResult(modalResult_);
    TButtonControl::Click();
}

void TButton::DriverAction(const std::string& verb, const UnicodeString&) {
    if (verb != "press") RaiseUnsupportedAction(this, verb);
    CheckEnabled(verb);
    Click();
}

void TCheckBox::SetState(TCheckBoxState v) {
    if (v == state_) return;
    state_ = v;
    Click();
}

void TCheckBox::DriverAction(const std::string& verb, const UnicodeString& value) {
    bool on;
    if (verb == "check") on = true;
    else if (verb == "uncheck") on = false;
    else if (verb == "set") on = DriverBool(value);
    else if (verb == "press") on = !GetChecked();
    else RaiseUnsupportedAction(this, verb);
    CheckEnabled(verb);
    SetChecked(on);
}

UnicodeString TCheckBox::Describe() const {
    return UnicodeString(GetChecked() ? u"[x] " : u"[ ] ") + GetCaption() + u" (" + GetName() + u")";
}

void TRadioButton::SetChecked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    if (v && GetParent()) {
        for (int i = 0; i < GetParent()->ControlCount(); ++i)
            if (auto* r = dynamic_cast<TRadioButton*>(GetParent()->Controls(i)); r && r != this) r->SetChecked(false);
    }
    if (v) Click();
}

void TRadioButton::DriverAction(const std::string& verb, const UnicodeString& value) {
    bool on;
    if (verb == "check" || verb == "choose" || verb == "press") on = true;
    else if (verb == "set") on = DriverBool(value);
    else if (verb == "uncheck") on = false;
    else RaiseUnsupportedAction(this, verb);
    CheckEnabled(verb);
    SetChecked(on);
}

UnicodeString TRadioButton::Describe() const {
    return UnicodeString(checked_ ? u"(o) " : u"( ) ") + GetCaption() + u" (" + GetName() + u")";
}

namespace {
const bool kProps =
    (Published<TCustomLabel>()
         .Prop("Caption", &TCustomLabel::GetCaption, &TCustomLabel::SetCaption, "TCaption")
         .Prop("AutoSize", &TCustomLabel::GetAutoSize, &TCustomLabel::SetAutoSize)
         .Prop("Alignment", &TCustomLabel::GetAlignment, &TCustomLabel::SetAlignment)
         .Prop("Layout", &TCustomLabel::GetLayout, &TCustomLabel::SetLayout)
         .Prop("Transparent", &TCustomLabel::GetTransparent, &TCustomLabel::SetTransparent)
         .Prop("WordWrap", &TCustomLabel::GetWordWrap, &TCustomLabel::SetWordWrap),
     true) &&
    (Published<TCustomEdit>()
         .Prop("Text", &TCustomEdit::GetText, &TCustomEdit::SetText, "TCaption")
         .Prop("ReadOnly", &TCustomEdit::GetReadOnly, &TCustomEdit::SetReadOnly)
         .Prop("MaxLength", &TCustomEdit::GetMaxLength, &TCustomEdit::SetMaxLength)
         .Prop("PasswordChar", &TCustomEdit::GetPasswordChar, &TCustomEdit::SetPasswordChar, "Char")
         .Event("OnChange", "TNotifyEvent", &TCustomEdit::OnChange),
     true) &&
    (Published<TButton>()
         .Prop("Caption", &TButton::GetCaption, &TButton::SetCaption, "TCaption")
         .Prop("ModalResult", &TButton::GetModalResult, &TButton::SetModalResult, "TModalResult")
         .Prop("Default", &TButton::GetDefault, &TButton::SetDefault)
         .Prop("Cancel", &TButton::GetCancel, &TButton::SetCancel),
     true) &&
    (Published<TCheckBox>()
         .Prop("Caption", &TCheckBox::GetCaption, &TCheckBox::SetCaption, "TCaption")
         .Prop("Checked", &TCheckBox::GetChecked, &TCheckBox::SetChecked)
         .Prop("State", &TCheckBox::GetState, &TCheckBox::SetState)
         .Prop("AllowGrayed", &TCheckBox::GetAllowGrayed, &TCheckBox::SetAllowGrayed),
     true) &&
    (Published<TRadioButton>()
         .Prop("Caption", &TRadioButton::GetCaption, &TRadioButton::SetCaption, "TCaption")
         .Prop("Checked", &TRadioButton::GetChecked, &TRadioButton::SetChecked),
     true);
}  // namespace
