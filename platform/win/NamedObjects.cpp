#include "platform/win/NamedObjects.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/win/CodePage.h"

namespace win::named {

std::string ObjectName(const char* kind, LPCWSTR name) {
    std::string utf8 = codepage::Utf16ToUtf8(name);
    std::string out = "/zenta-" + std::to_string(geteuid()) + "-" + kind + "-";
    static const char hex[] = "0123456789abcdef";
    for (unsigned char c : utf8) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

NamespaceLock::NamespaceLock() {
    std::string name = "/zenta-" + std::to_string(geteuid()) + "-objects.lock";
    fd_ = shm_open(name.c_str(), O_RDWR | O_CREAT, 0600);
    if (fd_ >= 0) flock(fd_, LOCK_EX);
}

NamespaceLock::~NamespaceLock() {
    if (fd_ >= 0) close(fd_);
}

bool NobodyElseHolds(int fd) { return flock(fd, LOCK_EX | LOCK_NB) == 0; }

void Hold(int fd) { flock(fd, LOCK_SH); }

}  // namespace win::named
