// Number parsing and formatting of one million values: the library's readers and writers against
// the C library's strtod and snprintf of the same precision on the same inputs, and against the
// standard library's from_chars and to_chars. The long inputs are 15-digit texts; the short ones
// are values as the instrument writes them ("0,55", "230", "1.25E+3": a few digits, either
// separator, now and then an exponent). Each benchmark's counter ratio says how much slower the
// library is than the C library (goal for the short values: within 1.0), and from_chars_ratio or
// to_chars_ratio how much slower than the standard library.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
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
    // Instrument values: the texts with the instrument's separator for the library, with a point
    // for the C and standard libraries, which know no other.
    std::vector<std::string> shortNarrow;
    std::vector<UnicodeString> shortWide;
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
        std::uniform_int_distribution<int> kind(0, 9), digits(0, 999), decimals(0, 3);
        for (int i = 0; i < kCount; ++i) {
            char buf[32];
            const int k = kind(rng);
            if (k < 5)  // "0,55", "12,5", "0,003"
                std::snprintf(buf, sizeof buf, "%.*f", 1 + decimals(rng) % 3, digits(rng) / 100.0);
            else if (k < 8)  // "230", "16"
                std::snprintf(buf, sizeof buf, "%d", digits(rng));
            else  // "1.25E+3"
                std::snprintf(buf, sizeof buf, "%.2fE%+d", 1 + digits(rng) / 1000.0, decimals(rng));
            std::string point = buf;
            std::string instrument = point;
            if (k < 5) std::replace(instrument.begin(), instrument.end(), '.', ',');
            shortNarrow.push_back(point);
            shortWide.emplace_back(UnicodeString(instrument));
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

// The library's conversion, the C library's and the standard library's of the same precision take
// turns for five rounds; each keeps its best (the machine is shared, and others only ever add
// time). The counter ratio is the library's best over the C library's, `peer` names the counter of
// the library's best over the standard library's.
template <typename Ours, typename Theirs, typename Standard>
void Trio(benchmark::State& state, Ours&& ours, Theirs&& theirs, const char* peer, Standard&& standard) {
    constexpr int kRounds = 5;
    double bestOurs = 1e9, bestTheirs = 1e9, bestStandard = 1e9;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            bestOurs = std::min(bestOurs, Pass(ours));
            bestTheirs = std::min(bestTheirs, Pass(theirs));
            bestStandard = std::min(bestStandard, Pass(standard));
        }
    }
    state.counters["ours_s"] = bestOurs;
    state.counters["c_library_s"] = bestTheirs;
    state.counters["standard_s"] = bestStandard;
    state.counters["ratio"] = bestOurs / bestTheirs;
    state.counters[peer] = bestOurs / bestStandard;
}

double gSink = 0;

template <typename Texts>
auto Strtod(const Texts& texts) {
    return [&texts] {
        double sum = 0;
        for (const std::string& s : texts) sum += std::strtod(s.c_str(), nullptr);
        gSink += sum;
    };
}

template <typename Texts>
auto FromChars(const Texts& texts) {
    return [&texts] {
        double sum = 0;
        for (const std::string& s : texts) {
            double v = 0;
            std::from_chars(s.data(), s.data() + s.size(), v);
            sum += v;
        }
        gSink += sum;
    };
}

template <typename Texts>
auto ToDouble(const Texts& texts) {
    return [&texts] {
        double sum = 0;
        for (const UnicodeString& s : texts) {
            double v = 0;
            BTL::ToDouble(s, v);
            sum += v;
        }
        gSink += sum;
    };
}

template <typename Texts>
auto StrToFloats(const Texts& texts) {
    return [&texts] {
        long double sum = 0;
        for (const UnicodeString& s : texts) sum += StrToFloat(s);
        gSink += static_cast<double>(sum);
    };
}

void BM_Parse_ToDouble_vs_strtod(benchmark::State& state) {
    BTL::CSetDecimalSeparator point('.');
    Trio(state, ToDouble(Data().wide), Strtod(Data().narrow), "from_chars_ratio", FromChars(Data().narrow));
}

void BM_Parse_StrToFloat_vs_strtod(benchmark::State& state) {
    BTL::CSetDecimalSeparator point('.');
    Trio(state, StrToFloats(Data().wide), Strtod(Data().narrow), "from_chars_ratio", FromChars(Data().narrow));
}

// The import reads measured values with the settings' separator, whichever the instrument wrote.
void BM_ParseShort_ToDouble_vs_strtod(benchmark::State& state) {
    BTL::CSetDecimalSeparator comma(',');
    Trio(state, ToDouble(Data().shortWide), Strtod(Data().shortNarrow), "from_chars_ratio",
         FromChars(Data().shortNarrow));
}

void BM_Format_FloatToStr_vs_snprintf(benchmark::State& state) {
    BTL::CSetDecimalSeparator point('.');
    Trio(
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
        },
        "to_chars_ratio",
        [] {
            size_t total = 0;
            char buf[64];
            for (double v : Data().values)
                total += static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15).ptr - buf);
            gSink += static_cast<double>(total);
        });
}

void BM_Format_FloatToStrFFixed_vs_snprintf(benchmark::State& state) {
    BTL::CSetDecimalSeparator point('.');
    Trio(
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
        },
        "to_chars_ratio",
        [] {
            size_t total = 0;
            char buf[400];
            for (double v : Data().values)
                total += static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2).ptr - buf);
            gSink += static_cast<double>(total);
        });
}

BENCHMARK(BM_Parse_ToDouble_vs_strtod)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Parse_StrToFloat_vs_strtod)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ParseShort_ToDouble_vs_strtod)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Format_FloatToStr_vs_snprintf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Format_FloatToStrFFixed_vs_snprintf)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
