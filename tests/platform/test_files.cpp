/*
 * Checks the platform's file calls against real files on the host: how drive paths become host
 * paths and back, how files are opened, read, copied, moved, searched and deleted, and which error
 * a refusal leaves. The tests that touch files make a TempFolder, which they then address as drive
 * C, while drive Z is the host's root. Several files are made on the host side with std::ofstream
 * and then reached by their platform names, so both views have to agree. The last tests cover path
 * normalising, environment variables and the tick count, where the returned lengths matter as much
 * as the text.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <set>

#include "platform/win/CodePage.h"
#include "platform/win/DriveMap.h"
#include "platform/win/Kernel32.h"
#include "support/TempFolder.h"

namespace {

using testing_support::TempFolder;


TEST(DriveMap, DrivesMapToTheirRoots) {
    TempFolder tmp;
    EXPECT_EQ(drivemap::ToHost(u"C:\\Data\\x.ini"), tmp / "Data/x.ini");
    EXPECT_EQ(drivemap::ToHost(u"Z:\\etc\\hostname"), "/etc/hostname");
    EXPECT_EQ(drivemap::ToHost(u"z:/etc"), "/etc");
    EXPECT_EQ(drivemap::ToHost(u"\\\\?\\Z:\\etc"), "/etc");
    EXPECT_EQ(drivemap::ToHost(u"Q:\\x"), "");  // unmapped
    EXPECT_EQ(drivemap::ToHost(u"\\\\.\\COM3"), "");  // a device, not a file
    EXPECT_EQ(drivemap::ToHost(u"Z:\\a\\..\\etc\\.\\hostname"), "/etc/hostname");
    // The temporary folder also lies below the host's root, so both drives could name this file;
    // the drive with the closer root, C, is chosen.
    EXPECT_EQ(drivemap::ToWindows(tmp / "Ini/a.ini"), u"C:\\Ini\\a.ini");
    EXPECT_EQ(drivemap::ToWindows("/usr/lib"), u"Z:\\usr\\lib");
    EXPECT_EQ(drivemap::ToHost(drivemap::ToWindows("/usr/lib")), "/usr/lib");
}

TEST(DriveMap, NamesAreFoundWithoutRegardToCase) {
    TempFolder tmp;
    mkdir((tmp / "Docs").c_str(), 0777);
    std::ofstream(tmp / "Docs/Readme_German.rtf") << "x";
    // The answer carries the case found on the disk, for the folder as well as the file, since a
    // case-sensitive host would not open it otherwise.
    EXPECT_EQ(drivemap::ToHost(u"C:\\DOCS\\readme_german.RTF"), tmp / "Docs/Readme_German.rtf");
    // A name that does not exist keeps the case it was written in.
    EXPECT_EQ(drivemap::ToHost(u"C:\\docs\\New.txt"), tmp / "Docs/New.txt");
}

TEST(Files, WriteReadAndDispositions) {
    TempFolder tmp;
    std::u16string name = u"C:\\file.bin";
    HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "hello world", 11, &n, nullptr));
    EXPECT_EQ(n, 11u);
    ASSERT_TRUE(CloseHandle(h));
    // A handle is good for one close; the second is refused with an error.
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    EXPECT_EQ(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);

    h = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(h, nullptr), 11u);
    // Offset 6 skips "hello ", so 5 of the 11 bytes remain. The buffer holds 16, which makes this
    // a short read: n, not the buffer's size, tells how much is valid.
    EXPECT_EQ(SetFilePointer(h, 6, nullptr, FILE_BEGIN), 6u);
    char buf[16] = {};
    ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(std::string(buf, n), "world");
    ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(n, 0u);  // end of file is success with nothing read
    CloseHandle(h);

    h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // The open succeeds and still sets an error code: that is how CREATE_ALWAYS reports that it
    // emptied an existing file. The code has to be read before the next call.
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(GetFileSize(h, nullptr), 0u);
    CloseHandle(h);
    EXPECT_EQ(CreateFileW(u"C:\\missing\\x", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
}

TEST(Files, FoldersAttributesCopyMoveDelete) {
    TempFolder tmp;
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Sub", nullptr));
    EXPECT_FALSE(CreateDirectoryW(u"C:\\Sub", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectoryW(u"C:\\No\\Sub", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(GetFileAttributesW(u"C:\\Sub") & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(u"C:\\nothing"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    std::ofstream(tmp / "Sub/a.txt") << "abc";
    ASSERT_TRUE(CopyFileW(u"C:\\Sub\\a.txt", u"C:\\Sub\\b.txt", TRUE));
    EXPECT_FALSE(CopyFileW(u"C:\\Sub\\a.txt", u"C:\\Sub\\b.txt", TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_FALSE(MoveFileExW(u"C:\\Sub\\a.txt", u"C:\\Sub\\b.txt", 0));
    // The replacing move takes a.txt away and leaves b.txt as the only entry, so deleting b.txt is
    // enough for the folder to be removed at the end.
    ASSERT_TRUE(MoveFileExW(u"C:\\Sub\\a.txt", u"C:\\Sub\\b.txt", MOVEFILE_REPLACE_EXISTING));

    ASSERT_TRUE(SetFileAttributesW(u"C:\\Sub\\b.txt", FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(GetFileAttributesW(u"C:\\Sub\\b.txt") & FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(DeleteFileW(u"C:\\Sub\\b.txt"));  // read-only files refuse deletion
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    ASSERT_TRUE(SetFileAttributesW(u"C:\\Sub\\b.txt", FILE_ATTRIBUTE_NORMAL));
    // Refused because b.txt is still inside; the same call succeeds once the folder is empty.
    EXPECT_FALSE(RemoveDirectoryW(u"C:\\Sub"));
    EXPECT_TRUE(DeleteFileW(u"C:\\Sub\\b.txt"));
    EXPECT_TRUE(RemoveDirectoryW(u"C:\\Sub"));
}

// The change time moves with a rename or an attribute change; a creation time does not.
TEST(Files, CreationTimeStaysOverRenameAndAttributeChange) {
    TempFolder tmp;
    std::ofstream(tmp / "born.txt") << "x";
    // Reads the creation time by two routes, an open handle and a search, and joins the two 32-bit
    // halves of each into one number. A failed ASSERT leaves only this lambda, not the test; the
    // outputs then keep their 0, which the comparisons below catch.
    auto created = [](const char16_t* name, uint64_t& byHandle, uint64_t& bySearch) {
        FILETIME c{};
        HANDLE h = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        ASSERT_TRUE(GetFileTime(h, &c, nullptr, nullptr));
        CloseHandle(h);
        byHandle = (uint64_t(c.dwHighDateTime) << 32) | c.dwLowDateTime;
        WIN32_FIND_DATAW d;
        HANDLE f = FindFirstFileW(name, &d);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        FindClose(f);
        bySearch = (uint64_t(d.ftCreationTime.dwHighDateTime) << 32) | d.ftCreationTime.dwLowDateTime;
    };
    uint64_t before = 0, beforeFound = 0;
    created(u"C:\\born.txt", before, beforeFound);
    EXPECT_NE(before, 0u);
    EXPECT_EQ(before, beforeFound);
    // Puts a measurable gap before the changes, so that a change time passed off as the creation
    // time would differ.
    Sleep(30);
    ASSERT_TRUE(SetFileAttributesW(u"C:\\born.txt", FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(MoveFileExW(u"C:\\born.txt", u"C:\\moved.txt", 0));
    uint64_t after = 0, afterFound = 0;
    created(u"C:\\moved.txt", after, afterFound);
    EXPECT_EQ(after, before);
    EXPECT_EQ(afterFound, before);
    SetFileAttributesW(u"C:\\moved.txt", FILE_ATTRIBUTE_NORMAL);
}

TEST(Files, FindFilesByPattern) {
    TempFolder tmp;
    for (const char* n : {"a.zrq", "B.ZRQ", "c.xml", "noext"}) std::ofstream(tmp / n) << n;
    auto names = [](const char16_t* pattern) {
        std::set<std::string> found;
        WIN32_FIND_DATAW d;
        HANDLE h = FindFirstFileW(pattern, &d);
        if (h == INVALID_HANDLE_VALUE) return found;
        // The first match arrives with the opening call, so it is stored before the next is asked
        // for. The set makes the order of the matches irrelevant.
        do found.insert(codepage::Utf16ToUtf8(d.cFileName));
        while (FindNextFileW(h, &d));
        // Running out of matches is the one expected end of the loop. The code is read before
        // FindClose, which might replace it.
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        FindClose(h);
        return found;
    };
    EXPECT_EQ(names(u"C:\\*.zrq"), (std::set<std::string>{"a.zrq", "B.ZRQ"}));
    // The pattern *.* also matches a name without a dot.
    EXPECT_EQ(names(u"C:\\*.*").count("noext"), 1u);
    EXPECT_EQ(names(u"C:\\?.xml"), (std::set<std::string>{"c.xml"}));
    EXPECT_TRUE(names(u"C:\\*.pdf").empty());
}

TEST(Files, FullPathNames) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"C:\\a\\b\\..\\c.txt", u"C:\\a\\c.txt"},
        {u"C:/a/./b/", u"C:\\a\\b\\"},
        {u"C:\\..\\x", u"C:\\x"},
        {u"Z:\\", u"Z:\\"},
    };
    // None of these files is created. Forward slashes turn into backslashes, a trailing one is
    // kept, and .. at the root of a drive stays at the root.
    for (const auto& [in, out] : cases) {
        char16_t buf[MAX_PATH];
        DWORD n = GetFullPathNameW(in, MAX_PATH, buf, nullptr);
        ASSERT_GT(n, 0u);
        EXPECT_EQ(std::u16string(buf, n), out);
    }
    char16_t small[3];
    // When the text fits, the result is its length without the terminator; when it does not, it is
    // the size needed with it. C:\abc has 6 characters, so 7.
    EXPECT_EQ(GetFullPathNameW(u"C:\\abc", 3, small, nullptr), 7u);  // size needed with terminator
}

TEST(Kernel32, EnvironmentAndErrors) {
    SetLastError(1234);
    EXPECT_EQ(GetLastError(), 1234u);
    ASSERT_TRUE(SetEnvironmentVariableW(u"ZENTA_T_VAR", u"v\u00E4lue"));
    char16_t buf[32];
    // Lengths count UTF-16 units, so the accented letter is one. The value has 5, and the call
    // below with room for 3 answers 6, which includes the terminator.
    EXPECT_EQ(GetEnvironmentVariableW(u"ZENTA_T_VAR", buf, 32), 5u);
    EXPECT_EQ(std::u16string(buf), u"v\u00E4lue");
    EXPECT_EQ(GetEnvironmentVariableW(u"ZENTA_T_VAR", buf, 3), 6u);
    // This call counts the terminator on success too: 1 + 5 + 1 + 9 + 1 characters make 17, plus
    // 1. An unknown variable stays in the text with its percent signs.
    EXPECT_EQ(ExpandEnvironmentStringsW(u"[%ZENTA_T_VAR%|%NOPE_ZZ%]", buf, 32), 18u);
    EXPECT_EQ(std::u16string(buf), u"[v\u00E4lue|%NOPE_ZZ%]");
    SetEnvironmentVariableW(u"ZENTA_T_VAR", nullptr);
    EXPECT_EQ(GetEnvironmentVariableW(u"ZENTA_T_VAR", buf, 32), 0u);
    DWORD t1 = GetTickCount();
    Sleep(20);
    // The unsigned subtraction stays right if the counter wraps: from 4294967290 to 14 gives 20.
    // Asking for 19 leaves a millisecond for rounding.
    EXPECT_GE(GetTickCount() - t1, 19u);
}

}  // namespace
