// Reading a 20 MB text file line by line and token by token through the library's character
// streams, against std::ifstream on the same file. The goal: within 1.5 times the standard time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchFolder.h"
#include "baselib/values/BTL_FileIOStream.h"
#include "baselib/values/BTL_StdStream.h"

namespace {

// The file lives below a private drive C: so that the library reaches it by a Windows path.
const std::string& TestFile() {
    // Built on the first call only. The folder object is static as well, so it lives on after the
    // lambda returns, until the program ends.
    static const std::string path = [] {
        static const bench_support::BenchFolder folder("zenta-bench-streams");
        const std::string& root = folder.Path();
        setenv("ZENTA_DRIVE_C", root.c_str(), 1);
        std::string file = root + "/lines.txt";
        std::ofstream out(file, std::ios::binary);
        std::string line;
        size_t written = 0;
        // Stops at the first line that reaches 20971520 bytes, so the file is longer than that by
        // less than one line.
        for (int i = 0; written < 20u * 1024 * 1024; ++i) {
            // Eight tokens a line; i = 1000 gives "R1000 230.5 V 23 L1 N PE ok".
            line = "R" + std::to_string(i) + " 230.5 V " + std::to_string(i % 977) + " L1 N PE ok\n";
            out << line;
            written += line.size();
        }
        // Leaving the lambda destroys out, which flushes and closes the file before a benchmark
        // can read it.
        return file;
    }();
    return path;
}

// The same file that TestFile() returns, seen through drive C:, so TestFile() must have run before
// this path is opened.
const char16_t* kWinPath = u"C:\\lines.txt";

void BM_StdGetline(benchmark::State& state) {
    // Called ahead of the loop so that writing the file is not timed.
    TestFile();
    for (auto _ : state) {
        std::ifstream in(TestFile(), std::ios::binary);
        std::string line;
        size_t n = 0;
        while (std::getline(in, line)) n += line.size();
        benchmark::DoNotOptimize(n);
    }
}

void BM_CharStreamGetline(benchmark::State& state) {
    TestFile();
    for (auto _ : state) {
        BTL::CFileInStream in(kWinPath);
        // Far longer than the generated lines, so a line fits in one call.
        char line[512];
        size_t n = 0;
        while (true) {
            in.getline(line, sizeof line);
            // Checked between the read and the count, so the failing read at the end adds nothing
            // to n.
            if (in.fail()) break;
            n += static_cast<size_t>(in.gcount());
        }
        benchmark::DoNotOptimize(n);
    }
}

void BM_StdAdapterGetline(benchmark::State& state) {
    TestFile();
    for (auto _ : state) {
        // The loop below is the one of BM_StdGetline, so the difference between the two times
        // comes from the stream.
        BTL::CStdInFileStream in(kWinPath);
        std::string line;
        size_t n = 0;
        while (std::getline(in, line)) n += line.size();
        benchmark::DoNotOptimize(n);
    }
}

void BM_StdTokens(benchmark::State& state) {
    TestFile();
    for (auto _ : state) {
        std::ifstream in(TestFile(), std::ios::binary);
        std::string token;
        size_t n = 0;
        while (in >> token) n += token.size();
        benchmark::DoNotOptimize(n);
    }
}

void BM_CharStreamTokens(benchmark::State& state) {
    TestFile();
    for (auto _ : state) {
        BTL::CFileInStream in(kWinPath);
        AnsiString token;
        size_t n = 0;
        while (true) {
            in >> token;
            // An empty token marks the end here, where BM_StdTokens tests the state of the stream.
            if (token.IsEmpty()) break;
            n += static_cast<size_t>(token.Length());
        }
        benchmark::DoNotOptimize(n);
    }
}

}  // namespace

// Each reader opens the file anew in every iteration, so the times include opening and closing it.
BENCHMARK(BM_StdGetline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CharStreamGetline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdAdapterGetline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdTokens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CharStreamTokens)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
