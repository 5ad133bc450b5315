// Another user than root, for tests of what a user who is not root may do to files of others: a
// forked child drops to the user "nobody" (and its group) for good.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace testing_support {

struct OtherUser {
    uid_t uid = 65534;
    gid_t gid = 65534;

    OtherUser() {
        if (const struct passwd* pw = getpwnam("nobody")) {
            uid = pw->pw_uid;
            gid = pw->pw_gid;
        }
    }
    // Only root can become another user; the tests that need it are skipped otherwise.
    static bool Possible() { return geteuid() == 0; }
    // In a forked child: becomes this user; false when that fails.
    bool Become() const {
        return setgroups(0, nullptr) == 0 && setresgid(gid, gid, gid) == 0 && setresuid(uid, uid, uid) == 0 &&
               geteuid() == uid;
    }
};

}  // namespace testing_support
