#include "platform/win/FileReplaceTemporary.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <string_view>

namespace win::temporary {
namespace {

// ".~" and two numbers of at most ten digits each, with the "-" between them.
constexpr size_t kLongestMark = 2 + 10 + 1 + 10;

// The part of the file's name that its temporaries begin with: all of it where the mark fits.
std::string Stem(const std::string& name) {
    if (name.size() + kLongestMark <= NAME_MAX) return name;
    size_t cut = NAME_MAX - kLongestMark;
    // Not inside a character of the name's UTF-8.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut);
}

bool AllDigits(std::string_view s) {
    return !s.empty() && s.size() <= 10 && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// The writer's process number when the entry is a temporary of the stem; 0 otherwise.
pid_t WriterOf(std::string_view entry, const std::string& stem) {
    if (entry.size() <= stem.size() + 2 || entry.substr(0, stem.size()) != stem ||
        entry.substr(stem.size(), 2) != ".~")
        return 0;
    std::string_view mark = entry.substr(stem.size() + 2);
    size_t dash = mark.find('-');
    if (dash == std::string_view::npos || !AllDigits(mark.substr(0, dash)) || !AllDigits(mark.substr(dash + 1)))
        return 0;
    unsigned long long pid = std::stoull(std::string(mark.substr(0, dash)));
    return pid > 0 && pid <= static_cast<unsigned long long>(INT_MAX) ? static_cast<pid_t>(pid) : 0;
}

bool Lives(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

int Make(int folder, const std::string& name, mode_t mode, std::string& temp) {
    static std::atomic<unsigned> serial{0};
    const std::string stem = Stem(name);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = stem + ".~" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
        int fd = ::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) {
            // The mark of a live writer for those that clean up after gone ones.
            ::flock(fd, LOCK_EX | LOCK_NB);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

void RemoveLeftByGoneWriters(int folder, const std::string& name) {
    int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return;  // a folder this user may not list keeps what is in it
    DIR* dir = ::fdopendir(listed);
    if (!dir) {
        ::close(listed);
        return;
    }
    const std::string stem = Stem(name);
    while (const dirent* e = ::readdir(dir)) {
        pid_t writer = WriterOf(e->d_name, stem);
        if (writer == 0 || Lives(writer)) continue;
        int fd = ::openat(folder, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        // A writer in another process namespace holds its lock all the same.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folder, e->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

}  // namespace win::temporary
