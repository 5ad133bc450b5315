// Files dropped from the shell onto a window. A window that accepts files gets, for each drop,
// a drop handle with the full names of the files in the order they were dragged; its receiver
// reads them with DragQueryFileW and releases the handle with DragFinish. Here the drop comes
// from shell::DropFiles (a test or a UI driver playing the user).
#pragma once

#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

using HDROP = void*;

constexpr UINT WM_DROPFILES = 0x0233;

void DragAcceptFiles(HWND window, BOOL accept);
// Index 0xFFFFFFFF: the number of files. A null buffer: the length of the name (without its
// zero). Else the name, cut to size - 1 characters, and the characters copied. 0 on a bad
// handle or index.
UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR file, UINT size);
void DragFinish(HDROP drop);

namespace shell {

bool AcceptsFiles(HWND window);
// The drop handle for the files dropped on the window; null when the window takes no files.
HDROP DropFiles(HWND window, const std::vector<std::u16string>& files);
// True until DragFinish released the handle.
bool DropIsOpen(HDROP drop);

}  // namespace shell
