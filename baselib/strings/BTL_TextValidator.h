// Edit-text validators: each change of an entry field's text is tested with a text verifier; an
// unacceptable change is taken back (text and caret), and leaving the field may correct the
// text. Their KeyDown, Change and Exit fit the OnKeyDown, OnChange and OnExit events of edits;
// one validator can serve many edits of one kind.
#pragma once

#include "baselib/strings/BTL_TextVerifier.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/WinTypes.h"

class TObject;

namespace UTL {

// Inverts a flag for the life of a block and inverts it back however the block is left.
class CToggle {
public:
    explicit CToggle(bool& flag) : flag_(flag) { flag_ = !flag_; }
    ~CToggle() { flag_ = !flag_; }
    CToggle(const CToggle&) = delete;
    CToggle& operator=(const CToggle&) = delete;

private:
    bool& flag_;
};

}  // namespace UTL

namespace BTL {

class ATextValidator {
public:
    ATextValidator() = default;
    virtual ~ATextValidator() = default;
    ATextValidator(const ATextValidator&) = delete;
    ATextValidator& operator=(const ATextValidator&) = delete;

    // Before each keystroke: the field's text and caret are saved for one undo.
    void KeyDown(TObject* sender, WORD& key, TShiftState shift);
    // After each change: an unacceptable text is repaired or taken back.
    void Change(TObject* sender);
    // On leaving the field.
    virtual void Exit(TObject* sender);
    virtual bool Validate(const UnicodeString& text);
    // May turn an unacceptable text into an acceptable one; true when it did.
    virtual bool GetValidText(UnicodeString& text);

    void SetObject(TObject* obj);
    void SetOldText();
    UnicodeString GetObjectText() const;
    void SetObjectText(const UnicodeString& text);
    // The saved text and caret back, or the empty text when nothing valid was saved for this
    // field (a change without a keystroke before it: pasting, code).
    void DoObjectUndo();
    void DoExit(TObject* sender, ATextVerifier& verifier);

protected:
    TObject* object_ = nullptr;
    bool oldTextValid_ = true;
    int selStart_ = 0;
    int selLength_ = 0;
    UnicodeString oldText_;
    // False while the validator itself sets the text.
    bool enabled_ = true;
};

// Any verifier, owned.
class CTextValidator : public ATextValidator {
public:
    explicit CTextValidator(ATextVerifier* verifier = nullptr) : verifier_(verifier) {}
    ~CTextValidator() override { delete verifier_; }
    bool Validate(const UnicodeString& text) override;

private:
    ATextVerifier* verifier_;
};

// Whole numbers within limits (min equal to max: none); leaving the field applies the limits.
class CNumberTextValidator : public ATextValidator {
public:
    CNumberTextValidator(double min = 0, double max = 0) : min_(min), max_(max) {}
    bool Validate(const UnicodeString& text) override;
    void Exit(TObject* sender) override;
    bool ValueRequired() const { return valueRequired_; }
    void ValueRequired(bool value) { valueRequired_ = value; }

    // A number validator without limits for the whole process.
    static CNumberTextValidator StdValidator;

protected:
    bool valueRequired_ = true;
    double min_;
    double max_;
};

class CFloatTextValidator : public CNumberTextValidator {
public:
    CFloatTextValidator(double min = 0, double max = 0) : CNumberTextValidator(min, max) {}
    bool Validate(const UnicodeString& text) override;
};

class CUnitTextValidator : public CFloatTextValidator {
public:
    explicit CUnitTextValidator(const UnicodeString& unit) : unit_(unit) {}
    bool Validate(const UnicodeString& text) override;

protected:
    UnicodeString unit_;
};

class CCurrencyTextValidator : public ATextValidator {
public:
    bool Validate(const UnicodeString& text) override;
};

class CTimeTextValidator : public ATextValidator {
public:
    bool Validate(const UnicodeString& text) override;
};

// Leaving the field completes the date from today; a completed date that does not exist is
// refused and the text stays as typed.
class CDateTextValidator : public ATextValidator {
public:
    bool Validate(const UnicodeString& text) override;
    void Exit(TObject* sender) override;
};

}  // namespace BTL
