// Turns on one of the stand-ins' own files (an ini file, a registry hive), across processes: a
// writer holds the file's turn while it reads the file, changes it and writes it back, so that
// each change is made to the file as it is then and none is lost; readers share a turn, so that a
// file rewritten in place is never read half-written.
//
// The turn is a byte-range lock of the file itself, beside the share modes' locks and like them
// far beyond any data: it needs no file of its own, holds in a folder that may not be written and
// follows the file through its links. A writer that finds the file replaced (renamed over) once it
// holds the turn takes the new file's turn; a file that does not exist yet is made under a lock of
// its folder. Every wait is bounded: a turn that another holds all the time is given up with
// ERROR_SHARING_VIOLATION, as the platform refuses a file another holds.
#pragma once

#include <string>

#include "platform/win/WinTypes.h"

namespace win {

// How long a turn is waited for: far longer than any settings write takes.
constexpr unsigned kFileTurnWaitMs = 5000;

class FileLock {
public:
    enum Kind { kShared, kExclusive };

    // Waits at most waitMs for the turn on the file at hostPath (a host path; links followed).
    FileLock(const std::string& hostPath, Kind kind, unsigned waitMs = kFileTurnWaitMs);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // ERROR_SUCCESS while the turn is held, and where there is no turn to hold (a file system
    // without locks, a writer's file that is not a regular file: what follows meets that itself).
    // ERROR_SHARING_VIOLATION when another held the turn all the time; for a shared turn the file
    // is then open all the same. Otherwise the error of opening the file (for a writer, a missing
    // file is no error: its folder is locked and Fd() is -1).
    DWORD Error() const { return error_; }
    // The file, open for reading (shared) or for reading and writing (exclusive), or -1.
    int Fd() const { return fd_; }

private:
    void TakeShared(const std::string& path, unsigned waitMs);
    void TakeExclusive(const std::string& path, unsigned waitMs);

    int fd_ = -1;
    int folderFd_ = -1;
    DWORD error_ = ERROR_SUCCESS;
};

}  // namespace win
