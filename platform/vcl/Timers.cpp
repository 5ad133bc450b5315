/*
 * Keeps the list of registered timers and fires the due ones against a single clock reading.
 */
#include "platform/vcl/Timers.h"

#include <algorithm>
#include <vector>

#include "platform/vcl/ExtCtrls.h"
#include "platform/win/Kernel32.h"

namespace vcltimers {
namespace {

// Not owning: a timer must be unregistered before it is freed, or RunDue would call a dead
// pointer.
std::vector<TTimer*>& All() {
    static std::vector<TTimer*> v;
    return v;
}

Clock& TheClock() {
    static Clock c = nullptr;
    return c;
}

}  // namespace

uint64_t Now() { return TheClock() ? TheClock()() : GetTickCount64(); }

Clock SetClock(Clock clock) {
    Clock old = TheClock();
    TheClock() = clock;
    return old;
}

void Register(TTimer* timer) {
    auto& v = All();
    if (std::find(v.begin(), v.end(), timer) == v.end()) v.push_back(timer);
}

void Unregister(TTimer* timer) {
    auto& v = All();
    v.erase(std::remove(v.begin(), v.end(), timer), v.end());
}

void RunDue() {
    // A copy, since handlers may change the list during the loop; a timer registered meanwhile
    // waits for the next call.
    std::vector<TTimer*> snapshot = All();
    uint64_t now = Now();
    for (TTimer* t : snapshot) {
        // A handler may free or stop other timers: only those still registered fire.
        auto& v = All();
        if (std::find(v.begin(), v.end(), t) == v.end()) continue;
        if (t->IsDue(now)) t->Fire(now);
    }
}

}  // namespace vcltimers
