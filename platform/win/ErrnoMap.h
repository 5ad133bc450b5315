// The platform error code of a host errno value.
#pragma once

#include "platform/win/WinTypes.h"

namespace win {

DWORD ErrorFromErrno(int err);
// Sets the thread's last error from errno and answers FALSE, for failing calls.
BOOL FailFromErrno();

}  // namespace win
