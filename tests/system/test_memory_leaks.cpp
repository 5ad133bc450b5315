// The leak log over a memory manager of the test's own that keeps released memory readable: fill
// patterns, records that follow a reallocated block, the report's lines and a second period.
// Hooks stay for the life of a process, so the test runs in a forked child.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "baselib/system/BTL_CMemoryManager.h"
#include "platform/vcl/MemoryManager.h"
#include "support/TempFolder.h"

namespace {

std::vector<void*> gKept;  // released blocks, still readable

void* KeepGet(std::size_t n) { return std::malloc(n); }
int KeepFree(void* b) {
    gKept.push_back(b);
    return 0;
}
// Always moves, so that a reallocation shows where its record goes.
void* KeepRealloc(void* b, std::size_t n) {
    void* moved = std::malloc(n);
    std::memcpy(moved, b, n);
    gKept.push_back(b);
    return moved;
}
void* KeepAlloc(std::size_t n) { return std::calloc(1, n); }

bool All(const void* p, unsigned char value, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i)
        if (b[i] != value) return false;
    return true;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Address(const void* p) {
    char a[32];
    std::snprintf(a, sizeof a, "%p", p);
    return a;
}

#define CHECK_IN_CHILD(cond) \
    if (!(cond)) return __LINE__ - 100

int RunLeakChecks(const std::string& folder) {
    SetMemoryManager({KeepGet, KeepFree, KeepRealloc, KeepAlloc, nullptr, nullptr});
    BTL::CMemoryManager::Init();
    BTL::CMemoryManager::Init();  // a second call installs nothing over the hooks

    void* fromNew = BTL::CMemoryManager::New(16, "unit1", 7);
    CHECK_IN_CHILD(fromNew && All(fromNew, 0x55, 16));
    void* unnamed = BTL::CMemoryManager::New(4, nullptr, 9);
    void* got = GetMem(24);
    CHECK_IN_CHILD(All(got, 0x55, 24));
    FreeMem(got);
    CHECK_IN_CHILD(All(got, 0xAA, 24));
    void* zeroed = AllocMem(32);
    CHECK_IN_CHILD(All(zeroed, 0, 32));
    void* grows = GetMem(8);
    void* moved = ReallocMem(grows, 4);
    CHECK_IN_CHILD(moved != grows);
    FreeMem(moved);
    CHECK_IN_CHILD(All(moved, 0xAA, 4));  // the new size, never the old one past the block
    CHECK_IN_CHILD(BTL::CMemoryManager::RecordCount() == 3);  // New twice and the zero-filled block

    std::string report = folder + "/MemLeaks.log";
    CHECK_IN_CHILD(BTL::CMemoryManager::LogLeaks(UnicodeString(u"Z:") + UnicodeString(report.c_str())) == 3);
    std::string text = Read(report);
    CHECK_IN_CHILD(text.rfind("3 Leaks\r\n", 0) == 0);
    std::string newBlock = std::string(32, '-') + "\r\nAddr    " + Address(fromNew) +
                           "\r\nSize    16\r\nFile    unit1\r\nLine    7\r\n";
    CHECK_IN_CHILD(text.find(newBlock) != std::string::npos);
    CHECK_IN_CHILD(text.find("Size    4\r\nFile    Unknown File\r\nLine    9\r\n") != std::string::npos);
    CHECK_IN_CHILD(text.find("Size    32\r\nFile    Unknown File\r\nLine    -1\r\n") != std::string::npos);
    CHECK_IN_CHILD(text.find(Address(got)) == std::string::npos);

    // A new period: nothing allocated since, nothing reported.
    CHECK_IN_CHILD(BTL::CMemoryManager::LogLeaks(UnicodeString(u"Z:") + UnicodeString(report.c_str())) == 0);
    CHECK_IN_CHILD(Read(report) == "0 Leaks\r\n");
    BTL::CMemoryManager::Delete(fromNew);
    BTL::CMemoryManager::Delete(unnamed);
    FreeMem(zeroed);
    BTL::CMemoryManager::StressMemoryManager();
    for (void* p : gKept) std::free(p);
    return 0;
}

}  // namespace

TEST(MemoryLeaks, BlocksAreFilledRecordedFollowedAndReported) {
    testing_support::TempFolder temp;
    pid_t pid = fork();
    if (pid == 0) _exit(RunLeakChecks(temp.path()));
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a check in the child failed (its line less 100, modulo 256)";
}
