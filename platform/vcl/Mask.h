// The masked edit: an edit whose text a user can only fill as its edit mask allows.
#pragma once

#include <vector>

#include "platform/vcl/StdCtrls.h"

// An edit mask "mask;save literals;blank", as in "!9999;1; ". Mask characters: "0" a digit, "9"
// a digit or blank, "#" a digit, sign or blank, "L" a letter, "l" a letter or blank, "A" a letter
// or digit, "a" a letter, digit or blank, "C" any character, "c" any character or blank (a blank
// stands for a position not filled: the required ones, "0", "L", "A" and "C", must be filled
// for the text to be complete); "\"
// takes the next character as a literal; "!", ">" and "<" change only how the text is shown or
// cased and take no position; every other character is a literal that stands for itself.
class TEditMask {
public:
    TEditMask() = default;
    explicit TEditMask(const UnicodeString& mask);

    bool IsEmpty() const { return positions_.empty(); }
    int Length() const { return static_cast<int>(positions_.size()); }
    char16_t Blank() const { return blank_; }
    bool SaveLiterals() const { return saveLiterals_; }
    // Every character fits its position and there are no more characters than positions: what
    // a user can have typed so far.
    bool Accepts(const UnicodeString& text) const;
    // Accepts, and every required position is filled.
    bool IsComplete(const UnicodeString& text) const;

private:
    struct Position {
        char16_t kind;  // a mask character, or 0 for a literal
        char16_t literal;
    };
    bool Fits(const Position& p, char16_t c) const;
    std::vector<Position> positions_;
    bool saveLiterals_ = true;
    char16_t blank_ = u'_';
};

class TMaskEdit : public TCustomEdit {
    ZENTA_CLASS(TMaskEdit, TCustomEdit)
public:
    explicit TMaskEdit(TComponent* owner = nullptr) : TCustomEdit(owner) {}

    UnicodeString GetEditMask() const { return editMask_; }
    // Also bounds the text to the mask's positions.
    void SetEditMask(const UnicodeString& v);
    const TEditMask& Mask() const { return mask_; }

    // What a user enters goes through the mask: "type" drops the characters the mask refuses
    // at their place, as the keyboard would; "set" refuses a whole text that does not fit. A
    // text set by the program (a stored value) is shown as it is, so nothing stored is lost.
    void DriverAction(const std::string& verb, const UnicodeString& value) override;

private:
    UnicodeString editMask_;
    TEditMask mask_;
};
