#include "platform/win/Prefault.h"

#include <sys/mman.h>

#include <cstdint>

namespace prefault {

void ForWriting(void* begin, size_t bytes) {
#if defined(MADV_POPULATE_WRITE)
    constexpr uintptr_t kPage = 4096;
    const auto from = (reinterpret_cast<uintptr_t>(begin) + kPage - 1) & ~(kPage - 1);
    const auto to = (reinterpret_cast<uintptr_t>(begin) + bytes) & ~(kPage - 1);
    // An older kernel refuses the request; the pages then come with their faults as always.
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)begin;
    (void)bytes;
#endif
}

}  // namespace prefault
