/*
 * Sums the ticks and calls that the timing guards report as they end, and converts the ticks to
 * seconds in Read. Reset starts a new measurement.
 */
#include "host/HostProfile.h"

namespace host::profile {
namespace detail {

bool gOn = false;
int gDepth = 0;

namespace {

uint64_t gHostTicks = 0, gSqliteTicks = 0;
int64_t gHostCalls = 0, gSqliteCalls = 0;
// The clock and the counter when counting began, to convert ticks to seconds.
std::chrono::steady_clock::time_point gSince = std::chrono::steady_clock::now();
uint64_t gSinceTicks = Ticks();

}  // namespace

void AddHost(uint64_t ticks) {
    gHostTicks += ticks;
    ++gHostCalls;
}

void AddSqlite(uint64_t ticks) {
    gSqliteTicks += ticks;
    ++gSqliteCalls;
}

}  // namespace detail

void Enable(bool on) { detail::gOn = on; }
bool Enabled() { return detail::gOn; }

// Leaves the switch and the nesting depth alone, so it can run inside a timed call.
void Reset() {
    using namespace detail;
    gHostTicks = gSqliteTicks = 0;
    gHostCalls = gSqliteCalls = 0;
    gSince = std::chrono::steady_clock::now();
    gSinceTicks = Ticks();
}

Totals Read() {
    using namespace detail;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - gSince).count();
    uint64_t ticks = Ticks() - gSinceTicks;
    // The tick rate is measured, not assumed: 2 seconds over 4,000,000,000 ticks give 0.5 ns each.
    // No elapsed ticks give 0, avoiding a division by zero.
    double perTick = ticks > 0 ? seconds / static_cast<double>(ticks) : 0.0;
    Totals t;
    t.hostSeconds = static_cast<double>(gHostTicks) * perTick;
    t.sqliteSeconds = static_cast<double>(gSqliteTicks) * perTick;
    t.hostCalls = gHostCalls;
    t.sqliteCalls = gSqliteCalls;
    return t;
}

}  // namespace host::profile
