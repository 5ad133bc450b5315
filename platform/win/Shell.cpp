#include "platform/win/Shell.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "platform/ui/UiDriver.h"
#include "platform/win/CodePage.h"
#include "platform/win/DriveMap.h"
#include "platform/win/Kernel32.h"
#include "platform/win/ShellAssociations.h"

extern char** environ;

namespace shell {
namespace {

std::mutex& Lock() {
    static std::mutex m;
    return m;
}

std::vector<Start>& Log() {
    static std::vector<Start> log;
    return log;
}

constexpr intptr_t kStarted = 42;
constexpr intptr_t kBadFormat = 11;  // no program the system can run

bool IsLink(const std::u16string& s) {
    for (const char16_t* scheme : {u"http://", u"https://", u"mailto:", u"file://"})
        if (s.rfind(scheme, 0) == 0) return true;
    return false;
}

}  // namespace

// ZENTA_SHELL_COMMAND names the program that stands for the desktop's associations, with its
// arguments after it, split at blanks; unset, the desktop's own opener serves when it is
// installed, and set empty (or blank), none does.
std::vector<std::string> HandlerCommand() {
    if (const char* command = std::getenv("ZENTA_SHELL_COMMAND")) {
        std::vector<std::string> words;
        for (const char* p = command; *p;) {
            while (*p == ' ' || *p == '\t') ++p;
            const char* start = p;
            while (*p && *p != ' ' && *p != '\t') ++p;
            if (p > start) words.emplace_back(start, p);
        }
        return words;
    }
    static const bool desktop = [] {
        const char* path = std::getenv("PATH");
        std::string rest = path ? path : "";
        for (size_t at = 0; at <= rest.size();) {
            size_t end = rest.find(':', at);
            if (end == std::string::npos) end = rest.size();
            std::string folder = rest.substr(at, end - at);
            if (!folder.empty() && ::access((folder + "/xdg-open").c_str(), X_OK) == 0) return true;
            at = end + 1;
        }
        return false;
    }();
    return desktop ? std::vector<std::string>{"xdg-open"} : std::vector<std::string>{};
}

std::string HandlerProgram() {
    std::vector<std::string> command = HandlerCommand();
    return command.empty() ? std::string() : command.front();
}

namespace {

// A link to a file of the emulated drives ("file:///C:/Docs/a%20b.html?contextid=5") as the
// handler program can open it: the host path, the rest of the link kept.
std::string HostLink(const std::u16string& link) {
    const std::u16string scheme = u"file:///";
    if (link.rfind(scheme, 0) != 0) return codepage::Utf16ToUtf8(link);
    size_t end = link.find_first_of(u"?#", scheme.size());
    std::u16string path = link.substr(scheme.size(), end == std::u16string::npos ? std::u16string::npos : end - scheme.size());
    std::u16string windows;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path.compare(i, 3, u"%20") == 0) {
            windows += u' ';
            i += 2;
        } else {
            windows += path[i] == u'/' ? u'\\' : path[i];
        }
    }
    std::string host;
    for (char c : drivemap::ToHost(windows)) host += c == ' ' ? std::string("%20") : std::string(1, c);
    if (host.empty()) return codepage::Utf16ToUtf8(link);
    return "file://" + host + (end == std::u16string::npos ? std::string() : codepage::Utf16ToUtf8(link.substr(end)));
}

bool SameLetters(const std::u16string& a, const char16_t* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char16_t x = a[i] >= u'A' && a[i] <= u'Z' ? static_cast<char16_t>(a[i] - u'A' + u'a') : a[i];
        if (x != b[i]) return false;
    }
    return i == a.size() && !b[i];
}

// A document needs a program associated with it, unless a handler program is configured: that
// one stands for the desktop's own associations. Folders are explored, programs run themselves.
bool WithoutProgram(const std::u16string& file, DWORD attributes, const std::u16string& verb) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) || SameLetters(verb, u"explore") || !HandlerProgram().empty())
        return false;
    char16_t program[MAX_PATH] = {};
    return reinterpret_cast<intptr_t>(FindExecutableW(file.c_str(), nullptr, program)) == SE_ERR_NOASSOC;
}

bool IsProgram(const std::u16string& file) {
    const std::string handler = HandlerProgram();
    if (!handler.empty() && file == codepage::Utf8ToUtf16(handler)) return true;
    size_t dot = file.find_last_of(u".\\");
    if (dot == std::u16string::npos || file[dot] != u'.') return false;
    std::u16string ext = file.substr(dot);
    for (const char16_t* e : {u".exe", u".com", u".bat", u".cmd"})
        if (SameLetters(ext, e)) return true;
    return false;
}

// The shell's answer for a program that cannot be started.
intptr_t StartError(int error) {
    switch (error) {
        case ENOENT: return SE_ERR_FNF;
        case ENOTDIR: return SE_ERR_PNF;
        case EACCES:
        case EPERM: return SE_ERR_ACCESSDENIED;
        case ENOMEM: return SE_ERR_OOM;
        case ENOEXEC: return kBadFormat;
        default: return SE_ERR_FNF;
    }
}

// Starts the configured program with the target as its last argument (no shell is involved)
// and returns once it runs: a browser may stay open for as long as the user likes. A thread of
// its own reaps it when it ends. Above 32 when it started (or none is configured), else the
// shell's error.
intptr_t Hand(const std::string& target) {
    std::vector<std::string> command = HandlerCommand();
    if (command.empty()) return kStarted;
    command.push_back(target);
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ); error != 0)
        return StartError(error);
    try {
        std::thread([pid] {
            int status;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread to spare the child is reaped with the process; it runs all the same.
    }
    return kStarted;
}

}  // namespace

std::vector<Start> Recorded() {
    std::lock_guard<std::mutex> lock(Lock());
    return Log();
}

void ClearRecorded() {
    std::lock_guard<std::mutex> lock(Lock());
    Log().clear();
}

}  // namespace shell

HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR, int) {
    std::u16string f = file ? file : u"";
    std::u16string p = parameters ? parameters : u"";
    std::u16string v = verb ? verb : u"";
    if (f.empty()) return reinterpret_cast<HINSTANCE>(SE_ERR_FNF);
    std::string target;
    if (shell::IsLink(f)) {
        target = shell::HostLink(f);
    } else if (!p.empty() && shell::IsProgram(f)) {
        // A program started with a document: the handler opens the document.
        target = shell::HostLink(p);
    } else if (DWORD attributes = GetFileAttributesW(f.c_str()); attributes == INVALID_FILE_ATTRIBUTES) {
        // A program name such as "hh.exe" with the document as its parameter.
        if (p.empty()) return reinterpret_cast<HINSTANCE>(SE_ERR_FNF);
        target = shell::HostLink(p);
    } else if (shell::WithoutProgram(f, attributes, v)) {
        return reinterpret_cast<HINSTANCE>(SE_ERR_NOASSOC);
    } else {
        target = drivemap::ToHost(f);
    }
    const intptr_t started = shell::Hand(target);
    if (started <= 32) return reinterpret_cast<HINSTANCE>(started);
    {
        std::lock_guard<std::mutex> lock(shell::Lock());
        shell::Log().push_back({v, f, p});
    }
    ui::Transcript("[shell] " + codepage::Utf16ToUtf8(v.empty() ? u"open" : v) + " " + codepage::Utf16ToUtf8(f) +
                   (p.empty() ? std::string() : " " + codepage::Utf16ToUtf8(p)));
    return reinterpret_cast<HINSTANCE>(started);
}
