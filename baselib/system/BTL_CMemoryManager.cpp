/*
 * Init saves the memory manager in force and puts six hooks in its place; each hook hands the real
 * work to the saved manager. Alongside, one mutex-guarded map keeps size, file and line under each
 * block's address: allocation adds an entry, reallocation moves it, a successful release erases
 * it. New and Delete use the same map for callers that pass their source position, and LogLeaks
 * turns what is left in it into text. Init has to come first, because the saved manager's
 * functions are empty until then.
 */
#include "baselib/system/BTL_CMemoryManager.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "baselib/config/Btl_paths.h"
#include "platform/vcl/MemoryManager.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/Kernel32.h"

namespace BTL {

namespace {

constexpr const char* kUnknownFile = "Unknown File";
constexpr unsigned char kFresh = 0x55;
constexpr unsigned char kReleased = 0xAA;

// The records and the manager the hooks call through. When the process ends the hooks are taken
// out before the records go, so no late release meets a destroyed map.
struct State {
    std::mutex lock;
    CMemoryManager::CMemLeaks records;
    TMemoryManagerEx saved{};
    bool installed = false;
    ~State();
};

// Record tests this before it touches the state, so an allocation during shutdown is served but
// leaves no entry.
std::atomic<bool> gAlive{false};

State& TheState() {
    static State state;
    gAlive.store(true, std::memory_order_release);
    return state;
}

// The members are destroyed after this body, so the map still exists while recording is switched
// off and the saved manager is put back.
State::~State() {
    gAlive.store(false, std::memory_order_release);
    if (installed) SetMemoryManager(saved);
}

void Record(void* block, std::size_t size, const char* file, int line) {
    if (!gAlive.load(std::memory_order_acquire)) return;
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    // Assignment overwrites an old entry at a reused address. Only the file pointer is kept, so
    // its text must outlive the entry; a literal such as __FILE__ does.
    s.records[block] = {static_cast<uint32_t>(size), file ? file : kUnknownFile, line};
}

void* HookGet(std::size_t size) {
    void* block = TheState().saved.GetMem(size);
    if (block) {
        std::memset(block, kFresh, size);
        Record(block, size, nullptr, -1);
    }
    return block;
}

// No fill pattern here: callers of AllocMem count on zeroed memory.
void* HookAlloc(std::size_t size) {
    void* block = TheState().saved.AllocMem(size);
    if (block) Record(block, size, nullptr, -1);
    return block;
}

int HookFree(void* block) {
    State& s = TheState();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        auto it = s.records.find(block);
        // The fill has to come before FreeMem, while the block is still ours, and takes its length
        // from the record. A block without a record, such as one from before Init, is released
        // unfilled.
        if (it != s.records.end()) std::memset(block, kReleased, it->second.Size);
    }
    int result = s.saved.FreeMem(block);
    if (result == 0) {
        std::lock_guard<std::mutex> guard(s.lock);
        s.records.erase(block);
    }
    return result;
}

// A block that moves or changes its size takes its record along, so a later release fills no
// more than the block holds and the report shows where the block is now.
void* HookRealloc(void* block, std::size_t size) {
    State& s = TheState();
    void* moved = s.saved.ReallocMem(block, size);
    if (!moved) return moved;
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.records.find(block);
    // A block that was not recorded before stays unrecorded after the move.
    if (it == s.records.end()) return moved;
    CMemoryManager::CMemLeak record = it->second;
    record.Size = static_cast<uint32_t>(size);
    s.records.erase(it);
    s.records[moved] = record;
    return moved;
}

// The saved manager may lack this function, and the answer is then false. The map is not touched,
// so a registered block still shows in the report.
bool HookRegisterLeak(void* block) {
    auto f = TheState().saved.RegisterExpectedMemoryLeak;
    return f ? f(block) : false;
}

bool HookUnregisterLeak(void* block) {
    auto f = TheState().saved.UnregisterExpectedMemoryLeak;
    return f ? f(block) : false;
}

}  // namespace

void CMemoryManager::Init() {
    State& s = TheState();
    if (s.installed) return;  // hooks over hooks would record every block twice
    // The saved manager must be complete before the hooks go in, since they call through it from
    // the first allocation on.
    GetMemoryManager(s.saved);
    s.installed = true;
    SetMemoryManager({HookGet, HookFree, HookRealloc, HookAlloc, HookRegisterLeak, HookUnregisterLeak});
}

void* CMemoryManager::New(unsigned size, const char* file, int line) {
    State& s = TheState();
    if (!s.installed) return nullptr;
    // Straight to the saved manager instead of through HookGet, which would record the block
    // without the caller's file and line.
    void* block = s.saved.GetMem(size);
    if (block) {
        std::memset(block, kFresh, size);
        Record(block, size, file, line);
    }
    return block;
}

void CMemoryManager::Delete(void* block) {
    if (block) HookFree(block);
}

// Each round appends two characters and trims the blank off again, so the text grows to 5000
// letters through many small reallocations.
void CMemoryManager::StressMemoryManager() {
    UnicodeString s;
    for (int i = 0; i < 5000; ++i) {
        s += u"x";
        s += u" ";
        s = Trim(s);
    }
}

int CMemoryManager::LogLeaks(const UnicodeString& fileName) {
    State& s = TheState();
    std::string report;
    int count = 0;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        count = static_cast<int>(s.records.size());
        report = std::to_string(count) + " Leaks\r\n";
        for (const auto& [address, leak] : s.records) {
            char addr[32];
            std::snprintf(addr, sizeof addr, "%p", address);
            report += std::string(32, '-') + "\r\n";
            report += std::string("Addr    ") + addr + "\r\n";
            report += "Size    " + std::to_string(leak.Size) + "\r\n";
            report += std::string("File    ") + leak.File + "\r\n";
            report += "Line    " + std::to_string(leak.Line) + "\r\n";
        }
        // Blocks still in use lose their entries here as well, so a later report lists only what
        // was allocated after this one.
        s.records.clear();
    }
    HANDLE file = CreateFileW(fileName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return count;  // no report, as the platform's failed stream writes nothing
    DWORD written = 0;
    WriteFile(file, report.data(), static_cast<DWORD>(report.size()), &written, nullptr);
    CloseHandle(file);
    return count;
}

int CMemoryManager::LogLeaks() { return LogLeaks(GetBinPath() + u"MemLeaks.log"); }

int CMemoryManager::RecordCount() {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    return static_cast<int>(s.records.size());
}

}  // namespace BTL
