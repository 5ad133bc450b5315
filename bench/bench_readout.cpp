// Reading from the instrument simulator on a pseudo-terminal.
//
// BM_ReadThroughput: a data set of about 17 MB in the plain dialect, sent as fast as the line
// takes it, read by the driver's reply reader with the traffic log off and on, against a bare
// read() loop of the same bytes on the same kind of line. Counters: ns_per_byte of each, and
// `ratio`, the driver's time over the bare loop's (goal: 1.5 at the most). The driver's time is
// taken without the read time-out of 2 s that ends the reply.
//
// BM_ReadOutAtLineRate: the realistic sample read out at 115 200 baud in the XML dialect, with the
// time-outs of the platform: data set and sequences, against the floor of the line rate (10 bits a
// byte) plus the fast read time-out that ends each of the two replies. Counter `ratio` (goal: 1.01).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "BenchFolder.h"
#include "DataSetGenerator.h"
#include "instrument/VARN_M_Connection.h"

namespace {

std::string SimulatorPath() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "zenta-instrument").string();
}

}  // namespace

#define ZENTA_INSTRUMENT_SIM SimulatorPath()
#include "tests/instrument/DriverFixture.h"
#include "tests/instrument/LogHost.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// A folder of its own with the data set and the sequences, and the driver's settings.
struct Bench {
    bench_support::BenchFolder folder;
    std::filesystem::path dir;
    std::unique_ptr<VARN_M::IDriverServices> old;

    Bench(const std::string& name, const std::string& data, bool logging, double timeScale)
        : folder("zenta-bench-readout-" + name), dir(folder.Path()) {
        std::filesystem::create_directories(dir / "Log");
        testing_support::WriteAll((dir / "data.xml").string(), data);
        testing_support::WriteAll((dir / "seq.xml").string(), "<KELDRIX><SEQ n=\"1\"/></KELDRIX>");
        setenv("ZENTA_SERIAL_TIME_SCALE", std::to_string(timeScale).c_str(), 1);
        // The traffic log lands in C:\Log of a drive of our own.
        setenv("ZENTA_DRIVE_C", dir.c_str(), 1);
        if (logging) testing_support::BindLogHost();
        auto services = std::make_unique<testing_support::TestServices>();
        services->settings.LoggingActive = logging;
        services->settings.UsedPort = 8;
        old = VARN_M::InstallServices(std::move(services));
    }
    ~Bench() {
        VARN_M::InstallServices(std::move(old));
    }
    // The file's own bytes go on the line (UTF-8), so that the bare loop knows how many come.
    std::vector<std::string> Args(const char* dialect, long baud) const {
        return {"--dialect", dialect, "--data", (dir / "data.xml").string(), "--sequences", (dir / "seq.xml").string(),
                "--baud", std::to_string(baud), "--code-page", "65001"};
    }
};

// What a bare read took, and how much of the reply came.
struct BareResult {
    double seconds = -1;
    size_t got = 0;
};

// The bare loop: the command written, then read() until the whole reply has come.
BareResult BareRead(const std::string& device, size_t expected) {
    int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0) return {};
    termios t;
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    // A read returns with what has come, or with nothing after 5 s: a reply that stops short
    // ends the loop.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 50;
    tcsetattr(fd, TCSANOW, &t);
    std::vector<char> buffer(4096);
    auto start = Clock::now();
    (void)!::write(fd, "XML:GET:ALL\n", 12);
    size_t got = 0;
    while (got < expected) {
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    BareResult r{Seconds(start), got};
    ::close(fd);
    return r;
}

// "the reply came incomplete: N of M bytes"
std::string Incomplete(const char* whose, size_t got, size_t expected) {
    return std::string(whose) + " reply came incomplete: " + std::to_string(got) + " of " + std::to_string(expected) +
           " bytes";
}

void BM_ReadThroughput(benchmark::State& state) {
    const bool logging = state.range(0) != 0;
    // About 22 000 measurements make 17 MB.
    const std::string data = dataset::Generator(7).Make(22000);
    const std::string reply = "0\n" + data + "0";
    const double scale = 0.05;
    Bench bench(logging ? "log" : "nolog", data, logging, scale);
    const long unpaced = 1000000000;
    for (auto _ : state) {
        BareResult bare;
        {
            // The simulator ends when told, also while the rest of a reply fills the line.
            testing_support::SimProcess sim("COM9", bench.Args("plain", unpaced));
            bare = BareRead(sim.device(), reply.size());
        }
        if (bare.got != reply.size()) {
            state.SkipWithError(Incomplete("the bare loop's", bare.got, reply.size()).c_str());
            break;
        }
        testing_support::SimProcess sim("COM9", bench.Args("plain", unpaced));
        testing_support::TestProgress progress;
        VARN_M::CDriver driver;
        if (!driver.Detect(progress, false)) {
            state.SkipWithError("the simulator did not answer");
            break;
        }
        // The simulator reads and makes 17 MB before its first byte: a read time-out of 2 s (the
        // scaled fast one would be 0.1 s) waits for it, and ends the reply 2 s after its last byte.
        const WIN::CCommTimeouts wait(MAXDWORD, MAXDWORD, static_cast<DWORD>(2000.0 / scale), 0, 500);
        driver.Port()->SetTimeouts(&wait);
        AnsiString text;
        auto start = Clock::now();
        driver.SendLine("XML:GET:ALL");
        driver.ReadReply(text, true);
        double seconds = Seconds(start) - 2.0;
        if (text.str() != reply) {
            state.SkipWithError(
                (text.Length() == static_cast<int>(reply.size()) ? std::string("the driver's reply differs from the sent one")
                                                                  : Incomplete("the driver's", text.str().size(), reply.size()))
                    .c_str());
            break;
        }
        state.SetIterationTime(seconds);
        state.counters["ns_per_byte"] = seconds * 1e9 / double(reply.size());
        state.counters["bare_ns_per_byte"] = bare.seconds * 1e9 / double(reply.size());
        state.counters["ratio"] = seconds / bare.seconds;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
}

BENCHMARK(BM_ReadThroughput)->ArgName("logging")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);

void BM_ReadOutAtLineRate(benchmark::State& state) {
    std::ifstream in(std::string(ZENTA_SAMPLES_DIR) + "/dataset-realistic.xml", std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Bench bench("line", data, false, 1.0);
    const long baud = 115200;
    for (auto _ : state) {
        testing_support::SimProcess sim("COM9", bench.Args("xml", baud));
        testing_support::TestProgress progress;
        VARN_M::CDriver driver;
        if (!driver.Detect(progress, false)) {
            state.SkipWithError("the simulator did not answer");
            break;
        }
        driver.SetProgress(true, &progress);
        UnicodeString out;
        auto start = Clock::now();
        bool ok = driver.ReadAllData(out);
        double seconds = Seconds(start);
        if (!ok || out.IsEmpty()) {
            // The driver takes a reply that stops short of its end for no reply at all.
            state.SkipWithError("the read-out failed: the data set did not come whole");
            break;
        }
        state.SetIterationTime(seconds);
        // What travels: the data set and the sequences, each in its envelope, each reply ended
        // by the fast read time-out of 2 s.
        const double envelope = 60.0;
        const double bytes = double(data.size()) + 32.0 + 2 * envelope;
        const double floor = bytes * 10.0 / double(baud) + 2 * 2.0;
        state.counters["floor_s"] = floor;
        state.counters["ratio"] = seconds / floor;
    }
}

BENCHMARK(BM_ReadOutAtLineRate)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
