// Icons taken from files, under the application window, and a small icon drawn into a bitmap.
// The handles are the caller's to destroy.
#pragma once

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/ShellIcons.h"

namespace WIN {

HICON ExtractIconA(const char* file, unsigned index);
HICON ExtractIconA(const AnsiString& file, unsigned index);
HICON ExtractIconW(const char16_t* file, unsigned index);
HICON ExtractIconW(const UnicodeString& file, unsigned index);
unsigned ExtractIconExW(const UnicodeString& file, int index, HICON* large, HICON* small, unsigned count);
// The shell may put the associated program's path in place of the file's; the index follows.
HICON ExtractAssociatedIconW(const UnicodeString& file, uint16_t& index);
// The small icon of index 0, or null.
HICON ExtractSmallIcon(const UnicodeString& file);
// The icon at 16 by 16 on the colour into the bitmap's top-left square (an empty side becomes
// 16); a failed drawing raises the last error.
void DrawSmalIcon(TBitmap* bitmap, HICON icon, TColor background);

}  // namespace WIN
