// The main thread of the process (the one that loaded the platform library) and calls handed
// to it from other threads: Synchronize waits until the main thread's message processing
// (CheckSynchronize, run by Application->ProcessMessages) has run the call.
#pragma once

#include <functional>

#include "platform/win/WinTypes.h"

extern DWORD MainThreadID;

// On the main thread the call runs at once; an exception of the call reaches the caller.
void Synchronize(const std::function<void()>& call);
// Runs the calls queued by other threads; answers whether there were any.
bool CheckSynchronize();
