/*
 * Wraps the shell's icon functions so that callers can pass string objects and need not supply an
 * instance handle. The string overloads lead to the pointer versions, and ExtractSmallIcon builds
 * on ExtractIconExW. Extraction reports failure through its return value, while drawing raises an
 * error.
 */
#include "baselib/system/WIN_Icon.h"

#include <string>

#include "baselib/system/Win_exception.h"
#include "platform/win/CodePage.h"

namespace WIN {
namespace {

// The icon functions take the application window as their instance; the stand-in has none.
HINSTANCE const kAppWindow = nullptr;
constexpr int kSmallSide = 16;

}  // namespace

HICON ExtractIconA(const char* file, unsigned index) { return ::ExtractIconA(kAppWindow, file, index); }
HICON ExtractIconA(const AnsiString& file, unsigned index) { return ExtractIconA(file.c_str(), index); }

HICON ExtractIconW(const char16_t* file, unsigned index) { return ::ExtractIconW(kAppWindow, file, index); }
HICON ExtractIconW(const UnicodeString& file, unsigned index) { return ExtractIconW(file.c_str(), index); }

unsigned ExtractIconExW(const UnicodeString& file, int index, HICON* large, HICON* small, unsigned count) {
    return ::ExtractIconExW(file.c_str(), index, large, small, count);
}

HICON ExtractAssociatedIconW(const UnicodeString& file, uint16_t& index) {
    // The shell may write another path into this buffer, so it gets a writable array of full
    // MAX_PATH size instead of the string's own memory.
    char16_t path[MAX_PATH] = {};
    // Cuts the name to 259 units; the zeroed array then still ends with a terminator. A longer
    // path is shortened without an error.
    std::u16string name = file.str().substr(0, MAX_PATH - 1);
    name.copy(path, name.size());
    WORD i = index;
    HICON icon = ::ExtractAssociatedIconW(kAppWindow, path, &i);
    index = i;
    return icon;
}

HICON ExtractSmallIcon(const UnicodeString& file) {
    HICON small = nullptr;
    // Any count other than 1, including the shell's error value, becomes null, so the caller needs
    // only one test.
    return ExtractIconExW(file, 0, nullptr, &small, 1) == 1 ? small : nullptr;
}

void DrawSmalIcon(TBitmap* bitmap, HICON icon, TColor background) {
    // Each side is tested by itself: a bitmap 32 wide and 0 high becomes 32 by 16, and only its
    // left 16 columns are painted.
    if (bitmap->GetHeight() == 0) bitmap->SetHeight(kSmallSide);
    if (bitmap->GetWidth() == 0) bitmap->SetWidth(kSmallSide);
    TCanvas* canvas = bitmap->Canvas();
    canvas->Brush()->SetColor(background);
    canvas->FillRect(TRect{0, 0, kSmallSide, kSmallSide});
    // The canvas's own brush is passed along, already set to the background colour.
    if (!::DrawIconEx(canvas, 0, 0, icon, kSmallSide, kSmallSide, 0, canvas->Brush(), DI_NORMAL)) ThrowLastError();
    // Set after the icon, which would otherwise draw over this pixel at (0, 15), the bottom-left
    // corner of the square.
    canvas->SetPixel(0, kSmallSide - 1, 1);
}

}  // namespace WIN
