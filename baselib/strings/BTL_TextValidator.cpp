/*
 * Guards edit fields while the user types. A key press saves text and caret, the change that
 * follows is tested with the virtual Validate, and a refused text is repaired by GetValidText or
 * else undone. KeyDown must therefore run before Change for an undo to have something to restore.
 * The derived classes mostly build a short-lived verifier for each test, and some of them also
 * correct the text in Exit.
 */
#include "baselib/strings/BTL_TextValidator.h"

#include "baselib/strings/Btl_str_emptystring.h"
#include "platform/vcl/StdCtrls.h"

namespace BTL {
namespace {

TCustomEdit* AsEdit(TObject* object) { return dynamic_cast<TCustomEdit*>(object); }

}  // namespace

void ATextValidator::KeyDown(TObject* sender, WORD& /*key*/, TShiftState /*shift*/) {
    SetObject(sender);
    SetOldText();
}

void ATextValidator::Change(TObject* sender) {
    if (!enabled_) return;  // raised by the validator's own change of the text
    {
        // Setting the text below can raise the change event again; with enabled_ false that nested
        // call returns at once.
        UTL::CToggle busy(enabled_);
        SetObject(sender);
        UnicodeString text = GetObjectText();
        if (!Validate(text)) {
            if (GetValidText(text)) {
                SetObjectText(text);
            } else {
                DoObjectUndo();
            }
        }
    }
    // Each saved text serves one undo at most.
    oldTextValid_ = false;
}

void ATextValidator::Exit(TObject* /*sender*/) {}
bool ATextValidator::Validate(const UnicodeString& /*text*/) { return true; }
bool ATextValidator::GetValidText(UnicodeString& /*text*/) { return false; }

void ATextValidator::SetObject(TObject* obj) {
    if (obj == object_) return;
    object_ = obj;
    // The saved text belongs to the previous field and must not be restored into this one.
    oldTextValid_ = false;
}

void ATextValidator::SetOldText() {
    TCustomEdit* edit = AsEdit(object_);
    if (!edit) return;
    selStart_ = edit->GetSelStart();
    selLength_ = edit->GetSelLength();
    oldText_ = edit->GetText();
    // A text that was already unacceptable is marked unusable, so an undo cannot bring it back.
    oldTextValid_ = Validate(oldText_);
}

UnicodeString ATextValidator::GetObjectText() const {
    TCustomEdit* edit = AsEdit(object_);
    return edit ? edit->GetText() : kEmptyString;
}

void ATextValidator::SetObjectText(const UnicodeString& text) {
    if (TCustomEdit* edit = AsEdit(object_)) edit->SetText(text);
}

void ATextValidator::DoObjectUndo() {
    TCustomEdit* edit = AsEdit(object_);
    if (!edit) return;
    if (oldTextValid_) {
        // The text goes in before the caret, since the saved positions refer to it.
        edit->SetText(oldText_);
        edit->SetSelStart(selStart_);
        edit->SetSelLength(selLength_);
    } else {
        edit->SetText(kEmptyString);
    }
}

void ATextValidator::DoExit(TObject* sender, ATextVerifier& verifier) {
    SetObject(sender);
    UnicodeString text = GetObjectText();
    // The verifier edits a local copy. The field is written only when a change is reported, with
    // Change switched off meanwhile.
    if (verifier.ExitText(text)) {
        UTL::CToggle busy(enabled_);
        SetObjectText(text);
    }
}

// Without a verifier every text is refused, unlike in the base class, which accepts all.
bool CTextValidator::Validate(const UnicodeString& text) { return verifier_ && (*verifier_)(text); }

CNumberTextValidator CNumberTextValidator::StdValidator;

bool CNumberTextValidator::Validate(const UnicodeString& text) {
    // With a required value, deleting the last digit of "5" is refused, and the undo puts "5"
    // back.
    if (text.IsEmpty()) return !valueRequired_;
    // The limits play no part while typing: with a minimum of 10, "1" must pass on the way to
    // "15". Exit applies them.
    return CNumberTextVerifier(min_, max_)(text);
}

void CNumberTextValidator::Exit(TObject* sender) {
    // The correction uses the decimal verifier, also for whole numbers, and CFloatTextValidator
    // inherits it.
    CFloatTextVerifier verifier(min_, max_);
    DoExit(sender, verifier);
}

bool CFloatTextValidator::Validate(const UnicodeString& text) {
    if (text.IsEmpty()) return !valueRequired_;
    return CFloatTextVerifier(min_, max_)(text);
}

bool CUnitTextValidator::Validate(const UnicodeString& text) {
    if (text.IsEmpty()) return !valueRequired_;
    return CUnitTextVerifier(unit_)(text);
}

bool CCurrencyTextValidator::Validate(const UnicodeString& text) { return CCurrencyTextVerifier()(text); }

bool CTimeTextValidator::Validate(const UnicodeString& text) { return CTimeTextVerifier()(text); }

bool CDateTextValidator::Validate(const UnicodeString& text) { return CDateTextVerifier()(text); }

void CDateTextValidator::Exit(TObject* sender) {
    CDateTextVerifier verifier;
    DoExit(sender, verifier);
}

}  // namespace BTL
