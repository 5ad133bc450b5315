// The user's own places under a neighbour: the temporary folder GetTempPathW answers, in a shared
// folder where another user may have made a link at a fixed name or the user's folder first, and
// the folders of a user whose environment names no home. Each test has a shared temporary folder
// of its own (TMPDIR, mode 01777 like /tmp).
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/win/DriveMap.h"
#include "platform/win/Kernel32.h"
#include "platform/win/SerialDeviceMap.h"
#include "platform/win/ShellFolders.h"
#include "support/ForkedChild.h"
#include "support/OtherUser.h"
#include "support/SquattedFolder.h"
#include "support/TempFolder.h"

using testing_support::ForkedChild;

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The folder GetTempPathW answers, as a host path ending in "/"; empty when it answers 0.
std::string TempPath() {
    char16_t buffer[MAX_PATH] = {};
    DWORD n = GetTempPathW(MAX_PATH, buffer);
    if (n == 0 || n >= MAX_PATH) return {};
    std::string host = drivemap::ToHost(std::u16string(buffer, n));
    return host.empty() || host.back() == '/' ? host : host + "/";
}

std::u16string Windows(const std::string& host) { return drivemap::ToWindows(host); }

// What a caller of the temporary folder does with a working file of a fixed name.
bool WriteFile(const std::string& host, const std::string& text) {
    HANDLE h = CreateFileW(Windows(host).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL ok = ::WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(h);
    return ok && written == text.size();
}

std::optional<std::string> ReadFile(const std::string& host) {
    HANDLE h = CreateFileW(Windows(host).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    char buffer[256];
    DWORD got = 0;
    BOOL ok = ::ReadFile(h, buffer, sizeof buffer, &got, nullptr);
    CloseHandle(h);
    if (!ok) return std::nullopt;
    return std::string(buffer, got);
}

class Environment {
public:
    void Set(const char* name, const std::string& value) {
        Keep(name);
        setenv(name, value.c_str(), 1);
    }
    void Unset(const char* name) {
        Keep(name);
        unsetenv(name);
    }
    ~Environment() {
        for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

private:
    void Keep(const char* name) {
        const char* v = std::getenv(name);
        kept_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
};

class UserTempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // A shared temporary folder like /tmp: everybody may write, nobody removes another's.
        ASSERT_EQ(chmod(shared_.path().c_str(), 01777), 0);
        env_.Set("TMPDIR", shared_.path());
        // A folder of this user's that the neighbour cannot enter, with a file the neighbour
        // would like root to overwrite.
        ASSERT_EQ(mkdir(own_.c_str(), 0700), 0);
        std::ofstream(victim_) << "the user's own file";
    }

    std::string Folder() const { return shared_ / ("zenta-" + std::to_string(geteuid()) + "-temp"); }

    testing_support::TempFolder shared_;
    Environment env_;
    const std::string own_ = shared_ / "own";
    const std::string victim_ = own_ + "/victim";
};

}  // namespace

TEST_F(UserTempFolder, InTheSharedFolderTheUserGetsAFolderOfItsOwnAndNoFixedNameOfTheNeighbours) {
    // The neighbour has put, at the fixed names of two working files, a link to the user's file
    // and a file of its own for root to read.
    const std::string folder = Folder();
    ForkedChild neighbour([&](ForkedChild& self) {
        if (!testing_support::BecomeNobody()) return 10;
        if (symlink(victim_.c_str(), (shared_ / "Temp_File.zr").c_str()) != 0) return 11;
        std::ofstream(shared_ / "Temp_Lang.zrq") << "planted by the neighbour";
        if (chmod((shared_ / "Temp_Lang.zrq").c_str(), 0666) != 0) return 12;
        self.Signal();
        self.Await();
        // What root wrote into the user's folder stays hidden from the neighbour.
        errno = 0;
        if (FILE* f = std::fopen((folder + "/Temp_File.zr").c_str(), "r")) {
            std::fclose(f);
            return 13;
        }
        return errno == EACCES ? 0 : 14;
    });
    ASSERT_TRUE(neighbour.Await()) << "the neighbour could not set up: " << neighbour.Wait();

    std::string temp = TempPath();
    EXPECT_EQ(temp, folder + "/");
    EXPECT_TRUE(WriteFile(temp + "Temp_File.zr", "the user's read-out"));
    EXPECT_EQ(Slurp(victim_), "the user's own file") << "root wrote through the neighbour's link";
    EXPECT_NE(ReadFile(temp + "Temp_Lang.zrq"), std::optional<std::string>("planted by the neighbour"))
        << "root read the neighbour's file";
    struct stat st {};
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, geteuid());
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    neighbour.Signal();
    EXPECT_EQ(neighbour.Wait(), 0) << "the neighbour could read the user's working file";
}

TEST_F(UserTempFolder, AFolderOfTheUsersNameThatIsNotItsOwnIsRefusedAndNothingIsWrittenThere) {
    using Made = testing_support::Squat;
    const std::string folder = Folder();
    const std::string theirs = shared_ / "theirs";
    for (const auto& c : testing_support::kSquattedFolders) {
        SCOPED_TRACE(c.what);
        ForkedChild neighbour([&](ForkedChild& self) {
            if (int failed = testing_support::SquatFolder(c.made, folder, theirs, own_)) return failed;
            // In a folder of its own the neighbour puts a link at a working file's name.
            if (c.made == Made::ByNeighbour && symlink(victim_.c_str(), (folder + "/Temp_File.zr").c_str()) != 0)
                return 19;
            self.Signal();
            self.Await();
            // Nothing of root's may have arrived in the neighbour's folder: it holds what the
            // neighbour put there and no more.
            if (c.made == Made::ByNeighbour) {
                struct stat st {};
                const std::string link = folder + "/Temp_File.zr";
                if (lstat(link.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || unlink(link.c_str()) != 0) return 15;
                if (rmdir(folder.c_str()) != 0) return 16;
            }
            if (c.made == Made::NeighboursLinkToItsFolder && (unlink(folder.c_str()) != 0 || rmdir(theirs.c_str()) != 0))
                return 17;
            if (c.made == Made::NeighboursLinkToOwnFolder && unlink(folder.c_str()) != 0) return 18;
            return 0;
        });
        ASSERT_TRUE(neighbour.Await()) << "the neighbour could not set up: " << neighbour.Wait();

        testing::internal::CaptureStderr();
        SetLastError(0);
        char16_t buffer[MAX_PATH] = {};
        EXPECT_EQ(GetTempPathW(MAX_PATH, buffer), 0u);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        // A caller that went on anyway would find no folder to write into.
        std::string temp = TempPath();
        EXPECT_EQ(temp, "");
        if (!temp.empty()) WriteFile(temp + "Temp_File.zr", "the user's read-out");
        std::string told = testing::internal::GetCapturedStderr();
        EXPECT_NE(told.find(folder), std::string::npos) << told;
        EXPECT_NE(told.find(c.told), std::string::npos) << told;
        EXPECT_EQ(told.find(folder), told.rfind(folder)) << "told more than once:\n" << told;
        EXPECT_EQ(Slurp(victim_), "the user's own file") << "root wrote through the neighbour's link";
        EXPECT_FALSE(std::filesystem::exists(own_ + "/Temp_File.zr")) << "root wrote through the neighbour's link";

        neighbour.Signal();
        EXPECT_EQ(neighbour.Wait(), 0) << "root wrote into the neighbour's folder";
        if (c.made == Made::OwnOpenToOthers) rmdir(folder.c_str());
        if (c.made == Made::File) unlink(folder.c_str());
        // Once nothing stands in the way the user's own folder serves again.
        EXPECT_EQ(TempPath(), folder + "/");
        ASSERT_EQ(rmdir(folder.c_str()), 0);
    }
}

TEST_F(UserTempFolder, TmpdirIsUsedAsItIsOnlyWhenItIsTheUsersPrivateFolder) {
    enum class Answer { AsItIs, FolderInIt, Refused };
    const uid_t me = geteuid();
    const struct {
        const char* what;
        std::string tmpdir;
        mode_t mode;  // 0: nothing is made there
        uid_t owner;
        Answer answer;
        DWORD error;
        const char* told;
    } cases[] = {
        {"the user's private folder", shared_ / "private", 0700, me, Answer::AsItIs, 0, ""},
        {"the same with a trailing slash", shared_ / "private/", 0700, me, Answer::AsItIs, 0, ""},
        {"the user's folder that others may read", shared_ / "readable", 0755, me, Answer::FolderInIt, 0, ""},
        {"a shared folder with the sticky bit", shared_ / "sticky", 01777, me, Answer::FolderInIt, 0, ""},
        {"a folder everybody may write, without the sticky bit", shared_ / "open", 0777, me, Answer::Refused,
         ERROR_ACCESS_DENIED, "may be written by others and has no sticky bit"},
        {"another user's folder", shared_ / "nobodys", 0755, testing_support::Nobody().uid, Answer::Refused,
         ERROR_ACCESS_DENIED, "belongs to user"},
        {"another user's private folder", shared_ / "nobodys-private", 0700, testing_support::Nobody().uid,
         Answer::Refused, ERROR_ACCESS_DENIED, "belongs to user"},
        {"a folder that is not there", shared_ / "missing", 0, me, Answer::Refused, ERROR_PATH_NOT_FOUND,
         "cannot be read"},
        {"a file", victim_, 0, me, Answer::Refused, ERROR_ACCESS_DENIED, "is not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string base = c.tmpdir;
        while (base.size() > 1 && base.back() == '/') base.pop_back();
        if (c.mode) {
            mkdir(base.c_str(), 0700);
            ASSERT_EQ(chmod(base.c_str(), c.mode), 0);
            ASSERT_EQ(chown(base.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
        }
        env_.Set("TMPDIR", c.tmpdir);
        const std::string inIt = base + "/zenta-" + std::to_string(me) + "-temp";
        testing::internal::CaptureStderr();
        SetLastError(0);
        std::string temp = TempPath();
        DWORD error = GetLastError();
        std::string told = testing::internal::GetCapturedStderr();
        switch (c.answer) {
            case Answer::AsItIs:
                EXPECT_EQ(temp, base + "/");
                EXPECT_NE(access(inIt.c_str(), F_OK), 0) << "a folder was made in the private folder";
                EXPECT_EQ(told, "");
                break;
            case Answer::FolderInIt:
                EXPECT_EQ(temp, inIt + "/");
                EXPECT_EQ(told, "");
                break;
            case Answer::Refused:
                EXPECT_EQ(temp, "");
                EXPECT_EQ(error, c.error);
                EXPECT_NE(told.find(base), std::string::npos) << told;
                EXPECT_NE(told.find(c.told), std::string::npos) << told;
                EXPECT_NE(access(inIt.c_str(), F_OK), 0) << "a folder was made where others may replace it";
                break;
        }
    }

    // The folder's name and the sizes as the platform reports them: the length without the
    // terminator, or the size needed with it when the buffer is too small.
    env_.Set("TMPDIR", shared_ / "private");
    const std::u16string expected = Windows(shared_ / "private") + u"\\";
    EXPECT_EQ(GetTempPathW(0, nullptr), expected.size() + 1);
    std::u16string small(expected.size(), u'x');
    EXPECT_EQ(GetTempPathW(static_cast<DWORD>(small.size()), small.data()), expected.size() + 1);
    char16_t buffer[MAX_PATH] = {};
    ASSERT_EQ(GetTempPathW(MAX_PATH, buffer), expected.size());
    EXPECT_EQ(std::u16string(buffer), expected);

    // Without TMPDIR the folder is the user's own in /tmp.
    env_.Unset("TMPDIR");
    EXPECT_EQ(TempPath(), "/tmp/zenta-" + std::to_string(me) + "-temp/");
}

namespace {

// A uid that the password database does not know, looked up before any child is forked.
uid_t UnknownUser() {
    static const uid_t uid = [] {
        uid_t u = 61000;
        while (u < 65000 && getpwuid(u)) ++u;
        return u;
    }();
    return uid;
}

std::string Home(const char* user) {
    const passwd* pw = getpwnam(user);
    return pw && pw->pw_dir ? pw->pw_dir : "";
}

// The host path of a shell folder; empty when the platform names none.
std::string ShellFolder(int csidl) {
    char16_t path[MAX_PATH] = {};
    HRESULT r = SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    if (r != S_OK && r != S_FALSE) return {};
    return drivemap::ToHost(path);
}

// In a child that has dropped to the user: which of the user's places differ from the expected
// ones (0 when none), each place a bit of the answer.
int PlacesDifferFrom(const std::string& home) {
    auto under = [&](const char* rest) { return home.empty() ? std::string() : home + rest; };
    std::string root;
    bool mapped = drivemap::DriveRoot(u'C', root);
    int differ = 0;
    if (mapped != !home.empty() || (mapped && root != under("/.local/share/zenta/C"))) differ |= 1;
    if (ShellFolder(CSIDL_PROFILE) != home) differ |= 2;
    if (ShellFolder(CSIDL_COMMON_DOCUMENTS) != under("/Public")) differ |= 4;
    if (ShellFolder(CSIDL_DESKTOP) != under("/Desktop")) differ |= 8;
    if (ShellFolder(CSIDL_APPDATA) != under("/.config")) differ |= 16;
    if (serialmap::MappingFile() != under("/.config/zenta/serial-ports")) differ |= 32;
    errno = 0;
    if (home.empty() && (serialmap::RegisterPort("COM5", "/dev/null", "") || errno != ENOENT)) differ |= 64;
    return differ;
}

}  // namespace

TEST(UserWithoutHome, TheUsersPlacesAreInItsHomeFromThePasswordDatabaseAndNeverInTheSharedFolder) {
    const struct {
        const char* what;
        uid_t uid;
        std::string home;  // empty: the user has none
        const char* told;
    } cases[] = {
        {"a user the password database knows", testing_support::Nobody().uid, Home("nobody"), ""},
        {"a user the password database does not know", UnknownUser(), "", "drive C: is not mapped"},
    };
    ASSERT_FALSE(cases[0].home.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int err[2];
        ASSERT_EQ(pipe(err), 0);
        ForkedChild user([&](ForkedChild&) {
            dup2(err[1], STDERR_FILENO);
            for (const char* name : {"HOME", "ZENTA_DRIVE_C", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_PUBLICSHARE_DIR",
                                     "XDG_DESKTOP_DIR", "ZENTA_SERIAL_MAP"})
                unsetenv(name);
            const testing_support::UserIds& nobody = testing_support::Nobody();
            if (setgroups(0, nullptr) != 0 || setresgid(nobody.gid, nobody.gid, nobody.gid) != 0 ||
                setresuid(c.uid, c.uid, c.uid) != 0)
                return 128;  // above every answer of the places
            return PlacesDifferFrom(c.home);
        });
        close(err[1]);
        EXPECT_EQ(user.Wait(), 0) << "places that differ (bits: drive C:, profile, common documents, desktop, "
                                     "application data, serial map, registering a port)";
        std::string told;
        char buffer[512];
        for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) told.append(buffer, static_cast<size_t>(n));
        close(err[0]);
        if (*c.told) {
            EXPECT_NE(told.find(c.told), std::string::npos) << told;
        } else {
            EXPECT_EQ(told, "");
        }
    }
}
