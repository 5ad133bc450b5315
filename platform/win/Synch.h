// Named mutexes as markers between processes: created, found by name, and gone with their last
// holder (a crashed holder included). Ownership and waits are not offered: nothing here waits on
// a mutex, the system only asks whether one exists. A mutex that is not this user's own is refused
// (ERROR_ACCESS_DENIED, see NamedObjects.h).
#pragma once

#include "platform/win/Kernel32.h"

constexpr DWORD MUTEX_ALL_ACCESS = 0x1F0001;
constexpr DWORD SYNCHRONIZE = 0x00100000;

// A name that exists already opens the same mutex; the last error is then ERROR_ALREADY_EXISTS.
HANDLE CreateMutexW(SECURITY_ATTRIBUTES* security, BOOL initialOwner, LPCWSTR name);
// Null with ERROR_FILE_NOT_FOUND when no process holds a mutex of that name.
HANDLE OpenMutexW(DWORD access, BOOL inherit, LPCWSTR name);
