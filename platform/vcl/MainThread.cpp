/*
 * Runs calls from other threads on the main thread: Synchronize queues the call and sleeps until
 * CheckSynchronize, called on the main thread, has run it.
 */
#include "platform/vcl/MainThread.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>

#include "platform/win/Kernel32.h"

DWORD MainThreadID = GetCurrentThreadId();

namespace {

struct Pending {
    const std::function<void()>* call;
    std::exception_ptr error;
    bool done = false;
};

std::mutex gLock;
std::condition_variable gDone;
std::deque<Pending*> gQueue;

}  // namespace

void Synchronize(const std::function<void()>& call) {
    if (!call) return;
    if (GetCurrentThreadId() == MainThreadID) {
        call();
        return;
    }
    // Lives on the waiting thread's stack, so this function must not return before done is set.
    Pending p{&call, nullptr, false};
    std::unique_lock<std::mutex> l(gLock);
    gQueue.push_back(&p);
    gDone.wait(l, [&] { return p.done; });
    if (p.error) std::rethrow_exception(p.error);
}

bool CheckSynchronize() {
    if (GetCurrentThreadId() != MainThreadID) return false;
    bool any = false;
    for (;;) {
        Pending* p;
        {
            // Released before the call runs, so other threads can queue meanwhile.
            std::lock_guard<std::mutex> l(gLock);
            if (gQueue.empty()) break;
            p = gQueue.front();
            gQueue.pop_front();
        }
        any = true;
        std::exception_ptr error;
        try {
            (*p->call)();
        } catch (...) {
            error = std::current_exception();  // handed back to the waiting thread
        }
        {
            std::lock_guard<std::mutex> l(gLock);
            // Set before done under the lock; once done is seen, the waiter may return and p is
            // gone.
            p->error = error;
            p->done = true;
        }
        gDone.notify_all();
    }
    return any;
}
