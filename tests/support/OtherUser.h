// Tests of what another local user can do run as root: a forked child becomes the user nobody
// (group and user, real, effective and saved ids) and acts as that neighbour.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "support/ForkedChild.h"

namespace testing_support {

struct UserIds {
    uid_t uid;
    gid_t gid;
};

// Looked up once, in the parent, before any child is forked.
inline const UserIds& Nobody() {
    static const UserIds ids = [] {
        const passwd* pw = getpwnam("nobody");
        return pw ? UserIds{pw->pw_uid, pw->pw_gid} : UserIds{65534, 65534};
    }();
    return ids;
}

// Drops every id of the calling process (real, effective, saved, the groups) to nobody's; false
// when that did not happen.
inline bool BecomeNobody() {
    const UserIds& ids = Nobody();
    return setgroups(0, nullptr) == 0 && setresgid(ids.gid, ids.gid, ids.gid) == 0 &&
           setresuid(ids.uid, ids.uid, ids.uid) == 0 && geteuid() == ids.uid;
}

// The function's answer (0 for success) as the other user; 125 when the drop failed, -1 when
// the child did not end by itself.
inline int AsOtherUser(const std::function<int()>& body) {
    Nobody();
    ForkedChild child([&](ForkedChild&) { return BecomeNobody() ? body() : 125; });
    return child.Wait();
}

// The same user as an object, for tests that also need its ids (to give it a file).
struct OtherUser {
    uid_t uid = Nobody().uid;
    gid_t gid = Nobody().gid;

    // Only root can become another user; the tests that need it are skipped otherwise.
    static bool Possible() { return geteuid() == 0; }
    // In a forked child: becomes this user; false when that fails.
    bool Become() const { return BecomeNobody(); }
};

// A folder that nobody may enter and read (mode 755), as the folders on its way must be.
inline void OpenToOthers(const std::string& folder) { ::chmod(folder.c_str(), 0755); }

// A folder that belongs to nobody.
inline bool GiveToNobody(const std::string& folder) {
    return ::chown(folder.c_str(), Nobody().uid, Nobody().gid) == 0;
}

}  // namespace testing_support
