/*
 * Implements two editors that keep an edit value apart from the text they show. The mask edit lets
 * typed text run ahead of its value until PostEditValue brings them together, which Enter, leaving
 * the editor and the driver's "set" all call. The lookup combo box rebuilds its items from a data
 * set at each drop-down and keeps the row keys beside them, so that a chosen index leads to a key.
 */
#include "platform/dx/cxEdit.h"

#include "platform/vcl/Exceptions.h"

TcxMaskEdit::TcxMaskEdit(TComponent* owner) : TCustomEdit(owner) {}

void TcxMaskEdit::PostEditValue() {
    if (GetText() == editValue_) return;
    // Stored before the event, so a handler reads the new value and posting again from inside it
    // ends at the comparison above.
    editValue_ = GetText();
    OnEditValueChanged(this);
}

void TcxMaskEdit::Reset(const UnicodeString& value) {
    // The handler is taken out while the text changes, and the value is assigned directly instead
    // of posted, so neither event fires.
    TNotifyEvent change = OnChange;
    OnChange = TNotifyEvent();
    SetText(value);
    OnChange = change;
    editValue_ = value;
    SetModified(false);
}

void TcxMaskEdit::KeyDown(WORD& key, TShiftState shift) {
    // A key handler run by the base class may set the key to 0, and then neither branch below acts
    // on it.
    TCustomEdit::KeyDown(key, shift);
    if (key == VK_RETURN) {
        // Enter is the editor's: it posts, and the form's default button waits for its own press.
        PostEditValue();
        key = 0;
    } else if (key == VK_ESCAPE && GetText() != editValue_) {
        // The edit is taken back; the form's own Escape waits for the next press.
        SetText(editValue_);
        key = 0;
    }
}

void TcxMaskEdit::DoExit() {
    TCustomEdit::DoExit();
    PostEditValue();
}

void TcxMaskEdit::DriverAction(const std::string& verb, const UnicodeString& value) {
    if (verb != "set" && verb != "type") RaiseUnsupportedAction(this, verb);
    CheckEnabled(verb);
    if (GetReadOnly()) throw EInvalidOperation(u"control " + GetName() + u" is read-only");
    if (!Focused()) SetFocus();
    if (verb == "set") {
        // The whole text goes in at once, without passing through OnKeyPress.
        SetModified(true);
        SetText(value);
        PostEditValue();
        return;
    }
    // Typing does not post: the edit value stays behind until Enter, an exit or a "set". Typing
    // "ab" and a backspace leaves "a".
    for (int i = 1; i <= value.Length(); ++i) {
        char16_t c = value[i];
        OnKeyPress(this, c);
        if (c == 0) continue;
        if (c == u'\b') {
            // Backspace takes the selection, or the character before the caret.
            if (GetSelLength() == 0 && GetSelStart() > 0) {
                SetSelStart(GetSelStart() - 1);
                SetSelLength(1);
            }
            // Typing an empty text over the selection deletes it; at the start of the text with
            // nothing selected, backspace does nothing.
            if (GetSelLength() > 0) TypeText(UnicodeString());
            continue;
        }
        TypeText(UnicodeString(c));
    }
}

TcxLookupComboBox::TcxLookupComboBox(TComponent* owner) : TComboBox(owner) {
    SetStyle(csDropDownList);
    editValue_ = System::Null();
}

TcxLookupComboBox::~TcxLookupComboBox() {
    if (listSource_) listSource_->RemoveFreeNotification(this);
}

void TcxLookupComboBox::SetListSource(TDataSource* v) {
    if (listSource_) listSource_->RemoveFreeNotification(this);
    listSource_ = v;
    if (v) v->FreeNotification(this);
}

void TcxLookupComboBox::Notification(TComponent* component, TOperation operation) {
    TComboBox::Notification(component, operation);
    if (operation == opRemove && component == listSource_) listSource_ = nullptr;
}

void TcxLookupComboBox::RefreshItems() {
    UnicodeString text = GetText();
    GetItems()->Clear();
    // Items and keys are cleared and filled in step, so keys_[i] always belongs to item i.
    keys_.clear();
    TDataSet* ds = listSource_ ? listSource_->GetDataSet() : nullptr;
    if (ds && ds->Active() && !ListColumns.empty()) {
        TField* shown = ds->FieldByName(ListColumns.front().FieldName);
        TField* key = KeyFieldNames.IsEmpty() ? nullptr : ds->FieldByName(KeyFieldNames);
        // The walk uses the data set's own cursor and leaves it at the end.
        for (ds->First(); !ds->Eof(); ds->Next()) {
            GetItems()->Add(shown->AsString());
            keys_.push_back(key ? key->Value() : System::Null());
        }
    }
    // The text stays when the new list has it.
    SetText(text);
}

void TcxLookupComboBox::DropDown() {
    OnPopup(this);
    RefreshItems();
}

void TcxLookupComboBox::Chosen() {
    int i = GetItemIndex();
    // Set before the base class reports the change, so a handler already reads the new key; no
    // chosen item gives Null.
    editValue_ = i >= 0 && static_cast<size_t>(i) < keys_.size() ? keys_[static_cast<size_t>(i)] : System::Null();
    TComboBox::Chosen();
}

void TcxLookupComboBox::DriverAction(const std::string& verb, const UnicodeString& value) {
    if (verb != "choose" && verb != "set") RaiseUnsupportedAction(this, verb);
    CheckEnabled(verb);
    DropDown();
    TComboBox::DriverAction(verb, value);
}

UnicodeString TcxLookupComboBox::Describe() const {
    UnicodeString r = TComboBox::Describe();
    if (ListColumns.empty() || ListColumns.front().Caption.IsEmpty()) return r;
    int colon = r.Pos(u":");
    // The caption goes in before the first colon, so "Port: A B" with the caption "Type" becomes
    // "Port (Type): A B".
    return r.SubString(1, colon - 1) + u" (" + ListColumns.front().Caption + u")" + r.SubString(colon, r.Length() - colon + 1);
}
