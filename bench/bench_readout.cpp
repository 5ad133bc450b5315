// Read-out of a data set from the instrument simulator at a fixed line rate, against the limit
// that the line and the protocol set: bytes x 10 / baud for the data set and the sequences that
// follow it, plus the read time-out that ends each of the two replies. The overhead above that
// limit should stay below 2 %.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "instrument/VARN_M_Connection.h"

namespace {

std::string SimulatorPath() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "zenta-instrument").string();
}

}  // namespace

#define ZENTA_INSTRUMENT_SIM SimulatorPath()
#include "tests/instrument/DriverFixture.h"

namespace {

constexpr long kBaud = 2000000;
constexpr double kTimeScale = 0.1;

void BM_ReadOut(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(state.range(0)) * 1024 * 1024;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zenta-bench-" + std::to_string(bytes));
    std::filesystem::create_directories(dir);
    std::string data = testing_support::DataSet(bytes);
    std::string sequences = "<KELDRIX><SEQ n=\"1\"/></KELDRIX>";
    testing_support::WriteAll((dir / "data.xml").string(), data);
    testing_support::WriteAll((dir / "seq.xml").string(), sequences);
    setenv("ZENTA_SERIAL_TIME_SCALE", std::to_string(kTimeScale).c_str(), 1);
    auto services = std::make_unique<testing_support::TestServices>();
    services->settings.LoggingActive = false;
    services->settings.UsedPort = 8;
    services->settings.BaudRate = 256000;  // the pseudo-terminal carries any rate; pacing is the simulator's
    auto old = VARN_M::InstallServices(std::move(services));

    for (auto _ : state) {
        testing_support::SimProcess sim("COM9", {"--dialect", "xml", "--data", (dir / "data.xml").string(),
                                                 "--sequences", (dir / "seq.xml").string(), "--baud",
                                                 std::to_string(kBaud)});
        testing_support::TestProgress progress;
        VARN_M::CDriver driver;
        if (!driver.Detect(progress, false)) {
            state.SkipWithError("the simulator did not answer");
            break;
        }
        driver.SetProgress(true, &progress);
        UnicodeString out;
        auto start = std::chrono::steady_clock::now();
        bool ok = driver.ReadAllData(out);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The payload as the envelope's parser reads it, line ends as line feeds.
        if (!ok || out.Length() != static_cast<int>(testing_support::FromEnvelope(data).size())) {
            state.SkipWithError("the read-out failed");
            break;
        }
        state.SetIterationTime(seconds);
        // What travels: the data set and the sequences, each in its envelope, each reply ended
        // by the fast read time-out of 2 s.
        const double envelope = 60.0;
        double line = (double(data.size()) + double(sequences.size()) + 2 * envelope) * 10.0 / double(kBaud);
        double limit = line + 2 * 2.0 * kTimeScale;
        state.counters["limit_s"] = limit;
        state.counters["overhead_pct"] = (seconds - limit) / limit * 100.0;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    VARN_M::InstallServices(std::move(old));
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_ReadOut)->Arg(1)->Arg(10)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
