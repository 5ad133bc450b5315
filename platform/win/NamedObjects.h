// Named kernel objects shared between processes (mappings, mutexes), on files of this user's
// runtime namespace. As on the platform, an object lives while some process holds a handle to
// it: every holder keeps a shared lock on the object's file, so the lock tells whether anybody
// (alive) still holds it, and an object left by a crashed process counts as gone.
#pragma once

#include <string>

#include "platform/win/WinTypes.h"

namespace win::named {

// The name of an object of a kind ("map", "mutex") in the shared-memory namespace: letters and
// digits kept, everything else encoded, so that any object name of the platform fits.
std::string ObjectName(const char* kind, LPCWSTR name);

// Creating, opening and closing are one step each for every process of the user.
class NamespaceLock {
public:
    NamespaceLock();
    ~NamespaceLock();
    NamespaceLock(const NamespaceLock&) = delete;
    NamespaceLock& operator=(const NamespaceLock&) = delete;

private:
    int fd_ = -1;
};

// True when no other open description holds the object: the caller's own lock becomes exclusive.
bool NobodyElseHolds(int fd);
// Marks the caller as a holder.
void Hold(int fd);

}  // namespace win::named
