// What a write through the private-profile functions does to the settings file itself: the file
// stays what it is (its links, owner, mode), it is written in place where the platform would,
// and two processes writing one file lose nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/IniFiles.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Profile.h"
#include "support/FileBytes.h"
#include "support/ForkedChild.h"
#include "support/OtherUser.h"
#include "support/TempFolder.h"

namespace {

using testing_support::ForkedChild;
using testing_support::OtherUser;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

std::u16string Get(const char16_t* section, const char16_t* key, const char16_t* file) {
    std::u16string buf(256, u'\0');
    DWORD n = GetPrivateProfileStringW(section, key, u"", buf.data(), 256, file);
    return buf.substr(0, n);
}

struct stat StatOf(const std::string& path, bool follow = true) {
    struct stat st = {};
    if (follow)
        ::stat(path.c_str(), &st);
    else
        ::lstat(path.c_str(), &st);
    return st;
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Each case makes "C:\s.ini" (and whatever stands behind it), writes a key through it, reads the
// key back through it and looks at the file that holds the bytes.
TEST(ProfileFiles, AWriteKeepsTheFileWhatItIs) {
    const OtherUser other;
    const struct {
        const char* what;
        std::function<void(const TempFolder&)> make;
        const char* holder;  // the file that must hold the bytes afterwards
        std::function<void(const TempFolder&)> check;
    } cases[] = {
        {"link to a file in another folder",
         [](const TempFolder& t) {
             std::filesystem::create_directory(t / "real");
             WriteBytes(t / "real/s.ini", "[S]\r\nold=1\r\n");
             std::filesystem::create_symlink(t / "real/s.ini", t / "s.ini");
         },
         "real/s.ini",
         [](const TempFolder& t) {
             EXPECT_TRUE(std::filesystem::is_symlink(t / "s.ini")) << "the link stays a link";
             EXPECT_EQ(Names(t.path()), (std::vector<std::string>{"real", "s.ini"})) << "no copy beside it";
         }},
        {"relative link to a relative link",
         [](const TempFolder& t) {
             std::filesystem::create_directory(t / "real");
             WriteBytes(t / "real/s.ini", "[S]\r\nold=1\r\n");
             std::filesystem::create_symlink("s.ini", t / "real/middle.ini");
             std::filesystem::create_symlink("real/middle.ini", t / "s.ini");
         },
         "real/s.ini",
         [](const TempFolder& t) {
             EXPECT_TRUE(std::filesystem::is_symlink(t / "s.ini"));
             EXPECT_TRUE(std::filesystem::is_symlink(t / "real/middle.ini"));
         }},
        {"link to a file not made yet",
         [](const TempFolder& t) {
             std::filesystem::create_directory(t / "real");
             std::filesystem::create_symlink(t / "real/s.ini", t / "s.ini");
         },
         "real/s.ini", [](const TempFolder& t) { EXPECT_TRUE(std::filesystem::is_symlink(t / "s.ini")); }},
        {"second hard link",
         [](const TempFolder& t) {
             WriteBytes(t / "s.ini", "[S]\r\nold=1\r\n");
             std::filesystem::create_hard_link(t / "s.ini", t / "other.ini");
         },
         "other.ini",
         [](const TempFolder& t) {
             EXPECT_EQ(StatOf(t / "s.ini").st_ino, StatOf(t / "other.ini").st_ino) << "still one file";
             EXPECT_EQ(StatOf(t / "s.ini").st_nlink, 2u);
         }},
        {"a user's file, written by root",
         [&](const TempFolder& t) {
             WriteBytes(t / "s.ini", "[S]\r\nold=1\r\n");
             ASSERT_EQ(::chown((t / "s.ini").c_str(), other.uid, other.gid), 0);
             ASSERT_EQ(::chmod((t / "s.ini").c_str(), 0600), 0);
         },
         "s.ini",
         [&](const TempFolder& t) {
             struct stat st = StatOf(t / "s.ini");
             EXPECT_EQ(st.st_uid, other.uid) << "the user keeps the file";
             EXPECT_EQ(st.st_gid, other.gid);
             EXPECT_EQ(st.st_mode & 07777, 0600u);
         }},
        {"a file of mode 0640",
         [](const TempFolder& t) {
             WriteBytes(t / "s.ini", "[S]\r\nold=1\r\n");
             ASSERT_EQ(::chmod((t / "s.ini").c_str(), 0640), 0);
         },
         "s.ini", [](const TempFolder& t) { EXPECT_EQ(StatOf(t / "s.ini").st_mode & 07777, 0640u); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        c.make(tmp);
        bool existed = std::filesystem::exists(tmp / c.holder);
        ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"new", u"C:\\s.ini"));
        EXPECT_EQ(Get(u"S", u"k", u"C:\\s.ini"), u"new");
        EXPECT_EQ(ReadBytes(tmp / c.holder), existed ? "[S]\r\nold=1\r\nk=new\r\n" : "[S]\r\nk=new\r\n");
        c.check(tmp);
        // The same through the update of TIniFile and through TMemIniFile.
        TIniFile ini(u"C:\\s.ini");
        ini.BeginUpdate();
        ini.WriteString(u"S", u"u", u"1");
        ini.EndUpdate();
        TMemIniFile mem(u"C:\\s.ini");
        mem.WriteString(u"S", u"m", u"2");
        mem.UpdateFile();
        EXPECT_EQ(ReadBytes(tmp / c.holder), existed ? "[S]\r\nold=1\r\nk=new\r\nu=1\r\nm=2\r\n" : "[S]\r\nk=new\r\nu=1\r\nm=2\r\n");
        c.check(tmp);
    }
}

// Root follows a link to write its target only when the link is its own or the target's owner's:
// another user's link to root's file is refused, and both stay as they were.
TEST(ProfileFiles, ALinkIsFollowedOnlyWhenItsOwnerCouldWriteTheTarget) {
    const OtherUser other;
    const struct {
        const char* what;
        bool usersLink, usersFile;
        bool written;
    } cases[] = {
        {"another user's link to root's file", true, false, false},
        {"a user's link to his own file", true, true, true},
        {"root's link to a user's file", false, true, true},
        {"root's link to its own file", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        std::filesystem::create_directory(tmp / "real");
        WriteBytes(tmp / "real/s.ini", "[S]\r\nold=1\r\n");
        std::filesystem::create_symlink(tmp / "real/s.ini", tmp / "s.ini");
        ASSERT_EQ(::chown((tmp / "real/s.ini").c_str(), c.usersFile ? other.uid : 0, c.usersFile ? other.gid : 0), 0);
        ASSERT_EQ(::lchown((tmp / "s.ini").c_str(), c.usersLink ? other.uid : 0, c.usersLink ? other.gid : 0), 0);
        SetLastError(0);
        EXPECT_EQ(WritePrivateProfileStringW(u"S", u"k", u"new", u"C:\\s.ini"), c.written ? TRUE : FALSE);
        EXPECT_EQ(GetLastError(), c.written ? ERROR_SUCCESS : ERROR_ACCESS_DENIED);
        EXPECT_EQ(ReadBytes(tmp / "real/s.ini"), c.written ? "[S]\r\nold=1\r\nk=new\r\n" : "[S]\r\nold=1\r\n");
        EXPECT_TRUE(std::filesystem::is_symlink(tmp / "s.ini"));
        EXPECT_EQ(StatOf(tmp / "real/s.ini").st_uid, c.usersFile ? other.uid : 0u);
    }
}

// A user who is not root writes where the platform lets him: his file in a folder he may not
// write (in place, as the platform writes), a file of his group that stays its owner's; and not
// where it does not: another's file he may not write, in a folder he may.
TEST(ProfileFiles, AnotherUserWritesWhereThePlatformLetsHim) {
    if (!OtherUser::Possible()) GTEST_SKIP() << "needs root to become another user";
    const OtherUser other;
    const struct {
        const char* what;
        mode_t folderMode;
        bool usersFile;  // else root's, of the user's group
        mode_t fileMode;
        DWORD error;  // what the write answers
    } cases[] = {
        {"his file in a folder he may not write", 0755, true, 0644, ERROR_SUCCESS},
        {"his group's file, kept by its owner", 0777, false, 0664, ERROR_SUCCESS},
        {"another's file he may not write", 0777, false, 0644, ERROR_ACCESS_DENIED},
        {"another's file in a folder he may not write", 0755, false, 0644, ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        const std::string folder = tmp / "cfg", file = folder + "/s.ini";
        std::filesystem::create_directory(folder);
        ASSERT_EQ(::chmod(tmp.path().c_str(), 0755), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        WriteBytes(file, "[S]\r\nold=1\r\n");
        ASSERT_EQ(::chown(file.c_str(), c.usersFile ? other.uid : 0, other.gid), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
        const struct stat before = StatOf(file);
        ForkedChild child([&](ForkedChild&) {
            if (!other.Become()) return 100;
            BOOL ok = WritePrivateProfileStringW(u"S", u"k", u"new", u"C:\\cfg\\s.ini");
            DWORD e = ok ? ERROR_SUCCESS : GetLastError();
            if (e != c.error) return 1;
            if (ok && Get(u"S", u"k", u"C:\\cfg\\s.ini") != u"new") return 2;
            return 0;
        });
        ASSERT_TRUE(child.Started());
        EXPECT_EQ(child.Wait(), 0);
        const struct stat after = StatOf(file);
        EXPECT_EQ(ReadBytes(file), c.error == ERROR_SUCCESS ? "[S]\r\nold=1\r\nk=new\r\n" : "[S]\r\nold=1\r\n");
        EXPECT_EQ(after.st_uid, before.st_uid) << "the owner stays";
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(Names(folder), std::vector<std::string>{"s.ini"}) << "no temporary left";
    }
}

// Two processes, each writing keys of its own into one file at the same time: every key of both
// is in the file afterwards, and every write answered success.
TEST(ProfileFiles, TwoProcessesWritingOneFileLoseNothing) {
    TempFolder tmp;
    constexpr int kEach = 300;
    auto writeAll = [](const std::u16string& who) {
        bool ok = true;
        for (int i = 0; i < kEach; ++i) {
            std::string n = std::to_string(i);
            std::u16string key = who + std::u16string(n.begin(), n.end());
            ok = WritePrivateProfileStringW(u"S", key.c_str(), who.c_str(), u"C:\\two.ini") && ok;
        }
        return ok;
    };
    ForkedChild child([&](ForkedChild& self) {
        self.Signal();
        self.Await();
        return writeAll(u"child") ? 0 : 1;
    });
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.Await());
    ASSERT_TRUE(child.Signal());
    EXPECT_TRUE(writeAll(u"parent"));
    ASSERT_EQ(child.Wait(), 0);
    int found = 0;
    for (const std::u16string who : {u"child", u"parent"})
        for (int i = 0; i < kEach; ++i) {
            std::string n = std::to_string(i);
            found += Get(u"S", (who + std::u16string(n.begin(), n.end())).c_str(), u"C:\\two.ini") == who;
        }
    EXPECT_EQ(found, 2 * kEach);
    std::string bytes = ReadBytes(tmp / "two.ini");
    size_t lines = 0;
    for (size_t at = 0; (at = bytes.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    EXPECT_EQ(lines, 1u + 2 * kEach) << "one header, each key once";
    EXPECT_EQ(Names(tmp.path()), std::vector<std::string>{"two.ini"});
}

}  // namespace
