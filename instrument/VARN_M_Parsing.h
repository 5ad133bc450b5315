// Small text helpers for what the instrument writes: numbers with relation signs and units,
// unit prefixes, replacement, reply envelopes, type tags and GUID texts. No state.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/UnicodeString.h"

namespace VARN_M {

// A leading "<" or ">", then every digit, ".", ",", "-" and "+" of the text wherever they stand.
UnicodeString ExtractNumberText(const UnicodeString& text);
// The first unbroken run of digits and ".,-+<>", with every "," made ".".
UnicodeString ExtractFirstNumber(const UnicodeString& text);
// (relation and number, unit); "&lt;"/"&gt;" are read as "<"/">", a "?" in the unit as "Ohm".
std::pair<UnicodeString, UnicodeString> SplitValueAndUnit(const UnicodeString& text);
// The value times the factor, truncated to the given decimals, as the platform writes floats;
// the relation sign is kept unless dropped; "---" stays "---".
UnicodeString ScaleValueText(const UnicodeString& text, double factor, bool dropRelation, int decimals);
// Factor of a unit prefix ("mOhm" 0.001 ... "GA" 1e9); 1 for any other unit.
double GetUnitPrefixFactor(const UnicodeString& unit);
// The factor that converts a value in unit into target (1 when either is empty); unit becomes target.
double GetUnitConversionFactor(UnicodeString& unit, const UnicodeString& target);
// Rounded to the decimals with halves away from zero, then cut to its integer part.
int64_t RoundHalfAwayFromZero(int decimals, double value);

// "yyyy-mm-dd hh:nn:ss" when the text holds a "-", otherwise "dd.mm.yyyy hh:nn:ss"; 0 when the
// text does not read in its layout.
TDateTime ParseDateTimeText(const UnicodeString& text);

// Replacement, case-sensitive; the input is never changed.
UnicodeString ReplaceFirst(const UnicodeString& text, const UnicodeString& oldText, const UnicodeString& newText);
UnicodeString ReplaceFirstMatch(const UnicodeString& text, const UnicodeString& oldText, const UnicodeString& newText);
// Replaces the first occurrence, searching from the start each time, until old no longer occurs
// (in one pass). Where new holds old, which would never end, each occurrence in the text once.
UnicodeString ReplaceAll(const UnicodeString& text, const UnicodeString& oldText, const UnicodeString& newText);
// The part before the first separator; the text keeps what follows it (or is emptied).
AnsiString TakeLeadingField(AnsiString& text, const AnsiString& separator);

// Reply envelopes of the instrument.
bool HasReplyEnvelope(const AnsiString& text);
AnsiString CutBeforeReply(const AnsiString& text);

// The type behind a leading "[RCD-TYP:" tag (any case) without the tag's "]"; empty otherwise.
AnsiString ExtractRcdTypeTag(const UnicodeString& text);

// The plain text of an RTF text, without line breaks; any other text unchanged.
UnicodeString RtfToPlainText(const UnicodeString& text);

// A new GUID in braces with upper-case digits, 38 characters.
UnicodeString CreateGuidText();

}  // namespace VARN_M
