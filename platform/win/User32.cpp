/*
 * Hands each message box to the current UI driver and returns its answer.
 */
#include "platform/win/User32.h"

#include "platform/ui/UiDriver.h"

int MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
    return ui::Current().MessageBox({UnicodeString(text), caption ? UnicodeString(caption) : UnicodeString(u"Error"), type});
}
