// Walks the process list; the callback answers false to stop.
#pragma once

#include <functional>

#include "platform/vcl/UnicodeString.h"
#include "platform/win/Processes.h"

namespace WIN {

using TProcessCallback = std::function<bool(const PROCESSENTRY32W&)>;

void ForEachProcess(const TProcessCallback& callback);
// Only the processes of that executable name (name part, without case).
void ForEachProcess(const UnicodeString& executable, const TProcessCallback& callback);

}  // namespace WIN
