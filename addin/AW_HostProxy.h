// The pattern of every host-object proxy: a proxy holds the handle of its host half, makes it
// with "<HostClass>.NewLink" and drops it with "<HostClass>.DelLink"; the host makes and drops
// add-in-side objects through the entries "NewObject" and "DelObject".
#pragma once

#include <cstdint>

#include "addin/AW_HostLink.h"
#include "addin/AW_RegisteredClass.h"
#include "addin/KW_EntryGuard.h"
#include "addin/KW_FunctionExportMap.h"
#include "addin/KW_HostFunction.h"

namespace AW {

using NewLinkFn = int32_t (*)(intptr_t cookie, void* proxy);
using DelLinkFn = void (*)(intptr_t handle);

// A new host half for the proxy at `self`, or the given handle (see the proxy constructors).
inline int32_t BindHostHalf(KW::CHostFunction<NewLinkFn>& newLink, int hostHandle, bool create, void* self) {
    if (create && hostHandle == 0) return newLink.Get()(HostCookie(), self);
    return hostHandle;
}

// Drops the host half, if any. Runs in destructors, so a failure is reported, not thrown.
inline void ReleaseHostHalf(KW::CHostFunction<DelLinkFn>& delLink, int& hostHandle) noexcept {
    if (hostHandle == 0) return;
    int h = hostHandle;
    hostHandle = 0;
    KW::GuardVoid("DelLink", [&] { delLink.Get()(h); });
}

// Entries and the registry factory of proxy class P (constructor P(int handle, bool create),
// public member `hostHandle`).
template <typename P>
struct GProxyEntries {
    static void DelObject(void* proxy) {
        KW::GuardVoid("DelObject", [&] {
            if (!proxy) return;
            auto* p = static_cast<P*>(proxy);
            p->hostHandle = 0;  // the host dropped its half already
            delete p;
        });
    }
    static void* NewObject(intptr_t handle) {
        return KW::Guard("NewObject", static_cast<void*>(nullptr),
                         [&]() -> void* { return new P(static_cast<int>(handle), false); });
    }
    static void* Factory(intptr_t value) {
        return KW::Guard("factory", static_cast<void*>(nullptr),
                         [&]() -> void* { return new P(static_cast<int>(value), true); });
    }
    static void Enter(const char* hostClass, bool withNewObject) {
        KW::AddEntry(&DelObject, hostClass, "DelObject");
        if (withNewObject) KW::AddEntry(&NewObject, hostClass, "NewObject");
    }
};

}  // namespace AW
