// Text verifiers: whether the text of an entry field is acceptable while the user types, and the
// correction made when the user leaves the field. Unfinished input (a lone sign, a trailing
// separator, half a time) passes while typing.
#pragma once

#include "platform/vcl/DateTime.h"
#include "platform/vcl/UnicodeString.h"

namespace BTL {

class ATextVerifier {
public:
    virtual ~ATextVerifier() = default;
    // Acceptable while typing.
    virtual bool operator()(const UnicodeString& text);
    // The correction on leaving the field; true when the text was changed.
    virtual bool ExitText(UnicodeString& text);
};

class ATextVerifierWithSeperator : public ATextVerifier {
public:
    ATextVerifierWithSeperator() = default;
    explicit ATextVerifierWithSeperator(const UnicodeString& separator) : separator_(separator) {}
    const UnicodeString& Separator() const { return separator_; }

protected:
    UnicodeString separator_;
};

// Whole numbers within limits (min equal to max: no limits).
class CNumberTextVerifier : public ATextVerifier {
public:
    CNumberTextVerifier(double min, double max) : min_(min), max_(max) {}
    bool operator()(const UnicodeString& text) override;
    bool ExitText(UnicodeString& text) override;
    static bool PlusMinusCheck(const UnicodeString& text) { return text == u"+" || text == u"-"; }

protected:
    double min_ = 0;
    double max_ = 0;
};

// Decimal numbers with a point or a comma as decimal mark.
class CFloatTextVerifier : public CNumberTextVerifier {
public:
    CFloatTextVerifier(double min, double max);
    explicit CFloatTextVerifier(char separator) : CNumberTextVerifier(0, 0), separator_(separator) {}
    bool operator()(const UnicodeString& text) override;
    bool ExitText(UnicodeString& text) override;
    void ClearDecimalSeparator(UnicodeString& text) const;
    void SetDecimalSeparator(UnicodeString& text) const;

protected:
    char separator_;
};

// A decimal number followed by a unit, which may be typed or not.
class CUnitTextVerifier : public CFloatTextVerifier {
public:
    CUnitTextVerifier(const UnicodeString& unit, char separator) : CFloatTextVerifier(separator), unit_(unit) {}
    explicit CUnitTextVerifier(const UnicodeString& unit);
    bool operator()(const UnicodeString& text) override;
    void ClearUnit(UnicodeString& text) const;
    void SetUnit(UnicodeString& text) const;

protected:
    UnicodeString unit_;
};

// An amount of money: a decimal number followed by the currency text of the host's catalogue,
// which may be typed or not. Without a catalogue (or without the text in it) the unit is empty.
class CCurrencyTextVerifier : public CUnitTextVerifier {
public:
    CCurrencyTextVerifier();
};

// Times of day: hour, minute and a third part (up to 999), with "%" and "_" as wildcards.
class CTimeTextVerifier : public ATextVerifierWithSeperator {
public:
    explicit CTimeTextVerifier(const UnicodeString& separator) : ATextVerifierWithSeperator(separator) {}
    CTimeTextVerifier();
    bool operator()(const UnicodeString& text) override;
    virtual bool IsValueOk(int value, int index) const;
};

// Dates in the locale's field order; leaving the field completes the missing parts from today.
class CDateTextVerifier : public CTimeTextVerifier {
public:
    CDateTextVerifier();
    bool operator()(const UnicodeString& text) override;
    bool ExitText(UnicodeString& text) override;
    bool IsValueOk(int value, int index) const override;
    // The exit correction with `today` in place of the current date. A completed date that does
    // not exist (31 typed alone in April) is refused: the text stays and the answer is false.
    bool ExitTextAt(UnicodeString& text, TDateTime today) const;
};

}  // namespace BTL
