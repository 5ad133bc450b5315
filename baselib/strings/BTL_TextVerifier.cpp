/*
 * Decides whether text typed into a field is acceptable and corrects it when the field is left.
 * The call operator is lenient and leaves the text alone, while ExitText rewrites it and reports
 * whether it did. Decimal numbers build on whole numbers, and units on decimals by removing the
 * unit first. Times are checked part by part against fixed maxima; dates are split in the locale's
 * field order and completed from a given day. Separators are fetched from the format settings when
 * a verifier is constructed, and some again during a check.
 */
#include "baselib/strings/BTL_TextVerifier.h"

#include <cmath>

#include "baselib/strings/BTL_STR_UtilitiesW2.h"
#include "baselib/strings/Btl_datetimeutilities.h"
#include "baselib/strings/Btl_str_utilitiesw.h"
#include "baselib/strings/Utl_str_utilitiesw.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/vcl/DateTimeFormat.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/SysUtils.h"

namespace BTL {
namespace {

bool ReadLong(const UnicodeString& text, long& v) { return UTL::GetLong(text.c_str(), v); }

UnicodeString Whole(double v) { return ::IntToStr(static_cast<int64_t>(std::trunc(v))); }

bool HasWildcard(const UnicodeString& text) { return Pos(text, u'%') > 0 || Pos(text, u'_') > 0; }

// Going through unsigned char prevents sign extension: the byte 0xA0 becomes 0x00A0 and not
// 0xFFA0.
char16_t Widen(char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); }

}  // namespace

bool ATextVerifier::operator()(const UnicodeString&) { return true; }
bool ATextVerifier::ExitText(UnicodeString&) { return false; }

// ---- whole numbers ----

bool CNumberTextVerifier::operator()(const UnicodeString& text) {
    long v = 0;
    // The limits are not tested here, since a number still being typed may be below the minimum.
    return ReadLong(text, v) || PlusMinusCheck(text);
}

bool CNumberTextVerifier::ExitText(UnicodeString& text) {
    long v = 0;
    bool readable = ReadLong(text, v);
    bool changed = false;
    if (!readable && PlusMinusCheck(text)) {
        text = u"0";
        v = 0;
        // Marking the replaced sign as readable sends the 0 through the limits too: "-" with
        // limits 5 to 10 ends as "5".
        readable = changed = true;
    }
    if (readable && min_ != max_) {
        if (v < min_) {
            text = Whole(min_);
            changed = true;
        } else if (v > max_) {
            text = Whole(max_);
            changed = true;
        }
    } else if (!readable && !text.IsEmpty()) {
        // Unreadable text becomes the lower limit, even when equal limits mean that no range
        // applies. An empty text stays empty.
        text = Whole(min_);
        changed = true;
    }
    return changed;
}

// ---- decimal numbers ----

CFloatTextVerifier::CFloatTextVerifier(double min, double max)
    : CNumberTextVerifier(min, max), separator_(static_cast<char>(GetFormatSettings().DecimalSeparator & 0xFF)) {}

bool CFloatTextVerifier::operator()(const UnicodeString& text) { return IsDouble(text) || PlusMinusCheck(text); }

bool CFloatTextVerifier::ExitText(UnicodeString& text) {
    bool changed = false;
    // The dangling decimal mark is cut before the conversion, so "5," is read as "5" and "+," is
    // still recognised as a lone sign.
    if (!text.IsEmpty() && text.str().back() == GetFormatSettings().DecimalSeparator) {
        text.SetLength(text.Length() - 1);
        changed = true;
    }
    double v = 0;
    if (!ToDouble(text, v)) {
        if (PlusMinusCheck(text)) {
            text = ::FloatToStr(0);
            return true;
        }
        // Text that is neither a number nor a sign is not replaced, unlike in the whole-number
        // verifier; the result only tells whether a decimal mark was cut.
        return changed;
    }
    if (min_ != max_) {
        if (v < min_) {
            text = ::FloatToStr(min_);
            changed = true;
        } else if (v > max_) {
            text = ::FloatToStr(max_);
            changed = true;
        }
    }
    return changed;
}

void CFloatTextVerifier::ClearDecimalSeparator(UnicodeString& text) const {
    text = BTL::SetDecimalSeparator(text, Widen(separator_));
}

void CFloatTextVerifier::SetDecimalSeparator(UnicodeString& text) const {
    if (separator_ == '.') return;
    int p = Pos(text, u'.');
    // Pos counts from 1, as does the index, and 0 means no point was found. With a comma as
    // separator "2.5" becomes "2,5"; later points stay.
    if (p > 0) text[p] = Widen(separator_);
}

// ---- numbers with a unit ----

namespace {

UnicodeString CatalogueCurrency() {
    ZRQ_IDS* ids = _g_IDS.instance;
    // An empty unit switches off ClearUnit and SetUnit, which leaves a plain decimal check.
    if (!ids || !ids->Has(u"ids_BTL", u"kIDS_Currency")) return UnicodeString();
    return ids->ValueS(u"ids_BTL", u"kIDS_Currency");
}

}  // namespace

CCurrencyTextVerifier::CCurrencyTextVerifier() : CUnitTextVerifier(CatalogueCurrency()) {}

CUnitTextVerifier::CUnitTextVerifier(const UnicodeString& unit)
    : CFloatTextVerifier(static_cast<char>(GetFormatSettings().DecimalSeparator & 0xFF)), unit_(unit) {}

bool CUnitTextVerifier::operator()(const UnicodeString& text) {
    // The unit is removed from a copy, because a check must not alter what the user typed.
    UnicodeString t = text;
    ClearUnit(t);
    return CFloatTextVerifier::operator()(t);
}

void CUnitTextVerifier::ClearUnit(UnicodeString& text) const {
    if (!unit_.IsEmpty()) Delete1stSubString(text, unit_);
}

void CUnitTextVerifier::SetUnit(UnicodeString& text) const {
    if (!unit_.IsEmpty()) text = text + u" " + unit_;
}

// ---- times ----

CTimeTextVerifier::CTimeTextVerifier() : ATextVerifierWithSeperator(UnicodeString(GetFormatSettings().TimeSeparator)) {}

bool CTimeTextVerifier::IsValueOk(int value, int index) const {
    static const int kMax[] = {23, 59, 999};
    // The index is tested first, so the table is not read outside its three entries.
    return index >= 0 && index < 3 && value >= 0 && value <= kMax[index];
}

bool CTimeTextVerifier::operator()(const UnicodeString& text) {
    // One wildcard anywhere accepts the whole text; the other parts are then not checked.
    if (HasWildcard(text)) return true;
    UnicodeString rest = text;
    int index = 0;
    // Two rounds take off the parts that end in a separator, and the remainder is checked as the
    // last part. "12:30:" leaves nothing and passes; "12:75" leaves 75 for index 1 and fails
    // against 59.
    for (int round = 0; round < 2; ++round) {
        int p = separator_.IsEmpty() ? 0 : rest.Pos(separator_);
        // Covers both no separator (0) and one at the very start (1). In the second case it stays
        // in rest for the final reading.
        if (p <= 1) break;
        long v = 0;
        if (!ReadLong(rest.SubString(1, p - 1), v) || !IsValueOk(static_cast<int>(v), index)) return false;
        rest.Delete(1, p);
        ++index;
    }
    if (rest.IsEmpty()) return true;
    long v = 0;
    return ReadLong(rest, v) && IsValueOk(static_cast<int>(v), index);
}

// ---- dates ----

CDateTextVerifier::CDateTextVerifier() : CTimeTextVerifier(UnicodeString(GetFormatSettings().DateSeparator)) {}

bool CDateTextVerifier::IsValueOk(int value, int index) const {
    static const int kMin[] = {1, 1, 0};
    static const int kMax[] = {31, 12, 9999};
    // Index 0 is the day, 1 the month and 2 the year, whatever order the locale uses.
    return index >= 0 && index < 3 && value >= kMin[index] && value <= kMax[index];
}

bool CDateTextVerifier::operator()(const UnicodeString& text) {
    UnicodeString y, m, d;
    DecodeDate(text, y, m, d);
    char16_t sep = separator_.IsEmpty() ? GetFormatSettings().DateSeparator : separator_[1];
    // Counted on the raw text, because DecodeDate trims outer separators and drops a fourth part
    // without notice.
    if (CountChar(text, sep) >= 3) return false;
    for (UnicodeString* part : {&y, &m, &d}) {
        // A part made up of wildcards becomes empty and passes. Ranges are not tested: a day of 45
        // is accepted here and limited in ExitTextAt.
        UnicodeString p = DeleteChars(DeleteChars(*part, u'%'), u'_');
        if (!p.IsEmpty() && ::StrToIntDef(p, -1) == -1) return false;
    }
    return true;
}

bool CDateTextVerifier::ExitText(UnicodeString& text) { return ExitTextAt(text, ::Date()); }

bool CDateTextVerifier::ExitTextAt(UnicodeString& text, TDateTime today) const {
    if (HasWildcard(text)) {
        // A date with wildcards cannot be completed, so it only loses outer blanks and separators.
        UnicodeString t = TrimDate(text);
        bool changed = t.Length() < text.Length();
        text = t;
        return changed;
    }
    UnicodeString ys, ms, ds;
    DecodeDate(text, ys, ms, ds);
    TDateTime valid = GetValidDate(text);
    uint16_t vy, vm, vd, ty, tm, td;
    ::DecodeDate(valid, vy, vm, vd);
    ::DecodeDate(today, ty, tm, td);
    // An empty part comes from today; a typed one uses the value GetValidDate has limited, so
    // month 15 becomes 12. In day-month-year order "7" on 10 May 2024 gives 7 May 2024, and an
    // empty field gives today.
    uint16_t y = ys.IsEmpty() ? ty : vy;
    uint16_t m = ms.IsEmpty() ? tm : vm;
    // The typed day is checked against the completed month, not against January of year 1.
    int typedDay = ::StrToIntDef(DeleteChars(DeleteChars(ds, u'%'), u'_'), 1);
    uint16_t d = ds.IsEmpty() ? td : static_cast<uint16_t>(typedDay < 1 ? 1 : (typedDay > 31 ? 31 : typedDay));
    TDateTime date;
    // The day was limited to 31 only, so "31.2" still arrives as 31 February. It is refused here,
    // before text is touched.
    if (!TryEncodeDate(y, m, d, date)) return false;
    UnicodeString corrected = ::DateTimeToStr(date);
    // A valid date in another spelling also counts as changed, since it is rewritten in the
    // locale's format.
    bool changed = corrected != text;
    text = corrected;
    return changed;
}

}  // namespace BTL
