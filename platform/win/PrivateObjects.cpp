/*
 * Tells files and folders of this user's own from those that others made or can reach.
 * OpenPrivateFolderAt makes, opens and judges a folder through one descriptor, and
 * MakePrivateFolder is that check by path without keeping the descriptor. When a folder is
 * refused, the reason comes back as text in why.
 */
#include "platform/win/PrivateObjects.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace win::owned {
namespace {

std::string Because(const char* what, int err) { return std::string(what) + ": " + std::strerror(err); }

// Why the folder's status shows it is not the user's own; empty when it is.
std::string NotOwn(const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return "is a link";
    if (!S_ISDIR(st.st_mode)) return "is not a folder";
    if (st.st_uid != geteuid()) return "belongs to user " + std::to_string(st.st_uid);
    // 07777 takes in the set-id and sticky bits too, so mode 1700 is refused like 0755.
    if ((st.st_mode & 07777) != 0700) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        return std::string("has mode ") + mode + " instead of 0700";
    }
    return {};
}

}  // namespace

DWORD CheckPrivateFile(int fd) {
    struct stat st {};
    // 077 covers the group's and the others' bits: 0600 passes, 0640 fails.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0)
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

int OpenPrivateFolderAt(int parent, const std::string& name, std::string& why, bool make) {
    bool made = make && mkdirat(parent, name.c_str(), 0700) == 0;
    // EEXIST is no failure: what already stands there goes through the same checks below.
    if (make && !made && errno != EEXIST) {
        why = Because("cannot be made", errno);
        return -1;
    }
    int fd = openat(parent, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        struct stat st {};
        // A link or a plain file fails the open with a bare error number; its status is read only
        // to word the reason, and the answer stays -1.
        why = fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode)
                  ? NotOwn(st)
                  : Because("cannot be read", err);
        return -1;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        why = Because("cannot be read", errno);
        close(fd);
        return -1;
    }
    // Whatever the umask took away; through the descriptor, so only the folder just checked.
    if (made && st.st_uid == geteuid() && (st.st_mode & 07777) != 0700 &&
        chmod(("/proc/self/fd/" + std::to_string(fd)).c_str(), 0700) == 0)
        st.st_mode = (st.st_mode & ~07777) | 0700;
    why = NotOwn(st);
    if (why.empty()) return fd;
    close(fd);
    return -1;
}

bool MakePrivateFolder(const std::string& path, std::string& why) {
    int fd = OpenPrivateFolderAt(AT_FDCWD, path, why);
    if (fd < 0) return false;
    close(fd);
    return true;
}

}  // namespace win::owned
