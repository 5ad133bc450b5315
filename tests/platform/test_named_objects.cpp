// Named mutexes and mappings under a neighbour: objects another user made in the shared-memory
// folder under this user's old names and lock, objects in the user's own folder that are not its
// own, where that folder lies, a namespace lock held by a stopped process of this user, and a
// mapping that shrinks or whose handle closes under a view.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/win/FileMapping.h"
#include "platform/win/Kernel32.h"
#include "platform/win/NamedObjects.h"
#include "platform/win/Synch.h"
#include "support/ForkedChild.h"
#include "support/OtherUser.h"
#include "support/TempFolder.h"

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

// The host path of an object of this user, in its object folder as it is now.
std::string ObjectPath(const char* kind, const std::u16string& name) {
    return win::named::Namespace().Path() + "/" + win::named::ObjectName(kind, name.c_str());
}

// An environment variable set for a test and put back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// What stands at an object's name in the user's folder that is not the user's own object: what
// only the file system's owner could have put there, as no other user may make a name in it.
enum class Crafted { ForeignOpenToAll, ForeignPrivate, OwnOpenToOthers, LinkToOwnObject };

bool Craft(Crafted how, const std::string& object, const std::string& target) {
    if (how == Crafted::LinkToOwnObject) return symlink(target.c_str(), object.c_str()) == 0;
    int fd = open(object.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const testing_support::UserIds& nobody = testing_support::Nobody();
    bool foreign = how == Crafted::ForeignOpenToAll || how == Crafted::ForeignPrivate;
    mode_t mode = how == Crafted::ForeignPrivate ? 0600 : how == Crafted::OwnOpenToOthers ? 0644 : 0666;
    bool made = fchmod(fd, mode) == 0 && ftruncate(fd, 4096) == 0 && write(fd, "planted", 7) == 7 &&
                (!foreign || fchown(fd, nobody.uid, nobody.gid) == 0);
    close(fd);
    return made;
}

}  // namespace

TEST(NamedObjects, AnObjectInTheUsersFolderThatIsNotItsOwnIsRefused) {
    const struct {
        Crafted how;
        const char* what;
    } cases[] = {
        {Crafted::ForeignOpenToAll, "another user's object open to all"},
        {Crafted::ForeignPrivate, "another user's private object"},
        {Crafted::OwnOpenToOthers, "this user's object that others may read"},
        {Crafted::LinkToOwnObject, "a link to an object of this user"},
    };
    for (const auto& c : cases) {
        for (const char* kind : {"mutex", "map"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + kind);
            std::u16string name = Unique(kind);
            std::string object = ObjectPath(kind, name);
            std::string target = ObjectPath("target", name);
            int own = open(target.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
            ASSERT_GE(own, 0);
            ASSERT_TRUE(Craft(c.how, object, target)) << std::strerror(errno);

            bool isMutex = std::string(kind) == "mutex";
            testing::internal::CaptureStderr();
            HANDLE made = isMutex ? CreateMutexW(nullptr, FALSE, name.c_str())
                                  : CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096,
                                                       name.c_str());
            if (made && !isMutex) {
                // Before the check, the victim read the planted bytes here.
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
            unlink(object.c_str());
            close(own);
            unlink(target.c_str());
        }
    }
}

// What another user can do to the user's named objects: make, with umask 0, the lock and the
// objects under the names they once had in the shared-memory folder, and try to make them in the
// user's folder. None of it stands in the way of the user's calls, after the neighbour has gone.
TEST(NamedObjects, NothingAnotherUserMakesBlocksTheUsersObjects) {
    std::u16string name = Unique("blocked");
    const std::string flat = "/zenta-" + std::to_string(geteuid()) + "-";
    const std::string planted[] = {flat + "objects.lock", flat + win::named::ObjectName("mutex", name.c_str()),
                                   flat + win::named::ObjectName("map", name.c_str())};
    const std::string inFolder[] = {ObjectPath("mutex", name), ObjectPath("map", name)};
    for (const std::string& object : planted) shm_unlink(object.c_str());  // what earlier runs left
    ForkedChild neighbour([&](ForkedChild&) {
        if (!testing_support::BecomeNobody()) return 10;
        umask(0);
        for (const std::string& object : planted) {
            int fd = shm_open(object.c_str(), O_RDWR | O_CREAT, 0666);
            if (fd < 0) return 11;
            close(fd);
        }
        for (const std::string& object : inFolder)
            if (open(object.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666) >= 0 || errno != EACCES) return 12;
        return 0;
    });
    ASSERT_EQ(neighbour.Wait(), 0) << "10: no drop, 11: nothing planted, 12: the user's folder let it make a name";

    HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    ASSERT_NE(mutex, nullptr) << GetLastError();
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "a new mutex";
    HANDLE mutex2 = OpenMutexW(SYNCHRONIZE, FALSE, name.c_str());
    EXPECT_NE(mutex2, nullptr) << GetLastError();
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, name.c_str());
    ASSERT_NE(mapping, nullptr) << GetLastError();
    HANDLE mapping2 = OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str());
    EXPECT_NE(mapping2, nullptr) << GetLastError();
    for (HANDLE h : {mutex, mutex2, mapping, mapping2})
        if (h) CloseHandle(h);
    for (const std::string& object : planted) shm_unlink(object.c_str());
}

TEST(NamedObjects, TheObjectsLieInTheRuntimeFolderOnlyWhenItIsTheUsersOwn) {
    const testing_support::UserIds& nobody = testing_support::Nobody();
    testing_support::TempFolder tmp;
    const std::string runtime = tmp / "runtime";
    std::string fallback;  // the object folder in the user's temporary folder
    {
        ScopedEnv none("XDG_RUNTIME_DIR", std::nullopt);
        fallback = win::named::Namespace().Path();
    }
    ASSERT_FALSE(fallback.empty());
    const struct {
        const char* what;
        mode_t mode;  // 0: nothing there
        uid_t owner;
        bool link;
        bool used;
    } cases[] = {
        {"the user's own folder of mode 0700", 0700, geteuid(), false, true},
        {"the user's folder that others may enter", 0755, geteuid(), false, false},
        {"another user's folder", 0700, nobody.uid, false, false},
        {"a link to the user's own folder", 0700, geteuid(), true, false},
        {"a folder that is not there", 0, geteuid(), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string named = runtime;
        if (c.mode) {
            ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
            ASSERT_EQ(chmod(runtime.c_str(), c.mode), 0);
            ASSERT_EQ(chown(runtime.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
        }
        if (c.link) {
            named = tmp / "link";
            ASSERT_EQ(symlink(runtime.c_str(), named.c_str()), 0);
        }
        ScopedEnv env("XDG_RUNTIME_DIR", named);
        std::u16string name = Unique("where");
        testing::internal::CaptureStderr();
        HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
        const std::string told = testing::internal::GetCapturedStderr();
        ASSERT_NE(mutex, nullptr) << GetLastError();
        const std::string expected =
            (c.used ? named + "/zenta-objects" : fallback) + "/" + win::named::ObjectName("mutex", name.c_str());
        struct stat st {};
        EXPECT_EQ(lstat(expected.c_str(), &st), 0) << expected;
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_uid, geteuid());
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        if (c.used) {
            EXPECT_EQ(told, "");
        } else {
            EXPECT_EQ(expected.rfind(named, 0), std::string::npos) << "an object in the refused folder";
            EXPECT_NE(told.find("the runtime folder " + named), std::string::npos) << told;
        }
        CloseHandle(mutex);
        EXPECT_NE(access(expected.c_str(), F_OK), 0) << "gone with its last handle";
        std::filesystem::remove_all(runtime);
        unlink((tmp / "link").c_str());
    }
}

TEST(NamedObjects, AnObjectThisUserMadeIsClosedToOtherUsers) {
    std::u16string name = Unique("private");
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, name.c_str());
    ASSERT_NE(mapping, nullptr);
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    ASSERT_NE(mutex, nullptr);
    std::string objects[] = {ObjectPath("map", name), ObjectPath("mutex", name)};
    ForkedChild neighbour([&](ForkedChild&) {
        if (!testing_support::BecomeNobody()) return 10;
        for (const std::string& object : objects)
            if (int fd = open(object.c_str(), O_RDONLY); fd >= 0 || errno != EACCES) return 20;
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
    std::u16string name = Unique("behind the lock");
    constexpr int kHeldFor = 8;  // seconds: far past the wait the calls may take
    // A holder that outlived the wait was ended by its alarm; telling it to stop must not end us.
    auto oldPipe = signal(SIGPIPE, SIG_IGN);

    // This user's lock, held by a process that stopped.
    ForkedChild holder([&](ForkedChild& self) {
        alarm(kHeldFor);
        win::named::Namespace space;
        win::named::NamespaceLock held(space);
        if (!held) return 12;
        self.Signal();
        self.Await();
        return 0;
    });
    ASSERT_TRUE(holder.Await());

    // Both kinds of object go through the one lock; its wait is tried once.
    for (int call = 0; call < 2; ++call) {
        auto start = std::chrono::steady_clock::now();
        HANDLE h = call == 0 ? CreateMutexW(nullptr, FALSE, name.c_str())
                             : CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 64, name.c_str());
        EXPECT_EQ(Refusal(h), ERROR_TIMEOUT);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(kHeldFor / 2))
            << "the call waited for the holder";
    }
    holder.Signal();
    EXPECT_EQ(holder.Wait(), 0);
    HANDLE after = CreateMutexW(nullptr, FALSE, name.c_str());
    EXPECT_NE(after, nullptr) << "with the lock free again the call works";
    if (after) CloseHandle(after);
    std::string folder = win::named::Namespace().Path();
    win::named::SetNamespaceStem("zenta");
    rmdir(folder.c_str());
    signal(SIGPIPE, oldPipe);
}

TEST(FileMapping, AViewReachesOnlyAsFarAsTheMappingDoesNow) {
    std::u16string name = Unique("shrunk");
    long page = sysconf(_SC_PAGESIZE);
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 2 * page, name.c_str());
    ASSERT_NE(mapping, nullptr);
    // Cut short from outside the mapping's handle, after it was opened.
    int fd = open(ObjectPath("map", name).c_str(), O_RDWR);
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
