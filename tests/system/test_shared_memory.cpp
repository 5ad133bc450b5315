// Shared memory between this process and forked children, with real named mappings: what a second
// process sees, what a crashed owner leaves, a block under the name that is another user's, and
// what cannot be mapped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "baselib/system/Win_csharedmemory.h"
#include "baselib/system/Win_exception.h"
#include "platform/win/NamedObjects.h"
#include "support/ForkedChild.h"
#include "support/OtherUser.h"

namespace {

// The process id keeps parallel runs apart and the counter keeps names within one process apart,
// for example "Local\zenta test pair 4242.1". A name must be made before forking if both sides are
// to share it.
UnicodeString UniqueName(const char* stem) {
    static int counter = 0;
    std::string s = std::string("Local\\zenta test ") + stem + " " + std::to_string(getpid()) + "." +
                    std::to_string(++counter);
    return UnicodeString(s.c_str());
}

// A child that runs `body` and exits with its answer, never returning into the test runner.
template <class F>
pid_t Fork(F body) {
    pid_t pid = fork();
    if (pid == 0) _exit(body());
    return pid;
}

// A normal exit gives its own code, while death by a signal gives 100 plus the signal number. A
// segmentation fault, signal 11, is thus reported as 111 and not mistaken for one of the small
// codes the children return.
int ExitCode(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

void WaitByte(int fd) {
    char c = 0;
    ASSERT_EQ(read(fd, &c, 1), 1);
}

}  // namespace

TEST(SharedMemory, NothingIsOpenedForAMissingNameAnEmptyNameOrSizeZero) {
    WIN::CSharedMemory missing(UniqueName("missing"), 64);
    // A name that nobody has made is an ordinary answer of false, not an exception, and leaves
    // neither handle nor view behind.
    EXPECT_FALSE(missing.Open());
    EXPECT_EQ(missing.mHandle, nullptr);
    EXPECT_EQ(missing.mView, nullptr);

    WIN::CSharedMemory zero(UniqueName("zero"), 0);
    // Size zero, like the empty name below, makes CreateOrOpen do nothing without raising, so
    // callers have to look at the handle.
    zero.CreateOrOpen();
    EXPECT_EQ(zero.mHandle, nullptr);
    EXPECT_FALSE(zero.Open());

    WIN::CSharedMemory unnamed(UnicodeString(), 64);
    unnamed.CreateOrOpen();
    EXPECT_EQ(unnamed.mHandle, nullptr);
    EXPECT_FALSE(unnamed.Open());
}

TEST(SharedMemory, ASecondProcessFindsTheBlockAndBothSeeEachOthersWrites) {
    UnicodeString name = UniqueName("pair");
    // The pipes fix the order: the child creates and writes, then signals; the parent checks and
    // overwrites, then signals back; only then does the child look again. Its exit codes 1 to 4
    // tell which step failed.
    int toParent[2], toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    pid_t child = Fork([&] {
        WIN::CSharedMemory shm(name, 4096);
        shm.CreateOrOpen();
        if (shm.mExisted) return 1;
        std::strcpy(static_cast<char*>(shm.mView), "from the first");
        char c = 'x';
        if (write(toParent[1], &c, 1) != 1) return 2;
        if (read(toChild[0], &c, 1) != 1) return 3;
        return std::strcmp(static_cast<char*>(shm.mView), "from the second") == 0 ? 0 : 4;
    });
    WaitByte(toParent[0]);
    {
        WIN::CSharedMemory shm(name, 4096);
        shm.CreateOrOpen();
        EXPECT_TRUE(shm.mExisted);
        ASSERT_NE(shm.mView, nullptr);
        EXPECT_STREQ(static_cast<char*>(shm.mView), "from the first");
        std::strcpy(static_cast<char*>(shm.mView), "from the second");
        char c = 'y';
        ASSERT_EQ(write(toChild[1], &c, 1), 1);
        // The child is waited for while this side still holds its mapping, so the block is in
        // place during the child's last check.
        EXPECT_EQ(ExitCode(child), 0);
    }
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
}

TEST(SharedMemory, TheBlockGoesWithItsLastHolderAlsoWhenThatHolderCrashed) {
    UnicodeString name = UniqueName("crash");
    pid_t child = Fork([&] {
        WIN::CSharedMemory shm(name, 64);
        shm.CreateOrOpen();
        std::strcpy(static_cast<char*>(shm.mView), "stale");
        _exit(0);  // no Close: the owner dies holding the block
        // Never reached, but it gives the lambda the int result that Fork hands to _exit.
        return 0;
    });
    ASSERT_EQ(ExitCode(child), 0);

    WIN::CSharedMemory reader(name, 64);
    EXPECT_FALSE(reader.Open());

    WIN::CSharedMemory owner(name, 64);
    owner.CreateOrOpen();
    EXPECT_FALSE(owner.mExisted);
    // The first byte is zero, so the new owner got a fresh block and not the one that held
    // "stale".
    EXPECT_EQ(static_cast<char*>(owner.mView)[0], '\0');

    owner.Close();
    EXPECT_FALSE(owner.mExisted);
    // Closing twice has to be harmless.
    EXPECT_NO_THROW(owner.Close());
    WIN::CSharedMemory after(name, 64);
    EXPECT_FALSE(after.Open());
}

TEST(SharedMemory, MappingMoreThanTheExistingBlockHoldsFailsAtOnce) {
    UnicodeString name = UniqueName("small");
    WIN::CSharedMemory creator(name, 16);
    creator.CreateOrOpen();
    ASSERT_NE(creator.mView, nullptr);

    // One MiB against 16 bytes is far beyond what rounding a small block up to whole pages could
    // cover. The name is found but the mapping fails, so the handle must be given back before the
    // exception leaves.
    WIN::CSharedMemory larger(name, 1 << 20);
    EXPECT_THROW(larger.Open(), WIN::XLastError);
    EXPECT_EQ(larger.mHandle, nullptr);
    EXPECT_EQ(larger.mView, nullptr);
    EXPECT_THROW(larger.CreateOrOpen(), WIN::XLastError);
    EXPECT_EQ(larger.mHandle, nullptr);

    WIN::CSharedMemory same(name, 16);
    EXPECT_TRUE(same.Open(WIN::kSMA_Read));
    // Open leaves mExisted false even when it finds the block; in the pair test it is CreateOrOpen
    // that sets it.
    EXPECT_FALSE(same.mExisted);
}

TEST(SharedMemory, ABlockAnotherUserMadeUnderTheNameIsRefusedWithItsError) {
    UnicodeString name = UniqueName("squatted");
    // No other user may make a name in the user's object folder: the block is crafted there, then
    // given to the neighbour, who holds it.
    std::string object = win::named::Namespace().Path() + "/" + win::named::ObjectName("map", name.c_str());
    testing_support::ForkedChild squatter([&](testing_support::ForkedChild& self) {
        int fd = open(object.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
        const testing_support::UserIds& nobody = testing_support::Nobody();
        // The order matters: mode, owner, size and lock are set while the child still has its
        // first identity, and only then does it become the other user. The open descriptor keeps
        // the lock across that change. Code 11 means the crafting failed, 10 the change of user.
        if (fd < 0 || fchmod(fd, 0666) != 0 || fchown(fd, nobody.uid, nobody.gid) != 0 || ftruncate(fd, 4096) != 0 ||
            flock(fd, LOCK_SH) != 0)
            return 11;
        if (!testing_support::BecomeNobody()) return 10;
        self.Signal();
        // The child keeps its lock until the parent has tried both ways in.
        self.Await();
        return 0;
    });
    ASSERT_TRUE(squatter.Await());
    for (bool create : {true, false}) {
        WIN::CSharedMemory shm(name, 4096);
        try {
            if (create) {
                shm.CreateOrOpen();
            } else {
                shm.Open();
            }
            ADD_FAILURE() << "the other user's block was taken";
        } catch (const WIN::XLastError& e) {
            // Error 5 is ERROR_ACCESS_DENIED; both ways have to report it and leave the object
            // empty.
            EXPECT_EQ(e.ErrorCode, 5u);
        }
        EXPECT_EQ(shm.mHandle, nullptr);
        EXPECT_EQ(shm.mView, nullptr);
    }
    squatter.Signal();
    EXPECT_EQ(squatter.Wait(), 0);
    // The crafted file does not go away with the child, so it is removed by hand.
    unlink(object.c_str());
}
