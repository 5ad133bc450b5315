// The one way the stand-ins replace their own files (ini files, registry hives, the serial device
// map): all or nothing, refused as the platform refuses an in-place write, no temporary left.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/FileReplace.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Profile.h"
#include "platform/win/Registry.h"
#include "platform/win/SerialDeviceMap.h"
#include "support/ForkedChild.h"
#include "support/TempFolder.h"

namespace {

using testing_support::ForkedChild;
using testing_support::TempFolder;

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

}  // namespace
