/*
 * Serves the Win32 process calls from the host: /proc gives the process list, names, parents and
 * memory, signals end processes, and posix_spawn starts them. A process handle holds a pid and the
 * rights asked for, which the calls that end a process or read its memory or modules test first.
 * Programs begun by Start are also entered in Children, a table under ChildLock on which Alive,
 * Reap and the exit codes rest; other processes can only be asked whether they exist. A snapshot
 * is filled once by CreateToolhelp32Snapshot and then walked by Process32FirstW and
 * Process32NextW.
 */
#include "platform/win/Processes.h"

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/CodePage.h"
#include "platform/win/DriveMap.h"
#include "platform/win/ErrnoMap.h"
#include "platform/win/Handles.h"

extern char** environ;

namespace {
constexpr DWORD kErrorDirectory = 267;  // the folder name is invalid
}

namespace {

// Programs started here: their exit codes once reaped, so that waiting, ending and asking for
// the exit code also work after the platform has forgotten the child.
std::mutex& ChildLock() {
    // Built at the first call, so it is ready for static objects elsewhere too. It is not
    // recursive: code that holds it must not call IsChild, Reap or Alive, which take it
    // themselves.
    static std::mutex m;
    return m;
}
std::map<pid_t, int>& Children() {  // exit code, or -1 while running
    // Nothing erases an entry, so an exit code can be asked for repeatedly; when the system gives
    // a pid out again to a new child, Start sets the entry back to -1.
    static std::map<pid_t, int> children;
    return children;
}

bool IsChild(pid_t pid) {
    std::lock_guard<std::mutex> lock(ChildLock());
    return Children().count(pid) != 0;
}

// Reaps a child when it has ended (or waits for it); answers whether it has ended.
bool Reap(pid_t pid, bool wait) {
    std::lock_guard<std::mutex> lock(ChildLock());
    auto it = Children().find(pid);
    if (it == Children().end()) return false;
    if (it->second >= 0) return true;
    int status = 0;
    pid_t r;
    do {
        r = waitpid(pid, &status, wait ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r != pid) return false;
    // An exit status is 0 to 255, so a stored code cannot be taken for the running mark -1 or for
    // STILL_ACTIVE (259). A child ended by a signal, such as the SIGKILL of TerminateProcess,
    // counts as code 1.
    it->second = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    return true;
}

// An ended child stays a zombie until it is reaped, and kill with signal 0 still succeeds on a
// zombie, so children are asked through waitpid. For others signal 0 sends nothing and only tests
// the pid; EPERM means that the process exists but may not be signalled.
bool Alive(pid_t pid) {
    if (IsChild(pid)) return !Reap(pid, false);
    return kill(pid, 0) == 0 || errno == EPERM;
}

// One opened process. The access bits are kept as the opener asked for them, without comparing
// them with what the host would allow.
class ProcessHandle : public win::HandleObject {
public:
    ProcessHandle(pid_t pid, DWORD access) : pid(pid), access(access) {}
    pid_t pid;
    DWORD access;
};

class ThreadHandle : public win::HandleObject {};

class SnapshotHandle : public win::HandleObject {
public:
    std::vector<PROCESSENTRY32W> entries;
    size_t next = 0;
};

ProcessHandle* AsProcess(HANDLE h) {
    auto* p = win::FindHandleAs<ProcessHandle>(h);
    if (!p) SetLastError(ERROR_INVALID_HANDLE);
    return p;
}

HANDLE CurrentProcessPseudo() { return GetCurrentProcess(); }

std::string ReadFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The name part of the executable's link; empty when it cannot be read.
std::string ExeLinkName(pid_t pid) {
    char buf[4096];
    ssize_t n = readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), buf, sizeof buf - 1);
    if (n <= 0) return std::string();
    std::string exe(buf, static_cast<size_t>(n));
    // Linux adds this ending to the link's target when the program file was removed while it runs;
    // without the cut, app would be listed as app (deleted).
    const std::string deleted = " (deleted)";
    if (exe.size() > deleted.size() && exe.compare(exe.size() - deleted.size(), deleted.size(), deleted) == 0)
        exe.resize(exe.size() - deleted.size());
    return exe.substr(exe.find_last_of('/') + 1);
}

std::string ExeName(pid_t pid) {
    std::string name = ExeLinkName(pid);
    // Kernel threads and other users' processes may have no readable link; comm still names them,
    // though the kernel cuts it to 15 characters.
    return name.empty() ? ReadFirstLine("/proc/" + std::to_string(pid) + "/comm") : name;
}

DWORD ParentOf(pid_t pid) {
    std::string stat = ReadFirstLine("/proc/" + std::to_string(pid) + "/stat");
    // The program name stands in parentheses and may itself hold spaces and parentheses, so the
    // last one is sought. In 42 (a) b) S 7 the search from close + 2 starts at the S, finds the
    // space behind it, and the number read is 7.
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    // ") S ppid ..."
    size_t p = stat.find(' ', close + 2);
    return p == std::string::npos ? 0 : static_cast<DWORD>(std::strtoul(stat.c_str() + p + 1, nullptr, 10));
}

// The platform's splitting of a command line into words.
std::vector<std::u16string> SplitCommandLine(const std::u16string& line) {
    std::vector<std::u16string> words;
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && (line[i] == u' ' || line[i] == u'\t')) ++i;
        if (i >= n) break;
        std::u16string word;
        bool quoted = false;
        // A quote does not end the word but switches whether blanks do: a"b c"d gives the one word
        // ab cd.
        for (; i < n; ++i) {
            char16_t c = line[i];
            if (!quoted && (c == u' ' || c == u'\t')) break;
            if (c == u'\\') {
                size_t backslashes = 0;
                while (i < n && line[i] == u'\\') ++backslashes, ++i;
                if (i < n && line[i] == u'"') {
                    // Before a quote, two backslashes stand for one. Three and a quote give one
                    // backslash and a literal quote; two and a quote give one backslash and a
                    // quote that opens or closes the quoted part.
                    word.append(backslashes / 2, u'\\');
                    if (backslashes % 2) {
                        word += u'"';
                        continue;
                    }
                    --i;  // the quote is handled by the loop
                    continue;
                }
                // Backslashes not followed by a quote count as themselves, so C:\dir\app.exe comes
                // through whole. The inner loop ended one past the last backslash, hence the step
                // back.
                word.append(backslashes, u'\\');
                --i;
                continue;
            }
            if (c == u'"') {
                quoted = !quoted;
                continue;
            }
            word += c;
        }
        words.push_back(word);
    }
    return words;
}

std::u16string LowerNamePart(const std::u16string& path) {
    size_t cut = path.find_last_of(u"\\/:");
    std::u16string name = cut == std::u16string::npos ? path : path.substr(cut + 1);
    for (auto& c : name)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return name;
}

// Compares the file names only, without folder and ASCII case: C:\Tools\App.EXE matches app.exe.
// The extension counts, so app does not match app.exe.
bool SameProgram(const std::u16string& word, const std::u16string& program) {
    return LowerNamePart(word) == LowerNamePart(program);
}

// Starts the program; the last error tells why not.
BOOL Start(const std::u16string* application, const std::u16string& commandLine, const std::u16string* folder,
           PROCESS_INFORMATION* info) {
    std::vector<std::u16string> words = SplitCommandLine(commandLine);
    std::u16string program = application ? *application : (words.empty() ? std::u16string() : words.front());
    if (program.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    bool hasFolder = program.find_first_of(u"\\/:") != std::u16string::npos;
    std::string hostProgram = hasFolder ? drivemap::ToHost(program) : codepage::Utf16ToUtf8(program);
    if (hostProgram.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::string hostFolder;
    if (folder && !folder->empty()) {
        hostFolder = drivemap::ToHost(*folder);
        if (hostFolder.empty() || access(hostFolder.c_str(), F_OK) != 0) {
            SetLastError(kErrorDirectory);
            return FALSE;
        }
    }
    // The program is always the first word; a command line that repeats the application's
    // name does not give it twice.
    std::vector<std::string> args{hostProgram};
    size_t first = 1;
    // With application C:\x\app.exe, the lines "app.exe -v" and "-v" both give the program one
    // argument, -v: the first word is dropped only when it names the program. Without an
    // application the first word was the program itself and is skipped.
    if (application && !words.empty()) first = SameProgram(words.front(), program) ? 1 : 0;
    for (size_t k = first; k < words.size(); ++k) args.push_back(codepage::Utf16ToUtf8(words[k]));
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must neither change nor go away until
    // the spawn has returned.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!hostFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, hostFolder.c_str());
    pid_t pid = 0;
    int rc;
    {
        // Registered under the lock so that no reaper elsewhere sees an unknown child.
        std::lock_guard<std::mutex> lock(ChildLock());
        // posix_spawn returns the error number instead of setting errno, so rc is what becomes the
        // last error below.
        rc = hasFolder ? posix_spawn(&pid, hostProgram.c_str(), &actions, nullptr, argv.data(), environ)
                       : posix_spawnp(&pid, hostProgram.c_str(), &actions, nullptr, argv.data(), environ);
        if (rc == 0) Children()[pid] = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        SetLastError(rc == ENOENT ? ERROR_FILE_NOT_FOUND : win::ErrorFromErrno(rc));
        return FALSE;
    }
    info->hProcess = win::AddHandle(std::make_unique<ProcessHandle>(pid, PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION));
    info->hThread = win::AddHandle(std::make_unique<ThreadHandle>());
    info->dwProcessId = static_cast<DWORD>(pid);
    info->dwThreadId = static_cast<DWORD>(pid);
    return TRUE;
}

std::atomic<DWORD> gPriorityClass{NORMAL_PRIORITY_CLASS};
thread_local int tThreadPriority = THREAD_PRIORITY_NORMAL;

}  // namespace

HANDLE OpenProcess(DWORD access, BOOL, DWORD processId) {
    pid_t pid = static_cast<pid_t>(processId);
    // kill with pid 0 addresses the caller's own process group, so without this test id 0 would
    // pass as a living process.
    if (processId == 0 || !Alive(pid)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return win::AddHandle(std::make_unique<ProcessHandle>(pid, access));
}

BOOL TerminateProcess(HANDLE process, UINT) {
    ProcessHandle* p = AsProcess(process);
    if (!p) return FALSE;
    if ((p->access & PROCESS_TERMINATE) == 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!Alive(p->pid)) {
        SetLastError(ERROR_ACCESS_DENIED);  // as for a process that has ended
        return FALSE;
    }
    if (kill(p->pid, SIGKILL) != 0) {
        SetLastError(errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Waiting here makes a following GetExitCodeProcess answer the code and not STILL_ACTIVE. The
    // end of a process that is not a child is not waited for.
    if (IsChild(p->pid)) Reap(p->pid, true);
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode) {
    ProcessHandle* p = AsProcess(process);
    if (!p || !exitCode) return FALSE;
    // Alive also reaps an ended child, which puts its code in the table read below. It takes
    // ChildLock itself, so it has to run before the lock is taken here.
    if (Alive(p->pid)) {
        *exitCode = STILL_ACTIVE;
        return TRUE;
    }
    std::lock_guard<std::mutex> lock(ChildLock());
    // A process not started here has no entry, and the answer for it is 0 once it has ended.
    auto it = Children().find(p->pid);
    *exitCode = it != Children().end() && it->second >= 0 ? static_cast<DWORD>(it->second) : 0;
    return TRUE;
}

DWORD GetProcessId(HANDLE process) {
    if (process == CurrentProcessPseudo()) return static_cast<DWORD>(getpid());
    ProcessHandle* p = AsProcess(process);
    return p ? static_cast<DWORD>(p->pid) : 0;
}

BOOL K32GetProcessMemoryInfo(HANDLE process, PROCESS_MEMORY_COUNTERS* counters, DWORD size) {
    if (!counters || size < sizeof(PROCESS_MEMORY_COUNTERS)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    pid_t pid;
    if (process == CurrentProcessPseudo()) {
        pid = getpid();
    } else {
        ProcessHandle* p = AsProcess(process);
        if (!p) return FALSE;
        if ((p->access & (PROCESS_QUERY_INFORMATION | PROCESS_VM_READ)) != (PROCESS_QUERY_INFORMATION | PROCESS_VM_READ)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        pid = p->pid;
    }
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    size_t pages = 0, resident = 0;
    // The first two numbers of statm are the total and the resident size in pages: 250 resident
    // pages of 4096 bytes give 1024000.
    if (!(statm >> pages >> resident)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    *counters = PROCESS_MEMORY_COUNTERS{};
    counters->cb = sizeof(PROCESS_MEMORY_COUNTERS);
    counters->WorkingSetSize = resident * page;
    // statm has no peak values, so the present ones stand in for them.
    counters->PeakWorkingSetSize = resident * page;
    counters->PagefileUsage = pages * page;
    counters->PeakPagefileUsage = pages * page;
    return TRUE;
}

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD) {
    if ((flags & TH32CS_SNAPPROCESS) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    auto snap = std::make_unique<SnapshotHandle>();
    DIR* dir = opendir("/proc");
    if (!dir) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    while (dirent* e = readdir(dir)) {
        char* end = nullptr;
        unsigned long pid = std::strtoul(e->d_name, &end, 10);
        if (end == e->d_name || *end != 0) continue;
        std::string name = ExeName(static_cast<pid_t>(pid));
        if (name.empty()) continue;  // gone meanwhile
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof(PROCESSENTRY32W);
        entry.th32ProcessID = static_cast<DWORD>(pid);
        entry.cntThreads = 1;
        entry.th32ParentProcessID = ParentOf(static_cast<pid_t>(pid));
        entry.pcPriClassBase = 8;
        std::u16string wide = codepage::Utf8ToUtf16(name);
        // Leaves the last of the 260 units at the zero that entry{} gave it, so the name stays
        // terminated.
        if (wide.size() > 259) wide.resize(259);
        wide.copy(entry.szExeFile, wide.size());
        snap->entries.push_back(entry);
    }
    closedir(dir);
    return win::AddHandle(std::move(snap));
}

namespace {

BOOL NextEntry(HANDLE snapshot, PROCESSENTRY32W* entry, bool first) {
    auto* s = win::FindHandleAs<SnapshotHandle>(snapshot);
    if (!s || !entry) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The caller sets dwSize before the first call; the copy below writes the same size back, so a
    // loop need not set it again.
    if (entry->dwSize < sizeof(PROCESSENTRY32W)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    if (first) s->next = 0;
    if (s->next >= s->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *entry = s->entries[s->next++];
    return TRUE;
}

}  // namespace

BOOL Process32FirstW(HANDLE snapshot, PROCESSENTRY32W* entry) { return NextEntry(snapshot, entry, true); }
BOOL Process32NextW(HANDLE snapshot, PROCESSENTRY32W* entry) { return NextEntry(snapshot, entry, false); }

BOOL SetPriorityClass(HANDLE process, DWORD priorityClass) {
    // For a handle to another process the class is checked but not stored; GetPriorityClass
    // answers normal for it.
    if (process != CurrentProcessPseudo() && !AsProcess(process)) return FALSE;
    switch (priorityClass) {
        case NORMAL_PRIORITY_CLASS:
        case IDLE_PRIORITY_CLASS:
        case HIGH_PRIORITY_CLASS:
        case BELOW_NORMAL_PRIORITY_CLASS:
        case ABOVE_NORMAL_PRIORITY_CLASS: break;
        default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
    }
    // Kept, not applied: the host's scheduling is not the add-in's to change.
    if (process == CurrentProcessPseudo()) gPriorityClass = priorityClass;
    return TRUE;
}

DWORD GetPriorityClass(HANDLE process) {
    if (process == CurrentProcessPseudo()) return gPriorityClass;
    return AsProcess(process) ? NORMAL_PRIORITY_CLASS : 0;
}

HANDLE GetCurrentThread() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2)); }

BOOL SetThreadPriority(HANDLE thread, int priority) {
    // The platform's relative levels run from -2 to 2, with -15 for idle and 15 for time critical.
    bool valid = (priority >= -2 && priority <= 2) || priority == -15 || priority == 15;
    if (thread != GetCurrentThread() || !valid) {
        SetLastError(thread != GetCurrentThread() ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    tThreadPriority = priority;
    return TRUE;
}

int GetThreadPriority(HANDLE thread) {
    if (thread != GetCurrentThread()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return THREAD_PRIORITY_ERROR_RETURN;
    }
    return tThreadPriority;
}

BOOL CreateProcessW(LPCWSTR application, LPWSTR commandLine, SECURITY_ATTRIBUTES*, SECURITY_ATTRIBUTES*, BOOL, DWORD,
                    void*, LPCWSTR currentFolder, STARTUPINFOW*, PROCESS_INFORMATION* info) {
    if (!info || (!application && !commandLine)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string app = application ? application : u"";
    std::u16string folder = currentFolder ? currentFolder : u"";
    // A null application goes on as a null pointer and not as empty text, since only then does
    // Start take the program from the command line.
    return Start(application ? &app : nullptr, commandLine ? commandLine : u"", currentFolder ? &folder : nullptr,
                 info);
}

BOOL CreateProcessA(const char* application, char* commandLine, SECURITY_ATTRIBUTES*, SECURITY_ATTRIBUTES*, BOOL,
                    DWORD, void*, const char* currentFolder, STARTUPINFOA*, PROCESS_INFORMATION* info) {
    if (!info || (!application && !commandLine)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string app = application ? codepage::ToUtf16(application) : u"";
    std::u16string folder = currentFolder ? codepage::ToUtf16(currentFolder) : u"";
    return Start(application ? &app : nullptr, commandLine ? codepage::ToUtf16(commandLine) : u"",
                 currentFolder ? &folder : nullptr, info);
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    ProcessHandle* p = AsProcess(handle);
    if (!p) return WAIT_FAILED;
    if (IsChild(p->pid)) {
        if (milliseconds == INFINITE) return Reap(p->pid, true) ? WAIT_OBJECT_0 : WAIT_FAILED;
    }
    // Waits with a limit, and waits for processes not started here, poll every 5 ms. A limit of 0
    // asks once, and a living process answers WAIT_TIMEOUT at once. With INFINITE the end time is
    // not looked at.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (Alive(p->pid)) {
        if (milliseconds != INFINITE && std::chrono::steady_clock::now() >= until) return WAIT_TIMEOUT;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WAIT_OBJECT_0;
}

namespace {

// What EnumProcessModules hands out for a process's executable.
HMODULE const kMainModule = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x400000));

// The process opened with both rights that reading its modules needs.
ProcessHandle* Readable(HANDLE process) {
    ProcessHandle* p = AsProcess(process);
    if (p && (p->access & (PROCESS_QUERY_INFORMATION | PROCESS_VM_READ)) !=
                 (PROCESS_QUERY_INFORMATION | PROCESS_VM_READ)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return p;
}

}  // namespace

BOOL EnumProcesses(DWORD* ids, DWORD bytes, DWORD* bytesNeeded) {
    if (!ids || !bytesNeeded) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DIR* dir = opendir("/proc");
    if (!dir) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Only whole ids count: 10 bytes hold 2. bytesNeeded later tells the bytes filled, so an
    // answer as large as the buffer may mean that more processes exist.
    DWORD room = bytes / sizeof(DWORD), count = 0;
    while (dirent* e = readdir(dir)) {
        if (count >= room) break;
        char* end = nullptr;
        unsigned long pid = std::strtoul(e->d_name, &end, 10);
        if (end == e->d_name || *end != 0) continue;
        ids[count++] = static_cast<DWORD>(pid);
    }
    closedir(dir);
    *bytesNeeded = count * static_cast<DWORD>(sizeof(DWORD));
    return TRUE;
}

BOOL EnumProcessModules(HANDLE process, HMODULE* modules, DWORD bytes, DWORD* bytesNeeded) {
    ProcessHandle* p = Readable(process);
    if (!p) return FALSE;
    if (!bytesNeeded) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *bytesNeeded = sizeof(HMODULE);
    // A null or too small buffer still succeeds; the caller then learns only the size, from
    // bytesNeeded.
    if (modules && bytes >= sizeof(HMODULE)) modules[0] = kMainModule;
    return TRUE;
}

DWORD GetModuleBaseNameW(HANDLE process, HMODULE module, LPWSTR baseName, DWORD size) {
    ProcessHandle* p = Readable(process);
    if (!p) return 0;
    if (!baseName || size == 0 || (module && module != kMainModule)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // ExeLinkName and not ExeName: there is no falling back to comm here, so an unreadable link
    // ends in access denied although the snapshot can list the process.
    std::string exe = ExeLinkName(p->pid);
    if (exe.empty()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    std::u16string name = codepage::Utf8ToUtf16(exe);
    // Cut to the buffer, as the platform does; the count excludes the terminating zero.
    DWORD copied = std::min<DWORD>(static_cast<DWORD>(name.size()), size - 1);
    name.copy(baseName, copied);
    baseName[copied] = 0;
    return copied;
}
