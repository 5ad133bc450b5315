// Errors, time, modules and environment strings.
#include <dlfcn.h>
#include <link.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "platform/win/CodePage.h"
#include "platform/win/DriveMap.h"
#include "platform/win/Environment.h"
#include "platform/win/Kernel32.h"

namespace {

// Each thread keeps its own last error, so a failure on one thread can't overwrite another's.
// Calls that succeed leave the old value in place, so it means something only after a reported
// failure.
thread_local DWORD tLastError = 0;

// 100-ns intervals between 1601-01-01 and 1970-01-01.
constexpr uint64_t kEpochDelta = 116444736000000000ULL;

uint64_t ToU64(const FILETIME& ft) { return (uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime; }
// The first cast keeps the low 32 bits: 0x100000002 becomes low 2, high 1.
FILETIME FromU64(uint64_t v) { return FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)}; }

// struct tm counts years from 1900 and months from 0, so both are shifted here. It has no
// milliseconds, which is why the caller passes them separately.
void FromTm(const struct tm& t, WORD ms, SYSTEMTIME* st) {
    st->wYear = static_cast<WORD>(t.tm_year + 1900);
    st->wMonth = static_cast<WORD>(t.tm_mon + 1);
    st->wDayOfWeek = static_cast<WORD>(t.tm_wday);
    st->wDay = static_cast<WORD>(t.tm_mday);
    st->wHour = static_cast<WORD>(t.tm_hour);
    st->wMinute = static_cast<WORD>(t.tm_min);
    // tm_sec may be 60 in a leap second, a value SystemTimeToFileTime would refuse, so it is held
    // at 59.
    st->wSecond = static_cast<WORD>(t.tm_sec > 59 ? 59 : t.tm_sec);
    st->wMilliseconds = ms;
}

// For "abc", a size of 3 returns 4 and writes nothing, while a size of 4 copies the text and
// returns 3. The last error is left alone in both cases.
DWORD CopyText(const std::u16string& text, LPWSTR buffer, DWORD size) {
    // Platform rule: on success the length without terminator; when too small, the size needed
    // including the terminator.
    if (!buffer || size <= text.size()) return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    return static_cast<DWORD>(text.size());
}

}  // namespace

DWORD GetLastError() { return tLastError; }
void SetLastError(DWORD error) { tLastError = error; }

// The monotonic clock doesn't jump when the wall clock is set, so differences between two readings
// are usable as durations. 5 s and 250000000 ns give 5250.
ULONGLONG GetTickCount64() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<ULONGLONG>(ts.tv_sec) * 1000ULL + static_cast<ULONGLONG>(ts.tv_nsec / 1000000);
}

// Keeps the low 32 bits, so the count returns to 0 after 2^32 ms, about 49.7 days. Compare two
// readings by unsigned subtraction, not by which is larger.
DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

void Sleep(DWORD ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void GetSystemTime(SYSTEMTIME* st) {
    struct timeval tv;
    // Seconds and milliseconds come from one reading; two readings could straddle a second and
    // disagree.
    gettimeofday(&tv, nullptr);
    struct tm t;
    time_t s = tv.tv_sec;
    gmtime_r(&s, &t);
    FromTm(t, static_cast<WORD>(tv.tv_usec / 1000), st);
}

void GetLocalTime(SYSTEMTIME* st) {
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    struct tm t;
    time_t s = tv.tv_sec;
    localtime_r(&s, &t);
    FromTm(t, static_cast<WORD>(tv.tv_usec / 1000), st);
}

BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st) {
    if (!ft || !st) return FALSE;
    uint64_t v = ToU64(*ft);
    // Times before 1970 are refused, because the unsigned subtraction below would wrap to a huge
    // number.
    if (v < kEpochDelta) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    uint64_t since = v - kEpochDelta;
    time_t secs = static_cast<time_t>(since / 10000000ULL);
    struct tm t;
    gmtime_r(&secs, &t);
    // Dividing by 10000 turns 100-ns units into milliseconds. A since of 12345678 gives 1 second
    // above and 1234 % 1000 = 234 ms here.
    FromTm(t, static_cast<WORD>((since / 10000ULL) % 1000), st);
    return TRUE;
}

// The fields are read as UTC and wDayOfWeek is ignored. A year before 1970 makes the seconds
// negative, but the unsigned sum wraps back to the right value: one second before 1970 gives
// kEpochDelta - 10000000.
BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft) {
    if (!st || !ft || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 || st->wDay > 31 || st->wHour > 23 ||
        st->wMinute > 59 || st->wSecond > 59 || st->wMilliseconds > 999) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct tm t = {};
    t.tm_year = st->wYear - 1900;
    t.tm_mon = st->wMonth - 1;
    t.tm_mday = st->wDay;
    t.tm_hour = st->wHour;
    t.tm_min = st->wMinute;
    t.tm_sec = st->wSecond;
    time_t secs = timegm(&t);
    *ft = FromU64(static_cast<uint64_t>(secs) * 10000000ULL + kEpochDelta + st->wMilliseconds * 10000ULL);
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* ft, FILETIME* local) {
    if (!ft || !local) return FALSE;
    uint64_t v = ToU64(*ft);
    time_t secs = static_cast<time_t>((v - kEpochDelta) / 10000000ULL);
    struct tm t;
    // localtime_r is called only for tm_gmtoff, the zone's offset in seconds at that moment,
    // daylight saving included. An offset of 3600 adds 36000000000 units.
    localtime_r(&secs, &t);
    *local = FromU64(v + static_cast<int64_t>(t.tm_gmtoff) * 10000000LL);
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* ft) {
    if (!local || !ft) return FALSE;
    uint64_t v = ToU64(*local);
    time_t secs = static_cast<time_t>((v - kEpochDelta) / 10000000ULL);
    struct tm t;
    localtime_r(&secs, &t);
    *ft = FromU64(v - static_cast<int64_t>(t.tm_gmtoff) * 10000000LL);
    return TRUE;
}

HMODULE ModuleOfAddress(const void* address) {
    // The loader's own lookup of the mapping: dladdr would also search the object's symbols for
    // the nearest one, which in a library of many thousands is a fixed cost of every form made.
    dl_find_object found;
    if (!address || _dl_find_object(const_cast<void*>(address), &found) != 0) return nullptr;
    // The start of the mapping serves as the module handle; GetModuleFileNameW compares this same
    // address with the loaded objects.
    return found.dlfo_map_start;
}

BOOL GetModuleHandleExW(DWORD flags, LPCWSTR nameOrAddress, HMODULE* module) {
    if (!module) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Only lookup by address is supported: with this flag nameOrAddress is a plain address and is
    // never read as text. No reference is taken on the module found.
    if (!(flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        *module = nullptr;
        return FALSE;
    }
    *module = ModuleOfAddress(nameOrAddress);
    if (!*module) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

namespace {

// Passes through dl_iterate_phdr's void pointer: base goes in, path comes out. The path is a copy,
// so it doesn't depend on the loader's string afterwards.
struct ModuleSearch {
    const void* base;
    std::string path;
};

}  // namespace

// A null module means the running program, read from /proc/self/exe; any other handle is matched
// against the loaded objects. The host path found is resolved and then turned into its Windows
// form.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
    std::string path;
    if (!module) {
        char exe[4096];
        ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        // readlink writes no terminator, so the length has to come from n.
        if (n > 0) path.assign(exe, static_cast<size_t>(n));
    } else {
        ModuleSearch search{module, {}};
        dl_iterate_phdr(
            [](struct dl_phdr_info* info, size_t, void* data) -> int {
                auto* s = static_cast<ModuleSearch*>(data);
                for (int i = 0; i < info->dlpi_phnum; ++i) {
                    if (info->dlpi_phdr[i].p_type == PT_LOAD) {
                        const void* start = reinterpret_cast<const void*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
                        // Only an object's first loadable segment is compared, hence the break
                        // below. Either its start or the load address matches; they differ when
                        // that segment's p_vaddr isn't 0.
                        if (start == s->base || reinterpret_cast<const void*>(info->dlpi_addr) == s->base) {
                            s->path = info->dlpi_name ? info->dlpi_name : "";
                            // A nonzero return ends the walk over the objects.
                            return 1;
                        }
                        break;
                    }
                }
                return 0;
            },
            &search);
        path = search.path;
        // The loader lists the main program with an empty name, so a match can still leave the
        // path empty; dladdr then supplies it.
        if (path.empty()) {
            Dl_info info;
            if (dladdr(module, &info) && info.dli_fname) path = info.dli_fname;
        }
    }
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    char real[4096];
    // If realpath fails, the path found above is used as it is.
    if (realpath(path.c_str(), real)) path = real;
    std::u16string win = drivemap::ToWindows(path);
    // A size of 0 must leave here, since size - 1 below would wrap.
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Platform rule: a name that does not fit is cut to size-1 units, terminated, and the
    // answer is the buffer size with ERROR_INSUFFICIENT_BUFFER.
    if (win.size() >= size) {
        // With size 4, "C:\a.so" is cut to "C:\" plus the terminator, and 4 is returned.
        std::memcpy(buffer, win.data(), (size - 1) * sizeof(char16_t));
        buffer[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buffer, win.c_str(), (win.size() + 1) * sizeof(char16_t));
    return static_cast<DWORD>(win.size());
}

namespace {
// Counts calls that reach setenv or unsetenv, including ones that fail or store the same value.
// Relaxed order is enough for the count itself but orders no other memory.
std::atomic<uint64_t> gEnvironmentChanges{0};
}  // namespace

DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size) {
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::optional<std::string> v = win::EnvironmentValue(codepage::Utf16ToUtf8(name));
    // An empty value isn't an absent one: given a buffer it also returns 0, but without setting
    // the last error. A caller telling them apart must clear the last error first.
    if (!v) {
        SetLastError(203);  // ERROR_ENVVAR_NOT_FOUND
        return 0;
    }
    return CopyText(codepage::Utf8ToUtf16(*v), buffer, size);
}

BOOL SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string n = codepage::Utf16ToUtf8(name);
    // A null value removes the variable, while an empty string sets it to empty. The 1 makes
    // setenv replace an existing value.
    int rc = value ? setenv(n.c_str(), codepage::Utf16ToUtf8(value).c_str(), 1) : unsetenv(n.c_str());
    gEnvironmentChanges.fetch_add(1, std::memory_order_relaxed);
    return rc == 0 ? TRUE : FALSE;
}

uint64_t EnvironmentChanges() {
    return gEnvironmentChanges.load(std::memory_order_relaxed);
}

// Replaces each %name% that has a value and copies everything else unchanged. Inserted values
// aren't scanned again, so a percent sign inside one stays literal.
DWORD ExpandEnvironmentStringsW(LPCWSTR src, LPWSTR dst, DWORD size) {
    if (!src) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string in(src), out;
    size_t i = 0;
    while (i < in.size()) {
        if (in[i] == u'%') {
            size_t end = in.find(u'%', i + 1);
            // Two adjacent percent signs enclose no name. The first is copied and the second may
            // still open one, so "%%A%" becomes "%" followed by the value of A.
            if (end != std::u16string::npos && end > i + 1) {
                std::string name = codepage::Utf16ToUtf8(in.substr(i + 1, end - i - 1));
                if (std::optional<std::string> v = win::EnvironmentValue(name)) {
                    out += codepage::Utf8ToUtf16(*v);
                    i = end + 1;
                    continue;
                }
            }
        }
        // After an unknown name only its opening percent sign is copied here, so its closing one
        // can begin the next name.
        out += in[i++];
    }
    // This call counts the terminator in its answer.
    DWORD needed = static_cast<DWORD>(out.size() + 1);
    // A destination that is too small is left untouched, and the caller learns the size from the
    // result.
    if (dst && size >= needed) std::memcpy(dst, out.c_str(), needed * sizeof(char16_t));
    return needed;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

LPCWSTR GetCommandLineW() {
    // Built once, on the first call, and kept until the process ends, so the returned pointer
    // stays valid and is the same for every caller.
    static const std::u16string line = [] {
        std::string all, arg;
        if (FILE* f = std::fopen("/proc/self/cmdline", "rb")) {
            for (int c; (c = std::fgetc(f)) != EOF;) {
                // The kernel ends each argument with a zero byte. Arguments are joined by blanks
                // and those holding a blank are quoted: a, then b c, gives a "b c".
                if (c != 0) {
                    arg += static_cast<char>(c);
                    continue;
                }
                if (!all.empty()) all += ' ';
                all += arg.find(' ') != std::string::npos ? '"' + arg + '"' : arg;
                arg.clear();
            }
            std::fclose(f);
        }
        return codepage::Utf8ToUtf16(all);
    }();
    return line.c_str();
}
// This is the kernel's thread id, which for the main thread equals the process id.
DWORD GetCurrentThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }
