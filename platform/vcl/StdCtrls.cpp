/*
 * Gives the standard controls their behaviour and publishes their properties by name. A scripted
 * action enters through DriverAction, which refuses unknown verbs and disabled controls and then
 * uses the setters or Click that program code uses, so the event handlers run as they would for a
 * user; Describe gives the resulting state back as text. Memos and lists each own a string list
 * and listen to its OnChange, which keeps the memo's text or the chosen index in step with the
 * lines. Several setters call a base class version by its qualified name on purpose, to get past
 * their own override.
 */
#include "platform/vcl/StdCtrls.h"

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/RichText.h"

bool DriverBool(const UnicodeString& value) {
    // Blanks around the value do not count, so " Yes " reads as true; the error below quotes the
    // value as it was given.
    UnicodeString v = value.Trim().LowerCase();
    if (v == u"true" || v == u"1" || v == u"yes" || v == u"on") return true;
    if (v == u"false" || v == u"0" || v == u"no" || v == u"off") return false;
    throw EConvertError(u"\"" + value + u"\" is neither true nor false");
}

// --- labels ---------------------------------------------------------------------------

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner) {
    SetAutoSize(true);
    // During construction virtual calls stop at this class, so a derived DisplayText has no part
    // in this first size.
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
    // A label that fills its parent's client area has its size from there, not from its text.
    if (!GetAutoSize() || GetAlign() == alClient) return;
    // The canvas measures with its own font, so the label's font has to be assigned before
    // TextExtent.
    Canvas()->Font()->Assign(GetFont());
    TSize s = Canvas()->TextExtent(DisplayText());
    // With word wrap the width stays as it is and only the height follows the text.
    int w = wordWrap_ ? GetWidth() : s.cx;
    // A right-aligned label that sizes itself keeps its right edge.
    int left = alignment_ == taRightJustify && !wordWrap_ ? GetLeft() + GetWidth() - w : GetLeft();
    // A right-aligned label at left 100 and 80 wide whose new text needs 50 moves to left 130, so
    // its right edge stays at 180.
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
    // The clear brush keeps the text from painting a background of its own, which would show on a
    // transparent label.
    c->Brush()->SetStyle(bsClear);
    UnicodeString text = DisplayText();
    TSize s = c->TextExtent(text);
    // In a label 100 wide, a text of 40 starts at 30 when centred and at 60 when right-aligned. A
    // text wider than the label gets a negative start.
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
    // Giving the same text again raises no OnChange and leaves caret and selection where they are.
    if (v == GetText()) return;
    TWinControl::SetText(v);
    // Caret and selection are settled before Change runs, so a handler sees positions that fit the
    // new text and may move them.
    selStart_ = v.Length();
    selLength_ = 0;
    Change();
}

void TCustomEdit::SetSelStart(int v) {
    int len = GetText().Length();
    selStart_ = v < 0 ? 0 : v > len ? len : v;
    // Moving the caret drops the selection, so a caller sets the start first and the length after
    // it.
    selLength_ = 0;
}

void TCustomEdit::SetSelLength(int v) {
    // The selection ends at the end of the text at the latest: with 10 characters and a start of
    // 7, the length is at most 3.
    int rest = GetText().Length() - selStart_;
    selLength_ = v < 0 ? 0 : v > rest ? rest : v;
}

void TCustomEdit::SelectAll() {
    selStart_ = 0;
    selLength_ = GetText().Length();
}

void TCustomEdit::TypeText(const UnicodeString& text) {
    UnicodeString t = GetText();
    // selStart_ counts from 0 and the string's positions from 1, hence the + 1. In "abcdef" with
    // start 2 and length 3, typing "X" deletes from position 3, leaving "abf", and inserts there:
    // "abXf", with the caret at 3.
    t.Delete(selStart_ + 1, selLength_);
    UnicodeString add = text;
    // The selection is already gone here, so the text being replaced does not use up room. With a
    // limit of 5 and 3 characters left, "xyz" is cut to "xy"; a limit of 0 means none.
    if (maxLength_ > 0 && t.Length() + add.Length() > maxLength_) add = add.SubString(1, maxLength_ - t.Length());
    t.Insert(add, selStart_ + 1);
    int caret = selStart_ + add.Length();
    // Set before SetText, so that an OnChange handler already finds the edit modified.
    modified_ = true;
    SetText(t);
    // A change handler that replaced the text (a validator taking the keystroke back) has set
    // the caret for its own text.
    if (GetText() == t) {
        // SetText has put the caret at the end of the text; it belongs behind the typed part. When
        // typing gave the same text again, SetText did nothing, and the selection is dropped here.
        selStart_ = caret;
        selLength_ = 0;
    }
}

void TCustomEdit::DriverAction(const std::string& verb, const UnicodeString& value) {
    if (verb != "set" && verb != "type") RaiseUnsupportedAction(this, verb);
    CheckEnabled(verb);
    if (readOnly_) throw EInvalidOperation(u"control " + GetName() + u" is read-only");
    // "set" replaces the whole text and does not apply MaxLength; "type" works at the caret and
    // selection and does.
    if (verb == "set") {
        modified_ = true;
        SetText(value);
    } else {
        TypeText(value);
    }
}

UnicodeString TCustomEdit::Describe() const {
    // A password edit shows only its length: "abc" with the character * reads as [***].
    UnicodeString shown = passwordChar_ ? UnicodeString::StringOfChar(passwordChar_, GetText().Length()) : GetText();
    return GetName() + u": [" + shown + u"]";
}

// --- buttons --------------------------------------------------------------------------

TButton::TButton(TComponent* owner) : TButtonControl(owner) { SetBoundsRaw(0, 0, 75, 25); }

void TButton::Click() {
    // The result is set before OnClick runs, so the handler has the last word and can put it back
    // to mrNone to keep a dialog open. The result is passed on even when it is mrNone.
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
    // The new state is stored before Click, so the OnClick handler reads it and a handler that
    // sets the same state again ends at the test above.
    state_ = v;
    Click();
}

void TCheckBox::DriverAction(const std::string& verb, const UnicodeString& value) {
    // "press" turns the box over; a grayed box counts as not checked and so becomes checked.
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
    // The siblings are the radio buttons directly in the same parent. Their SetChecked(false)
    // neither searches further nor clicks, so this does not run in circles, and only the newly
    // checked button raises OnClick, after the others are off.
    if (v && GetParent()) {
        for (int i = 0; i < GetParent()->ControlCount(); ++i)
            if (auto* r = dynamic_cast<TRadioButton*>(GetParent()->Controls(i)); r && r != this) r->SetChecked(false);
    }
    if (v) Click();
}

void TRadioButton::DriverAction(const std::string& verb, const UnicodeString& value) {
    // "uncheck", or "set" with a false value, can leave the group with no button checked, since
    // nothing else is checked in its place.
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

// --- memo -----------------------------------------------------------------------------

TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner), lines_(new TStringList) {
    lines_->OnChange = TNotifyEvent([this](TObject*) { LinesChanged(); });
    SetBoundsRaw(0, 0, 185, 89);
}

TCustomMemo::~TCustomMemo() {
    // The handler holds a pointer to this memo, so it is taken off before the list goes and cannot
    // call into a memo being destroyed.
    lines_->OnChange = nullptr;
    delete lines_;
}

void TCustomMemo::LinesChanged() {
    // Writing to lines_ raises its OnChange and comes back here; syncing_ ends that round trip,
    // both for the write below and for the one in SetText.
    if (syncing_) return;
    syncing_ = true;
    UnicodeString t = lines_->Text();
    UnicodeString shown = TextOfLines(t);
    if (shown != t) {
        lines_->Text(shown);
        // Read again, because the list has split the shown text into lines and joins them with its
        // own line breaks.
        t = lines_->Text();
    }
    // The memo's text has no line break after its last line.
    if (t.EndsWith(lines_->LineBreak())) t = t.SubString(1, t.Length() - lines_->LineBreak().Length());
    // The base version is named because the memo's own SetText returns at once while syncing_ is
    // set, and the text would stay as it was.
    TCustomEdit::SetText(t);
    syncing_ = false;
}

void TCustomMemo::SetText(const UnicodeString& v) {
    if (syncing_) return;
    syncing_ = true;
    lines_->Text(v);
    // The lines are filled quietly and the flag is released before the text is set, so OnChange
    // runs once and its handler finds lines and text in step.
    syncing_ = false;
    TCustomEdit::SetText(v);
}

void TCustomMemo::DriverAction(const std::string& verb, const UnicodeString& value) {
    // A script writes "\n" for a line break.
    UnicodeString v = value;
    // The search is for two characters, a backslash and an n. The line break put in their place
    // contains neither, so the loop comes to an end.
    for (int i = v.Pos(u"\\n"); i > 0; i = v.Pos(u"\\n")) {
        v.Delete(i, 2);
        v.Insert(u"\r\n", i);
    }
    TCustomEdit::DriverAction(verb, v);
}

UnicodeString TRichEdit::TextOfLines(const UnicodeString& text) const {
    // With PlainText on, a rich-text document is shown as its source; a text that does not begin
    // as one passes unchanged either way.
    return !plainText_ && IsRichText(text) ? RichTextToPlain(text) : text;
}

UnicodeString TCustomMemo::Describe() const {
    // One that takes text is named, as a script gives it its text; a page of text to read is not.
    UnicodeString r = !GetReadOnly() && GetEnabled() ? GetName() + u":" : UnicodeString();
    for (int i = 0; i < lines_->Count(); ++i) {
        // A break goes before each line except the first line of a memo without a name, so the
        // result has no empty line at its top.
        if (i || !r.IsEmpty()) r += u"\n";
        r += u"  " + lines_->Strings(i);
    }
    return r;
}

// --- lists ----------------------------------------------------------------------------

TCustomListControl::TCustomListControl(TComponent* owner) : TWinControl(owner), items_(new TStringList) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBoundsRaw(0, 0, 145, 97);
    items_->OnChange = TNotifyEvent([this](TObject*) {
        // When the list shrinks below the chosen index, nothing is chosen: with index 4 of 5
        // items, removing one gives -1. An index that still fits is kept as a number, whatever
        // item now stands there.
        if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
    });
}

TCustomListControl::~TCustomListControl() {
    items_->OnChange = nullptr;
    delete items_;
}

void TCustomListControl::SetItemIndex(int v) {
    if (v < -1 || v >= items_->Count())
        throw EListError(UnicodeString(u"List index out of bounds (") + UnicodeString(std::to_string(v).c_str()) + u")");
    // A choice made through this setter raises no OnChange; DriverAction calls Chosen for that.
    itemIndex_ = v;
}

void TCustomListControl::Clear() {
    items_->Clear();
    // Called through the virtual setter, so a combo box empties its text along with the choice.
    SetItemIndex(-1);
}

void TCustomListControl::DeleteSelected() {
    if (itemIndex_ < 0) return;
    items_->Delete(itemIndex_);
    // The list's OnChange resets the index only when the last item went; this covers the others,
    // where the next item would otherwise have become the chosen one.
    SetItemIndex(-1);
}

int TCustomListControl::FindItem(const UnicodeString& value) const {
    // Texts are tried before numbers, and the first match wins: among the items "10", "20", "0"
    // the value "0" finds index 2, not index 0.
    for (int i = 0; i < items_->Count(); ++i)
        if (items_->Strings(i).CompareIC(value) == 0) return i;
    int n = value.ToIntDef(-1);
    return n >= 0 && n < items_->Count() ? n : -1;
}

void TCustomListControl::DriverAction(const std::string& verb, const UnicodeString& value) {
    if (verb != "choose" && verb != "set") RaiseUnsupportedAction(this, verb);
    CheckEnabled(verb);
    int i = FindItem(value);
    if (i < 0) throw EInvalidOperation(u"control " + GetName() + u" has no item \"" + value + u"\"");
    SetItemIndex(i);
    // Runs for the item that was already chosen, too.
    Chosen();
}

UnicodeString TCustomListControl::Describe() const {
    UnicodeString r = GetName() + u":";
    for (int i = 0; i < items_->Count(); ++i)
        r += NumberedItem(i, i == itemIndex_ ? u"[" + items_->Strings(i) + u"]" : items_->Strings(i), i == 0);
    return r;
}

TComboBox::TComboBox(TComponent* owner) : TCustomListControl(owner) { SetBoundsRaw(0, 0, 145, 21); }

void TComboBox::SetItemIndex(int v) {
    // The base version checks the range and raises before the text is touched.
    TCustomListControl::SetItemIndex(v);
    // The combo's own SetText would look the index up again from the text and, with two equal
    // items, could move the choice to the other one.
    TWinControl::SetText(v >= 0 ? GetItems()->Strings(v) : UnicodeString());
}

void TComboBox::SetText(const UnicodeString& v) {
    int i = -1;
    // The comparison minds letter case, and the search goes on to the end, so the last of several
    // equal items is taken.
    for (int k = 0; k < GetItems()->Count(); ++k)
        if (GetItems()->Strings(k) == v) i = k;
    // A drop-down list given a text that no item has ends with no choice and an empty text; the
    // other styles keep the text and set the index to -1.
    if (style_ == csDropDownList) {
        TCustomListControl::SetItemIndex(i);
        TWinControl::SetText(i >= 0 ? v : UnicodeString());
        return;
    }
    TCustomListControl::SetItemIndex(i);
    TWinControl::SetText(v);
}

void TComboBox::DriverAction(const std::string& verb, const UnicodeString& value) {
    // "type" adds at the end of the text, as no caret is kept here. A drop-down list goes to the
    // list's action instead, where "set" looks for an item and "type" is not supported.
    if ((verb == "set" || verb == "type") && style_ != csDropDownList) {
        CheckEnabled(verb);
        SetText(verb == "type" ? GetText() + value : value);
        Chosen();
        return;
    }
    TCustomListControl::DriverAction(verb, value);
}

bool TCheckListBox::Checked(int index) const {
    // checked_ may be shorter than the list, since only SetChecked lengthens it; an item beyond
    // its end counts as unchecked, as does an index out of range.
    return index >= 0 && static_cast<size_t>(index) < checked_.size() && checked_[static_cast<size_t>(index)];
}

void TCheckListBox::SetChecked(int index, bool on) {
    if (index < 0 || index >= GetItems()->Count())
        throw EListError(UnicodeString(u"List index out of bounds (") + UnicodeString(std::to_string(index).c_str()) + u")");
    // Grown to the full number of items at once; the added marks are false.
    if (checked_.size() < static_cast<size_t>(GetItems()->Count())) checked_.resize(static_cast<size_t>(GetItems()->Count()));
    checked_[static_cast<size_t>(index)] = on;
}

void TCheckListBox::DriverAction(const std::string& verb, const UnicodeString& value) {
    if (verb != "check" && verb != "uncheck") {
        TListBox::DriverAction(verb, value);
        return;
    }
    CheckEnabled(verb);
    int i = FindItem(value);
    if (i < 0) throw EInvalidOperation(u"control " + GetName() + u" has no item \"" + value + u"\"");
    SetChecked(i, verb == "check");
    // Raised for each "check" or "uncheck", even when the mark was already so; SetChecked called
    // from code does not raise it.
    OnClickCheck(this);
}

UnicodeString TCheckListBox::Describe() const {
    UnicodeString r = GetName() + u":";
    for (int i = 0; i < GetItems()->Count(); ++i)
        r += NumberedItem(i, UnicodeString(Checked(i) ? u"[x] " : u"[ ] ") + GetItems()->Strings(i), i == 0);
    return r;
}

UnicodeString TRadioGroup::Describe() const {
    UnicodeString r = GetCaption() + u" (" + GetName() + u"):";
    for (int i = 0; i < GetItems()->Count(); ++i)
        r += NumberedItem(i, UnicodeString(i == GetItemIndex() ? u"(o) " : u"( ) ") + GetItems()->Strings(i), i == 0);
    return r;
}

namespace {
// Initialising this constant is what registers the properties. Each registration is followed by a
// comma and true, so the && chain goes on to the next class whatever Prop or Event returns; a
// class added here needs the same ending.
const bool kListProps =
    (Published<TCustomMemo>()
         .Prop("Lines", &TCustomMemo::GetLines, &TCustomMemo::SetLines)
         .Prop("ScrollBars", &TCustomMemo::GetScrollBars, &TCustomMemo::SetScrollBars)
         .Prop("WordWrap", &TCustomMemo::GetWordWrap, &TCustomMemo::SetWordWrap),
     true) &&
    (Published<TCustomListControl>()
         .Prop("Items", &TCustomListControl::GetItems, &TCustomListControl::SetItems)
         .Prop("ItemIndex", &TCustomListControl::GetItemIndex, &TCustomListControl::SetItemIndex)
         .Event("OnChange", "TNotifyEvent", &TCustomListControl::OnChange),
     true) &&
    (Published<TComboBox>()
         .Prop("Style", &TComboBox::GetStyle, &TComboBox::SetStyle)
         .Prop("Text", &TComboBox::GetText, &TComboBox::SetText, "TCaption"),
     true) &&
    (Published<TRadioGroup>()
         .Prop("Caption", &TRadioGroup::GetCaption, &TRadioGroup::SetCaption, "TCaption")
         .Prop("Columns", &TRadioGroup::GetColumns, &TRadioGroup::SetColumns),
     true);
}  // namespace

namespace {
// A pointer to a virtual member still calls the override of the actual object, so "Text" published
// for TCustomEdit reaches the memo's SetText when the control is a memo, and its lines follow.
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
         .Prop("BorderStyle", &TCustomEdit::GetBorderStyle, &TCustomEdit::SetBorderStyle)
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
