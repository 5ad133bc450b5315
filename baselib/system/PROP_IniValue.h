// How the property document files store a value so that the ini functions' reading rules give it
// back unchanged. Those rules trim blanks and tabs, remove one pair of enclosing quotes and end a
// value at a line break, and a file without byte-order mark holds only what the ANSI code page can.
// A value the rules would alter is enclosed in double quotes; line breaks, other control
// characters and characters the file cannot hold become character references "&#N;" (N the
// decimal code point), and an "&" before "#" becomes "&#38;" so that a stored reference is never
// mistaken for one. Everything else is stored as it stands, so plain values look as they always did.
#pragma once

#include "platform/vcl/UnicodeString.h"

namespace PROP {

// The characters that must not reach the file as they are, as references; the rest unchanged.
UnicodeString EscapeIniText(const UnicodeString& text, bool unicodeFile);
// EscapeIniText, then the quotes that keep blanks at the ends and enclosing quotes.
UnicodeString EncodeIniValue(const UnicodeString& value, bool unicodeFile);
// The value as the ini functions read it back to the value written: references resolved. A
// reference beyond the last code point, or without its ";", stays as it stands.
UnicodeString DecodeIniValue(const UnicodeString& stored);

}  // namespace PROP
