// The text of a rich-text document, as a rich edit shows it: paragraphs and line breaks as line
// breaks, tabs as tabs, characters of the document's 8-bit code page (\'hh) and \uN characters
// as themselves, the formatting and the document's tables (fonts, colours, styles, information,
// "\*" destinations) left out.
#pragma once

#include "platform/vcl/UnicodeString.h"

// True for a text that begins as a rich-text document does ("{\rtf").
bool IsRichText(const UnicodeString& text);
UnicodeString RichTextToPlain(const UnicodeString& rtf);
