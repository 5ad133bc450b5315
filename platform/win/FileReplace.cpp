#include "platform/win/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include "platform/win/ErrnoMap.h"
#include "platform/win/FileShare.h"
#include "platform/win/Kernel32.h"

namespace win {
namespace {

DWORD Failed(DWORD error, int err) {
    errno = err;
    SetLastError(error);
    return error;
}

DWORD FailedFromErrno(int err) {
    return Failed(err == ENOENT || err == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(err), err);
}

int WriteAll(int fd, std::string_view bytes) {
    for (size_t done = 0; done < bytes.size();) {
        ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        done += static_cast<size_t>(n);
    }
    return 0;
}

// The platform's way: the file itself is rewritten. Room for the new content is asked for first,
// so a full disk refuses before anything of the old content is gone.
int WriteInPlace(const std::string& path, std::string_view bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno;
    int err = 0;
    if (!bytes.empty() && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        err = errno;
    if (err == 0) err = WriteAll(fd, bytes);
    if (err == 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) err = errno;
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    return err;
}

// Beside the file, so the rename stays on one file system; unique per process and call. A file
// that exists already starts private and gets the old file's owner and bits before any byte.
int MakeTemporary(const std::string& path, std::string& temp, bool replacing) {
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path + ".~" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

std::string FolderOf(const std::string& hostPath) {
    size_t slash = hostPath.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : hostPath.substr(0, slash);
}

std::string LinkTarget(const std::string& hostPath, bool* trusted) {
    std::string path = hostPath;
    std::vector<uid_t> linkOwners;
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        if (hops == 40) {
            errno = ELOOP;
            return std::string();
        }
        char buf[PATH_MAX];
        ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
        if (n < 0) break;
        linkOwners.push_back(st.st_uid);
        std::string to(buf, static_cast<size_t>(n));
        path = !to.empty() && to[0] == '/' ? to : FolderOf(path) + "/" + to;
    }
    if (trusted) {
        struct stat target;
        uid_t owner = ::stat(path.c_str(), &target) == 0 || ::stat(FolderOf(path).c_str(), &target) == 0
                          ? target.st_uid
                          : ::geteuid();
        *trusted = std::all_of(linkOwners.begin(), linkOwners.end(),
                               [&](uid_t uid) { return uid == ::geteuid() || uid == owner; });
    }
    return path;
}

DWORD ReplaceFileContent(const std::string& hostPath, std::string_view bytes) {
    if (hostPath.empty()) return Failed(ERROR_PATH_NOT_FOUND, ENOENT);
    bool trusted = true;
    const std::string path = LinkTarget(hostPath, &trusted);
    if (path.empty()) return FailedFromErrno(errno);
    if (!trusted) return Failed(ERROR_ACCESS_DENIED, EACCES);
    struct stat st;
    bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return Failed(ERROR_ACCESS_DENIED, S_ISDIR(st.st_mode) ? EISDIR : EACCES);
    // The read-only attribute refuses also root; the file's own permissions refuse other users.
    if (exists && !(st.st_mode & S_IWUSR)) return Failed(ERROR_ACCESS_DENIED, EACCES);
    if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return FailedFromErrno(errno);
    if (exists && !MayAccess(path, kAccessWrite)) return Failed(ERROR_SHARING_VIOLATION, EBUSY);

    bool inPlace = exists && st.st_nlink > 1;
    std::string temp;
    int fd = -1;
    if (!inPlace) {
        fd = MakeTemporary(path, temp, exists);
        if (fd < 0) {
            int err = errno;
            // A folder that may not be written: the platform writes such a file where it is.
            if (!exists || (err != EACCES && err != EPERM)) return FailedFromErrno(err);
            inPlace = true;
        } else if (exists && ::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Another's file that this user may write: a copy would be this user's.
            ::close(fd);
            ::unlink(temp.c_str());
            fd = -1;
            inPlace = true;
        }
    }
    if (inPlace) {
        int err = WriteInPlace(path, bytes);
        if (err != 0) return FailedFromErrno(err);
        SetLastError(ERROR_SUCCESS);
        return ERROR_SUCCESS;
    }
    int err = exists && ::fchmod(fd, st.st_mode & 07777) != 0 ? errno : 0;
    if (err == 0) err = WriteAll(fd, bytes);
    // On the disk before it takes the old file's place: a crash leaves the old or the new file.
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        return Failed(ErrorFromErrno(err), err);
    }
    SetLastError(ERROR_SUCCESS);
    return ERROR_SUCCESS;
}

}  // namespace win
