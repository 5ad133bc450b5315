#include "platform/win/UserTempFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/win/Kernel32.h"
#include "platform/win/PrivateObjects.h"

namespace win {
namespace {

// Said once per folder and reason, not at every call, until the folder serves again.
class Complaints {
public:
    void Tell(const std::string& folder, const std::string& why) {
        std::lock_guard<std::mutex> guard(lock_);
        std::string& last = told_[folder];
        if (last == why) return;
        last = why;
        std::fprintf(stderr, "temporary folder: the folder %s %s, so this user has no temporary folder of its own "
                     "there and none is given\n", folder.c_str(), why.c_str());
    }
    void Forget(const std::string& folder) {
        std::lock_guard<std::mutex> guard(lock_);
        told_.erase(folder);
    }

private:
    std::mutex lock_;
    std::map<std::string, std::string> told_;
};

Complaints& Told() {
    static Complaints c;
    return c;
}

// Why the folder that holds the user's folder would let another user replace what is made in it;
// empty when it does not: its owner is this user or the system, and whoever else may write in it
// cannot move what others made (the sticky bit).
std::string Unsafe(const struct stat& st) {
    if (st.st_uid != geteuid() && st.st_uid != 0) return "belongs to user " + std::to_string(st.st_uid);
    if ((st.st_mode & 022) != 0 && (st.st_mode & S_ISVTX) == 0) return "may be written by others and has no sticky bit";
    return {};
}

// Why there is no folder of the user's own at or in `base`, with the error to report; empty when
// `folder` names one.
std::string OwnFolderIn(const std::string& base, std::string& folder, DWORD& error) {
    folder = base;
    error = ERROR_ACCESS_DENIED;
    struct stat st {};
    if (stat(base.c_str(), &st) != 0) {
        int e = errno;
        if (e == ENOENT || e == ENOTDIR) error = ERROR_PATH_NOT_FOUND;
        return std::string("cannot be read: ") + std::strerror(e);
    }
    if (!S_ISDIR(st.st_mode)) return "is not a folder";
    if (st.st_uid == geteuid() && (st.st_mode & 077) == 0) return {};  // the user's private folder already
    if (std::string why = Unsafe(st); !why.empty()) return why;
    folder = base + "/zenta-" + std::to_string(geteuid()) + "-temp";
    std::string why;
    return owned::MakePrivateFolder(folder, why) ? std::string() : why;
}

}  // namespace

bool UserTempFolder(std::string& folder) {
    const char* named = std::getenv("TMPDIR");
    std::string base = named && *named ? named : "/tmp";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    std::string checked;
    DWORD error = ERROR_SUCCESS;
    std::string why = OwnFolderIn(base, checked, error);
    if (why.empty()) {
        Told().Forget(checked);
        folder = checked;
        return true;
    }
    Told().Tell(checked, why);
    SetLastError(error);
    return false;
}

}  // namespace win
