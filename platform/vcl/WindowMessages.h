// Window messages between processes: finding a window by its caption and sending it a copy-data
// message. A window that is to be found by other processes is published under its caption on a
// local socket of this user, which stands for the window system's own namespace of top-level
// windows; its messages are served while the application processes messages. A send waits for
// the receiver's answer only so long: a receiver that does not answer fails the send
// (ERROR_TIMEOUT), instead of blocking the sender for ever.
#pragma once

#include <cstdint>

#include "platform/vcl/Messages.h"
#include "platform/win/WinTypes.h"

class TControl;

struct COPYDATASTRUCT {
    uintptr_t dwData;
    DWORD cbData;
    void* lpData;
};

constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;

// A published window of this process, a visible form of this process, or one published by
// another process, by caption (the class name is not compared). Null when none.
HWND FindWindowW(LPCWSTR className, LPCWSTR caption);
// To a control of this process: its Dispatch. To a window of another process: WM_COPYDATA only,
// the block's bytes carried over; 0 when the receiver cannot be reached or does not answer.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

namespace windowmessages {

// Makes the window findable by other processes under the caption (again under a new caption);
// false when another live process holds that caption already.
bool Publish(TControl* window, const UnicodeString& caption);
void Withdraw(TControl* window);
// Serves the messages other processes sent to this process's published windows.
void ServePending();
// How long a send waits for the answer, in milliseconds (default 30 000); for tests.
void SetAnswerTimeout(int milliseconds);
// The largest copy-data block taken from another process (1 MiB).
constexpr DWORD kMaxCopyData = 1u << 20;

}  // namespace windowmessages
