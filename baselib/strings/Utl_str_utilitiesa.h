// 8-bit zero-terminated text helpers of the UTL layer, and the 8-bit word-character tables.
// Positions are 0-based; -1 means not found.
#pragma once

namespace UTL {

// 256 flags each, indexed by the unsigned character code; valid for the life of the process.
// Start table: A-Z, a-z, "_", 0x8E, 0x9E, 0x9F and 0xC0-0xFF without 0xF7. Continuation table:
// the same and the digits.
const unsigned char* GetWordCharsA();
const unsigned char* GetWordChars2A();

bool GetLong(const char* s, long& v);
bool GetDouble(const char* s, double& v);
int ToInt(const char* s);
long double ToFloat(const char* s);
bool IsDigitString(const char* s, bool sign, bool blanks);
bool IsEqual(const char* a, const char* b);
bool IsEqual(const char* a, const char* b, int n);
bool IsIEqual(const char* a, const char* b, int n);
bool IsLess(const char* a, const char* b);
bool IsLess(const char* a, const char* b, int n);
int find_first_of(char c, const char* s, int pos);
int find_first_not_of(char c, const char* s, int pos);
int find_first_of2(char c1, char c2, const char* s, int pos);
bool FindSQLParam(const char* s, int& pos, int& len);
// Released by the caller with delete[].
char* strnewdup(const char* s, unsigned minSize);
bool GetWord(const char* s, unsigned& pos, unsigned& len);
bool GetWord(const char* s, unsigned& pos, unsigned& len, const unsigned char* chars);
bool GetWord(const char* s, unsigned& pos, unsigned& len, const unsigned char* first, const unsigned char* rest);
int GetWords(const char* s, int count, unsigned& pos, unsigned& len);

}  // namespace UTL
