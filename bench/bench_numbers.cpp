// Number parsing and formatting of one million values: the library's readers and writers against
// the C library's strtod and snprintf on the same inputs. The ratios at the end say how much
// slower the library is than the C library.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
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

void BM_Parse_strtod(benchmark::State& state) {
    const Inputs& in = Data();
    for (auto _ : state) {
        double sum = 0;
        for (const std::string& s : in.narrow) sum += std::strtod(s.c_str(), nullptr);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_Parse_BTL_ToDouble(benchmark::State& state) {
    const Inputs& in = Data();
    BTL::CSetDecimalSeparator point('.');
    for (auto _ : state) {
        double sum = 0;
        for (const UnicodeString& s : in.wide) {
            double v = 0;
            BTL::ToDouble(s, v);
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_Format_snprintf(benchmark::State& state) {
    const Inputs& in = Data();
    for (auto _ : state) {
        size_t total = 0;
        char buf[64];
        for (double v : in.values) total += static_cast<size_t>(std::snprintf(buf, sizeof buf, "%.15g", v));
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_Format_FloatToStr(benchmark::State& state) {
    const Inputs& in = Data();
    BTL::CSetDecimalSeparator point('.');
    for (auto _ : state) {
        size_t total = 0;
        for (double v : in.values) total += static_cast<size_t>(FloatToStr(v).Length());
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(BM_Parse_strtod)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Parse_BTL_ToDouble)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Format_snprintf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Format_FloatToStr)->Unit(benchmark::kMillisecond)->Iterations(3);

// Keeps the time per run of every benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const {
        Ratio("parsing (ToDouble / strtod)", "BM_Parse_BTL_ToDouble", "BM_Parse_strtod");
        Ratio("formatting (FloatToStr / snprintf)", "BM_Format_FloatToStr", "BM_Format_snprintf");
    }

private:
    void Ratio(const char* what, const std::string& ours, const std::string& theirs) const {
        auto a = Find(ours), b = Find(theirs);
        if (a > 0 && b > 0) std::printf("ratio %s: %.2f\n", what, a / b);
    }
    double Find(const std::string& prefix) const {
        for (const auto& [name, t] : times_)
            if (name.rfind(prefix, 0) == 0) return t;
        return 0;
    }
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
