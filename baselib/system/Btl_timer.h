// A count-down over the 32-bit millisecond tick counter that survives its wrap-around.
#pragma once

#include "platform/vcl/UnicodeString.h"
#include "platform/win/WinTypes.h"

namespace BTL {

class CTimer {
public:
    explicit CTimer(int duration) { Start(duration); }
    void Start(int duration);
    // True while the timer runs.
    explicit operator bool();
    bool Sleep();
    bool SleepEx(int pause);
    DWORD GetTicks() const;
    UnicodeString GetDuration() const;

private:
    DWORD start_ = 0;
    DWORD end_ = 0;
    bool wrapPending_ = false;
    bool expired_ = false;
};

}  // namespace BTL
