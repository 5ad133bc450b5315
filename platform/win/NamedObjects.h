// Named kernel objects shared between processes (mappings, mutexes), on files of this user's
// object folder. As on the platform, an object lives while some process holds a handle to it:
// every holder keeps a shared lock on the object's file, so the lock tells whether anybody
// (alive) still holds it, and an object left by a crashed process counts as gone.
// The platform keeps a session's objects to that session. Here they lie in a folder where only
// this user can make names: "zenta-objects" in the session's runtime folder ($XDG_RUNTIME_DIR)
// when that is the user's own folder of mode 0700, else in the user's temporary folder
// (UserTempFolder.h). Nothing another user makes can stand at an object's name or at the lock's;
// an object that is not this user's private file all the same (a link, open to others) is
// refused as the platform refuses an object of another session (ERROR_ACCESS_DENIED).
#pragma once

#include <string>

#include "platform/win/WinTypes.h"

namespace win::named {

// The file name of an object of a kind ("map", "mutex") in the object folder: letters and digits
// kept, everything else encoded, so that any object name of the platform fits.
std::string ObjectName(const char* kind, LPCWSTR name);
// For tests: the word that begins the object folder's name instead of "zenta", so that a test
// can take over a namespace of its own without meeting the other processes of the user.
void SetNamespaceStem(const std::string& stem);

// This user's object folder, open: made when missing, checked, and then reached only through the
// descriptor. False when there is none of the user's own (the last error says why, and standard
// error once which folder and why).
class Namespace {
public:
    Namespace();
    ~Namespace();
    Namespace(Namespace&& other) noexcept;
    Namespace& operator=(Namespace&& other) noexcept;
    Namespace(const Namespace&) = delete;
    Namespace& operator=(const Namespace&) = delete;
    explicit operator bool() const { return fd_ >= 0; }
    // The folder's host path, for what is told and for tests.
    const std::string& Path() const { return path_; }

    // The object of this user under the name, opened for reading (and writing when asked), or
    // made when `create` is set and there is none (`created` says which). -1 with the last error
    // set: ERROR_FILE_NOT_FOUND when there is none to open, ERROR_ACCESS_DENIED when it is not
    // this user's own.
    int Open(const std::string& name, bool create, bool writable, bool* created = nullptr) const;
    void Remove(const std::string& name) const;

private:
    friend class NamespaceLock;
    int fd_ = -1;
    std::string path_;
};

// Creating, opening and closing are one step each for every process of the user: a lock of the
// object folder itself. The lock is waited for a short while only (kLockWait): a process of the
// user that stopped while holding it fails the others' calls (ERROR_TIMEOUT) instead of hanging
// them.
class NamespaceLock {
public:
    static constexpr int kLockWait = 2000;  // milliseconds
    explicit NamespaceLock(const Namespace& space);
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
