// Where the host keeps its database when no option names one: below the user's home, also for a
// user whose environment names none (then the home the password database gives), never in the
// folder the host happens to run in, where another user may have put a database first.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "host/HostDatabase.h"
#include "support/ForkedChild.h"
#include "support/OtherUser.h"

TEST(DefaultDatabase, WithoutHomeItLiesInTheHomeThePasswordDatabaseGives) {
    const passwd* pw = getpwnam("nobody");
    ASSERT_TRUE(pw && pw->pw_dir && *pw->pw_dir);
    const std::string expected = std::string(pw->pw_dir) + "/.local/share/zenta/TORVANEX/Database.sqlite";
    testing_support::ForkedChild user([&](testing_support::ForkedChild&) {
        unsetenv("HOME");
        unsetenv("XDG_DATA_HOME");
        if (chdir("/tmp") != 0 || !testing_support::BecomeNobody()) return 127;
        return host::db::DefaultPath() == expected ? 0 : 1;
    });
    EXPECT_EQ(user.Wait(), 0) << "the database is not " << expected;
}
