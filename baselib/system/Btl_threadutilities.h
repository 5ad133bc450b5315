// The main-thread test and running a call on the main thread.
#pragma once

#include "platform/vcl/Closure.h"

namespace BTL {

using TThreadMethod = TClosure<>;

bool IsTheCurrentThreadTheMainThread();
// Nothing for an unassigned method; on the main thread the method runs at once; on another
// thread it runs on the main thread while the caller waits.
void SynchronizeWithMainThread(const TThreadMethod& method);

}  // namespace BTL
