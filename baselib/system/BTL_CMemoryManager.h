// A debugging aid: hooks the run-time library's memory manager so that every block allocated
// through it is recorded (with file and line for blocks taken through New), fresh and released
// memory carry fill patterns, and the blocks still recorded can be written to a leak report.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <map>
#include <new>

#include "platform/vcl/UnicodeString.h"

namespace BTL {

// The record map keeps its own storage on the C library's heap, never through the hooks it serves.
template <class T>
struct CUnhookedAllocator {
    using value_type = T;
    CUnhookedAllocator() = default;
    template <class U>
    CUnhookedAllocator(const CUnhookedAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (void* p = std::malloc(n * sizeof(T))) return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }
    friend bool operator==(const CUnhookedAllocator&, const CUnhookedAllocator&) { return true; }
};

class CMemoryManager {
public:
    struct CMemLeak {
        uint32_t Size;
        const char* File;
        int32_t Line;
    };
    using CMemLeaks = std::map<const void*, CMemLeak, std::less<const void*>,
                               CUnhookedAllocator<std::pair<const void* const, CMemLeak>>>;

    // Installs the hooks over the manager in force (once per process).
    static void Init();
    // A recorded block filled with 0x55; null when none could be had.
    static void* New(unsigned size, const char* file, int line);
    static void Delete(void* block);
    static void StressMemoryManager();
    // Writes the recorded blocks and starts a new period; answers how many were written.
    static int LogLeaks(const UnicodeString& fileName);
    static int LogLeaks();
    // The blocks recorded now (tests).
    static int RecordCount();
};

using MemLeakMapT = CMemoryManager::CMemLeaks;

}  // namespace BTL
