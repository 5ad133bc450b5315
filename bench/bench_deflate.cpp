// The writer's own DEFLATE against zlib's deflate at level 8 (same window, memory level and
// strategy) on instrument XML and a binary file, and the container round trip of a 20 MB data
// set. After the runs a table puts throughput and size of both side by side; the goal is at least
// 80 % of zlib's throughput at the same size.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "instrument/AWU_Deflate.h"
#include "instrument/VARN_M_Container.h"
#include "platform/win/DriveMap.h"
#include "tests/datafiles/ZipTestSupport.h"

namespace {

// The seed of the instrument-shaped text (the data-file tests' generator) this benchmark measures.
constexpr uint32_t kTextSeed = 42;

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The bytes change with every build of this program, so the compressed sizes for this input are
// comparable only between runs of the same binary.
std::vector<uint8_t> BinaryFile() {
    // This program itself: machine code, tables and symbols.
    std::ifstream f("/proc/self/exe", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return Bytes(ss.str());
}

// Builds each input on first request and keeps it for the life of the process, so both compressors
// read the very same bytes. Callers may hold the reference because inserting into a std::map does
// not move its existing elements. A name other than the two XML ones yields the binary.
const std::vector<uint8_t>& Input(const std::string& name) {
    static std::map<std::string, std::vector<uint8_t>> inputs;
    auto it = inputs.find(name);
    if (it != inputs.end()) return it->second;
    std::vector<uint8_t> data;
    if (name == "xml_1MB") data = Bytes(datafiles_test::InstrumentXml(1 << 20, kTextSeed));
    else if (name == "xml_20MB") data = Bytes(datafiles_test::InstrumentXml(20 << 20, kTextSeed));
    else data = BinaryFile();
    return inputs.emplace(name, std::move(data)).first->second;
}

// Returns the compressed length. out stays at its worst-case size, so callers must take the length
// from the return value and not from out.size().
size_t ZlibDeflate(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    z_stream s{};
    // Negative window bits select raw DEFLATE, without zlib header or checksum, with a window of
    // 2^15 = 32768 bytes.
    deflateInit2(&s, 8, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // The bound depends on the parameters set by deflateInit2, so it has to be asked for
    // afterwards. With that much room a single Z_FINISH call can complete the stream. Later passes
    // over the same input find out already this size.
    out.resize(deflateBound(&s, in.size()));
    s.next_in = const_cast<Bytef*>(in.data());
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    size_t n = s.total_out;
    deflateEnd(&s);
    return n;
}

// Input() is called before the timed loop, so generating or reading the data does not count. out
// lives across iterations, and its size after the last one is the figure reported.
void BM_Own(benchmark::State& state, const char* name) {
    const auto& in = Input(name);
    std::vector<uint8_t> out;
    for (auto _ : state) {
        AWU::DeflateBuffer(in.data(), in.size(), out);
        benchmark::DoNotOptimize(out.data());
    }
    // Throughput counts uncompressed input bytes. The library publishes it as the counter
    // "bytes_per_second", which TableReporter looks up by that name.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
    state.counters["compressed"] = static_cast<double>(out.size());
}

void BM_Zlib(benchmark::State& state, const char* name) {
    const auto& in = Input(name);
    std::vector<uint8_t> out;
    size_t n = 0;
    for (auto _ : state) {
        n = ZlibDeflate(in, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
    state.counters["compressed"] = static_cast<double>(n);
}

void BM_ContainerRoundTrip20MB(benchmark::State& state) {
    bench_support::BenchFolder folder("zenta-bench-deflate");
    UnicodeString text = UnicodeString::FromUtf8(datafiles_test::InstrumentXml(20 << 20, kTextSeed));
    UnicodeString target = drivemap::ToWindows(folder / "set.zrq");
    UnicodeString scratch = drivemap::ToWindows(folder / "Temp_File.zr");
    for (auto _ : state) {
        if (!VARN_M::WriteContainerFileVia(text, target, scratch)) state.SkipWithError("write failed");
        AnsiString back = VARN_M::ReadContainerFile(target);
        // Compares lengths, not contents, which adds next to nothing to the timed round trip.
        if (back.Length() != text.Length()) state.SkipWithError("read back differs");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.Length());
}

// Keeps each run's figures for the table at the end.
class TableReporter : public benchmark::ConsoleReporter {
public:
    struct Figures {
        double bytesPerSecond = 0;
        double compressed = 0;
    };
    // Keyed by full benchmark name, such as "BM_Own/xml_1MB"; a name reported again replaces its
    // earlier figures.
    std::map<std::string, Figures> runs;
    void ReportRuns(const std::vector<Run>& report) override {
        ConsoleReporter::ReportRuns(report);
        for (const Run& r : report) {
            Figures f;
            auto b = r.counters.find("bytes_per_second");
            if (b != r.counters.end()) f.bytesPerSecond = b->second;
            // The container round trip sets no such counter, so its figure stays 0.
            auto c = r.counters.find("compressed");
            if (c != r.counters.end()) f.compressed = c->second;
            runs[r.benchmark_name()] = f;
        }
    }
};

}  // namespace

// The second argument becomes the part of the name after the slash, the third goes to Input().
// main looks runs up by that name, so a new input also needs an entry in its list.
BENCHMARK_CAPTURE(BM_Own, xml_1MB, "xml_1MB")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Zlib, xml_1MB, "xml_1MB")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Own, xml_20MB, "xml_20MB")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Zlib, xml_20MB, "xml_20MB")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Own, binary, "binary")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Zlib, binary, "binary")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainerRoundTrip20MB)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-10s %12s %12s %10s %12s %12s %10s\n", "input", "own MB/s", "zlib MB/s", "speed", "own bytes",
                "zlib bytes", "size");
    for (const char* name : {"xml_1MB", "xml_20MB", "binary"}) {
        auto own = reporter.runs.find(std::string("BM_Own/") + name);
        auto zl = reporter.runs.find(std::string("BM_Zlib/") + name);
        // A command-line filter can leave out either run; without both there is nothing to
        // compare.
        if (own == reporter.runs.end() || zl == reporter.runs.end()) continue;
        // For example, 90 MB/s against 120 MB/s gives 0.75, printed as 75.0%. For size, 102000
        // against 100000 bytes gives 1.020, so above 1 means larger output than zlib's.
        double speed = zl->second.bytesPerSecond > 0 ? own->second.bytesPerSecond / zl->second.bytesPerSecond : 0;
        double size = zl->second.compressed > 0 ? own->second.compressed / zl->second.compressed : 0;
        std::printf("%-10s %12.1f %12.1f %9.1f%% %12.0f %12.0f %9.3f\n", name, own->second.bytesPerSecond / 1e6,
                    zl->second.bytesPerSecond / 1e6, speed * 100, own->second.compressed, zl->second.compressed, size);
    }
    benchmark::Shutdown();
    return 0;
}
