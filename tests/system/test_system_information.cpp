// Who and where the program runs, against what the system itself says: the logon name, the host
// name, the memory status, and the user's shell folders as the registry records them.
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <string>

#include "baselib/system/Win_sys_utilitiesa.h"
#include "baselib/system/Win_sys_utilitiesw.h"
#include "platform/win/CodePage.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Registry.h"
#include "platform/win/ShellFolders.h"

namespace {

// The registry key that the shell folder functions under test read; the tests write their values
// here first.
constexpr const char16_t* kKey = u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

void SetShellFolder(const char16_t* name, const std::u16string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size is in bytes and includes the zero: "D:\Music" has 8 characters, so 9 units of 2
    // bytes make 18.
    ASSERT_EQ(RegSetValueExW(key, name, 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>((value.size() + 1) * sizeof(char16_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// Cuts the name at its first dot, so "box.lan" gives "box". Without a dot find returns npos and
// substr keeps the whole name. The buffer starts zeroed and its last byte is never offered, so the
// text always ends.
std::string Host() {
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    std::string host(name);
    return host.substr(0, host.find('.'));
}

}  // namespace

TEST(SystemInformation, NamesAreTheSystemsOwn) {
    std::string logon = getpwuid(geteuid())->pw_name;
    EXPECT_EQ(codepage::Utf16ToUtf8(WIN::GetUserNameW().c_str()), logon);
    EXPECT_EQ(codepage::Utf16ToUtf8(WIN::GetUserNameWTLE().c_str()), logon);
    EXPECT_EQ(std::string(WIN::GetUserNameA().c_str()), logon);
    // The starting text shows that the call really overwrites the string passed in.
    AnsiString viaReference("unchanged");
    EXPECT_TRUE(WIN::GetUserNameW(viaReference));
    EXPECT_EQ(std::string(viaReference.c_str()), logon);

    EXPECT_EQ(codepage::Utf16ToUtf8(WIN::GetComputerNameW().c_str()), Host());
    // The ANSI form gives the NetBIOS name, which has at most 15 characters and is in capitals,
    // unlike the wide form checked above.
    std::string netbios = Host().substr(0, 15);
    for (char& c : netbios) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(std::string(WIN::GetComputerNameA().c_str()), netbios);

    EXPECT_TRUE(WIN::IsNT());
    EXPECT_TRUE(WIN::IsVista());
}

TEST(SystemInformation, TheDomainComesFromItsVariableOnly) {
    unsetenv("USERDNSDOMAIN");
    UnicodeString domain(u"kept");
    EXPECT_FALSE(WIN::GetDomainName(domain));
    // On failure the caller's string stays as it was. A variable that is set but empty counts as a
    // failure too.
    EXPECT_EQ(domain, UnicodeString(u"kept"));
    EXPECT_TRUE(WIN::GetDomainNameW().IsEmpty());
    setenv("USERDNSDOMAIN", "", 1);
    EXPECT_FALSE(WIN::GetDomainName(domain));
    setenv("USERDNSDOMAIN", "CORP.EXAMPLE", 1);
    EXPECT_TRUE(WIN::GetDomainName(domain));
    EXPECT_EQ(domain, UnicodeString(u"CORP.EXAMPLE"));
    unsetenv("USERDNSDOMAIN");
}

TEST(SystemInformation, ShellFoldersExpandOnlyTheProfilePlaceholderAndMatchTheNameExactly) {
    char16_t profile[MAX_PATH] = {};
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, 0, profile), S_OK);
    SetShellFolder(u"Desktop", u"%USERPROFILE%\\Desktop");
    // Only %USERPROFILE% is replaced, so this value must come back with its placeholder.
    SetShellFolder(u"Personal", u"%OneDrive%\\Documents");
    SetShellFolder(u"Music", u"D:\\Music");

    EXPECT_EQ(WIN::GetUserShellFolderPathW(u"Desktop"), UnicodeString(profile) + u"\\Desktop");
    // Registry value names normally ignore case, but this lookup does not.
    EXPECT_TRUE(WIN::GetUserShellFolderPathW(u"desktop").IsEmpty());
    EXPECT_EQ(WIN::GetUserShellFolderPathW(u"Personal"), UnicodeString(u"%OneDrive%\\Documents"));
    EXPECT_EQ(WIN::GetUserShellFolderPathW(u"Music"), UnicodeString(u"D:\\Music"));
    EXPECT_TRUE(WIN::GetUserShellFolderPathW(u"Nothing").IsEmpty());
    EXPECT_TRUE(WIN::GetUserShellFolderPathW(nullptr).IsEmpty());
    EXPECT_EQ(std::string(WIN::GetUserShellFolderPathA("Music").c_str()), "D:\\Music");

    // A profile the process environment names wins over the one of the session.
    setenv("USERPROFILE", "C:\\Users\\Tester", 1);
    EXPECT_EQ(WIN::GetUserShellFolderPathW(u"Desktop"), UnicodeString(u"C:\\Users\\Tester\\Desktop"));
    // Removed again so that later tests see the profile of the session.
    unsetenv("USERPROFILE");
}

TEST(SystemInformation, MemoryStatusIsTheMachines) {
    MEMORYSTATUSEX status{};
    WIN::GlobalMemoryStatus(status);
    struct sysinfo info {};
    ASSERT_EQ(sysinfo(&info), 0);
    // The structure was passed in zeroed, so the wrapper has filled in the size: two 4-byte and
    // seven 8-byte fields make 64.
    EXPECT_EQ(status.dwLength, 64u);
    // The system counts memory in blocks of mem_unit bytes; the cast widens the number before the
    // multiplication.
    EXPECT_EQ(status.ullTotalPhys, static_cast<uint64_t>(info.totalram) * info.mem_unit);
    EXPECT_GT(status.ullAvailPhys, 0u);
    EXPECT_LE(status.ullAvailPhys, status.ullTotalPhys);
    EXPECT_LE(status.dwMemoryLoad, 100u);

    MEMORYSTATUSEX wrongSize{};
    // The function itself checks the size it is given and refuses any call with a wrong one.
    wrongSize.dwLength = 32;
    EXPECT_FALSE(GlobalMemoryStatusEx(&wrongSize));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(SystemInformation, EnvironmentNamesCompareWithoutCase) {
    setenv("ZENTA_CASE_PROBE", "value", 1);
    char16_t buffer[64] = {};
    // The result counts the characters of "value" without the zero.
    EXPECT_EQ(GetEnvironmentVariableW(u"zenta_case_probe", buffer, 64), 5u);
    EXPECT_EQ(std::u16string(buffer), u"value");
    char16_t expanded[64] = {};
    // A placeholder whose variable is not set stays in the text, percent signs included.
    ExpandEnvironmentStringsW(u"[%Zenta_Case_Probe%][%ZENTA_NOT_SET%]", expanded, 64);
    EXPECT_EQ(std::u16string(expanded), u"[value][%ZENTA_NOT_SET%]");
    unsetenv("ZENTA_CASE_PROBE");
}
