// 16-bit zero-terminated text helpers of the UTL layer, and the 16-bit word-character tables.
// Positions are 0-based; -1 means not found.
#pragma once

#include "platform/vcl/UnicodeString.h"

namespace UTL {

// The same content as the 8-bit tables; a character above 255 is no member.
const unsigned char* GetWordCharsW();
const unsigned char* GetWordChars2W();
// Membership of a 16-bit character in one of the tables.
bool IsWordChar(const unsigned char* table, char16_t c);

bool GetLong(const char16_t* s, long& v);
bool GetDouble(const char16_t* s, double& v);
int ToInt(const char16_t* s);
long double ToFloat(const char16_t* s);
bool IsDigitString(const char16_t* s, bool sign, bool blanks);
// True for the empty text and for a float that the platform's strict reader takes (the current
// decimal separator only). Otherwise false, after a warning box with the catalogue's "digits
// only" text when message is true.
bool IsDoubleString(UnicodeString s, bool message);
bool IsEqual(const char16_t* a, const char16_t* b);
bool IsEqual(const char16_t* a, const char16_t* b, int n);
bool IsIEqual(const char16_t* a, const char16_t* b, int n);
bool IsLess(const char16_t* a, const char16_t* b);
bool IsLess(const char16_t* a, const char16_t* b, int n);
int find_first_of(char16_t c, const char16_t* s, int pos);
int find_first_not_of(char16_t c, const char16_t* s, int pos);
int find_first_of2(char16_t c1, char16_t c2, const char16_t* s, int pos);
bool FindSQLParam(const char16_t* s, int& pos, int& len);
char16_t* strnewdup(const char16_t* s, unsigned minSize);
// A word starts with an ASCII letter and goes on over ASCII letters and digits (no "_").
bool GetWord(const char16_t* s, unsigned& pos, unsigned& len);
int GetWords(const char16_t* s, int count, unsigned& pos, unsigned& len);

}  // namespace UTL
