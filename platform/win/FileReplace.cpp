#include "platform/win/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/ErrnoMap.h"
#include "platform/win/FileReplaceTemporary.h"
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

DWORD Succeeded() {
    SetLastError(ERROR_SUCCESS);
    return ERROR_SUCCESS;
}

// A descriptor closed with its owner.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes it now; the error of the close, or 0.
    int Close() {
        int err = fd_ >= 0 && ::close(fd_) != 0 ? errno : 0;
        fd_ = -1;
        return err;
    }

private:
    int fd_;
};

// Writes the bytes from offset 0; `done` tells how many reached the file, also when it fails.
int WriteAll(int fd, std::string_view bytes, size_t& done) {
    for (done = 0; done < bytes.size();) {
        ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        done += static_cast<size_t>(n);
    }
    return 0;
}

int ReadAll(int fd, std::string& out) {
    char buf[65536];
    for (off_t at = 0;;) {
        ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        out.append(buf, static_cast<size_t>(n));
        at += n;
    }
}

// Attributes of the file's own that a new file would not have: its access list, attributes of
// users and programs. The security label the system gives every file by itself does not count.
bool HasOwnAttributes(const std::string& path) {
    ssize_t n = ::listxattr(path.c_str(), nullptr, 0);
    if (n <= 0) return false;
    std::vector<char> names(static_cast<size_t>(n) + 256);
    n = ::listxattr(path.c_str(), names.data(), names.size());
    if (n < 0) return true;  // the list grew meanwhile: it has some
    for (const char* name = names.data(); name < names.data() + n; name += std::strlen(name) + 1)
        if (std::strcmp(name, "security.selinux") != 0 && std::strcmp(name, "security.SMACK64") != 0) return true;
    return false;
}

// Puts the old content back over what a failed write changed: the first `touched` bytes.
bool PutBack(int fd, const std::string& old, size_t touched) {
    size_t done = 0;
    return WriteAll(fd, std::string_view(old).substr(0, std::min(touched, old.size())), done) == 0 &&
           ::ftruncate(fd, static_cast<off_t>(old.size())) == 0 && ::fsync(fd) == 0;
}

// The platform's way: the file itself is rewritten, so it stays the same file with all it has.
// Room for the new content is asked for first, so a full disk refuses before anything of the old
// content is gone; a write that fails all the same (a size limit, an I/O error) is undone with
// the old content read before.
int WriteInPlace(const std::string& path, std::string_view bytes) {
    Descriptor fd(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return errno;
    std::string old;
    if (int err = ReadAll(fd.get(), old); err != 0) return err;
    if (!bytes.empty() && ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    size_t touched = 0;
    int err = WriteAll(fd.get(), bytes, touched);
    if (err == 0 && bytes.size() < old.size()) touched = old.size();  // the cut takes the rest
    if (err == 0 && ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0) err = errno;
    if (err == 0 && ::fsync(fd.get()) != 0) err = errno;
    if (err != 0 && touched > 0 && !PutBack(fd.get(), old, touched))
        std::fprintf(stderr, "file replace: writing %s failed (%s) and its old content could not be put back\n",
                     path.c_str(), std::strerror(err));
    int closed = fd.Close();
    return err != 0 ? err : closed;
}

// The folder of the file, open: readable where it may be, so that it can be listed and synced.
int OpenFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return fd;
}

enum class Outcome { kDone, kFailed, kInPlace };

// A new file beside the old one, written through to the disk, renamed over it, and the folder
// synced, so that after a crash or a power loss the name holds the old or the new content whole.
// kInPlace where no such file can be made or given the old one's owner.
Outcome ReplaceByRename(const std::string& path, const struct stat* old, std::string_view bytes, int& err) {
    Descriptor folder(OpenFolder(FolderOf(path)));
    if (folder.get() < 0) {
        err = errno;
        return Outcome::kFailed;
    }
    const std::string name = path.substr(path.find_last_of('/') + 1);
    temporary::RemoveLeftByGoneWriters(folder.get(), name);
    std::string temp;
    Descriptor fd(temporary::Make(folder.get(), name, old ? 0600 : 0666, temp));
    if (fd.get() < 0) {
        err = errno;
        // A folder that may not be written, or a name the file system cannot make longer: the
        // platform writes such a file where it is.
        bool inPlace = old && (err == EACCES || err == EPERM || err == ENAMETOOLONG);
        return inPlace ? Outcome::kInPlace : Outcome::kFailed;
    }
    if (old && ::fchown(fd.get(), old->st_uid, old->st_gid) != 0) {
        // Another's file that this user may write: a copy would be this user's.
        ::unlinkat(folder.get(), temp.c_str(), 0);
        return Outcome::kInPlace;
    }
    err = old && ::fchmod(fd.get(), old->st_mode & 07777) != 0 ? errno : 0;
    size_t done = 0;
    if (err == 0) err = WriteAll(fd.get(), bytes, done);
    // On the disk before it takes the old file's place.
    if (err == 0 && ::fsync(fd.get()) != 0) err = errno;
    if (err == 0 && ::renameat(folder.get(), temp.c_str(), folder.get(), name.c_str()) != 0) err = errno;
    // The temporary is held (its writer's lock) until it carries the file's name.
    if (int closed = fd.Close(); err == 0) err = closed;
    if (err != 0) {
        ::unlinkat(folder.get(), temp.c_str(), 0);
        return Outcome::kFailed;
    }
    // The new name on the disk too; a folder this user may not read cannot be synced.
    int sync = ::fsync(folder.get());
    if (sync != 0 && errno != EBADF) {
        err = errno;
        return Outcome::kFailed;
    }
    return Outcome::kDone;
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

    // Other links, or attributes a new file would not have: only the file itself keeps them.
    bool inPlace = exists && (st.st_nlink > 1 || HasOwnAttributes(path));
    if (!inPlace) {
        int err = 0;
        Outcome outcome = ReplaceByRename(path, exists ? &st : nullptr, bytes, err);
        if (outcome == Outcome::kDone) return Succeeded();
        if (outcome == Outcome::kFailed) return FailedFromErrno(err);
    }
    if (int err = WriteInPlace(path, bytes); err != 0) return FailedFromErrno(err);
    return Succeeded();
}

}  // namespace win
