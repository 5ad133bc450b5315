// Where the host's time goes while the add-in works on its records, for benchmarks: the time
// spent inside the record-object functions that the add-in calls (the emulator's record layer,
// callbacks into the add-in included), and the part of it that SQLite itself takes (preparing,
// stepping and resetting statements). Off unless switched on; then every outermost call is timed.
#pragma once

#include <chrono>
#include <cstdint>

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
void AddHost(std::chrono::steady_clock::duration d);
void AddSqlite(std::chrono::steady_clock::duration d);
extern int gDepth;
}  // namespace detail

// Times one host function call; nested calls (a callback that calls the host again) count once.
class HostCall {
public:
    HostCall() : counted_(detail::gOn), timed_(counted_ && detail::gDepth++ == 0) {
        if (timed_) start_ = std::chrono::steady_clock::now();
    }
    ~HostCall() {
        if (!counted_) return;
        if (timed_) detail::AddHost(std::chrono::steady_clock::now() - start_);
        --detail::gDepth;
    }
    HostCall(const HostCall&) = delete;
    HostCall& operator=(const HostCall&) = delete;

private:
    bool counted_;
    bool timed_;
    std::chrono::steady_clock::time_point start_;
};

// Times one call into SQLite.
class SqliteCall {
public:
    SqliteCall() : timed_(detail::gOn) {
        if (timed_) start_ = std::chrono::steady_clock::now();
    }
    ~SqliteCall() {
        if (timed_) detail::AddSqlite(std::chrono::steady_clock::now() - start_);
    }
    SqliteCall(const SqliteCall&) = delete;
    SqliteCall& operator=(const SqliteCall&) = delete;

private:
    bool timed_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace host::profile
