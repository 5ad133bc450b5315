// Where the host's time goes while the add-in works on its records, for benchmarks: the time
// spent inside the record-object functions that the add-in calls (the emulator's record layer,
// callbacks into the add-in included), and the part of it that SQLite itself takes (preparing,
// stepping and resetting statements). Off unless switched on; then every outermost call is timed.
#pragma once

#include <chrono>
#include <cstdint>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace host::profile {

struct Totals {
    double hostSeconds = 0;    // inside the outermost record-object calls
    double sqliteSeconds = 0;  // inside SQLite, wherever it was called from
    int64_t hostCalls = 0;
    int64_t sqliteCalls = 0;
};

void Enable(bool on);
bool Enabled();
void Reset();
Totals Read();

namespace detail {
extern bool gOn;
extern int gDepth;
// The processor's time-stamp counter where there is one (a fraction of a clock reading's cost,
// which counts in what is measured), converted to seconds against the steady clock.
inline uint64_t Ticks() {
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}
void AddHost(uint64_t ticks);
void AddSqlite(uint64_t ticks);
}  // namespace detail

// Times one host function call; nested calls (a callback that calls the host again) count once.
class HostCall {
public:
    HostCall() : counted_(detail::gOn), timed_(counted_ && detail::gDepth++ == 0) {
        if (timed_) start_ = detail::Ticks();
    }
    ~HostCall() {
        if (!counted_) return;
        if (timed_) detail::AddHost(detail::Ticks() - start_);
        --detail::gDepth;
    }
    HostCall(const HostCall&) = delete;
    HostCall& operator=(const HostCall&) = delete;

private:
    bool counted_;
    bool timed_;
    uint64_t start_ = 0;
};

// Times one call into SQLite.
class SqliteCall {
public:
    SqliteCall() : timed_(detail::gOn) {
        if (timed_) start_ = detail::Ticks();
    }
    ~SqliteCall() {
        if (timed_) detail::AddSqlite(detail::Ticks() - start_);
    }
    SqliteCall(const SqliteCall&) = delete;
    SqliteCall& operator=(const SqliteCall&) = delete;

private:
    bool timed_;
    uint64_t start_ = 0;
};

}  // namespace host::profile
