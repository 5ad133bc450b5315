// The registry stand-in on its hive files, and the regional settings kept in it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/win/International.h"
#include "platform/win/Registry.h"
#include "support/ForkedChild.h"
#include "support/TempFolder.h"

namespace {

// These cases write keys and values through the registry functions and read them back, either from
// the state in memory or, after registry::Reset, from the hive files. Text goes in through SetText
// and mostly comes back through GetText, which opens the key anew by its path and so does not
// depend on the handle that wrote it. A text is stored with its terminating zero, two bytes a
// character, and the sizes checked below count it: "COM1" takes 10 bytes. Each case holds a
// TempFolder for its whole length. The last case goes through the regional settings functions and
// looks at the same values as plain registry text.
LSTATUS SetText(HKEY key, const char16_t* name, const std::u16string& v) {
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                          static_cast<DWORD>((v.size() + 1) * 2));
}

// Opens the key, reads one text and closes the key again, so no handle outlives the call. A failed
// open and a failed read both give an empty string, which is also what a stored empty text gives;
// a caller who must tell them apart passes st. The view flag is added to KEY_READ, and 0 leaves
// the choice of view to the default. The buffer holds 256 characters with the terminator; a longer
// text fails and comes back empty.
std::u16string GetText(HKEY root, const char16_t* sub, const char16_t* name, LSTATUS* st = nullptr,
                       REGSAM view = 0) {
    HKEY k;
    LSTATUS s = RegOpenKeyExW(root, sub, 0, KEY_READ | view, &k);
    if (s == ERROR_SUCCESS) {
        char16_t buf[256];
        DWORD size = sizeof buf;
        s = RegGetValueW(k, nullptr, name, RRF_RT_REG_SZ, nullptr, buf, &size);
        RegCloseKey(k);
        if (st) *st = s;
        return s == ERROR_SUCCESS ? std::u16string(buf) : std::u16string();
    }
    if (st) *st = s;
    return {};
}

TEST(Registry, ValuesSurviveAReload) {
    testing_support::TempFolder tmp;
    HKEY k;
    DWORD disp = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Brovek\\Test", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                              &disp),
              ERROR_SUCCESS);
    // Holds only while the key does not exist yet, so the case has to start on a hive without it.
    EXPECT_EQ(disp, REG_CREATED_NEW_KEY);
    ASSERT_EQ(SetText(k, u"Path", u"C:\\Gr\u00FC\u00DFe"), ERROR_SUCCESS);
    DWORD n = 255;
    ASSERT_EQ(RegSetValueExW(k, u"Count", 0, REG_DWORD, reinterpret_cast<BYTE*>(&n), 4), ERROR_SUCCESS);
    const BYTE bin[] = {0, 1, 0xFF};
    ASSERT_EQ(RegSetValueExW(k, u"Blob", 0, REG_BINARY, bin, 3), ERROR_SUCCESS);
    RegCloseKey(k);

    registry::Reset();  // forget the memory: everything comes from the file now
    // Key path and value name are spelt in another case than when written: names are matched
    // without regard to case, also after loading from the file.
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, u"software\\BROVEK\\test", u"path"), u"C:\\Gr\u00FC\u00DFe");
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Brovek\\Test", 0, KEY_READ, &k), ERROR_SUCCESS);
    DWORD v = 0, size = 4, type = 0;
    EXPECT_EQ(RegGetValueW(k, nullptr, u"Count", RRF_RT_REG_DWORD, &type, &v, &size), ERROR_SUCCESS);
    EXPECT_EQ(v, 255u);
    BYTE out[8];
    // The size goes in as the room in the buffer and comes out as the bytes of the value, so it
    // has to be set again before each read; here 8 goes in and 3 comes out.
    size = sizeof out;
    EXPECT_EQ(RegQueryValueExW(k, u"Blob", nullptr, &type, out, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(out[2], 0xFF);
    // A text read as a number is refused; a buffer too small is told the size.
    size = 4;
    EXPECT_EQ(RegGetValueW(k, nullptr, u"Path", RRF_RT_REG_DWORD, nullptr, &v, &size), ERROR_UNSUPPORTED_TYPE);
    // Claims less room than the text needs. The answer is the full size: 8 characters and the
    // terminator, 9 * 2 = 18 bytes.
    size = 2;
    EXPECT_EQ(RegQueryValueExW(k, u"Path", nullptr, nullptr, out, &size), static_cast<LSTATUS>(ERROR_MORE_DATA));
    EXPECT_EQ(size, 18u);
    // A key opened for reading cannot be written.
    EXPECT_EQ(SetText(k, u"x", u"y"), static_cast<LSTATUS>(ERROR_ACCESS_DENIED));
    RegCloseKey(k);
    // k still holds the old number after the first close; a handle once closed must be refused,
    // not closed twice.
    EXPECT_EQ(RegCloseKey(k), static_cast<LSTATUS>(ERROR_INVALID_HANDLE));

    std::ifstream in(registry::HiveFile(HKEY_CURRENT_USER));
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_NE(ss.str().find("\"Count\""), std::string::npos) << "the hive file is readable text";
}

TEST(Registry, MissingKeysAndValues) {
    testing_support::TempFolder tmp;
    LSTATUS st;
    // Here the open fails because the key is missing; further down the key exists and the read of
    // the value fails. Both end in the same status.
    GetText(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Nothing", u"x", &st);
    EXPECT_EQ(st, static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND));
    HKEY k;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"A", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), ERROR_SUCCESS);
    GetText(HKEY_CURRENT_USER, u"A", u"none", &st);
    EXPECT_EQ(st, static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(SetText(k, u"e", u""), ERROR_SUCCESS);
    // The empty text alone proves nothing, since GetText returns the same on failure; the status
    // on the next line shows that the value exists.
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, u"A", u"e", &st), u"");
    EXPECT_EQ(st, ERROR_SUCCESS);
    RegCloseKey(k);
}

TEST(Registry, ThirtyTwoBitViewOfTheMachineSoftware) {
    testing_support::TempFolder tmp;
    HKEY k;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Vendor", 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY,
                              nullptr, &k, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(SetText(k, u"Only32", u"yes"), ERROR_SUCCESS);
    RegCloseKey(k);
    LSTATUS st;
    EXPECT_EQ(GetText(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Vendor", u"Only32", &st, KEY_WOW64_32KEY), u"yes");
    // The text is ignored, the status alone counts: the same path in the other view leads to a
    // different key.
    GetText(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Vendor", u"Only32", &st, KEY_WOW64_64KEY);
    EXPECT_EQ(st, static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND)) << "the 64-bit view does not see it";
    // Without a view flag the value is reached by spelling out the node under which the 32-bit
    // view keeps its keys.
    EXPECT_EQ(GetText(HKEY_LOCAL_MACHINE, u"SOFTWARE\\WOW6432Node\\Vendor", u"Only32", &st), u"yes");
}

TEST(Registry, VolatileKeysAreNotSaved) {
    testing_support::TempFolder tmp;
    HKEY k;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr, REG_OPTION_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    // The backslashes belong to the value name; unlike in a key path they separate nothing.
    ASSERT_EQ(SetText(k, u"\\Device\\Serial0", u"COM1"), ERROR_SUCCESS);
    char16_t name[64];
    DWORD nameLen = 64, type = 0, size = 0;
    // With no data buffer the call reports just the size of the value, here 5 characters of 2
    // bytes.
    EXPECT_EQ(RegEnumValueW(k, 0, name, &nameLen, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), u"\\Device\\Serial0");
    EXPECT_EQ(size, 10u);
    // The first call left the length of the name it found in here, so the room has to be given
    // anew.
    nameLen = 64;
    EXPECT_EQ(RegEnumValueW(k, 1, name, &nameLen, nullptr, &type, nullptr, &size), static_cast<LSTATUS>(ERROR_NO_MORE_ITEMS));
    RegCloseKey(k);
    registry::Reset();
    LSTATUS st;
    GetText(HKEY_LOCAL_MACHINE, u"HARDWARE\\DEVICEMAP\\SERIALCOMM", u"\\Device\\Serial0", &st);
    EXPECT_EQ(st, static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND));
}

TEST(Registry, DeletingKeys) {
    testing_support::TempFolder tmp;
    HKEY k;
    // One call makes the whole path, T and T\a included; the deletions below rely on those levels.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"T\\a\\b", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), ERROR_SUCCESS);
    RegCloseKey(k);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"T\\a"), static_cast<LSTATUS>(ERROR_ACCESS_DENIED)) << "it has a sub-key";
    EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, u"T\\a"), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"T\\a\\b", 0, KEY_READ, &k), static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND));
    // T itself must outlive the deletion of its branch, and the enumeration then finds nothing
    // under it.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"T", 0, KEY_READ, &k), ERROR_SUCCESS);
    char16_t name[8];
    DWORD len = 8;
    EXPECT_EQ(RegEnumKeyExW(k, 0, name, &len, nullptr, nullptr, nullptr, nullptr), static_cast<LSTATUS>(ERROR_NO_MORE_ITEMS));
    RegCloseKey(k);
}

// Both processes write to one key at the same time; each write reads the hive file as it is then.
TEST(Registry, TwoProcessesKeepEachOthersValues) {
    testing_support::TempFolder tmp;
    const char16_t* kShared = u"Software\\Brovek\\Shared";
    HKEY k;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kShared, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(k);
    // A volatile key below the shared one, held in memory and not in the file. It shows later
    // whether reading the changed file again drops what the file does not hold.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Brovek\\Shared\\Mine", 0, nullptr, REG_OPTION_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(SetText(k, u"only", u"here"), ERROR_SUCCESS);
    RegCloseKey(k);
    constexpr int kEach = 40;
    auto writeAll = [&](const std::u16string& who) {
        HKEY key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kShared, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
        bool ok = true;
        for (int i = 0; i < kEach; ++i) {
            std::string n = std::to_string(i);
            // The write stands before "&& ok", so one failure is remembered but the remaining
            // values are still written.
            ok = SetText(key, (who + std::u16string(n.begin(), n.end())).c_str(), who) == ERROR_SUCCESS && ok;
        }
        RegCloseKey(key);
        return ok;
    };
    // The child reports that it is ready and waits, so both sides start writing together. It then
    // reports that its values are written and waits again before the last one, which lets the
    // parent read in between.
    testing_support::ForkedChild child([&](testing_support::ForkedChild& self) {
        self.Signal();
        self.Await();
        bool ok = writeAll(u"child");
        self.Signal();
        self.Await();
        // A last value while the parent keeps its hive in memory.
        HKEY key;
        ok = ok && RegOpenKeyExW(HKEY_CURRENT_USER, kShared, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS &&
             SetText(key, u"late", u"seen") == ERROR_SUCCESS;
        if (ok) RegCloseKey(key);
        return ok ? 0 : 1;
    });
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.Await());
    ASSERT_TRUE(child.Signal());
    EXPECT_TRUE(writeAll(u"parent"));
    ASSERT_TRUE(child.Await());
    // Besides showing that the value is not there yet, this read makes the parent hold the hive as
    // it was before the child's last write. Without it the later read would not prove that a
    // change in the file is noticed.
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, kShared, u"late"), u"");
    ASSERT_TRUE(child.Signal());
    ASSERT_EQ(child.Wait(), 0);
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, kShared, u"late"), u"seen") << "the changed file is read again";
    // Each value holds the name of its writer, so a missing one or one with the wrong text adds 0.
    // Nothing lost means 2 * 40 = 80.
    auto countAll = [&]() {
        int found = 0;
        for (const std::u16string who : {u"child", u"parent"})
            for (int i = 0; i < kEach; ++i) {
                std::string n = std::to_string(i);
                found += GetText(HKEY_CURRENT_USER, kShared, (who + std::u16string(n.begin(), n.end())).c_str()) == who;
            }
        return found;
    };
    EXPECT_EQ(countAll(), 2 * kEach);
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, u"Software\\Brovek\\Shared\\Mine", u"only"), u"here")
        << "volatile keys stay when the hive is read again";
    registry::Reset();
    EXPECT_EQ(countAll(), 2 * kEach) << "and all of it is in the file";
}

// A change that cannot be saved is not kept either: the hive reads as its file holds it.
TEST(Registry, AChangeThatCannotBeSavedIsNotKept) {
    testing_support::TempFolder tmp;
    HKEY k;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Brovek\\Locked", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &k, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(SetText(k, u"kept", u"1"), ERROR_SUCCESS);
    std::string file = registry::HiveFile(HKEY_CURRENT_USER);
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);  // the hive file read-only
    // The handle was opened with full access, so the refusal comes from the file and not from the
    // rights of the key.
    EXPECT_EQ(SetText(k, u"lost", u"2"), static_cast<LSTATUS>(ERROR_ACCESS_DENIED));
    LSTATUS st;
    // There is no Reset before this read: the refused value must already be gone from what this
    // process sees, while the one saved earlier stays.
    GetText(HKEY_CURRENT_USER, u"Software\\Brovek\\Locked", u"lost", &st);
    EXPECT_EQ(st, static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, u"Software\\Brovek\\Locked", u"kept"), u"1");
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    // The same handle writes again once the file allows it; a failed save does not spoil it.
    EXPECT_EQ(SetText(k, u"later", u"3"), ERROR_SUCCESS);
    RegCloseKey(k);
}

TEST(Registry, RegionalSettingsLiveInTheUsersHive) {
    testing_support::TempFolder tmp;
    EXPECT_EQ(GetRegionalSettings().decimalSeparator, u',') << "German defaults without any value";
    EXPECT_EQ(GetRegionalSettings().shortDateFormat, u"dd.MM.yyyy");
    RegionalSettings s = DefaultRegionalSettings();
    s.decimalSeparator = u'.';
    s.shortDateFormat = u"MM/dd/yyyy";
    // Stored as text of eight hexadecimal digits, so 0x0409 becomes "00000409", and it is turned
    // back into a number when the settings are read.
    s.localeId = 0x0409;
    SetRegionalSettings(s);
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, u"Control Panel\\International", u"sDecimal"), u".");
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, u"Control Panel\\International", u"Locale"), u"00000409");
    // What another program writes there is seen at once.
    HKEY k;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Control Panel\\International", 0, KEY_ALL_ACCESS, &k), ERROR_SUCCESS);
    ASSERT_EQ(SetText(k, u"sThousand", u"'"), ERROR_SUCCESS);
    RegCloseKey(k);
    // Read without a Reset or another call to SetRegionalSettings: the settings follow the
    // registry value itself, and the locale set before is untouched.
    EXPECT_EQ(GetRegionalSettings().thousandSeparator, u'\'');
    EXPECT_EQ(GetRegionalSettings().localeId, 0x0409);
    // Afterwards the decimal separator is the default comma again, although "." had been stored.
    ResetRegionalSettings();
    EXPECT_EQ(GetRegionalSettings().decimalSeparator, u',');
}

}  // namespace
