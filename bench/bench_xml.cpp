// Instrument XML: a large generated data set (over 50 MB) from text to the complete data set,
// against pugixml's bare parse of the same text, with the import's peak memory against the size.
//
// Every round of every benchmark, of either side, starts on fresh pages: freed memory is handed
// back to the system first (malloc_trim, outside the timing), as a host process that reads one
// data set meets it. Both sides are timed from the text to their result freed again, so each
// pays for the pages it touches and for giving them back. The ratio counter takes the best of
// five such rounds of each side, taking turns: the import's text to complete data set against
// pugixml's bare parse of the same text, for the large set and for the realistic sample.
//
//   bench_xml                          run the benchmarks
//   bench_xml --write FILE [N]         write a data set of about N measurements (default 2000)
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "bench/DataSetGenerator.h"
#include "platform/msxml/MsXml.h"
#include "xml/VARN_M_Xml_Import.h"
#include "xml/XML_DLG_XMLReadWriter.h"
#include "xml/XML_XMLReadWriter.h"

namespace {

// About 75 000 measurements give a little more than 50 MB.
constexpr int kLargeMeasurements = 75000;

const std::string& LargeText() {
    static const std::string text = dataset::Generator(7).Make(kLargeMeasurements);
    return text;
}

long ReadStatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + std::strlen(key), nullptr, 10);
    return -1;
}

// Lets the kernel forget the peak so far (VmHWM starts again from the current size).
void ResetPeak() {
    malloc_trim(0);  // hand freed memory back, so that the size before is the live size
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

// Freed memory back to the system, so that the next round starts on fresh pages.
void FreshPages() {
    malloc_trim(0);
}

// Both sides are timed from the text to their result and its freeing, as the benchmarks below
// time them, each on fresh pages.
double ImportSeconds(const AnsiString& text, size_t* objects) {
    FreshPages();
    auto start = std::chrono::steady_clock::now();
    {
        VARN_M::CCompleteXMLObject data;
        VARN_M::CXml_Import import;
        if (import.ImportText(data, text, false) != 0) std::abort();
        *objects = data.Database.ObjectList.size();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double PugiSeconds(const std::string& text) {
    FreshPages();
    auto start = std::chrono::steady_clock::now();
    {
        pugi::xml_document doc;
        if (!doc.load_buffer(text.data(), text.size())) std::abort();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PugixmlBareParse(benchmark::State& state) {
    const std::string& text = LargeText();
    for (auto _ : state) {
        state.PauseTiming();
        FreshPages();
        state.ResumeTiming();
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_PugixmlBareParse)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TextToNodeList(benchmark::State& state) {
    const AnsiString text(LargeText());
    for (auto _ : state) {
        state.PauseTiming();
        FreshPages();
        state.ResumeTiming();
        XML::CXMLReadWriter reader;
        if (!reader.ReadXml(text, false)) state.SkipWithError("the text did not parse");
        benchmark::DoNotOptimize(reader.Nodes().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.Length()));
}
BENCHMARK(BM_TextToNodeList)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_TextToCompleteDataSet(benchmark::State& state) {
    const AnsiString text(LargeText());
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreshPages();
        state.ResumeTiming();
        VARN_M::CCompleteXMLObject data;
        VARN_M::CXml_Import import;
        if (import.ImportText(data, text, false) != 0) state.SkipWithError("the text did not parse");
        objects = data.Database.ObjectList.size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.Length()));
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_TextToCompleteDataSet)->Unit(benchmark::kMillisecond)->Iterations(2);

// Where the import's time goes: the DOM's parse, the walk to the node list (and the scratch file
// of the reader form beside it), the walk to the data set, and freeing what they made.
void BM_ImportPhases(benchmark::State& state) {
    const AnsiString text(LargeText());
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); };
    // The best of the rounds: the machine is shared, and others only ever add time.
    double load = 1e9, formRead = 1e9, read = 1e9, build = 1e9, freeNodes = 1e9, freeData = 1e9;
    // The peak of the read and of the walk over the text's size, from what was resident before
    // the read.
    double readPeak = 0, buildPeak = 0;
    auto best = [](double& kept, double now) { kept = std::min(kept, now); };
    for (auto _ : state) {
        FreshPages();
        auto t = Clock::now();
        {
            msxml::XMLDOMDocument doc;
            if (!doc.load(text.view())) state.SkipWithError("the text did not parse");
            best(load, since(t));
        }
        // The reader form as the import uses it: the same read with the scratch file written and
        // deleted again.
        FreshPages();
        t = Clock::now();
        {
            XML::TDLG_XMLReadWriter form(nullptr, false);
            if (!form.ReadXml(text, false)) state.SkipWithError("the text did not parse");
            best(formRead, since(t));
        }
        FreshPages();
        ResetPeak();
        const long before = ReadStatusKb("VmRSS:");
        auto perTextByte = [&] {
            return (ReadStatusKb("VmHWM:") - before) * 1024.0 / static_cast<double>(text.Length());
        };
        t = Clock::now();
        XML::CXMLReadWriter reader;
        if (!reader.ReadXml(text, false)) state.SkipWithError("the text did not parse");
        XML::CNodes nodes = reader.TakeNodes();
        best(read, since(t));
        readPeak = perTextByte();
        // The walk's own peak: the kernel forgets the read's (nothing is trimmed here, the node
        // list stands).
        std::ofstream("/proc/self/clear_refs") << "5";
        auto data = std::make_unique<VARN_M::CCompleteXMLObject>();
        {
            VARN_M::CXml_Import import;
            import.SetNodes(std::move(nodes));
            t = Clock::now();
            import.BuildObjects(*data);
            best(build, since(t));
            buildPeak = perTextByte();
            t = Clock::now();
        }
        best(freeNodes, since(t));
        t = Clock::now();
        data.reset();
        best(freeData, since(t));
    }
    state.counters["dom_load_s"] = load;
    state.counters["text_to_nodes_s"] = read;
    state.counters["scratch_file_s"] = formRead - read;
    // 1 where the walk reads pugixml's records in place, 0 where it goes through its calls.
    state.counters["records_read_in_place"] = msxml::ReadRecordsInPlace() ? 1 : 0;
    state.counters["nodes_to_data_s"] = build;
    state.counters["free_nodes_s"] = freeNodes;
    state.counters["free_data_s"] = freeData;
    state.counters["read_peak_bytes_per_text_byte"] = readPeak;
    state.counters["walk_peak_bytes_per_text_byte"] = buildPeak;
}
BENCHMARK(BM_ImportPhases)->Unit(benchmark::kMillisecond)->Iterations(3);

// The goal: the import within 4 times pugixml's bare parse; and what it costs in memory. The two
// sides take turns for five rounds, each on fresh pages, and each keeps its best: the machine is
// shared, and others only ever add time.
// The peak is taken in every round of the import: the first also holds what a process makes once
// for every read to come (the code page's table of characters, the shared names), the rounds
// after it what one import holds; the lowest of them is the import's own.
void RatioAndPeakMemory(benchmark::State& state, const std::string& raw) {
    constexpr int kRounds = 5;
    const AnsiString text(raw);
    double ratio = 0, peakPerByte = 0, firstPeakPerByte = 0, bestImport = 0, bestPugi = 0;
    auto importRound = [&](int round) {
        size_t objects = 0;
        ResetPeak();
        const long before = ReadStatusKb("VmRSS:");
        const double seconds = ImportSeconds(text, &objects);
        const double perByte = (ReadStatusKb("VmHWM:") - before) * 1024.0 / static_cast<double>(raw.size());
        if (round == 0) firstPeakPerByte = peakPerByte = perByte;
        peakPerByte = std::min(peakPerByte, perByte);
        return seconds;
    };
    for (auto _ : state) {
        bestImport = importRound(0);
        bestPugi = PugiSeconds(raw);
        for (int i = 1; i < kRounds; ++i) {
            bestImport = std::min(bestImport, importRound(i));
            bestPugi = std::min(bestPugi, PugiSeconds(raw));
        }
        ratio = bestImport / bestPugi;
    }
    state.counters["import/pugixml"] = ratio;
    state.counters["import_s"] = bestImport;
    state.counters["pugixml_s"] = bestPugi;
    state.counters["peak_bytes_per_text_byte"] = peakPerByte;
    state.counters["first_peak_bytes_per_text_byte"] = firstPeakPerByte;
    state.counters["MB"] = static_cast<double>(raw.size()) / 1e6;
}

void BM_RatioAndPeakMemory(benchmark::State& state) {
    RatioAndPeakMemory(state, LargeText());
}
BENCHMARK(BM_RatioAndPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RatioAndPeakMemoryRealisticSample(benchmark::State& state) {
    static const std::string text = [] {
        std::ifstream in(ZENTA_SAMPLES_DIR "/dataset-realistic.xml", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    if (text.empty()) state.SkipWithError("the realistic sample is missing");
    RatioAndPeakMemory(state, text);
}
BENCHMARK(BM_RatioAndPeakMemoryRealisticSample)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--write") == 0) {
        const int n = argc >= 4 ? std::atoi(argv[3]) : 2000;
        dataset::Generator gen(2026);
        const std::string text = gen.Make(n > 0 ? n : 2000);
        std::ofstream(argv[2], std::ios::binary) << text;
        std::printf("%s: %d measurements, %zu bytes\n", argv[2], gen.MeasurementsMade(), text.size());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
