// The host link: the block of the last accepted QUELV call, through which every host function
// is reached.
#pragma once

#include <cstdint>

#include "platform/abi/QuelvAbi.h"

extern "C" {
__attribute__((visibility("default"))) void QUELV(void* block);
__attribute__((visibility("default"))) void QUELV_RO(void* block);
}

namespace AW {

// Null until the host accepted the interface.
AddInLink* HostLink();
// The host cookie of the link (0 when unbound).
intptr_t HostCookie();
// The add-in's lookup function, as the export table holds it.
void* LookupExport(const char* className, const char* methodName);

}  // namespace AW
