// Opening a host file for its data. On Windows a path on a drive names a file or a folder; here
// it may also name a FIFO, a device or a socket, whose open or read can block for ever or never
// end (a link to /dev/zero). Those are refused as Windows refuses a device path for a file's
// data, without blocking: the file is examined before and after a non-blocking open.
#pragma once

#include <sys/types.h>

#include <string>

namespace win {

// A descriptor of the regular file (reads and writes block again as usual), or -1 with the
// Windows error set: ERROR_ACCESS_DENIED for anything but a regular file (a folder too), the
// error of the open otherwise. Flags are open(2)'s; O_CLOEXEC is always added.
int OpenDataFile(const std::string& hostPath, int flags, mode_t mode = 0666);

// The whole regular file; false (with the Windows error set) when it cannot be read.
bool ReadDataFile(const std::string& hostPath, std::string& bytes);

}  // namespace win
