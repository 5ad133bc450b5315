// The calling process and thread: priorities, identity and executable.
#pragma once

#include "platform/vcl/UnicodeString.h"
#include "platform/win/WinTypes.h"

namespace WIN {

class CSelfProcess {
public:
    // Platform failures raise XLastError.
    static void SetPriorityClass(DWORD priorityClass);
    static DWORD GetPriorityClass();
    static void SetPriority(int priority);
    static int GetPriority();
    static DWORD GetProcessId();
    static UnicodeString GetProcessFileName();
};

}  // namespace WIN
