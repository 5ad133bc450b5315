// The 8-bit twins of the string utilities (Btl_str_utilitiesw.h): the same rules on AnsiString,
// every character read as its unsigned byte (a blank is a code up to 32; bytes 128 to 255 are
// never blanks, white space or digits). The decimal separator is the low byte of the one in
// force; case is mapped by the ANSI code page.
#pragma once

#include <cstdint>
#include <vector>

#include "baselib/forms/CheckedFormat.h"
#include "platform/vcl/AnsiString.h"

class TStrings;
#include "platform/vcl/Variant.h"

namespace BTL {

// ---- Numbers in text ----
bool IsInt(const AnsiString& s);
bool IsIntStrong(const AnsiString& s);
bool IsIntType(const AnsiString& s);
bool ToInt(const AnsiString& s, int& v);
bool ToInt(const AnsiString& s, int64_t& v);
bool StrToInt64(const AnsiString& s, int64_t& v);
int64_t StrToInt64(const AnsiString& s);  // raises EVariantError
int64_t StrToInt64Def(const AnsiString& s, int64_t def);
bool HexToInt(const AnsiString& s, int& v);
int HexToInt(const AnsiString& s);
AnsiString AdaptDecimalSeparator(const AnsiString& s);
AnsiString SetDecimalSeparator(const AnsiString& s, char c);
bool IsDouble(const AnsiString& s);
bool ToDouble(const AnsiString& s, double& v);
long double ToDouble(const AnsiString& s);
long double ToDoubleEx(const AnsiString& s);
long double ToDoubleDef(const AnsiString& s, double def);
long double ToDoubleDef(const char* s, double def);
AnsiString FormatInt(const AnsiString& format, int v);
AnsiString FormatInt64(const AnsiString& format, int64_t v);
AnsiString FillNumberLeftA(int n, int max);
AnsiString InsertNumber(const AnsiString& pattern, const AnsiString& placeholder, int n);
AnsiString TrimFloat(const AnsiString& s);
int GetPrecision(const AnsiString& s);
int GetDigits(const AnsiString& s);
void GetFloatFormat(const AnsiString& s, int& precision, int& digits);
char GetPrefix(const AnsiString& s);
AnsiString ClearPrefix(const AnsiString& s);
// A non-float Variant becomes an 8-bit string; an unreadable text stays an 8-bit string Variant.
AnsiString GetStringA(const Variant& v);
Variant GetVariant(const AnsiString& s);

// ---- Substrings, search and replace ----
int CharPos(const char* s, char c);
int Pos(const AnsiString& s, char c);
int Pos_N2(const AnsiString& s, char c);
int Pos(const AnsiString& s, const AnsiString& sub, int start);
int PosIC(const AnsiString& s, const AnsiString& sub);
int CharRPos(const AnsiString& s, char c, int last);
int RPos(const AnsiString& s, const AnsiString& sub, int last);
int RIPos(const AnsiString& s, const AnsiString& sub, int last);
char CharUpperW(char c);
AnsiString LeftSubString(const AnsiString& s, int n);
AnsiString LeftSubStringUntil(const AnsiString& s, char c);
AnsiString RightSubString(const AnsiString& s, int n);
AnsiString RightSubStringAt(const AnsiString& s, int pos);
AnsiString& DeleteLeft(AnsiString& s, int n);
AnsiString& DeleteRight(AnsiString& s, int n);
AnsiString& DeleteRightAt(AnsiString& s, int pos);
AnsiString ConsumeLeftSubString(AnsiString& s, const AnsiString& delim, bool all);
void GetSubStrings(const AnsiString& s, const AnsiString& delim, AnsiString& left, AnsiString& right);
AnsiString DelimSubString2(const AnsiString& s, char open, char close, int start);
AnsiString DelimSubString(const AnsiString& s, char c, int start);
AnsiString GetWord(const AnsiString& s, int& pos, char marker);
AnsiString GetWord(const AnsiString& s, char marker);
void TrimEnd(AnsiString& s);
void ReduceLength(AnsiString& s, int n);
bool ReduceLength(AnsiString& s, int n, const AnsiString& tail);
AnsiString& AddString(AnsiString& s, const AnsiString& add, const AnsiString& sep);
AnsiString ConcatenateStrings(const AnsiString& head, const AnsiString& tail, int max, const AnsiString& filler);
AnsiString FillString(const AnsiString& s, int len, char c);
AnsiString FillStringLeft(const AnsiString& s, int len, char c);
AnsiString CharReplace(const AnsiString& s, char from, char to);
AnsiString DeleteChars(const AnsiString& s, char c);
AnsiString ClearBlanks(const AnsiString& s);
AnsiString Exchange1stSubStr(const AnsiString& s, const AnsiString& oldText, const AnsiString& newText, int max);
AnsiString ExchangeAll(const AnsiString& s, const AnsiString& oldText, const AnsiString& newText);
AnsiString ExchangeAll(const AnsiString& s, char c, const AnsiString& newText);
// The list's strings pass through the system code page for the replacement.
void Exchange1stSubStrs(TStrings* list, const AnsiString& oldText, const AnsiString& newText, int max);

// ---- Commands, quoting, escapes ----
AnsiString GetSubString(const AnsiString& s, int& pos, bool skipBlanks, char open, char close, char escape);
AnsiString GetSubString(const AnsiString& s, bool skipBlanks, char open, char close, char escape);
int GetCommandPosition(const AnsiString& s, const AnsiString& command);
AnsiString GetCommandParameter(const AnsiString& s, const AnsiString& command, char open, char close, char escape);
bool CutCommand(AnsiString& s, const AnsiString& command);
AnsiString CutCommandParameter(AnsiString& s, const AnsiString& command, char open, char close, char escape);
bool IsQuotedStr(const AnsiString& s, char quote);
AnsiString ExtractQuotedStr(const AnsiString& s, char quote);
AnsiString ApplyEscapeSequences(const AnsiString& s);
AnsiString ApplyEscapeSequences2(const AnsiString& s);
AnsiString InsertEscapeSequences(const AnsiString& s);
AnsiString InsertEscapeSequences2(const AnsiString& s);
AnsiString TransformToValidIdent(const AnsiString& s, char replacement);
// The 8-bit unit counts its made-up names on its own.
AnsiString TransformToValidIdent(const AnsiString& s, char replacement, const AnsiString& prefix);
int ShortCutPos(const AnsiString& s, char marker);
AnsiString ClearShortCut(const AnsiString& s, char marker);
AnsiString DeleteSubStrings(const AnsiString& s, char open, char close);
AnsiString ApplyMacro(const AnsiString& text, const AnsiString& macro, const AnsiString& expansion);

// ---- Delimited text: the list's strings pass through the system code page ----
AnsiString GetDelimitedTextEx(TStrings* list, char delim, char quote);
void SetDelimitedTextEx(TStrings* list, const AnsiString& text, char delim, char quote);
AnsiString GetDelimitedText(TStrings* list, const AnsiString& sep);
AnsiString CommaTextA(TStrings* list, const AnsiString& sep);
AnsiString CommaTextA(TStrings* list);
AnsiString LinesToCommaText(const AnsiString& s);

// ---- SQL text, binary data ----
AnsiString SQLValueDelim(const AnsiString& s);
AnsiString BinaryDataToHexA(const void* data, int count);
AnsiString BinaryDataToHexA(const AnsiString& data);
int HexToBinaryData(const AnsiString& hex, void* buffer, int size);
AnsiString HexToBinaryData(const AnsiString& hex);
AnsiString BinaryDataToStringA(const AnsiString& data);
AnsiString StringToBinaryDataA(const AnsiString& s);
AnsiString StringToBinaryData(const AnsiString& s);

// LoadSPrintf on the 8-bit resource text, giving 8-bit text.
AnsiString LoadSPrintfA_Args(int id, const std::vector<FormatArg>& args);
template <class... A>
AnsiString LoadSPrintfA(int id, const A&... args) {
    return LoadSPrintfA_Args(id, {FormatArg(args)...});
}

}  // namespace BTL
