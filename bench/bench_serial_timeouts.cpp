// The serial ports' time-outs as they run on a real pseudo-terminal: for each COMMTIMEOUTS rule
// the time a read takes when nothing (or too little) comes, against the time the rule asks for.
// Counters: `asked_ms`, `took_ms` and `over_ms` (took less asked; a few milliseconds of
// scheduling is what the line costs). The tests check the waits a port asks for; this is where
// they are seen to take that long.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "platform/win/Kernel32.h"
#include "platform/win/Serial.h"

// The lines' header starts simulators too; this benchmark starts none.
#define ZENTA_INSTRUMENT_SIM "zenta-instrument"
#include "tests/instrument/PtyLine.h"

namespace {

struct Rule {
    const char* name;
    COMMTIMEOUTS timeouts;
    DWORD bytes;          // asked of the read
    const char* waiting;  // already in the line
    double scale;         // ZENTA_SERIAL_TIME_SCALE
    double askedMs;
};

const Rule kRules[] = {
    {"first_byte_within_constant", {MAXDWORD, MAXDWORD, 300, 0, 0}, 10, "", 1.0, 300},
    {"total_multiplier_and_constant", {0, 20, 100, 0, 0}, 10, "", 1.0, 300},
    {"interval_after_the_last_byte", {100, 0, 0, 0, 0}, 10, "abc", 1.0, 100},
    {"slow_set_scaled", {200, 100, 15000, 0, 15000}, 1, "", 0.1, 1510},
};

void BM_ReadTimeout(benchmark::State& state) {
    const Rule& rule = kRules[state.range(0)];
    state.SetLabel(rule.name);
    testing_support::PtyLine line("COM9");
    setenv("ZENTA_SERIAL_TIME_SCALE", std::to_string(rule.scale).c_str(), 1);
    HANDLE port = CreateFileW(u"\\\\.\\COM9", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    unsetenv("ZENTA_SERIAL_TIME_SCALE");
    if (port == INVALID_HANDLE_VALUE || !SetCommTimeouts(port, &rule.timeouts)) {
        state.SkipWithError("the port did not open");
        return;
    }
    std::string buffer(rule.bytes, '\0');
    for (auto _ : state) {
        if (*rule.waiting) line.SendAndSettle(rule.waiting);
        DWORD got = 0;
        auto start = std::chrono::steady_clock::now();
        ReadFile(port, buffer.data(), rule.bytes, &got, nullptr);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(ms / 1000.0);
        state.counters["asked_ms"] = rule.askedMs;
        state.counters["took_ms"] = ms;
        state.counters["over_ms"] = ms - rule.askedMs;
    }
    CloseHandle(port);
}

BENCHMARK(BM_ReadTimeout)->DenseRange(0, 3)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
