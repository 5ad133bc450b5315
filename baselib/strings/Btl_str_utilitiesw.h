// The 16-bit string utilities of the base library: numbers in text, substrings, search and
// replace, commands, quoting and escapes, CSV and SQL text, binary data as text. Positions are
// 1-based, 0 means not found. Number texts are read with a point or a comma as decimal mark
// whatever the locale; texts for users are written with the current separator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "baselib/forms/CheckedFormat.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"

class TStrings;
#include "platform/vcl/Variant.h"

namespace BTL {

// ---- Numbers in text ----------------------------------------------------------------------
bool IsInt(const UnicodeString& s);
bool IsIntStrong(const UnicodeString& s);
bool IsIntType(const UnicodeString& s);
bool ToInt(const UnicodeString& s, int& v);
bool ToInt(const UnicodeString& s, int64_t& v);
bool StrToInt64(const UnicodeString& s, int64_t& v);
int64_t StrToInt64(const UnicodeString& s);  // raises EVariantError
int64_t StrToInt64Def(const UnicodeString& s, int64_t def);
bool StrToUInt(const UnicodeString& s, unsigned& v);
bool StrToUInt64(const UnicodeString& s, uint64_t& v);
uint64_t StrToUInt64Def(const UnicodeString& s, uint64_t def);
bool HexToInt(const UnicodeString& s, int& v);
int HexToInt(const UnicodeString& s);

UnicodeString AdaptDecimalSeparator(const UnicodeString& s);
UnicodeString SetDecimalSeparator(const UnicodeString& s, char16_t c);
UnicodeString SetSqlDecimalSeparator(const UnicodeString& s);
bool IsDouble(const UnicodeString& s);
bool ToDouble(const UnicodeString& s, double& v);
long double ToDouble(const UnicodeString& s);  // raises EConvertError
long double ToDoubleEx(const UnicodeString& s);
long double ToDoubleDef(const UnicodeString& s, double def);
long double ToDoubleDef(const char16_t* s, double def);

UnicodeString FormatInt(const UnicodeString& format, int v);
UnicodeString FormatInt64(const UnicodeString& format, int64_t v);
UnicodeString FillNumberLeftW(int n, int max);
UnicodeString InsertNumber(const UnicodeString& pattern, const UnicodeString& placeholder, int n);
UnicodeString TrimFloat(const UnicodeString& s);
int GetPrecision(const UnicodeString& s);
int GetDigits(const UnicodeString& s);
void GetFloatFormat(const UnicodeString& s, int& precision, int& digits);
char16_t GetPrefix(const UnicodeString& s);
UnicodeString ClearPrefix(const UnicodeString& s);
// Floats in the general float text with the current separator; everything else by the Variant's
// own text conversion.
UnicodeString GetStringW(const Variant& v);
// An Int64 when the whole trimmed text is one integer, else a double when the text reads as a
// float, else the text as a string.
Variant GetVariant(const UnicodeString& s);

// ---- Substrings, search and replace -------------------------------------------------------
int CharPos(const char16_t* s, char16_t c);
int Pos(const UnicodeString& s, char16_t c);
int Pos_N2(const UnicodeString& s, char16_t c);
int Pos(const UnicodeString& s, const UnicodeString& sub, int start);
int PosIC(const UnicodeString& s, const UnicodeString& sub);
int CharRPos(const UnicodeString& s, char16_t c, int last);
int RPos(const UnicodeString& s, const UnicodeString& sub, int last);
int RIPos(const UnicodeString& s, const UnicodeString& sub, int last);
bool BeginsWith(const UnicodeString& s, const UnicodeString& sub, int at);
int EndsWith(const UnicodeString& s, const UnicodeString& sub);
int IEndsWith(const UnicodeString& s, const UnicodeString& sub);
char16_t CharUpperW(char16_t c);

UnicodeString LeftSubString(const UnicodeString& s, int n);
UnicodeString LeftSubStringUntil(const UnicodeString& s, char16_t c);
UnicodeString RightSubString(const UnicodeString& s, int n);
UnicodeString RightSubStringAt(const UnicodeString& s, int pos);
UnicodeString& DeleteLeft(UnicodeString& s, int n);
UnicodeString& DeleteRight(UnicodeString& s, int n);
UnicodeString& DeleteRightAt(UnicodeString& s, int pos);
UnicodeString ConsumeLeftSubString(UnicodeString& s, const UnicodeString& delim, bool all);
void GetSubStrings(const UnicodeString& s, const UnicodeString& delim, UnicodeString& left, UnicodeString& right);
// A start below 1 counts as 1.
UnicodeString DelimSubString2(const UnicodeString& s, char16_t open, char16_t close, int start);
UnicodeString DelimSubString(const UnicodeString& s, char16_t c, int start);
UnicodeString GetWord(const UnicodeString& s, int& pos, char16_t marker);
UnicodeString GetWord(const UnicodeString& s, char16_t marker);
void TrimEnd(UnicodeString& s);
void ReduceLength(UnicodeString& s, int n);
bool ReduceLength(UnicodeString& s, int n, const UnicodeString& tail);
UnicodeString ShrinkString(const UnicodeString& s, int n, const UnicodeString& tail);

UnicodeString& AddString(UnicodeString& s, const UnicodeString& add, const UnicodeString& sep);
UnicodeString StrCatW(const UnicodeString& a, const UnicodeString& b, const UnicodeString& sep);
UnicodeString ConcatenateStrings(const UnicodeString& head, const UnicodeString& tail, int max,
                                 const UnicodeString& filler);
UnicodeString FillString(const UnicodeString& s, int len, char16_t c);
UnicodeString FillStringLeft(const UnicodeString& s, int len, char16_t c);

UnicodeString CharReplace(const UnicodeString& s, char16_t from, char16_t to);
UnicodeString DeleteChars(const UnicodeString& s, char16_t c);
UnicodeString ClearBlanks(const UnicodeString& s);
UnicodeString& Delete1stSubString(UnicodeString& s, const UnicodeString& sub);
UnicodeString Exchange1stSubStr(const UnicodeString& s, const UnicodeString& oldText, const UnicodeString& newText,
                                int max);
UnicodeString Exchange1stSubStrIC(const UnicodeString& s, const UnicodeString& oldText,
                                  const UnicodeString& newText, int max);
// An empty old text leaves the text unchanged.
UnicodeString ExchangeAll(const UnicodeString& s, const UnicodeString& oldText, const UnicodeString& newText);
UnicodeString ExchangeAll(const UnicodeString& s, char16_t c, const UnicodeString& newText);
UnicodeString ExchangeAll(const UnicodeString& s, const UnicodeString& oldText, const UnicodeString& newText,
                          const UnicodeString& quotes);
// Exchange1stSubStr on every string of the list, written back in place; the list is required.
void Exchange1stSubStrs(TStrings* list, const UnicodeString& oldText, const UnicodeString& newText, int max);

// ---- Commands, quoting, escapes -----------------------------------------------------------
UnicodeString GetSubString(const UnicodeString& s, int& pos, bool skipBlanks, char16_t open, char16_t close,
                           char16_t escape);
UnicodeString GetSubString(const UnicodeString& s, bool skipBlanks, char16_t open, char16_t close, char16_t escape);
int GetCommandPosition(const UnicodeString& s, const UnicodeString& command);
UnicodeString GetCommandParameter(const UnicodeString& s, const UnicodeString& command, char16_t open,
                                  char16_t close, char16_t escape);
bool GetCommandParameter2(UnicodeString& result, const UnicodeString& s, const UnicodeString& command,
                          char16_t open, char16_t close, char16_t escape);
bool CutCommand(UnicodeString& s, const UnicodeString& command);
bool CutCommand(UnicodeString& s, UnicodeString& parameter, const UnicodeString& command, char16_t open,
                char16_t close, char16_t escape);
UnicodeString CutCommandParameter(UnicodeString& s, const UnicodeString& command, char16_t open, char16_t close,
                                  char16_t escape);
bool IsQuotedStr(const UnicodeString& s, char16_t quote);
UnicodeString ExtractQuotedStr(const UnicodeString& s, char16_t quote);
// The sequences are \n, \r, \t and \\ (the "2" forms also \" and \'). Applying reads the text once
// from left to right, so inserting and then applying gives every text back unchanged; a backslash
// before any other character stays as it is.
UnicodeString ApplyEscapeSequences(const UnicodeString& s);
UnicodeString ApplyEscapeSequences2(const UnicodeString& s);
UnicodeString InsertEscapeSequences(const UnicodeString& s);
UnicodeString InsertEscapeSequences2(const UnicodeString& s);
UnicodeString TransformToValidIdent(const UnicodeString& s, char16_t replacement);
UnicodeString TransformToValidIdent(const UnicodeString& s, char16_t replacement, const UnicodeString& prefix);
int ShortCutPos(const UnicodeString& s, char16_t marker);
UnicodeString ClearShortCut(const UnicodeString& s, char16_t marker);
UnicodeString DeleteSubStrings(const UnicodeString& s, char16_t open, char16_t close);
// Expands every call of the macro. A macro "NAME(a,b)" takes its call's actual parameters, split
// as comma texts, for "%a" and "%b" in the expansion; a call ends at the first ")" after the
// name. A macro without "(" is a plain replacement. The search goes on after each inserted
// expansion, and a call without ")" ends it, so the expansion always ends.
UnicodeString ApplyMacro(const UnicodeString& text, const UnicodeString& macro, const UnicodeString& expansion);
UnicodeString DelDelimitedSubStrings(const UnicodeString& s, const UnicodeString& begin, const UnicodeString& end,
                                     const UnicodeString& quotes);

// ---- Delimited, CSV and SQL text ----------------------------------------------------------
// The items joined by delim; an item that holds delim is put in quote characters with inner
// quotes doubled. The list is required.
UnicodeString GetDelimitedTextEx(TStrings* list, char16_t delim, char16_t quote);
// Clears and refills the list: blanks (codes up to 32) separate items as the delimiter does, a
// quoted item may hold both, two delimiters in a row give an empty item, a delimiter at the end
// none. The list is required.
void SetDelimitedTextEx(TStrings* list, const UnicodeString& text, char16_t delim, char16_t quote);
// The items joined by sep without quoting; empty for a null list.
UnicodeString GetDelimitedText(TStrings* list, const UnicodeString& sep);
UnicodeString CommaText(TStrings* list, const UnicodeString& sep);
UnicodeString CommaText(TStrings* list);
// A text of several lines (CR LF) becomes the platform list's comma text of its lines; a text
// of one line comes back unchanged.
UnicodeString LinesToCommaText(const UnicodeString& s);
UnicodeString& AddCSVString(UnicodeString& line, const UnicodeString& value, const UnicodeString& sep);
UnicodeString SQLValueDelim(const UnicodeString& s);
// An unterminated quoted name or string literal runs to the end of the text.
UnicodeString GetNextSqlToken(const UnicodeString& s, int& pos);

// ---- Binary data as text ------------------------------------------------------------------
UnicodeString BinaryDataToHexW(const void* data, int count);
UnicodeString BinaryDataToHexW(const AnsiString& data);
int HexToBinaryData(const UnicodeString& hex, void* buffer, int size);
AnsiString HexToBinaryData(const UnicodeString& hex);
UnicodeString BinaryDataToStringW(const AnsiString& data);
// A marker U+0001 as the last character raises ERangeError: nothing is read past the end.
AnsiString StringToBinaryDataW(const UnicodeString& s);
AnsiString StringToBinaryData(const UnicodeString& s);
// The escaped form in UTF-8 bytes.
std::string BinaryDataToUTF8(const AnsiString& data);
AnsiString UTF8ToBinaryData(const std::string& utf8);
bool VersionStrToVersionNos(const UnicodeString& s, unsigned& major, unsigned& minor, unsigned& release,
                            unsigned& build);
bool VersionStrToVersionNos(const UnicodeString& s, unsigned& major, unsigned& minor, unsigned& release);

// The module's string resource `id` used as a printf pattern and filled with the arguments,
// as long as the result needs. The resource text is checked against the arguments: a pattern
// that asks for more or other arguments than given raises EConvertError rather than reading
// past them. An id without a text gives the empty text.
UnicodeString LoadSPrintf_Args(int id, const std::vector<FormatArg>& args);
template <class... A>
UnicodeString LoadSPrintf(int id, const A&... args) {
    return LoadSPrintf_Args(id, {FormatArg(args)...});
}

}  // namespace BTL
