// Number parsing and formatting of one million values: the library's readers and writers against
// the C library's strtod and snprintf of the same precision on the same inputs. Each benchmark's
// counter ratio says how much slower the library is than the C library.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "baselib/strings/Btl_str_setdecimalseparator.h"
#include "baselib/strings/Btl_str_utilitiesw.h"
#include "platform/vcl/SysUtils.h"

namespace {

constexpr int kCount = 1000000;

struct Inputs {
    std::vector<double> values;
    std::vector<std::string> narrow;
    std::vector<UnicodeString> wide;
    Inputs() {
        std::mt19937_64 rng(42);
        std::uniform_real_distribution<double> mantissa(-1000.0, 1000.0);
        std::uniform_int_distribution<int> exponent(-6, 6);
        values.reserve(kCount);
        for (int i = 0; i < kCount; ++i) {
            double v = mantissa(rng);
            for (int e = exponent(rng); e > 0; --e) v *= 10;
            values.push_back(v);
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.15g", v);
            narrow.emplace_back(buf);
            wide.emplace_back(UnicodeString(buf));
        }
    }
};

const Inputs& Data() {
    static const Inputs inputs;
    return inputs;
}

// One pass over the million inputs, in seconds.
template <typename F>
double Pass(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The library's conversion and the C library's of the same precision take turns for five rounds;
// each keeps its best (the machine is shared, and others only ever add time). The counter ratio is
// the library's best over the C library's.
template <typename Ours, typename Theirs>
void Pair(benchmark::State& state, Ours&& ours, Theirs&& theirs) {
    constexpr int kRounds = 5;
    double bestOurs = 1e9, bestTheirs = 1e9;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            bestOurs = std::min(bestOurs, Pass(ours));
            bestTheirs = std::min(bestTheirs, Pass(theirs));
        }
    }
    state.counters["ours_s"] = bestOurs;
    state.counters["c_library_s"] = bestTheirs;
    state.counters["ratio"] = bestOurs / bestTheirs;
}

double gSink = 0;

void Strtod() {
    double sum = 0;
    for (const std::string& s : Data().narrow) sum += std::strtod(s.c_str(), nullptr);
    gSink += sum;
}

void BM_Parse_ToDouble_vs_strtod(benchmark::State& state) {
    BTL::CSetDecimalSeparator point('.');
    Pair(
        state,
        [] {
            double sum = 0;
            for (const UnicodeString& s : Data().wide) {
                double v = 0;
                BTL::ToDouble(s, v);
                sum += v;
            }
            gSink += sum;
        },
        Strtod);
}

void BM_Parse_StrToFloat_vs_strtod(benchmark::State& state) {
    BTL::CSetDecimalSeparator point('.');
    Pair(
        state,
        [] {
            long double sum = 0;
            for (const UnicodeString& s : Data().wide) sum += StrToFloat(s);
            gSink += static_cast<double>(sum);
        },
        Strtod);
}

void BM_Format_FloatToStr_vs_snprintf(benchmark::State& state) {
    BTL::CSetDecimalSeparator point('.');
    Pair(
        state,
        [] {
            size_t total = 0;
            for (double v : Data().values) total += static_cast<size_t>(FloatToStr(v).Length());
            gSink += static_cast<double>(total);
        },
        [] {
            size_t total = 0;
            char buf[64];
            for (double v : Data().values) total += static_cast<size_t>(std::snprintf(buf, sizeof buf, "%.15g", v));
            gSink += static_cast<double>(total);
        });
}

void BM_Format_FloatToStrFFixed_vs_snprintf(benchmark::State& state) {
    BTL::CSetDecimalSeparator point('.');
    Pair(
        state,
        [] {
            size_t total = 0;
            for (double v : Data().values) total += static_cast<size_t>(FloatToStrF(v, ffFixed, 15, 2).Length());
            gSink += static_cast<double>(total);
        },
        [] {
            size_t total = 0;
            char buf[400];
            for (double v : Data().values) total += static_cast<size_t>(std::snprintf(buf, sizeof buf, "%.2f", v));
            gSink += static_cast<double>(total);
        });
}

BENCHMARK(BM_Parse_ToDouble_vs_strtod)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Parse_StrToFloat_vs_strtod)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Format_FloatToStr_vs_snprintf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Format_FloatToStrFFixed_vs_snprintf)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
