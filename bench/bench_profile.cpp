// Private-profile reads on a settings file of about 30 MB: a key read while the file stays as it
// is (the parsed file is kept, so a read costs a lookup), and the same read after every change of
// the file (each read parses it again). Goal: the first in microseconds, far below the second.
// Beside them, for the record, what one key written into a small settings file costs: its turn,
// the read, the new file written through to the disk and renamed over the old one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchFolder.h"
#include "platform/win/Profile.h"

namespace {

struct LargeSettings {
    bench_support::BenchFolder own{"zenta-bench-profile"};
    const std::string& folder = own.Path();
    std::string path;
    LargeSettings() {
        setenv("ZENTA_DRIVE_C", folder.c_str(), 1);
        path = folder + "/big.ini";
        std::ofstream out(path, std::ios::binary);
        for (int s = 0; s < 1000; ++s) {
            out << "[Section" << s << "]\r\n";
            for (int k = 0; k < 1000; ++k) out << "Key" << k << "=value of key " << k << " in section " << s << "\r\n";
        }
        out.close();
        // Older than the tick within which a parsed copy is not kept.
        timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        utimensat(AT_FDCWD, path.c_str(), old, 0);
        usleep(200000);
        // The first read parses the file; the timed ones find it parsed.
        char16_t buf[8];
        GetPrivateProfileStringW(u"Section0", u"Key0", u"", buf, 8, u"C:\\big.ini");
    }
};

LargeSettings& Settings() {
    static LargeSettings s;
    return s;
}

void BM_ReadKeyOfUnchangedFile(benchmark::State& state) {
    Settings();
    char16_t buf[256];
    for (auto _ : state) {
        DWORD n = GetPrivateProfileStringW(u"Section999", u"Key999", u"", buf, 256, u"C:\\big.ini");
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ReadKeyOfUnchangedFile);

void BM_ReadKeyAfterEveryChange(benchmark::State& state) {
    const std::string& path = Settings().path;
    char16_t buf[256];
    long second = 1000000000;
    for (auto _ : state) {
        state.PauseTiming();
        timespec t[2] = {{++second, 0}, {second, 0}};
        utimensat(AT_FDCWD, path.c_str(), t, 0);
        state.ResumeTiming();
        DWORD n = GetPrivateProfileStringW(u"Section999", u"Key999", u"", buf, 256, u"C:\\big.ini");
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ReadKeyAfterEveryChange)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WriteKeyOfSmallFile(benchmark::State& state) {
    Settings();
    {
        std::ofstream out(Settings().folder + "/small.ini", std::ios::binary);
        for (int s = 0; s < 5; ++s) {
            out << "[Section" << s << "]\r\n";
            for (int k = 0; k < 10; ++k) out << "Key" << k << "=value " << k << "\r\n";
        }
    }
    int i = 0;
    for (auto _ : state) {
        std::u16string value = (++i & 1) ? u"one" : u"two";
        BOOL ok = WritePrivateProfileStringW(u"Section4", u"Key9", value.c_str(), u"C:\\small.ini");
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_WriteKeyOfSmallFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
