// The one way the stand-ins replace their own files (ini files, registry hives, the serial device
// map): all or nothing, refused as the platform refuses an in-place write, no temporary left; the
// file keeps what it had, whatever its name, and a temporary of a writer that was killed goes.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/CodePage.h"
#include "platform/win/FileReplace.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Profile.h"
#include "platform/win/Registry.h"
#include "platform/win/SerialDeviceMap.h"
#include "support/FileBytes.h"
#include "support/ForkedChild.h"
#include "support/OtherUser.h"
#include "support/TempFolder.h"

namespace {

using testing_support::ForkedChild;
using testing_support::OtherUser;
using testing_support::TempFolder;
using testing_support::WriteBytes;

std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

mode_t ModeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(FileReplace, ReplacesWholeAndKeepsThePermissions) {
    TempFolder tmp;
    std::string f = tmp / "a.ini";
    ASSERT_EQ(win::ReplaceFileContent(f, "new file"), ERROR_SUCCESS);
    EXPECT_EQ(Content(f), "new file");
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(ModeOf(f), 0666 & ~mask);
    chmod(f.c_str(), 0640);
    ASSERT_EQ(win::ReplaceFileContent(f, "second"), ERROR_SUCCESS);
    EXPECT_EQ(Content(f), "second");
    EXPECT_EQ(ModeOf(f), 0640u);
    EXPECT_EQ(Names(tmp.path()), std::vector<std::string>{"a.ini"});
}

TEST(FileReplace, RefusesAsAnInPlaceWriteIsRefused) {
    TempFolder tmp;
    std::ofstream(tmp / "ro.ini") << "old";
    ASSERT_TRUE(SetFileAttributesW(u"C:\\ro.ini", FILE_ATTRIBUTE_READONLY));
    std::ofstream(tmp / "held.ini") << "old";
    std::filesystem::create_directory(tmp / "dir.ini");
    HANDLE denyWrite = CreateFileW(u"C:\\held.ini", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(denyWrite, INVALID_HANDLE_VALUE);
    struct Case {
        std::string path;
        DWORD error;
    } cases[] = {
        {tmp / "ro.ini", ERROR_ACCESS_DENIED},
        {tmp / "dir.ini", ERROR_ACCESS_DENIED},
        {tmp / "held.ini", ERROR_SHARING_VIOLATION},
        {tmp / "missing/a.ini", ERROR_PATH_NOT_FOUND},
        {"", ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(win::ReplaceFileContent(c.path, "new"), c.error);
        EXPECT_EQ(GetLastError(), c.error);
    }
    CloseHandle(denyWrite);
    EXPECT_EQ(Content(tmp / "ro.ini"), "old");
    EXPECT_EQ(Content(tmp / "held.ini"), "old");
    EXPECT_EQ(Names(tmp.path()), (std::vector<std::string>{"dir.ini", "held.ini", "ro.ini"}));

    // Others that let it write do not stand in the way.
    HANDLE shared = CreateFileW(u"C:\\held.ini", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(win::ReplaceFileContent(tmp / "held.ini", "new"), ERROR_SUCCESS);
    CloseHandle(shared);
    EXPECT_EQ(Content(tmp / "held.ini"), "new");
}

// A write that fails half-way (the file size limit here, a full disk in life) leaves the old
// file and no temporary, whichever stand-in writes.
TEST(FileReplace, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    TempFolder tmp;
    std::string old(64, 'o');
    struct Writer {
        const char* name;
        bool (*write)(const TempFolder&);
    } writers[] = {
        {"helper", [](const TempFolder& t) { return win::ReplaceFileContent(t / "f", std::string(4096, 'n')) == 0; }},
        {"profile",
         [](const TempFolder&) {
             return WritePrivateProfileStringW(u"S", u"k", std::u16string(4096, u'n').c_str(), u"C:\\f") != FALSE;
         }},
        {"serial map",
         [](const TempFolder& t) {
             setenv("ZENTA_SERIAL_MAP", (t / "f").c_str(), 1);
             return serialmap::RegisterPort("COM9", "/dev/" + std::string(4000, 'n'), "");
         }},
        {"registry",
         [](const TempFolder& t) {
             setenv("ZENTA_REGISTRY_DIR", t.path().c_str(), 1);
             std::rename((t / "f").c_str(), (t / "HKEY_CURRENT_USER.json").c_str());
             // One key, deep enough that the hive's text passes the limit.
             std::u16string deep = u"Software";
             for (int i = 0; i < 40; ++i) deep += u"\\Level";
             HKEY k;
             bool ok = RegCreateKeyExW(HKEY_CURRENT_USER, deep.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                                       nullptr) == ERROR_SUCCESS;
             if (ok) RegCloseKey(k);
             std::rename((t / "HKEY_CURRENT_USER.json").c_str(), (t / "f").c_str());
             return ok;
         }},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        std::ofstream(tmp / "f", std::ios::trunc) << old;
        ForkedChild child([&](ForkedChild&) {
            std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
            struct rlimit limit = {1024, 1024};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
            return w.write(tmp) ? 1 : 0;
        });
        ASSERT_TRUE(child.Started());
        EXPECT_EQ(child.Wait(), 0) << "the write fails";
        EXPECT_EQ(Content(tmp / "f"), old);
        std::vector<std::string> left = Names(tmp.path());
        left.erase(std::remove_if(left.begin(), left.end(),
                                  [](const std::string& n) { return n.size() > 5 && n.substr(n.size() - 5) == ".lock"; }),
                   left.end());
        EXPECT_EQ(left, std::vector<std::string>{"f"});
    }
}

// The raw access list that lets the owner and one other user read and write, the owner's group
// and everybody else read (the layout of system.posix_acl_access).
std::string AccessListLettingWrite(uid_t user) {
    auto entry = [](uint16_t tag, uint16_t perm, uint32_t id) {
        char bytes[8];
        std::memcpy(bytes, &tag, 2);
        std::memcpy(bytes + 2, &perm, 2);
        std::memcpy(bytes + 4, &id, 4);
        return std::string(bytes, 8);
    };
    const uint32_t version = 2, none = 0xFFFFFFFF;
    std::string acl(reinterpret_cast<const char*>(&version), 4);
    acl += entry(0x01, 6, none);  // the owner
    acl += entry(0x02, 6, user);  // the other user
    acl += entry(0x04, 4, none);  // the owner's group
    acl += entry(0x10, 6, none);  // the mask
    acl += entry(0x20, 4, none);  // everybody else
    return acl;
}

// Every extended attribute of the file with its value, the access list among them.
std::map<std::string, std::string> Attributes(const std::string& path) {
    std::map<std::string, std::string> out;
    char names[4096];
    ssize_t n = listxattr(path.c_str(), names, sizeof names);
    for (const char* name = names; n > 0 && name < names + n; name += std::strlen(name) + 1) {
        char value[4096];
        ssize_t v = getxattr(path.c_str(), name, value, sizeof value);
        out[name] = v < 0 ? std::string("unreadable") : std::string(value, static_cast<size_t>(v));
    }
    return out;
}

struct stat StatOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st;
}

// A section of a hundred keys, as a settings file that has grown.
std::string HundredKeys(const std::string& first = "value 1") {
    std::string text = "[S]\r\nk1=" + first + "\r\n";
    for (int i = 2; i <= 100; ++i) text += "k" + std::to_string(i) + "=value " + std::to_string(i) + "\r\n";
    return text;
}

TEST(FileReplace, AWriteKeepsTheFilesAccessListItsAttributesAndItsInode) {
    if (!OtherUser::Possible()) GTEST_SKIP() << "needs root to become another user";
    const OtherUser other;
    const struct {
        const char* what;
        std::map<std::string, std::string> attributes;
        bool otherMayWrite;
    } cases[] = {
        {"an access list that lets another user write", {{"system.posix_acl_access", AccessListLettingWrite(other.uid)}},
         true},
        {"attributes of users and programs", {{"user.origin", "sent by the office"}, {"user.checked", "2024-05-01"}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        testing_support::OpenToOthers(tmp.path());
        const std::string file = tmp / "s.ini";
        WriteBytes(file, "[S]\r\nold=1\r\n");
        ASSERT_EQ(chmod(file.c_str(), 0644), 0);
        for (const auto& [name, value] : c.attributes)
            if (setxattr(file.c_str(), name.c_str(), value.data(), value.size(), 0) != 0)
                GTEST_SKIP() << "the test folder's file system keeps no " << name << ": " << std::strerror(errno);
        const std::map<std::string, std::string> had = Attributes(file);
        const struct stat before = StatOf(file);

        ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"root", u"C:\\s.ini"));
        EXPECT_EQ(Content(file), "[S]\r\nold=1\r\nk=root\r\n");
        EXPECT_EQ(Attributes(file), had);
        EXPECT_EQ(StatOf(file).st_ino, before.st_ino) << "the same file";
        EXPECT_EQ(StatOf(file).st_mode, before.st_mode);

        // The user whom the access list lets write still may.
        ForkedChild user([&](ForkedChild&) {
            if (!other.Become()) return 100;
            return WritePrivateProfileStringW(u"S", u"o", u"other", u"C:\\s.ini") ? 0 : 1;
        });
        EXPECT_EQ(user.Wait(), c.otherMayWrite ? 0 : 1);
        EXPECT_EQ(Content(file), c.otherMayWrite ? "[S]\r\nold=1\r\nk=root\r\no=other\r\n" : "[S]\r\nold=1\r\nk=root\r\n");
        EXPECT_EQ(Attributes(file), had);
        EXPECT_EQ(StatOf(file).st_ino, before.st_ino);
        EXPECT_EQ(Names(tmp.path()), std::vector<std::string>{"s.ini"});
    }
}

// How a file is made so that its write takes one road or the other, and who writes it: root, or
// the other user.
struct Road {
    const char* what;
    bool byOther;
    bool (*make)(const std::string& folder, const OtherUser& other);
};

const Road kRoads[] = {
    {"a plain file, replaced by rename", false, [](const std::string&, const OtherUser&) { return true; }},
    {"in place: a second hard link", false,
     [](const std::string& folder, const OtherUser&) {
         return link((folder + "/s.ini").c_str(), (folder + "/other.ini").c_str()) == 0;
     }},
    {"in place: an access list", false,
     [](const std::string& folder, const OtherUser& other) {
         std::string acl = AccessListLettingWrite(other.uid);
         return setxattr((folder + "/s.ini").c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
     }},
    {"in place: the writer's file in a folder it may not write", true,
     [](const std::string& folder, const OtherUser& other) {
         return chown((folder + "/s.ini").c_str(), other.uid, other.gid) == 0 && chmod(folder.c_str(), 0755) == 0;
     }},
    {"in place: another's file that the writer may write", true,
     [](const std::string& folder, const OtherUser&) {
         return chmod((folder + "/s.ini").c_str(), 0666) == 0 && chmod(folder.c_str(), 0777) == 0;
     }},
};

enum class Failure { kSizeLimit, kFullDisk };

// In a child: makes the file of a hundred keys on its road in `folder` (on a small file system of
// its own, filled up, for a full disk), then changes its first key to a value far too long for
// what is left and checks that the failed write left the file as it was. 0 when it did; 77 when
// no file system can be mounted here.
int FailedWriteOnRoad(const Road& road, Failure failure, const std::string& folder) {
    const OtherUser other;
    if (failure == Failure::kFullDisk &&
        (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
         mount("zenta-test", folder.c_str(), "tmpfs", 0, "size=64k") != 0))
        return 77;
    const std::string file = folder + "/s.ini";
    const std::string old = HundredKeys();
    WriteBytes(file, old);
    if (Content(file) != old || !road.make(folder, other)) return 10;
    std::vector<std::string> names = Names(folder);
    if (failure == Failure::kFullDisk) {
        std::ofstream fill(folder + "/fill", std::ios::binary);
        std::string page(4096, 'f');
        while (fill.write(page.data(), static_cast<std::streamsize>(page.size())) && fill.flush()) {}
        names = Names(folder);
    }
    const ino_t inode = StatOf(file).st_ino;
    if (road.byOther && !other.Become()) return 11;
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
    rlimit limit{static_cast<rlim_t>(old.size() + 512), static_cast<rlim_t>(old.size() + 512)};
    if (failure == Failure::kSizeLimit && setrlimit(RLIMIT_FSIZE, &limit) != 0) return 12;
    const std::u16string value(8000, u'n');
    if (WritePrivateProfileStringW(u"S", u"k1", value.c_str(), u"C:\\cfg\\s.ini")) return 1;
    if (Content(file) != old) return 2;
    if (Names(folder) != names) return 3;
    if (StatOf(file).st_ino != inode) return 4;
    return 0;
}

void ExpectFailedWritesLeaveTheFile(Failure failure) {
    for (const Road& road : kRoads) {
        SCOPED_TRACE(road.what);
        TempFolder tmp;
        testing_support::OpenToOthers(tmp.path());
        const std::string folder = tmp / "cfg";
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        ForkedChild writer([&](ForkedChild&) { return FailedWriteOnRoad(road, failure, folder); });
        EXPECT_EQ(writer.Wait(), 0) << "1: the write answered success, 2: the file's bytes changed, 3: a name came "
                                       "or went in its folder, 4: it is another file, 10-12: no setup";
    }
}

TEST(FileReplace, AWriteThatFailsUnderASizeLimitLeavesTheFileAsItWasOnEitherRoad) {
    if (!OtherUser::Possible()) GTEST_SKIP() << "needs root to become another user";
    ExpectFailedWritesLeaveTheFile(Failure::kSizeLimit);
}

TEST(FileReplace, AWriteThatFailsOnAFullDiskLeavesTheFileAsItWasOnEitherRoad) {
    if (!OtherUser::Possible()) GTEST_SKIP() << "needs root to become another user";
    TempFolder probe;
    ForkedChild mounter([&](ForkedChild&) {
        return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                       mount("zenta-test", probe.path().c_str(), "tmpfs", 0, "size=64k") == 0
                   ? 0
                   : 1;
    });
    if (mounter.Wait() != 0) GTEST_SKIP() << "no small file system can be mounted here (needs CAP_SYS_ADMIN)";
    ExpectFailedWritesLeaveTheFile(Failure::kFullDisk);
}

// A name of the given letters followed by ".ini", in UTF-16 for the platform.
std::u16string NameOf(char16_t letter, size_t count) { return std::u16string(count, letter) + u".ini"; }

TEST(FileReplace, EveryNameAFileMayHaveCanBeWritten) {
    const struct {
        const char* what;
        std::u16string name;
        size_t bytes;  // of its UTF-8 on the disk
    } cases[] = {
        {"247 bytes", NameOf(u'a', 243), 247},
        {"255 bytes, the longest", NameOf(u'a', 251), 255},
        {"125 Cyrillic letters", NameOf(u'\u0416', 125), 254},
        {"125 Greek letters", NameOf(u'\u03A9', 125), 254},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        const std::string name = codepage::Utf16ToUtf8(c.name);
        ASSERT_EQ(name.size(), c.bytes);
        const std::u16string file = u"C:\\" + c.name;
        // Made anew, then replaced.
        for (const char16_t* value : {u"first", u"second"}) {
            SetLastError(0);
            EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"k", value, file.c_str())) << GetLastError();
            char16_t read[32] = {};
            GetPrivateProfileStringW(u"S", u"k", u"", read, 32, file.c_str());
            EXPECT_EQ(std::u16string(read), value);
        }
        EXPECT_EQ(Names(tmp.path()), std::vector<std::string>{name});
    }
}

// What stopped a writer while it wrote its temporary: the limit on file size, at which it was
// killed (SIGXFSZ), or held (the signal's handler waits for the parent) while still alive.
ForkedChild* gHeldWriter = nullptr;

void HoldWriter(int) {
    gHeldWriter->Signal();
    gHeldWriter->Await();
}

TEST(FileReplace, ATemporaryOfAWriterThatIsGoneIsRemovedByTheNextWriteAndALiveOnesIsNot) {
    const struct {
        const char* what;
        std::u16string name;
        bool killed;
    } cases[] = {
        {"a killed writer", u"s.ini", true},
        {"a killed writer of the longest Cyrillic name", NameOf(u'\u0416', 125), true},
        {"a live writer", u"s.ini", false},
        {"a live writer of the longest Cyrillic name", NameOf(u'\u0416', 125), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        const std::string name = codepage::Utf16ToUtf8(c.name);
        const std::string file = tmp / name;
        WriteBytes(file, "old");
        ForkedChild writer([&](ForkedChild& self) {
            gHeldWriter = &self;
            std::signal(SIGXFSZ, c.killed ? SIG_DFL : HoldWriter);
            rlimit noCore{0, 0}, limit{1024, 1024};
            if (setrlimit(RLIMIT_CORE, &noCore) != 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
            return win::ReplaceFileContent(file, std::string(4096, 'c')) != ERROR_SUCCESS ? 0 : 1;
        });
        if (c.killed) {
            EXPECT_EQ(writer.Wait(), -1) << "the writer was not killed";
        } else {
            ASSERT_TRUE(writer.Await()) << "the writer did not reach the limit";
        }
        // Its temporary is there: a name of the file's, no longer than a name may be, in UTF-8.
        std::vector<std::string> left = Names(tmp.path());
        ASSERT_EQ(left.size(), 2u);
        const std::string temp = left[0] == name ? left[1] : left[0];
        EXPECT_LE(temp.size(), static_cast<size_t>(NAME_MAX));
        EXPECT_EQ(codepage::Utf16ToUtf8(codepage::Utf8ToUtf16(temp)), temp) << "cut inside a character";
        const size_t begins = std::min<size_t>(name.size(), 20);
        EXPECT_EQ(temp.compare(0, begins, name, 0, begins), 0) << temp;

        ASSERT_EQ(win::ReplaceFileContent(file, "next"), ERROR_SUCCESS);
        EXPECT_EQ(Content(file), "next");
        EXPECT_EQ(Names(tmp.path()), c.killed ? std::vector<std::string>{name} : left);
        if (!c.killed) {
            writer.Signal();
            EXPECT_EQ(writer.Wait(), 0);
            EXPECT_EQ(Names(tmp.path()), std::vector<std::string>{name}) << "the live writer cleans up after itself";
            EXPECT_EQ(Content(file), "next");
        }
    }
}

}  // namespace
