// Turns on the stand-ins' own files across processes: a turn another holds is waited for, and
// given up when it is held all the time; a writer follows the file that the writer before put in
// its place.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/win/FileLock.h"
#include "platform/win/Kernel32.h"
#include "support/ForkedChild.h"
#include "support/OtherUser.h"
#include "support/TempFolder.h"

namespace {

using testing_support::ForkedChild;
using testing_support::OtherUser;
using testing_support::TempFolder;
using win::FileLock;

constexpr unsigned kShortWait = 200;

std::string ReadFd(int fd) {
    std::string out;
    char buf[256];
    for (off_t at = 0;;) {
        ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n <= 0) return out;
        out.append(buf, static_cast<size_t>(n));
        at += n;
    }
}

TEST(FileLock, ATurnHeldByAnotherProcessIsGivenUpAfterTheWait) {
    const struct {
        const char* what;
        bool asOtherUser;   // the holder is not root
        bool fileExists;
        FileLock::Kind held, asked;
        DWORD error;        // what the asking side gets while the other holds its turn
        bool open;          // whether the asking side has the file open all the same
    } cases[] = {
        {"another user's reader against a writer", true, true, FileLock::kShared, FileLock::kExclusive,
         ERROR_SHARING_VIOLATION, false},
        {"readers share", true, true, FileLock::kShared, FileLock::kShared, ERROR_SUCCESS, true},
        {"a writer against a reader", false, true, FileLock::kExclusive, FileLock::kShared, ERROR_SHARING_VIOLATION,
         true},
        {"a writer against a writer", false, true, FileLock::kExclusive, FileLock::kExclusive,
         ERROR_SHARING_VIOLATION, false},
        {"writers of a file not made yet", false, false, FileLock::kExclusive, FileLock::kExclusive,
         ERROR_SHARING_VIOLATION, false},
    };
    const OtherUser other;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.asOtherUser && !OtherUser::Possible()) continue;
        TempFolder tmp;
        ASSERT_EQ(::chmod(tmp.path().c_str(), 0755), 0);
        const std::string path = tmp / "f.ini";
        if (c.fileExists) {
            std::ofstream(path) << "old";
            ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
        }
        ForkedChild child([&](ForkedChild& self) {
            if (c.asOtherUser && !other.Become()) return 100;
            FileLock turn(path, c.held);
            if (turn.Error() != ERROR_SUCCESS) return 1;
            self.Signal();  // held
            self.Await();   // until the parent has asked
            return 0;
        });
        ASSERT_TRUE(child.Started());
        ASSERT_TRUE(child.Await());
        {
            FileLock asked(path, c.asked, kShortWait);
            EXPECT_EQ(asked.Error(), c.error);
            EXPECT_EQ(asked.Fd() >= 0, c.open);
        }
        ASSERT_TRUE(child.Signal());
        EXPECT_EQ(child.Wait(), 0);
        FileLock after(path, c.asked, kShortWait);
        EXPECT_EQ(after.Error(), ERROR_SUCCESS) << "the turn given back is had at once";
    }
}

// The writer before puts a new file in the old one's place and gives its turn back: the writer
// that waited on the old file must not take that one's turn, but the new file's.
TEST(FileLock, AWriterFollowsTheFilePutInPlaceMeanwhile) {
    TempFolder tmp;
    const std::string path = tmp / "f.ini";
    std::ofstream(path) << "old";
    ForkedChild child([&](ForkedChild& self) {
        FileLock turn(path, FileLock::kExclusive);
        if (turn.Error() != ERROR_SUCCESS) return 1;
        self.Signal();
        self.Await();
        usleep(200000);  // the parent waits on the old file by now
        std::ofstream(path + ".new") << "new";
        return std::rename((path + ".new").c_str(), path.c_str()) == 0 ? 0 : 2;
    });
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.Await());
    ASSERT_TRUE(child.Signal());
    FileLock turn(path, FileLock::kExclusive);
    EXPECT_EQ(child.Wait(), 0);
    ASSERT_EQ(turn.Error(), ERROR_SUCCESS);
    ASSERT_GE(turn.Fd(), 0);
    EXPECT_EQ(ReadFd(turn.Fd()), "new");
    struct stat held, named;
    ASSERT_EQ(::fstat(turn.Fd(), &held), 0);
    ASSERT_EQ(::stat(path.c_str(), &named), 0);
    EXPECT_EQ(held.st_ino, named.st_ino);
}

}  // namespace
