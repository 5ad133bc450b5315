#include "platform/win/Shell.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>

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

bool IsLink(const std::u16string& s) {
    for (const char16_t* scheme : {u"http://", u"https://", u"mailto:", u"file://"})
        if (s.rfind(scheme, 0) == 0) return true;
    return false;
}

}  // namespace

// ZENTA_SHELL_COMMAND names the program that stands for the desktop's associations; unset, the
// desktop's own opener serves when it is installed, and set empty, none does.
const char* HandlerProgram() {
    const char* program = std::getenv("ZENTA_SHELL_COMMAND");
    if (program) return *program ? program : nullptr;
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
    return desktop ? "xdg-open" : nullptr;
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
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) || SameLetters(verb, u"explore") || HandlerProgram()) return false;
    char16_t program[MAX_PATH] = {};
    return reinterpret_cast<intptr_t>(FindExecutableW(file.c_str(), nullptr, program)) == SE_ERR_NOASSOC;
}

bool IsProgram(const std::u16string& file) {
    const char* handler = HandlerProgram();
    if (handler && file == codepage::Utf8ToUtf16(handler)) return true;
    size_t dot = file.find_last_of(u".\\");
    if (dot == std::u16string::npos || file[dot] != u'.') return false;
    std::u16string ext = file.substr(dot);
    for (const char16_t* e : {u".exe", u".com", u".bat", u".cmd"})
        if (SameLetters(ext, e)) return true;
    return false;
}

// Hands the target to the configured program as one argument; no shell is involved.
void Hand(const std::string& target) {
    const char* program = HandlerProgram();
    if (!program) return;
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) == 0) {
        int status;
        waitpid(pid, &status, 0);
    }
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
    {
        std::lock_guard<std::mutex> lock(shell::Lock());
        shell::Log().push_back({v, f, p});
    }
    ui::Transcript("[shell] " + codepage::Utf16ToUtf8(v.empty() ? u"open" : v) + " " + codepage::Utf16ToUtf8(f) +
                   (p.empty() ? std::string() : " " + codepage::Utf16ToUtf8(p)));
    shell::Hand(target);
    return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(42));
}
