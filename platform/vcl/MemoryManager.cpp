/*
 * Sends the allocation calls through one process-wide table of functions, which SetMemoryManager
 * overwrites as a whole.
 */
#include "platform/vcl/MemoryManager.h"

#include <atomic>
#include <cstdlib>

namespace {

// A request for 0 bytes asks for 1, as the C library may answer null for 0.
void* SystemGet(std::size_t size) { return std::malloc(size ? size : 1); }
int SystemFree(void* block) {
    std::free(block);
    return 0;
}
void* SystemRealloc(void* block, std::size_t size) { return std::realloc(block, size ? size : 1); }
void* SystemAlloc(std::size_t size) { return std::calloc(1, size ? size : 1); }

TMemoryManagerEx& Active() {
    static TMemoryManagerEx manager{SystemGet, SystemFree, SystemRealloc, SystemAlloc, nullptr, nullptr};
    return manager;
}

}  // namespace

void GetMemoryManager(TMemoryManagerEx& manager) { manager = Active(); }

// Blocks handed out before the change are freed through the new table, so it must cope with them.
void SetMemoryManager(const TMemoryManagerEx& manager) { Active() = manager; }

void* GetMem(std::size_t size) { return Active().GetMem(size); }
int FreeMem(void* block) { return block ? Active().FreeMem(block) : 0; }
void* ReallocMem(void* block, std::size_t size) { return Active().ReallocMem(block, size); }
void* AllocMem(std::size_t size) { return Active().AllocMem(size); }
