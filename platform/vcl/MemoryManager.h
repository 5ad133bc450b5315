// The run-time library's memory manager: the allocation entry points GetMem, FreeMem, ReallocMem
// and AllocMem go through the manager in force, which a program may replace (to record what it
// allocates, for example). The default manager is the C library's. C++'s own new and delete stay
// with the C++ run time here.
#pragma once

#include <cstddef>

struct TMemoryManagerEx {
    void* (*GetMem)(std::size_t size);
    int (*FreeMem)(void* block);  // 0 on success
    void* (*ReallocMem)(void* block, std::size_t size);
    void* (*AllocMem)(std::size_t size);  // zero-filled
    bool (*RegisterExpectedMemoryLeak)(void* block);
    bool (*UnregisterExpectedMemoryLeak)(void* block);
};

void GetMemoryManager(TMemoryManagerEx& manager);
void SetMemoryManager(const TMemoryManagerEx& manager);

void* GetMem(std::size_t size);
int FreeMem(void* block);
void* ReallocMem(void* block, std::size_t size);
void* AllocMem(std::size_t size);
// The C++ names of GetMem and FreeMem; freeing null does nothing.
inline void* GetMemory(std::size_t size) { return GetMem(size); }
inline int FreeMemory(void* block) { return block ? FreeMem(block) : 0; }
