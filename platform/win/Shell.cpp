#include "platform/win/Shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <mutex>

#include "platform/ui/UiDriver.h"
#include "platform/win/CodePage.h"
#include "platform/win/DriveMap.h"
#include "platform/win/Kernel32.h"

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

// Hands the target to the configured program as one argument; no shell is involved.
void Hand(const std::string& target) {
    const char* program = std::getenv("ZENTA_SHELL_COMMAND");
    if (!program || !*program) return;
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
        target = codepage::Utf16ToUtf8(f);
    } else if (GetFileAttributesW(f.c_str()) == INVALID_FILE_ATTRIBUTES) {
        // A program name such as "hh.exe" with the document as its parameter.
        if (p.empty()) return reinterpret_cast<HINSTANCE>(SE_ERR_FNF);
        target = codepage::Utf16ToUtf8(p);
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
