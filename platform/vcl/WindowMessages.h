// Window messages between processes: finding a window by its caption and sending it a copy-data
// message. A window that is to be found by other processes is published under its caption on a
// local socket of this user, which stands for the window system's own namespace of top-level
// windows. The sockets lie in a folder of this user's: in $XDG_RUNTIME_DIR, else in $TMPDIR (or
// /tmp) by the user's id; a folder of that name that is not the user's own (another user's, a
// link, open to others) is refused: nothing is published, found or sent through it, the calls
// fail with ERROR_ACCESS_DENIED and the folder's fault is told on standard error. Once checked,
// the folder is reached only through its descriptor (the sockets' addresses lie under
// /proc/self/fd): a rename in its parent cannot put another's folder in its place between the
// check and the use, and an address is short whatever the folder's path.
// A published window's messages are served while the application processes messages, without
// waiting for any sender: a message is read as its pieces arrive and run once it is whole; a
// connection that has not brought its whole message within a short while is dropped.
// A send waits for the receiver to take the message only so long (ERROR_TIMEOUT, the message is
// then never run); once taken, it waits for the handler's answer as long as the receiver lives.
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
// How long a send waits for the receiver to take the message, in milliseconds (default 30 000);
// for tests.
void SetAnswerTimeout(int milliseconds);
// The largest copy-data block taken from another process (1 MiB).
constexpr DWORD kMaxCopyData = 1u << 20;

}  // namespace windowmessages
