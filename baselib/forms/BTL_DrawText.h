// One line of attributed text on a canvas: inline escapes switch characters to the Symbol font
// ("\x", "#Yx", "#y3abc"), add font styles ("#sb", "#si", "#su", "#ss"; another code clears
// them), set colours ("#c" and a code letter), print "#" ("##") and reset the font ("#r").
#pragma once

#include "platform/vcl/Controls.h"

namespace BTL {

// Vertically centred in rect, aligned horizontally; the background is filled unless transparent.
void DrawTextW(TCanvas* canvas, const TRect& rect, const UnicodeString& text, TAlignment alignment, bool transparent);
// The line of an edit: one pixel in from the left and top, three from the right.
void DrawLineText(TCanvas* canvas, const TRect& rect, const UnicodeString& text, TAlignment alignment, bool transparent);
// The text of a grid cell: two pixels in, clipped to the cell.
void DrawCellText(TCanvas* canvas, const TRect& rect, const UnicodeString& text, TAlignment alignment, bool transparent);
// True when the text holds a "\" or a "#" (it may hold escapes).
bool StrHasAttributes(const UnicodeString& text);
// The text as it reads on screen.
UnicodeString GetPlainText(const UnicodeString& text);

}  // namespace BTL
