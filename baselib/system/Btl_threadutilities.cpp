/*
 * Runs a closure on the main thread, directly or through Synchronize.
 */
#include "baselib/system/Btl_threadutilities.h"

#include "platform/vcl/MainThread.h"
#include "platform/win/Kernel32.h"

namespace BTL {

bool IsTheCurrentThreadTheMainThread() { return GetCurrentThreadId() == MainThreadID; }

void SynchronizeWithMainThread(const TThreadMethod& method) {
    if (!method) return;
    if (IsTheCurrentThreadTheMainThread()) {
        method();
        return;
    }
    // Capturing by reference is enough, since Synchronize returns only after the call has run.
    Synchronize([&method] { method(); });
}

}  // namespace BTL
