// How the property document files store a value so that the ini functions' reading rules give it
// back unchanged. Those rules trim blanks and tabs, remove one pair of enclosing quotes and end a
// value at a line break, and a file without byte-order mark holds only what the ANSI code page can.
// A value the rules would alter is enclosed in double quotes, which the rules take off again, so
// any reader of the files reads it as written. Line breaks, other control characters and
// characters the file cannot hold can only be kept as character references "&#N;" (N the decimal
// code point); a file that holds them is marked as such in its header, and there an "&" before "#"
// becomes "&#38;" so that a stored reference is never mistaken for one. Only marked files are read
// with references resolved; everything else is stored as it stands, so plain values look as they
// always did. A value ends at a zero character, as it does for the ini functions.
#pragma once

#include "platform/vcl/UnicodeString.h"

namespace PROP {

// The characters that must not reach the file as they are, as references; the rest unchanged.
// A lone surrogate is left to the file's encoding. `referenced`, when given, tells whether any
// character became a reference.
UnicodeString EscapeIniText(const UnicodeString& text, bool unicodeFile, bool* referenced = nullptr);
// Whether the text holds a character that only a reference keeps.
bool NeedsReferences(const UnicodeString& text, bool unicodeFile);
// The value, with references when the file holds them, then the quotes that keep blanks at the
// ends and enclosing quotes.
UnicodeString EncodeIniValue(const UnicodeString& value, bool unicodeFile, bool withReferences);
// The value as the ini functions read it back to the value written, in a file with references:
// references resolved. A reference to no character (0, a surrogate, beyond the last code point),
// or without its ";", stays as it stands.
UnicodeString DecodeIniValue(const UnicodeString& stored);

}  // namespace PROP
