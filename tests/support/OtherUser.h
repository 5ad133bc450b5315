// Tests of what another user meets: the tests run as root, whom no folder refuses, so a child
// process gives up root for the unprivileged account "nobody" before it acts.
#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace testing_support {

constexpr uid_t kNobodyUid = 65534;
constexpr gid_t kNobodyGid = 65534;

// In a child process: becomes nobody for good (groups, group and user ids); false when it cannot.
inline bool BecomeNobody() {
    return setgroups(0, nullptr) == 0 && setresgid(kNobodyGid, kNobodyGid, kNobodyGid) == 0 &&
           setresuid(kNobodyUid, kNobodyUid, kNobodyUid) == 0 && geteuid() == kNobodyUid;
}

// A folder that nobody may enter and read (mode 755), as the folders on its way must be.
inline void OpenToOthers(const std::string& folder) { ::chmod(folder.c_str(), 0755); }

// A folder that belongs to nobody.
inline bool GiveToNobody(const std::string& folder) { return ::chown(folder.c_str(), kNobodyUid, kNobodyGid) == 0; }

}  // namespace testing_support
