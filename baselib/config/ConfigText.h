// The text rules the configuration units apply to stored values: escape sequences, number
// pictures of text ids, hexadecimal bytes and numbers read with either decimal mark, taken from
// the library's string utilities; and the few file and code-page helpers the units share.
#pragma once

#include <cstdint>
#include <string>

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"

namespace BTL::configtext {

// "\" -> "\\", LF -> "\n", CR -> "\r", tab -> "\t", in this order.
UnicodeString InsertEscapes(const UnicodeString& s);
// "\n" -> LF, "\r" -> CR, "\t" -> tab, "\\" -> "\", each over the whole text, in this order.
UnicodeString ApplyEscapes(const UnicodeString& s);
// The number written with a picture of "0" digit places (zero-padded); a minus sign in front.
UnicodeString FormatPicture(const UnicodeString& picture, int64_t value);
// Two lower-case hexadecimal digits per byte.
UnicodeString BytesToHex(const std::string& bytes);
// Pairs of digits to bytes (0-9, a-f, A-F; another character counts as 0; an odd last digit is dropped).
std::string HexToBytes(const UnicodeString& hex);
// Leading blanks, an optional "0x", then hexadecimal digits up to the first other character.
bool HexToInt(const UnicodeString& text, int& value);
// The first point, else the first comma, is the decimal mark; trimmed; the default when the
// text is no number.
double ToDoubleDef(const UnicodeString& text, double defaultValue);
// True when the file's read-only attribute is set.
bool FileReadOnly(const UnicodeString& fileName);
// UTF-8 bytes of the text seen as characters of the ANSI code page, and back.
UnicodeString Utf8AsAnsi(const UnicodeString& text);
UnicodeString AnsiAsUtf8(const UnicodeString& text);

}  // namespace BTL::configtext
