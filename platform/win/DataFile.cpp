/*
 * Opens host paths for their data while turning away everything but regular files, and reads such
 * a file whole. ReadDataFile gets its descriptor from OpenDataFile, so both type checks cover it
 * too, and failures are reported through SetLastError.
 */
#include "platform/win/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win/ErrnoMap.h"
#include "platform/win/Kernel32.h"

namespace win {
namespace {

int NoFile() {
    SetLastError(ERROR_ACCESS_DENIED);
    return -1;
}

}  // namespace

int OpenDataFile(const std::string& hostPath, int flags, mode_t mode) {
    // Looked at first, so that no device sees an open at all.
    struct stat st;
    if (::stat(hostPath.c_str(), &st) == 0) {
        // An exclusive create fails on whatever exists, so a folder here gives ERROR_FILE_EXISTS
        // rather than ERROR_ACCESS_DENIED.
        if ((flags & O_CREAT) && (flags & O_EXCL)) {
            SetLastError(ERROR_FILE_EXISTS);
            return -1;
        }
        if (!S_ISREG(st.st_mode)) return NoFile();
    }
    int fd;
    do fd = ::open(hostPath.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // A FIFO without a reader or a socket put there after the look.
        if (errno == ENXIO || errno == EISDIR) return NoFile();
        SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : ErrorFromErrno(errno));
        return -1;
    }
    // Whatever stands there now is what counts.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return NoFile();
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool ReadDataFile(const std::string& hostPath, std::string& bytes) {
    int fd = OpenDataFile(hostPath, O_RDONLY);
    if (fd < 0) return false;
    // Cleared only once the open has succeeded; a read that fails later leaves the part read so
    // far.
    bytes.clear();
    struct stat st;
    // The size only reserves room; the loop below runs until read returns 0, so a file that has
    // grown is still read to its end.
    if (fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            SetLastError(ErrorFromErrno(errno));
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace win
