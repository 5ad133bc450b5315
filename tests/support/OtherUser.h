// Another local user for tests of what a neighbour on the same machine can do: a child process
// that drops to the user "nobody" (group and user, real, effective and saved ids) before it runs
// the function. The tests run as root, so the drop always succeeds there.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <functional>

#include "support/ForkedChild.h"

namespace testing_support {

// The function's answer (0 for success) as the other user; 125 when the drop failed, -1 when
// the child did not end by itself.
inline int AsOtherUser(const std::function<int()>& body) {
    ForkedChild child([&](ForkedChild&) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody) return 125;
        const gid_t gid = nobody->pw_gid;
        const uid_t uid = nobody->pw_uid;
        if (setgroups(0, nullptr) != 0 || setresgid(gid, gid, gid) != 0 || setresuid(uid, uid, uid) != 0) return 125;
        return body();
    });
    return child.Wait();
}

}  // namespace testing_support
