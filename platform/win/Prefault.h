// Memory about to be filled, given its pages at once: a large buffer written front to back
// otherwise takes one page fault for each page, and the system hands out many pages in one
// request for less than that. Nothing of the memory's content changes.
#pragma once

#include <cstddef>

namespace prefault {

// The whole pages inside [begin, begin + bytes); a system that cannot leaves them to their faults.
void ForWriting(void* begin, size_t bytes);

}  // namespace prefault
