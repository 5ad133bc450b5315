// The link rule that every record-object class shares: an add-in object paired with a host
// object by a 32-bit handle, made through the host class's "NewLink" and dropped through "DelLink".
#pragma once

#include <cstdint>

#include "addin/AW_HostLink.h"
#include "addin/KW_EntryGuard.h"
#include "addin/KW_HostFunction.h"

namespace KW {

using FNewLink = int32_t (*)(intptr_t cookie, void* addInObject);
using FDelLink = void (*)(intptr_t handle);

// The handle a new object keeps: with create set and no handle given, a new host object.
inline int32_t LinkHandle(CHostFunction<FNewLink>& newLink, intptr_t handle, bool create, void* self) {
    if (create && handle == 0) return newLink.Get()(AW::HostCookie(), self);
    return static_cast<int32_t>(handle);
}

// Called from destructors: a failure is reported, never thrown.
void ReleaseLink(CHostFunction<FDelLink>& delLink, int32_t& handle, const char* what) noexcept;

}  // namespace KW
