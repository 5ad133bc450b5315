// Window messages, window creation parameters and painting as controls and their extensions
// handle them. The stand-in's controls have no message loop: the owner of an extension hands it
// the messages. A device context is the recording canvas it names (a TCanvas*); a window
// handle is the windowed control itself.
#pragma once

#include "platform/vcl/UnicodeString.h"
#include "platform/win/WinTypes.h"

constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_COPYDATA = 0x004A;
// The control messages a control sends itself when its state changes.
constexpr UINT CM_ENABLEDCHANGED = 0xB00B;
constexpr UINT CM_VISIBLECHANGED = 0xB00C;

// Edit window styles.
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;

struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

using HDC = void*;

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
};

// The window's canvas when it has one, else its window surface (made on first use).
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// What was painted on a window without a canvas of its own; null before its first paint.
class TCanvas;
TCanvas* WindowSurface(HWND window);
// Forgets the surface of a window that goes.
void ReleaseWindowSurface(HWND window);

struct TCreateParams {
    UnicodeString Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = nullptr;
};
