// The timers of the process: an enabled timer with an interval and a handler is due when its
// interval has passed since it was enabled or last fired; Application->ProcessMessages fires
// the due ones. The clock is the tick count unless a test sets its own.
#pragma once

#include <cstdint>

class TTimer;

namespace vcltimers {

void Register(TTimer* timer);
void Unregister(TTimer* timer);
// Fires every timer that is due, each at most once.
void RunDue();
uint64_t Now();
// Sets the clock (null: the tick count); answers the previous one.
using Clock = uint64_t (*)();
Clock SetClock(Clock clock);

}  // namespace vcltimers
