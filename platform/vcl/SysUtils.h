// The platform's run-time text functions: integers and floats in text, the pattern and printf-like
// formatting, locale-aware case, comparison, trimming and replacing. Every function that writes or
// reads a separator takes it from the format settings in force at the call (FormatSettings.h).
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/UnicodeString.h"

// ---- Integers ---------------------------------------------------------------------------------
// Reading follows IntParse.h; failures raise EConvertError "'<text>' is not a valid integer value".
UnicodeString IntToStr(int value);
UnicodeString IntToStr(int64_t value);
// Upper-case hex digits, at least `digits` of them (the value taken as its unsigned 64-bit form).
UnicodeString IntToHex(int64_t value, int digits);
int StrToInt(const UnicodeString& s);
int StrToIntDef(const UnicodeString& s, int defaultValue);
bool TryStrToInt(const UnicodeString& s, int& value);
int64_t StrToInt64(const UnicodeString& s);
int64_t StrToInt64Def(const UnicodeString& s, int64_t defaultValue);
bool TryStrToInt64(const UnicodeString& s, int64_t& value);

// ---- Floats -----------------------------------------------------------------------------------
enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// Rules of the float texts, written once:
// - ffGeneral (FloatToStr: precision 15): the value rounded to `precision` significant digits,
//   trailing zeros dropped; written in fixed notation when its decimal exponent e (value =
//   d.ddd x 10^e) satisfies -5 < e < precision, otherwise as mantissa, "E", "-" for a negative
//   exponent (no "+"), and at least `digits` exponent digits: 1.5E-10, 1E15, 0,0001.
// - ffExponent: "-d.ddd...E+ddd": `precision` significant digits, the exponent with its sign and
//   at least `digits` (0 to 4) digits.
// - ffFixed: `digits` decimals after rounding to `precision` significant digits; a value with more
//   integer digits than `precision` is written as ffGeneral. ffNumber adds the thousands
//   separator; ffCurrency is ffNumber followed by a blank and the currency text.
// - Rounding is half away from zero on the decimal digits. NaN gives "NAN", infinities "INF" and
//   "-INF". Zero is "0"; a value that rounds to zero carries no minus sign.
// - The decimal separator and the thousands separator are those of the settings.
UnicodeString FloatToStr(long double value);
UnicodeString FloatToStr(long double value, const TFormatSettings& settings);
UnicodeString FloatToStrF(long double value, TFloatFormat format, int precision, int digits);
UnicodeString FloatToStrF(long double value, TFloatFormat format, int precision, int digits,
                          const TFormatSettings& settings);

// The pattern language of FormatFloat, written once:
// - Up to three sections separated by ";": positive (and default), negative (written without
//   the minus sign), zero. An empty pattern writes the value as FloatToStr does.
// - "0" a digit that is always written, "#" a digit written only when significant; "." the place
//   of the decimal separator; "," anywhere before it switches on grouping by three with the
//   thousands separator; "E+", "E-", "e+", "e-" followed by "0"s: scientific notation with at
//   least that many exponent digits ("+" writes the sign always, "-" only when negative).
// - Text in single or double quotes is copied; any other character is copied as it stands. More
//   integer digits than placeholders go in front of the first placeholder.
UnicodeString FormatFloat(const UnicodeString& pattern, long double value);
UnicodeString FormatFloat(const UnicodeString& pattern, long double value, const TFormatSettings& settings);

// The accepted float text, written once: blanks (codes up to 32) around it, an optional sign,
// digits with at most one decimal separator (the one of the settings; digits on at least one side
// of it), then optionally "E" or "e", an optional sign and at least one digit. Nothing else, no
// thousands separator. A value beyond the range of a double does not read; one too small for it
// reads as 0. The 8-bit form reads the low byte of the separator.
bool TextToFloat(const UnicodeString& s, long double& value);
bool TextToFloat(const UnicodeString& s, long double& value, const TFormatSettings& settings);
bool TextToFloat(const AnsiString& s, long double& value);
bool TryStrToFloat(const UnicodeString& s, double& value);
bool TryStrToFloat(const UnicodeString& s, long double& value);
// Raises EConvertError "'<text>' is not a valid floating point value".
long double StrToFloat(const UnicodeString& s);
long double StrToFloatDef(const UnicodeString& s, long double defaultValue);

// ---- Format -----------------------------------------------------------------------------------
// One argument of Format: an integer, a float, a text, a character or a pointer.
struct TVarRec {
    enum Kind { vtInteger, vtExtended, vtString, vtChar, vtPointer };
    Kind kind;
    int64_t i = 0;
    long double d = 0;
    UnicodeString s;
    const void* p = nullptr;

    template <std::integral T>
        requires(!std::same_as<T, char16_t> && !std::same_as<T, char> && !std::same_as<T, bool>)
    TVarRec(T v) : kind(vtInteger), i(static_cast<int64_t>(v)) {}
    TVarRec(bool v) : kind(vtInteger), i(v ? 1 : 0) {}
    TVarRec(float v) : kind(vtExtended), d(v) {}
    TVarRec(double v) : kind(vtExtended), d(v) {}
    TVarRec(long double v) : kind(vtExtended), d(v) {}
    TVarRec(const UnicodeString& v) : kind(vtString), s(v) {}
    TVarRec(const AnsiString& v) : kind(vtString), s(v) {}
    TVarRec(const char16_t* v) : kind(vtString), s(v) {}
    TVarRec(const char* v) : kind(vtString), s(v) {}
    TVarRec(char16_t v) : kind(vtChar), s(UnicodeString(v)) {}
    TVarRec(char v) : kind(vtChar), s(AnsiString(v)) {}
    TVarRec(const void* v) : kind(vtPointer), p(v) {}
};

// The placeholder language of Format, written once:
//   "%" [index ":"] ["-"] [width] ["." precision] type      ("%%" writes one "%")
// index (0-based) picks the argument and the following placeholders go on from it; width and
// precision may be "*" (taken from the next integer argument). "-" aligns left within width.
// Types: d (integer; precision = minimum digits), u (integer as unsigned 32-bit), x (hex, upper
// case; precision = minimum digits), e (ffExponent, precision default 15, exponent 3 digits),
// f (ffFixed, precision = decimals, default 2), g (ffGeneral, precision default 15), n (ffNumber),
// m (ffCurrency), s (text; precision = maximum length; a character counts as a text),
// p (pointer as 16 hex digits). Letters may be either case.
// A placeholder without a matching argument, or whose type does not fit the argument, raises
// EConvertError "Format '<pattern>' invalid or incompatible with argument": a format never reads
// past its arguments.
UnicodeString Format(const UnicodeString& pattern, std::initializer_list<TVarRec> args);
UnicodeString Format(const UnicodeString& pattern, const std::vector<TVarRec>& args);
AnsiString Format(const AnsiString& pattern, std::initializer_list<TVarRec> args);

// ---- Case, comparison, blanks, replacing ------------------------------------------------------
// Locale-aware: letters of the user locale (Latin, Greek, Cyrillic; the 8-bit forms those of the
// ANSI code page).
UnicodeString AnsiUpperCase(const UnicodeString& s);
UnicodeString AnsiLowerCase(const UnicodeString& s);
AnsiString AnsiUpperCase(const AnsiString& s);
AnsiString AnsiLowerCase(const AnsiString& s);
// ASCII letters only.
UnicodeString UpperCase(const UnicodeString& s);
UnicodeString LowerCase(const UnicodeString& s);

// Comparison results: below 0, 0, above 0. AnsiCompareStr compares the locale's way (see
// Collation.h: base letters, then accents, then a lower-case letter before its upper-case form);
// AnsiCompareText the same without the case. CompareText and CompareStr are ordinal (CompareText
// with ASCII case folded).
int AnsiCompareText(const UnicodeString& a, const UnicodeString& b);
int AnsiCompareStr(const UnicodeString& a, const UnicodeString& b);
bool AnsiSameText(const UnicodeString& a, const UnicodeString& b);
bool SameText(const UnicodeString& a, const UnicodeString& b);
int CompareText(const UnicodeString& a, const UnicodeString& b);
int CompareStr(const UnicodeString& a, const UnicodeString& b);

// Remove characters up to and including the blank.
UnicodeString Trim(const UnicodeString& s);
UnicodeString TrimLeft(const UnicodeString& s);
UnicodeString TrimRight(const UnicodeString& s);
AnsiString Trim(const AnsiString& s);
AnsiString TrimLeft(const AnsiString& s);
AnsiString TrimRight(const AnsiString& s);

enum TReplaceFlag : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
using TReplaceFlags = unsigned;
// Replaces the first (or, with rfReplaceAll, every) occurrence of `from`, scanning left to right
// without rescanning replaced text; rfIgnoreCase finds with the locale's upper case. An empty
// `from` leaves the text unchanged.
UnicodeString StringReplace(const UnicodeString& s, const UnicodeString& from, const UnicodeString& to,
                            TReplaceFlags flags);

// Quoting: the text in `quote` characters with every inner quote doubled.
UnicodeString QuotedStr(const UnicodeString& s);
UnicodeString AnsiQuotedStr(const UnicodeString& s, char16_t quote);
// Reads a quoted text from `pos` (0-based index into s, which must hold `quote`): the text up to
// the next quote that is not doubled, doubled quotes read as one; an unterminated text runs to
// the end. `pos` moves past the closing quote. Gives the empty text when s[pos] is not `quote`.
UnicodeString AnsiExtractQuotedStr(const UnicodeString& s, size_t& pos, char16_t quote);
