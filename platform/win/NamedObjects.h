// Named kernel objects shared between processes (mappings, mutexes), on files of this user's
// runtime namespace. As on the platform, an object lives while some process holds a handle to
// it: every holder keeps a shared lock on the object's file, so the lock tells whether anybody
// (alive) still holds it, and an object left by a crashed process counts as gone.
// The namespace is shared with every other user: an object is made new with O_EXCL and mode
// 0600, and one that another user made first, or that others may reach, is refused as the
// platform refuses an object of another session (ERROR_ACCESS_DENIED).
#pragma once

#include <string>

#include "platform/win/WinTypes.h"

namespace win::named {

// The name of an object of a kind ("map", "mutex") in the shared-memory namespace: letters and
// digits kept, everything else encoded, so that any object name of the platform fits.
std::string ObjectName(const char* kind, LPCWSTR name);
// For tests: the word that begins this process's object names instead of "zenta", so that a test
// can take over a namespace of its own without meeting the other processes of the user.
void SetNamespaceStem(const std::string& stem);

// The object of this user under the name, opened for reading (and writing when asked), or made
// when `create` is set and there is none (`created` says which). -1 with the last error set:
// ERROR_FILE_NOT_FOUND when there is none to open, ERROR_ACCESS_DENIED when it is not this
// user's own.
int OpenObject(const std::string& name, bool create, bool writable, bool* created = nullptr);

// Creating, opening and closing are one step each for every process of the user. The lock is
// waited for a short while only (kLockWait): a process of the user that stopped while holding it
// fails the others' calls (ERROR_TIMEOUT) instead of hanging them.
class NamespaceLock {
public:
    static constexpr int kLockWait = 2000;  // milliseconds
    NamespaceLock();
    ~NamespaceLock();
    NamespaceLock(const NamespaceLock&) = delete;
    NamespaceLock& operator=(const NamespaceLock&) = delete;
    // False when the lock could not be had; the last error says why.
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// True when no other open description holds the object: the caller's own lock becomes exclusive.
// Only under the namespace lock, where no other holder's lock changes.
bool NobodyElseHolds(int fd);
// Marks the caller as a holder; false (ERROR_ACCESS_DENIED) when that cannot be done at once.
bool Hold(int fd);

}  // namespace win::named
