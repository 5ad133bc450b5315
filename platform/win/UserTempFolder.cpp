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
        std::fprintf(stderr, "temporary folder: the folder %s %s; it is not this user's own, so no temporary folder "
                     "is given and nothing is written there\n", folder.c_str(), why.c_str());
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

}  // namespace

bool UserTempFolder(std::string& folder) {
    const char* named = std::getenv("TMPDIR");
    std::string base = named && *named ? named : "/tmp";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    std::string checked = base;
    std::string why;
    DWORD error = ERROR_ACCESS_DENIED;
    struct stat st {};
    if (stat(base.c_str(), &st) != 0) {
        why = std::string("cannot be read: ") + std::strerror(errno);
        error = ERROR_PATH_NOT_FOUND;
    } else if (!S_ISDIR(st.st_mode)) {
        why = "is not a folder";
    } else if (st.st_uid == geteuid() && (st.st_mode & 077) == 0) {
        why.clear();  // already the user's own private folder
    } else if (why = Unsafe(st); why.empty()) {
        checked = base + "/zenta-" + std::to_string(geteuid()) + "-temp";
        if (owned::MakePrivateFolder(checked, why)) why.clear();
    }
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
