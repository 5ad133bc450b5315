/*
 * Compares the tick counter with an end tick fixed by Start; testing the timer also updates its
 * state.
 */
#include "baselib/system/Btl_timer.h"

#include "baselib/system/Win_tickcount.h"
#include "platform/win/Kernel32.h"

namespace BTL {

void CTimer::Start(int duration) {
    start_ = GetTickCount();
    end_ = start_ + static_cast<DWORD>(duration);
    // Started at 0xFFFFFF00 for 512 ms, the end is 0x100, below the start: the counter has to wrap
    // first.
    wrapPending_ = end_ < start_;
    expired_ = false;
    (void)static_cast<bool>(*this);
}

CTimer::operator bool() {
    // Expiry is final until the next Start, even if the counter later falls below end_.
    if (expired_) return false;
    DWORD now = GetTickCount();
    if (wrapPending_) {
        wrapPending_ = end_ < now;
        return true;
    }
    expired_ = now >= end_;
    return !expired_;
}

bool CTimer::Sleep() {
    while (static_cast<bool>(*this)) {
    }
    return false;
}

bool CTimer::SleepEx(int pause) {
    while (static_cast<bool>(*this)) ::Sleep(static_cast<DWORD>(pause < 0 ? 0 : pause));
    return false;
}

DWORD CTimer::GetTicks() const {
    DWORD now = GetTickCount();
    return now < start_ ? (0xFFFFFFFFu - start_) + now : now - start_;
}

UnicodeString CTimer::GetDuration() const { return WIN::GetDuration(GetTicks()); }

}  // namespace BTL
