/*
 * Offers text functions for 8-bit strings, largely by converting the arguments, calling the 16-bit
 * overload and converting the result back. Two conversions are in use: W and A map bytes to
 * characters one to one, so positions agree on both sides, while the UnicodeString and AnsiString
 * constructors go through the code page. Wrappers that change their argument work on a wide copy
 * and write the outcome back. Floating-point texts are read here as 8-bit text, after their
 * decimal mark has been adapted to the current separator.
 */
#include "baselib/strings/Btl_str_utilitiesa.h"

#include <atomic>

#include "baselib/strings/Btl_str_utilitiesw.h"
#include "baselib/values/Btl_pascalobject.h"
#include "platform/vcl/DateTimeFormat.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/ResourceStrings.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Variant.h"
#include "platform/win/International.h"

namespace BTL {
namespace {

// Byte for byte: each byte becomes the 16-bit character of the same code and back, so positions,
// blanks, digits and word tables are those of the unsigned byte.
UnicodeString W(const AnsiString& s) {
    std::u16string r;
    r.reserve(s.str().size());
    // The unsigned loop variable matters: from a signed char the byte 0xE4 would become 0xFFE4
    // instead of 0x00E4.
    for (unsigned char c : s.str()) r += static_cast<char16_t>(c);
    return UnicodeString(std::move(r));
}

// Keeps the low eight bits of each character. Text that came from W returns unchanged, but a
// character above 0xFF loses its upper half: 0x20AC becomes 0xAC.
AnsiString A(const UnicodeString& s) {
    std::string r;
    r.reserve(s.str().size());
    for (char16_t c : s.str()) r += static_cast<char>(static_cast<unsigned char>(c & 0xFF));
    return AnsiString(std::move(r));
}

char16_t W(char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); }

char SeparatorByte() { return static_cast<char>(GetFormatDecimalSeparator() & 0xFF); }

// Atomic, so that simultaneous calls of TransformToValidIdent get different numbers.
std::atomic<int> g_identCounter{0};

}  // namespace

// ---- Numbers in text ----

bool IsInt(const AnsiString& s) { return IsInt(W(s)); }
bool IsIntStrong(const AnsiString& s) { return IsIntStrong(W(s)); }
bool IsIntType(const AnsiString& s) { return IsIntType(W(s)); }
bool ToInt(const AnsiString& s, int& v) { return ToInt(W(s), v); }
bool ToInt(const AnsiString& s, int64_t& v) { return ToInt(W(s), v); }
bool StrToInt64(const AnsiString& s, int64_t& v) { return StrToInt64(W(s), v); }

// A text that ToInt rejects raises EVariantError here, with the text in the message, where the
// two-argument form returns false.
int64_t StrToInt64(const AnsiString& s) {
    int64_t v = 0;
    if (!ToInt(s, v)) throw EVariantError(u"'" + UnicodeString(s) + u"' to int64 conversion error");
    return v;
}

int64_t StrToInt64Def(const AnsiString& s, int64_t def) { return BTL::StrToInt64Def(W(s), def); }
bool HexToInt(const AnsiString& s, int& v) { return HexToInt(W(s), v); }
int HexToInt(const AnsiString& s) { return HexToInt(W(s)); }

AnsiString AdaptDecimalSeparator(const AnsiString& s) { return SetDecimalSeparator(s, SeparatorByte()); }
AnsiString SetDecimalSeparator(const AnsiString& s, char c) { return A(SetDecimalSeparator(W(s), W(c))); }

bool IsDouble(const AnsiString& s) {
    long double v = 0;
    return ::TextToFloat(AdaptDecimalSeparator(s).Trim(), v);
}

// v is written only on success, so the caller's earlier value survives a text that does not read.
bool ToDouble(const AnsiString& s, double& v) {
    long double r = 0;
    if (!::TextToFloat(AdaptDecimalSeparator(s).Trim(), r)) return false;
    v = static_cast<double>(r);
    return true;
}

// The error message shows the adapted and trimmed text, so its decimal mark can differ from the
// one passed in.
long double ToDouble(const AnsiString& s) {
    AnsiString t = AdaptDecimalSeparator(s).Trim();
    long double r = 0;
    if (!::TextToFloat(t, r)) throw EConvertError(u"'" + UnicodeString(t) + u"' is not a valid floating point value");
    return r;
}

long double ToDoubleEx(const AnsiString& s) {
    char timeSep = static_cast<char>(GetFormatSettings().TimeSeparator & 0xFF);
    if (Pos(s, timeSep) > 0) return ::StrToTime(UnicodeString(s.Trim())).Val;
    return ToDouble(s);
}

long double ToDoubleDef(const AnsiString& s, double def) {
    double v = 0;
    return ToDouble(s, v) ? v : def;
}

long double ToDoubleDef(const char* s, double def) { return ToDoubleDef(AnsiString(s), def); }

// Format and result go through the code page here, not byte for byte, so literal text in the
// format reaches the wide function as real characters. FormatInt64 and InsertNumber do the same.
AnsiString FormatInt(const AnsiString& format, int v) { return AnsiString(FormatInt(UnicodeString(format), v)); }
AnsiString FormatInt64(const AnsiString& format, int64_t v) {
    return AnsiString(FormatInt64(UnicodeString(format), v));
}
AnsiString FillNumberLeftA(int n, int max) { return A(FillNumberLeftW(n, max)); }
AnsiString InsertNumber(const AnsiString& pattern, const AnsiString& placeholder, int n) {
    return AnsiString(InsertNumber(UnicodeString(pattern), UnicodeString(placeholder), n));
}
AnsiString TrimFloat(const AnsiString& s) { return A(TrimFloat(W(s))); }
int GetPrecision(const AnsiString& s) { return GetPrecision(W(s)); }
int GetDigits(const AnsiString& s) { return GetDigits(W(s)); }
void GetFloatFormat(const AnsiString& s, int& precision, int& digits) { GetFloatFormat(W(s), precision, digits); }
char GetPrefix(const AnsiString& s) { return static_cast<char>(GetPrefix(W(s)) & 0xFF); }
AnsiString ClearPrefix(const AnsiString& s) { return A(ClearPrefix(W(s))); }

// ---- Substrings, search and replace ----

int CharPos(const char* s, char c) {
    // A null pointer counts as an empty text. The terminating zero ends the search, so looking for
    // '\0' gives 0, the same as not found.
    if (!s) return 0;
    for (int i = 0; s[i]; ++i)
        if (s[i] == c) return i + 1;
    return 0;
}

int Pos(const AnsiString& s, char c) { return Pos(W(s), W(c)); }
int Pos_N2(const AnsiString& s, char c) { return Pos_N2(W(s), W(c)); }
int Pos(const AnsiString& s, const AnsiString& sub, int start) { return Pos(W(s), W(sub), start); }
int PosIC(const AnsiString& s, const AnsiString& sub) { return ::AnsiUpperCase(s).Pos(::AnsiUpperCase(sub)); }
int CharRPos(const AnsiString& s, char c, int last) { return CharRPos(W(s), W(c), last); }
int RPos(const AnsiString& s, const AnsiString& sub, int last) { return RPos(W(s), W(sub), last); }
// The text is upper-cased byte by byte, so its length cannot change and the position found also
// fits s.
int RIPos(const AnsiString& s, const AnsiString& sub, int last) {
    std::string up = s.str();
    for (auto& c : up) c = CharUpperW(c);
    return RPos(W(AnsiString(up)), W(::AnsiUpperCase(sub)), last);
}

// One byte in, one byte out: if the upper-case form is not exactly one byte long, c comes back as
// it is. RIPos relies on this.
char CharUpperW(char c) {
    AnsiString up = ::AnsiUpperCase(AnsiString(c));
    return up.Length() == 1 ? up[1] : c;
}

AnsiString LeftSubString(const AnsiString& s, int n) { return A(LeftSubString(W(s), n)); }
AnsiString LeftSubStringUntil(const AnsiString& s, char c) { return A(LeftSubStringUntil(W(s), W(c))); }
AnsiString RightSubString(const AnsiString& s, int n) { return A(RightSubString(W(s), n)); }
AnsiString RightSubStringAt(const AnsiString& s, int pos) { return A(RightSubStringAt(W(s), pos)); }

// The wide overload gets a named copy, and its result is written back to s. The returned reference
// is s itself, so calls can be chained. DeleteRight and DeleteRightAt follow the same pattern.
AnsiString& DeleteLeft(AnsiString& s, int n) {
    UnicodeString w = W(s);
    s = A(DeleteLeft(w, n));
    return s;
}

AnsiString& DeleteRight(AnsiString& s, int n) {
    UnicodeString w = W(s);
    s = A(DeleteRight(w, n));
    return s;
}

AnsiString& DeleteRightAt(AnsiString& s, int pos) {
    UnicodeString w = W(s);
    s = A(DeleteRightAt(w, pos));
    return s;
}

// The call yields two texts: the part cut off is returned, and what is left in w goes back into s.
// So s is assigned only after the call.
AnsiString ConsumeLeftSubString(AnsiString& s, const AnsiString& delim, bool all) {
    UnicodeString w = W(s);
    AnsiString r = A(ConsumeLeftSubString(w, W(delim), all));
    s = A(w);
    return r;
}

void GetSubStrings(const AnsiString& s, const AnsiString& delim, AnsiString& left, AnsiString& right) {
    // The cut works in place, so the whole text is copied to right first; the next call then takes
    // the left part out of it and leaves the rest there.
    right = s;
    left = ConsumeLeftSubString(right, delim, true);
}

AnsiString DelimSubString2(const AnsiString& s, char open, char close, int start) {
    return A(DelimSubString2(W(s), W(open), W(close), start));
}
AnsiString DelimSubString(const AnsiString& s, char c, int start) { return DelimSubString2(s, c, c, start); }
AnsiString GetWord(const AnsiString& s, int& pos, char marker) { return A(GetWord(W(s), pos, W(marker))); }
// Starts at the first character and drops the updated position, so repeated calls read from the
// start again. To go on through a text, use the overload with pos.
AnsiString GetWord(const AnsiString& s, char marker) {
    int pos = 1;
    return GetWord(s, pos, marker);
}

void TrimEnd(AnsiString& s) { s = s.TrimRight(); }

// Only ever shortens: a negative n, or one not below the length, leaves s alone. Without the upper
// check SetLength could lengthen the text.
void ReduceLength(AnsiString& s, int n) {
    if (n >= 0 && n < s.Length()) s.SetLength(n);
}

// n limits the text that is kept, not the result: "abcdef" with n 3 and tail "..." becomes
// "abc...", six bytes again. If nothing has to be cut, the tail is not added and the answer is
// false.
bool ReduceLength(AnsiString& s, int n, const AnsiString& tail) {
    if (n < 0 || n >= s.Length()) return false;
    s.SetLength(n);
    s += tail;
    return true;
}

// The separator goes only after existing text: from an empty s, adding "a" and then "b" with ", "
// gives "a, b". Only s is tested, so an empty add to a filled s still appends the separator.
AnsiString& AddString(AnsiString& s, const AnsiString& add, const AnsiString& sep) {
    if (s.IsEmpty()) {
        s = add;
    } else {
        s += sep;
        s += add;
    }
    return s;
}

AnsiString ConcatenateStrings(const AnsiString& head, const AnsiString& tail, int max, const AnsiString& filler) {
    return A(ConcatenateStrings(W(head), W(tail), max, W(filler)));
}
AnsiString FillString(const AnsiString& s, int len, char c) { return A(FillString(W(s), len, W(c))); }
AnsiString FillStringLeft(const AnsiString& s, int len, char c) { return A(FillStringLeft(W(s), len, W(c))); }
AnsiString CharReplace(const AnsiString& s, char from, char to) { return A(CharReplace(W(s), W(from), W(to))); }
AnsiString DeleteChars(const AnsiString& s, char c) { return A(DeleteChars(W(s), W(c))); }
AnsiString ClearBlanks(const AnsiString& s) { return A(ClearBlanks(W(s))); }
AnsiString Exchange1stSubStr(const AnsiString& s, const AnsiString& oldText, const AnsiString& newText, int max) {
    return A(Exchange1stSubStr(W(s), W(oldText), W(newText), max));
}
AnsiString ExchangeAll(const AnsiString& s, const AnsiString& oldText, const AnsiString& newText) {
    return A(ExchangeAll(W(s), W(oldText), W(newText)));
}
AnsiString ExchangeAll(const AnsiString& s, char c, const AnsiString& newText) {
    return A(ExchangeAll(W(s), W(c), W(newText)));
}

// ---- Commands, quoting, escapes ----

AnsiString GetSubString(const AnsiString& s, int& pos, bool skipBlanks, char open, char close, char escape) {
    // pos goes in and out without conversion, since W makes exactly one character of each byte.
    return A(GetSubString(W(s), pos, skipBlanks, W(open), W(close), W(escape)));
}
AnsiString GetSubString(const AnsiString& s, bool skipBlanks, char open, char close, char escape) {
    int pos = 1;
    return GetSubString(s, pos, skipBlanks, open, close, escape);
}
int GetCommandPosition(const AnsiString& s, const AnsiString& command) { return GetCommandPosition(W(s), W(command)); }
AnsiString GetCommandParameter(const AnsiString& s, const AnsiString& command, char open, char close, char escape) {
    return A(GetCommandParameter(W(s), W(command), W(open), W(close), W(escape)));
}

// s is rewritten from the copy whether or not the command was found; the return value tells which.
bool CutCommand(AnsiString& s, const AnsiString& command) {
    UnicodeString w = W(s);
    bool found = CutCommand(w, W(command));
    s = A(w);
    return found;
}

AnsiString CutCommandParameter(AnsiString& s, const AnsiString& command, char open, char close, char escape) {
    UnicodeString w = W(s);
    AnsiString r = A(CutCommandParameter(w, W(command), W(open), W(close), W(escape)));
    s = A(w);
    return r;
}

bool IsQuotedStr(const AnsiString& s, char quote) { return IsQuotedStr(W(s), W(quote)); }
AnsiString ExtractQuotedStr(const AnsiString& s, char quote) { return A(ExtractQuotedStr(W(s), W(quote))); }
AnsiString ApplyEscapeSequences(const AnsiString& s) { return A(ApplyEscapeSequences(W(s))); }
AnsiString ApplyEscapeSequences2(const AnsiString& s) { return A(ApplyEscapeSequences2(W(s))); }
AnsiString InsertEscapeSequences(const AnsiString& s) { return A(InsertEscapeSequences(W(s))); }
AnsiString InsertEscapeSequences2(const AnsiString& s) { return A(InsertEscapeSequences2(W(s))); }
AnsiString TransformToValidIdent(const AnsiString& s, char replacement) {
    return A(TransformToValidIdent(W(s), W(replacement)));
}

// The prefix is used only when the conversion leaves an empty text. Each such case takes the next
// number, so with prefix "F" the first two results are "F1" and "F2" if no other call comes
// between. Other texts leave the counter alone.
AnsiString TransformToValidIdent(const AnsiString& s, char replacement, const AnsiString& prefix) {
    AnsiString r = TransformToValidIdent(s, replacement);
    if (r.IsEmpty()) r = prefix + AnsiString(::IntToStr(++g_identCounter));
    return r;
}

int ShortCutPos(const AnsiString& s, char marker) { return ShortCutPos(W(s), W(marker)); }
AnsiString ClearShortCut(const AnsiString& s, char marker) { return A(ClearShortCut(W(s), W(marker))); }
AnsiString DeleteSubStrings(const AnsiString& s, char open, char close) {
    return A(DeleteSubStrings(W(s), W(open), W(close)));
}

// ---- SQL text, binary data ----

AnsiString SQLValueDelim(const AnsiString& s) { return A(SQLValueDelim(W(s))); }
AnsiString BinaryDataToHexA(const void* data, int count) { return A(BinaryDataToHexW(data, count)); }
AnsiString BinaryDataToHexA(const AnsiString& data) { return A(BinaryDataToHexW(data)); }
int HexToBinaryData(const AnsiString& hex, void* buffer, int size) { return HexToBinaryData(W(hex), buffer, size); }
// The wide overload already returns bytes, so its result must not go through A.
AnsiString HexToBinaryData(const AnsiString& hex) { return HexToBinaryData(W(hex)); }
AnsiString BinaryDataToStringA(const AnsiString& data) { return A(BinaryDataToStringW(data)); }
AnsiString StringToBinaryDataA(const AnsiString& s) { return StringToBinaryDataW(W(s)); }
AnsiString StringToBinaryData(const AnsiString& s) { return StringToBinaryDataA(s); }

}  // namespace BTL

namespace BTL {

using namespace System;

// Single and double values are formatted by FloatToStr; each other type is left to VarToStr.
AnsiString GetStringA(const Variant& v) {
    TVarType t = v.Type();
    if (t == varSingle || t == varDouble) return AnsiString(::FloatToStr(static_cast<long double>(v.AsDouble())));
    return AnsiString(VarToStr(v));
}

// If the wide overload finds another type, that value is returned. If it stays text, the variant
// is built from s, because w holds bare byte codes as characters, not text decoded through the
// code page.
Variant GetVariant(const AnsiString& s) {
    Variant w = GetVariant(W(s));
    if (w.Type() == varUString) return Variant(s);
    return w;
}

// Every line is narrowed and widened again even if nothing is replaced in it, so characters
// outside the code page are lost. max is handed over anew for each line and does not count across
// the list.
void Exchange1stSubStrs(TStrings* list, const AnsiString& oldText, const AnsiString& newText, int max) {
    if (!list) throw EArgumentNilException(u"Exchange1stSubStrs: no string list");
    for (int i = 0; i < list->Count(); ++i)
        list->Put(i, UnicodeString(Exchange1stSubStr(AnsiString(list->Get(i)), oldText, newText, max)));
}

AnsiString ApplyMacro(const AnsiString& text, const AnsiString& macro, const AnsiString& expansion) {
    return A(ApplyMacro(W(text), W(macro), W(expansion)));
}

// Only an item that contains the delimiter is quoted: "a" and "b;c" with ";" and a double quote
// give a;"b;c". The test runs on the narrowed item, the same bytes that go into the result.
AnsiString GetDelimitedTextEx(TStrings* list, char delim, char quote) {
    if (!list) throw EArgumentNilException(u"GetDelimitedTextEx: no string list");
    std::string r;
    for (int i = 0; i < list->Count(); ++i) {
        if (i > 0) r += delim;
        AnsiString item(list->Get(i));
        r += item.str().find(delim) != std::string::npos ? AnsiString(AnsiQuotedStr(UnicodeString(item), W(quote))).str()
                                                          : item.str();
    }
    return AnsiString(std::move(r));
}

void SetDelimitedTextEx(TStrings* list, const AnsiString& text, char delim, char quote) {
    if (!list) throw EArgumentNilException(u"SetDelimitedTextEx: no string list");
    // Byte for byte, so that only the codes 0 to 32 are blanks; each item then goes through the
    // system code page into the list.
    TStringList bytes;
    // Parsing is finished before the list is cleared, so an exception in it leaves the old items
    // in place.
    SetDelimitedTextEx(&bytes, W(text), W(delim), W(quote));
    CStringsUpdate update(list);
    list->Clear();
    for (int i = 0; i < bytes.Count(); ++i) list->Add(UnicodeString(A(bytes[i])));
}

// Unlike GetDelimitedTextEx, a null list gives an empty text, and no item is quoted: "a,b" and "c"
// joined with "," give "a,b,c", which no longer shows where the items met.
AnsiString GetDelimitedText(TStrings* list, const AnsiString& sep) {
    if (!list) return AnsiString();
    std::string r;
    for (int i = 0; i < list->Count(); ++i) {
        if (i > 0) r += sep.str();
        r += AnsiString(list->Get(i)).str();
    }
    return AnsiString(std::move(r));
}

AnsiString CommaTextA(TStrings* list, const AnsiString& sep) { return GetDelimitedText(list, sep); }
AnsiString CommaTextA(TStrings* list) { return GetDelimitedText(list, AnsiString(",")); }

AnsiString LinesToCommaText(const AnsiString& s) { return AnsiString(LinesToCommaText(UnicodeString(s))); }

// The resource text is taken as 8-bit text (characters outside the ANSI code page are lost there,
// as an 8-bit resource would have them) and the result narrowed the same way.
AnsiString LoadSPrintfA_Args(int id, const std::vector<FormatArg>& args) {
    // The resource text is narrowed before formatting, so the arguments enter at full width and
    // are narrowed only with the finished result.
    return AnsiString(FormatChecked(UnicodeString(AnsiString(LoadStr(id))), args, 0));
}

}  // namespace BTL
