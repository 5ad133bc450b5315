// A stopwatch over the millisecond tick counter and the duration text "h:m:s" (with ".ms" below
// one second).
#pragma once

#include <cstdint>

#include "platform/vcl/UnicodeString.h"
#include "platform/win/WinTypes.h"

namespace WIN {

UnicodeString GetDuration(DWORD milliseconds);

class CTickCount {
public:
    CTickCount();
    void Start();
    DWORD Stop();
    DWORD GetTicks() const;
    UnicodeString getLastDuration() const { return GetDuration(lastDuration_); }
    UnicodeString getCurDuration() const { return GetDuration(GetTicks()); }
    // An estimate of the time left after done of total items; empty when done is 0 or beyond total.
    UnicodeString GetDuartionInfo(uint64_t done, uint64_t total) const;

private:
    DWORD start_;
    mutable DWORD lastTicks_ = 0;
    DWORD lastDuration_ = 0;
};

}  // namespace WIN
