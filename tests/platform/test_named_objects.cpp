// Named mutexes and mappings under a neighbour: objects another user made first under this user's
// names, a namespace lock held by another user or by a stopped process of this user, and a
// mapping that shrinks or whose handle closes under a view.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

#include "platform/win/FileMapping.h"
#include "platform/win/Kernel32.h"
#include "platform/win/NamedObjects.h"
#include "platform/win/Synch.h"
#include "support/ForkedChild.h"
#include "support/OtherUser.h"

using testing_support::ForkedChild;

namespace {

std::u16string Unique(const char* stem) {
    static int counter = 0;
    std::string s = std::string("zenta test ") + stem + " " + std::to_string(getpid()) + "." + std::to_string(++counter);
    return std::u16string(s.begin(), s.end());
}

// The error of a call that must fail, or 0 when it answered a handle (which is closed).
DWORD Refusal(HANDLE h) {
    if (!h) return GetLastError();
    CloseHandle(h);
    return 0;
}

// How a neighbour leaves an object under a name of this user, holding it open as a live holder.
enum class Squat { ForeignOpenToAll, ForeignPrivate, LinkToOwnObject };

// The neighbour (nobody) makes the object and holds it until the parent is done.
int SquatAs(ForkedChild& self, Squat how, const std::string& object, const std::string& target) {
    if (!testing_support::BecomeNobody()) return 10;
    if (how == Squat::LinkToOwnObject) {
        if (symlink(target.c_str(), ("/dev/shm" + object).c_str()) != 0) return 11;
        self.Signal();
        self.Await();
        return 0;
    }
    mode_t mode = how == Squat::ForeignOpenToAll ? 0666 : 0600;
    int fd = shm_open(object.c_str(), O_RDWR | O_CREAT | O_EXCL, mode);
    if (fd < 0 || fchmod(fd, mode) != 0 || ftruncate(fd, 4096) != 0) return 12;
    if (write(fd, "planted", 7) != 7 || flock(fd, LOCK_SH) != 0) return 13;
    self.Signal();
    self.Await();
    // What a squatter did once the victim used its object: cut it short under the victim's view.
    if (ftruncate(fd, 0) != 0) return 14;
    return 0;
}

}  // namespace

TEST(NamedObjects, AnObjectAnotherUserLeftUnderTheNameIsRefused) {
    const struct {
        Squat how;
        const char* what;
    } cases[] = {
        {Squat::ForeignOpenToAll, "another user's object open to all"},
        {Squat::ForeignPrivate, "another user's private object"},
        {Squat::LinkToOwnObject, "another user's link to an object of this user"},
    };
    for (const auto& c : cases) {
        for (const char* kind : {"mutex", "map"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + kind);
            std::u16string name = Unique(kind);
            std::string object = win::named::ObjectName(kind, name.c_str());
            // The link's target: an object of this user that the neighbour could not open itself.
            std::string target = "/dev/shm" + win::named::ObjectName("target", name.c_str());
            int own = open(target.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
            ASSERT_GE(own, 0);
            ForkedChild squatter([&](ForkedChild& self) { return SquatAs(self, c.how, object, target); });
            ASSERT_TRUE(squatter.Await()) << "the neighbour could not make the object: " << squatter.Wait();

            bool isMutex = std::string(kind) == "mutex";
            testing::internal::CaptureStderr();
            HANDLE made = isMutex ? CreateMutexW(nullptr, FALSE, name.c_str())
                                  : CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096,
                                                       name.c_str());
            if (made && !isMutex) {
                // Before the check, the victim read the planted bytes here and died of SIGBUS later.
                void* view = MapViewOfFile(made, FILE_MAP_READ, 0, 0, 7);
                EXPECT_TRUE(view == nullptr || std::memcmp(view, "planted", 7) != 0) << "planted bytes were read";
                if (view) UnmapViewOfFile(view);
            }
            EXPECT_EQ(Refusal(made), ERROR_ACCESS_DENIED);
            HANDLE opened =
                isMutex ? OpenMutexW(SYNCHRONIZE, FALSE, name.c_str()) : OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str());
            EXPECT_EQ(Refusal(opened), ERROR_ACCESS_DENIED);
            // The user learns why, once: a refused object is otherwise read as one in use.
            const std::string told = testing::internal::GetCapturedStderr();
            EXPECT_NE(told.find(object + " was made by another user"), std::string::npos) << told;
            EXPECT_EQ(told.find("named objects:"), told.rfind("named objects:")) << told;

            squatter.Signal();
            EXPECT_EQ(squatter.Wait(), 0);
            shm_unlink(object.c_str());
            close(own);
            unlink(target.c_str());
        }
    }
}

TEST(NamedObjects, AnObjectThisUserMadeIsClosedToOtherUsers) {
    std::u16string name = Unique("private");
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, name.c_str());
    ASSERT_NE(mapping, nullptr);
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    ASSERT_NE(mutex, nullptr);
    std::string objects[] = {win::named::ObjectName("map", name.c_str()), win::named::ObjectName("mutex", name.c_str())};
    ForkedChild neighbour([&](ForkedChild&) {
        if (!testing_support::BecomeNobody()) return 10;
        for (const std::string& object : objects)
            if (int fd = shm_open(object.c_str(), O_RDONLY, 0); fd >= 0 || errno != EACCES) return 20;
        return 0;
    });
    EXPECT_EQ(neighbour.Wait(), 0) << "another user could open this user's objects";
    CloseHandle(mutex);
    CloseHandle(mapping);
}

TEST(NamedObjects, TheNamespaceLockIsNeverWaitedForWithoutBound) {
    // A namespace of this test's own: its lock is taken away from the rest of the user's processes.
    std::string stem = "zenta-lock-test-" + std::to_string(getpid());
    win::named::SetNamespaceStem(stem);
    std::string lock = "/" + stem + "-" + std::to_string(geteuid()) + "-objects.lock";
    std::u16string name = Unique("behind the lock");
    constexpr int kHeldFor = 8;  // seconds: far past the wait the calls may take
    // A holder that outlived the wait was ended by its alarm; telling it to stop must not end us.
    auto oldPipe = signal(SIGPIPE, SIG_IGN);

    const struct {
        bool neighbour;
        DWORD error;
    } cases[] = {
        {true, ERROR_ACCESS_DENIED},  // another user's lock file is not this user's lock
        {false, ERROR_TIMEOUT},       // this user's lock, held by a process that stopped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.neighbour ? "held by another user" : "held by a stopped process of this user");
        shm_unlink(lock.c_str());
        ForkedChild holder([&](ForkedChild& self) {
            alarm(kHeldFor);
            if (c.neighbour) {
                if (!testing_support::BecomeNobody()) return 10;
                int fd = shm_open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
                if (fd < 0 || fchmod(fd, 0666) != 0 || flock(fd, LOCK_EX) != 0) return 11;
                self.Signal();
                self.Await();
                return 0;
            }
            win::named::NamespaceLock held;
            if (!held) return 12;
            self.Signal();
            self.Await();
            return 0;
        });
        ASSERT_TRUE(holder.Await());

        // Both kinds of object go through the one lock; its wait is tried once.
        for (int call = 0; call < (c.neighbour ? 2 : 1); ++call) {
            auto start = std::chrono::steady_clock::now();
            HANDLE h = call == 0 ? CreateMutexW(nullptr, FALSE, name.c_str())
                                 : CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 64, name.c_str());
            EXPECT_EQ(Refusal(h), c.error);
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(kHeldFor / 2))
                << "the call waited for the holder";
        }
        holder.Signal();
        EXPECT_EQ(holder.Wait(), 0);
    }
    shm_unlink(lock.c_str());
    HANDLE after = CreateMutexW(nullptr, FALSE, name.c_str());
    EXPECT_NE(after, nullptr) << "with the lock free again the call works";
    if (after) CloseHandle(after);
    shm_unlink(lock.c_str());
    win::named::SetNamespaceStem("zenta");
    signal(SIGPIPE, oldPipe);
}

TEST(FileMapping, AViewReachesOnlyAsFarAsTheMappingDoesNow) {
    std::u16string name = Unique("shrunk");
    long page = sysconf(_SC_PAGESIZE);
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 2 * page, name.c_str());
    ASSERT_NE(mapping, nullptr);
    // Cut short from outside the mapping's handle, after it was opened.
    int fd = shm_open(win::named::ObjectName("map", name.c_str()).c_str(), O_RDWR, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, page), 0);
    close(fd);

    SetLastError(0);
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 2 * page), nullptr)
        << "a view past the end would end in SIGBUS when touched";
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    view[page - 1] = 'x';
    EXPECT_TRUE(UnmapViewOfFile(view));
    CloseHandle(mapping);
}

TEST(FileMapping, AViewKeepsItsMappingAliveAfterItsHandleIsClosed) {
    std::u16string name = Unique("kept");
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, name.c_str());
    ASSERT_NE(mapping, nullptr);
    auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    std::strcpy(view, "kept");
    CloseHandle(mapping);

    // Another process of the user finds the mapping as it is: it is neither new nor emptied.
    ForkedChild second([&](ForkedChild&) {
        HANDLE h = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, name.c_str());
        if (!h) return 10;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return 11;
        auto* seen = static_cast<char*>(MapViewOfFile(h, FILE_MAP_READ, 0, 0, 0));
        if (!seen || std::strcmp(seen, "kept") != 0) return 12;
        return 0;
    });
    EXPECT_EQ(second.Wait(), 0);
    EXPECT_STREQ(view, "kept");
    EXPECT_TRUE(UnmapViewOfFile(view));
    SetLastError(0);
    EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str()), nullptr) << "gone with its last view";
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}
