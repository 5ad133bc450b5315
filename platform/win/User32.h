// The window system's message box: answered by the UI driver in force. A null caption shows
// the system's default caption "Error".
#pragma once

#include "platform/win/WinTypes.h"

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
