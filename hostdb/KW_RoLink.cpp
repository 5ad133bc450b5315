/*
 * Drops a host link at most once, by zeroing the caller's handle before calling the host.
 */
#include "hostdb/KW_RoLink.h"

namespace KW {

void ReleaseLink(CHostFunction<FDelLink>& delLink, int32_t& handle, const char* what) noexcept {
    if (handle == 0) return;
    int32_t h = handle;
    handle = 0;
    GuardVoid(what, [&] { delLink.Get()(h); });
}

}  // namespace KW
