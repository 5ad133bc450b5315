// Instrument XML from text to the complete data set against pugixml's bare parse of the same text,
// on three data sets: the realistic sample, a set of 57 MB from the project's generator, and one
// from a second generator written apart from it (SurveyDataSetGenerator.h). Both sides are timed
// from the text to their result freed again.
//
// For each data set (BM_Figures):
//   hot_ratio    rounds one after another, the allocator keeping and reusing the pages it has
//   warm_ratio   every round on fresh pages (freed memory handed back first, outside the timing)
//   cold_ratio   the first import and the first parse of a fresh process each (a child process)
//   first_import_peak_bytes_per_text_byte
//                the highest peak of those first imports: resident memory at the peak (VmHWM)
//                over what was resident before the import, per byte of text
// Each ratio is the best round of the import over the best round of pugixml, the sides taking
// turns. A round's time is the processor time of the thread that runs it, user and system (page
// faults included): the machine is shared, and its wall time holds the waits for a processor
// that other programs take. Everything measured runs on that one thread.
//
//   bench_xml                          run the benchmarks
//   bench_xml --alone import|parse FILE [ROUNDS]
//                                      the file's import (or bare parse) alone in this process,
//                                      ROUNDS times (default 1): prints the seconds and the peak
//                                      bytes of the last (the fresh processes above; profilers)
//   bench_xml --write FILE [N]         write a data set of about N measurements (default 2000)
//   bench_xml --write-survey FILE [MB] write a data set of the second generator (default 2 MB)
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pugixml.hpp>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/DataSetGenerator.h"
#include "bench/SurveyDataSetGenerator.h"
#include "xml/VARN_M_Xml_Import.h"
#include "xml/XML_DLG_XMLReadWriter.h"
#include "xml/XML_XMLReadWriter.h"

extern char** environ;

namespace {

// The processor time of this thread so far.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// About 75 000 measurements give 57 MB.
constexpr int kLargeMeasurements = 75000;
constexpr size_t kSurveyBytes = size_t{57} << 20;

const std::string& LargeText() {
    static const std::string text = dataset::Generator(7).Make(kLargeMeasurements);
    return text;
}

const std::string& SurveyText() {
    static const std::string text = survey::Generator(11).Make(kSurveyBytes);
    return text;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string& SampleText() {
    static const std::string text = ReadFile(ZENTA_SAMPLES_DIR "/dataset-realistic.xml");
    return text;
}

long ReadStatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + std::strlen(key), nullptr, 10);
    return -1;
}

// Freed memory back to the system, so that the next round starts on fresh pages.
void FreshPages() {
    malloc_trim(0);
}

// Lets the kernel forget the peak so far (VmHWM starts again from the current size).
void ForgetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double ImportSeconds(const AnsiString& text) {
    const double start = ThreadSeconds();
    {
        VARN_M::CCompleteXMLObject data;
        VARN_M::CXml_Import import;
        if (import.ImportText(data, text, false) != 0) std::abort();
        benchmark::DoNotOptimize(data.Database.ObjectList.size());
    }
    return ThreadSeconds() - start;
}

double PugiSeconds(const std::string& text) {
    const double start = ThreadSeconds();
    {
        pugi::xml_document doc;
        if (!doc.load_buffer(text.data(), text.size())) std::abort();
    }
    return ThreadSeconds() - start;
}

// One import or one parse of the file's text alone in this process, rounds times; prints the
// seconds and the peak resident bytes (above what stood before) of the last. The text stands once,
// in a block of its own size, as a caller holds it; what reading it left freed goes back first,
// so that the import cannot take it unseen.
int Alone(const char* what, const char* path, int rounds) {
    std::string raw(std::filesystem::file_size(path), '\0');
    std::ifstream(path, std::ios::binary).read(raw.data(), static_cast<std::streamsize>(raw.size()));
    const bool import = std::strcmp(what, "import") == 0;
    const AnsiString text(import ? std::move(raw) : std::string());
    double seconds = 0;
    long peak = 0;
    for (int i = 0; i < rounds; ++i) {
        FreshPages();
        ForgetPeak();
        const long before = ReadStatusKb("VmRSS:");
        seconds = import ? ImportSeconds(text) : PugiSeconds(raw);
        peak = ReadStatusKb("VmHWM:") - before;
    }
    std::printf("%.9f %ld\n", seconds, peak * 1024);
    return 0;
}

struct FirstRun {
    double seconds;
    double peakBytes;
};

// Runs this program once more for one first import (or parse) of the file.
FirstRun InAFreshProcess(const char* what, const std::string& path) {
    int out[2];
    if (pipe(out) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const char* argv[] = {self.c_str(), "--alone", what, path.c_str(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, self.c_str(), &actions, nullptr, const_cast<char**>(argv), environ) != 0) std::abort();
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string reply;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        reply.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    FirstRun run{0, 0};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(reply.c_str(), "%lf %lf", &run.seconds, &run.peakBytes) != 2)
        std::abort();
    return run;
}

// The text of a data set as a file, for the child processes, in a folder of its own; removed at
// the end.
class TextFile {
public:
    TextFile(const std::string& text, const char* name)
        : folder_("zenta-bench-xml"), path_(folder_ / (std::string(name) + ".xml")) {
        std::ofstream(path_, std::ios::binary) << text;
    }
    const std::string& Path() const { return path_; }

private:
    bench_support::BenchFolder folder_;
    std::string path_;
};

void Figures(benchmark::State& state, const std::string& (*data)(), const char* name) {
    const std::string& raw = data();
    // A round of the sample takes milliseconds, one of the large sets most of a second.
    const bool small = raw.size() < (size_t{8} << 20);
    const int kRounds = small ? 30 : 5, kColdRounds = small ? 15 : 5;
    const AnsiString text(raw);
    const TextFile file(raw, name);
    double hotImport = 1e9, hotPugi = 1e9, warmImport = 1e9, warmPugi = 1e9, coldImport = 1e9, coldPugi = 1e9;
    double peak = 0;
    auto keep = [](double& best, double now) { best = std::min(best, now); };
    for (auto _ : state) {
        // Hot: a round of each first to take the pages, then rounds on the pages kept.
        ImportSeconds(text);
        PugiSeconds(raw);
        for (int i = 0; i < kRounds; ++i) {
            keep(hotImport, ImportSeconds(text));
            keep(hotPugi, PugiSeconds(raw));
        }
        for (int i = 0; i < kRounds; ++i) {
            FreshPages();
            keep(warmImport, ImportSeconds(text));
            FreshPages();
            keep(warmPugi, PugiSeconds(raw));
        }
        for (int i = 0; i < kColdRounds; ++i) {
            const FirstRun import = InAFreshProcess("import", file.Path());
            keep(coldImport, import.seconds);
            peak = std::max(peak, import.peakBytes);
            keep(coldPugi, InAFreshProcess("parse", file.Path()).seconds);
        }
    }
    state.counters["hot_ratio"] = hotImport / hotPugi;
    state.counters["warm_ratio"] = warmImport / warmPugi;
    state.counters["cold_ratio"] = coldImport / coldPugi;
    state.counters["first_import_peak_bytes_per_text_byte"] = peak / static_cast<double>(raw.size());
    state.counters["hot_import_s"] = hotImport;
    state.counters["hot_pugixml_s"] = hotPugi;
    state.counters["warm_import_s"] = warmImport;
    state.counters["warm_pugixml_s"] = warmPugi;
    state.counters["cold_import_s"] = coldImport;
    state.counters["cold_pugixml_s"] = coldPugi;
    state.counters["MB"] = static_cast<double>(raw.size()) / 1e6;
}
BENCHMARK_CAPTURE(Figures, sample, SampleText, "sample")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(Figures, large, LargeText, "large")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(Figures, survey, SurveyText, "survey")->Unit(benchmark::kMillisecond)->Iterations(1);

// Where the import's time goes, on fresh pages: the DOM's parse, the walk to the node list (and
// the scratch file that the reader form adds), the walk to the data set, and freeing what they
// made; the peaks of the read and of the walk over the text's size.
void Phases(benchmark::State& state, const std::string& (*data)()) {
    const AnsiString text(data());
    double load = 1e9, formRead = 1e9, read = 1e9, build = 1e9, freeNodes = 1e9, freeData = 1e9;
    double readPeak = 0, buildPeak = 0;
    auto keep = [](double& best, double now) { best = std::min(best, now); };
    for (auto _ : state) {
        FreshPages();
        double t = ThreadSeconds();
        {
            msxml::XMLDOMDocument doc;
            if (!doc.load(text.view())) state.SkipWithError("the text did not parse");
            keep(load, ThreadSeconds() - t);
        }
        FreshPages();
        t = ThreadSeconds();
        {
            XML::TDLG_XMLReadWriter form(nullptr, false);
            if (!form.ReadXml(text, false)) state.SkipWithError("the text did not parse");
            keep(formRead, ThreadSeconds() - t);
        }
        FreshPages();
        ForgetPeak();
        const long before = ReadStatusKb("VmRSS:");
        auto perTextByte = [&] {
            return (ReadStatusKb("VmHWM:") - before) * 1024.0 / static_cast<double>(text.Length());
        };
        t = ThreadSeconds();
        XML::CXMLReadWriter reader;
        if (!reader.ReadXml(text, false)) state.SkipWithError("the text did not parse");
        XML::CNodes nodes = reader.TakeNodes();
        keep(read, ThreadSeconds() - t);
        readPeak = perTextByte();
        ForgetPeak();  // the walk's own peak (nothing trimmed: the node list stands)
        auto set = std::make_unique<VARN_M::CCompleteXMLObject>();
        {
            VARN_M::CXml_Import import;
            import.SetNodes(std::move(nodes));
            t = ThreadSeconds();
            import.BuildObjects(*set);
            keep(build, ThreadSeconds() - t);
            buildPeak = perTextByte();
            t = ThreadSeconds();
        }
        keep(freeNodes, ThreadSeconds() - t);
        t = ThreadSeconds();
        set.reset();
        keep(freeData, ThreadSeconds() - t);
    }
    state.counters["dom_load_s"] = load;
    state.counters["text_to_nodes_s"] = read;
    state.counters["scratch_file_s"] = formRead - read;
    state.counters["nodes_to_data_s"] = build;
    state.counters["free_nodes_s"] = freeNodes;
    state.counters["free_data_s"] = freeData;
    state.counters["read_peak_bytes_per_text_byte"] = readPeak;
    state.counters["walk_peak_bytes_per_text_byte"] = buildPeak;
}
BENCHMARK_CAPTURE(Phases, sample, SampleText)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(Phases, large, LargeText)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Phases, survey, SurveyText)->Unit(benchmark::kMillisecond)->Iterations(3);

// The writer: one element with many attributes under the root, written to text. Its time per
// attribute (`ns_per_attribute`) stays the same from 20 000 to 200 000 attributes.
void BM_WriteWideElement(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    XML::CNodes nodes;
    nodes.emplace_back(u"KELDRIX", u"root", u"");
    nodes.emplace_back(u"DATABASE", u"db", u"root");
    for (int i = 0; i < count; ++i) {
        const UnicodeString number = UnicodeString::FromUtf8(std::to_string(i));
        nodes.back().AddAttribute(u"a" + number, u"value " + number, 2);
    }
    size_t bytes = 0;
    for (auto _ : state) {
        XML::CXMLReadWriter writer;
        UnicodeString result;
        writer.WriteXml(u"1.0", u"utf-8", result, u"yes", nodes);
        if (result.IsEmpty()) state.SkipWithError("the write failed");
        bytes = static_cast<size_t>(result.Length());
    }
    state.counters["ns_per_attribute"] = benchmark::Counter(
        static_cast<double>(count) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["chars"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteWideElement)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--alone") == 0)
        return Alone(argv[2], argv[3], argc >= 5 ? std::max(1, std::atoi(argv[4])) : 1);
    if (argc >= 3 && std::strcmp(argv[1], "--write") == 0) {
        const int n = argc >= 4 ? std::atoi(argv[3]) : 2000;
        dataset::Generator gen(2026);
        const std::string text = gen.Make(n > 0 ? n : 2000);
        std::ofstream(argv[2], std::ios::binary) << text;
        std::printf("%s: %d measurements, %zu bytes\n", argv[2], gen.MeasurementsMade(), text.size());
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "--write-survey") == 0) {
        const double mb = argc >= 4 ? std::atof(argv[3]) : 2.0;
        const std::string text = survey::Generator(11).Make(static_cast<size_t>((mb > 0 ? mb : 2.0) * 1048576));
        std::ofstream(argv[2], std::ios::binary) << text;
        std::printf("%s: %zu bytes\n", argv[2], text.size());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
