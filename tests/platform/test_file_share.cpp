// Share modes and the read-only attribute refuse as the platform refuses, whoever runs the tests
// (they run as root here, which the file system itself lets through).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/win/Kernel32.h"
#include "support/ForkedChild.h"
#include "support/TempFolder.h"

namespace {

using testing_support::ForkedChild;
using testing_support::TempFolder;

// Short forms that let a row of a case table read as access, share, access, share. They are bit
// flags joined with |; 0 asks for no access or, as a share mode, grants others nothing.
constexpr DWORD R = GENERIC_READ, W = GENERIC_WRITE;
constexpr DWORD SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE, SD = FILE_SHARE_DELETE;

std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A refused open comes back as INVALID_HANDLE_VALUE with its reason in GetLastError, which has to
// be read before another call replaces it. The default disposition makes no file, so a test
// creates its file first.
HANDLE Open(const char16_t* name, DWORD access, DWORD share, DWORD disposition = OPEN_EXISTING) {
    return CreateFileW(name, access, share, nullptr, disposition, 0, nullptr);
}

// Sharing is judged in both directions: the first open's share mode must cover the second's
// access, and the second's share mode must cover the access the first already has. In {W, SR | SW,
// R, SR} the first lets others read, but the second grants only reading while the first holds
// writing, so the second open fails.
TEST(FileShare, SecondOpenMeetsTheFirstOnesShareMode) {
    struct Case {
        DWORD access1, share1, access2, share2;
        bool allowed;
    };
    const Case cases[] = {
        {R, SR, R, SR, true},            // two readers that let each other read
        {R, 0, R, SR | SW, false},       // exclusive: nobody else
        {R, SR, W, SR | SW, false},      // the first denies writing
        {R, SR | SW, W, SR | SW, true},
        {W, SR | SW, R, SR, false},      // the second would deny the first one's writing
        {R | W, SR | SW, R, SR | SW, true},
        {0, 0, R, SR, true},             // an open without access does not deny by its access...
        {R, SR, 0, 0, true},             // ...nor is it denied
        {R, SR | SW | SD, R | W, SR | SW | SD, true},
        {R, SR | SW | SD, R | W, SW, false},  // the second would deny the first one's reading
    };
    TempFolder tmp;
    std::ofstream(tmp / "f.txt") << "data";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.access1 << "/" << c.share1 << " then " << c.access2 << "/" << c.share2);
        HANDLE first = Open(u"C:\\f.txt", c.access1, c.share1);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        HANDLE second = Open(u"C:\\f.txt", c.access2, c.share2);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.allowed);
        if (second == INVALID_HANDLE_VALUE) EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
        else CloseHandle(second);
        CloseHandle(first);
        // Closing gives the file back.
        HANDLE again = Open(u"C:\\f.txt", R | W, 0);
        // Share mode 0 goes with no other open that has access, so this fails if either handle
        // above left its claim behind, and one case cannot spoil the next.
        EXPECT_NE(again, INVALID_HANDLE_VALUE);
        CloseHandle(again);
    }
}

// Both dispositions empty an existing file. The holder grants only reading, so the request to
// write must be refused before anything is truncated; a check made after the truncation would give
// the right error and still lose the content.
TEST(FileShare, RefusedCreateLeavesTheContentAlone) {
    TempFolder tmp;
    std::ofstream(tmp / "f.txt") << "keep me";
    HANDLE holder = Open(u"C:\\f.txt", R, SR);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    for (DWORD disposition : {CREATE_ALWAYS, TRUNCATE_EXISTING}) {
        EXPECT_EQ(Open(u"C:\\f.txt", W, SR, disposition), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    }
    CloseHandle(holder);
    EXPECT_EQ(Content(tmp / "f.txt"), "keep me");
}

// The two processes take turns: the child signals once it holds the file, the parent tries and
// signals back, the child closes and signals again. Without the second wait the parent could open
// the file before the child had closed it.
TEST(FileShare, AnotherProcessSeesTheExclusiveOpen) {
    TempFolder tmp;
    std::ofstream(tmp / "f.txt") << "data";
    ForkedChild child([](ForkedChild& self) {
        HANDLE h = Open(u"C:\\f.txt", R | W, 0);
        if (h == INVALID_HANDLE_VALUE) return 1;
        self.Signal();  // held
        self.Await();   // until the parent has tried
        CloseHandle(h);
        self.Signal();  // given back
        return 0;
    });
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.Await());
    // This open grants every kind of sharing, so only the child's share mode of 0 can be what
    // refuses it.
    EXPECT_EQ(Open(u"C:\\f.txt", R, SR | SW | SD), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(DeleteFileW(u"C:\\f.txt"));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    ASSERT_TRUE(child.Signal());
    ASSERT_TRUE(child.Await());
    HANDLE h = Open(u"C:\\f.txt", R, SR);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    EXPECT_EQ(child.Wait(), 0);
}

TEST(FileShare, ReadOnlyFileRefusesEveryWrite) {
    TempFolder tmp;
    std::ofstream(tmp / "ro.txt") << "original";
    ASSERT_TRUE(SetFileAttributesW(u"C:\\ro.txt", FILE_ATTRIBUTE_READONLY));
    struct Case {
        DWORD access, disposition;
    };
    // The last two rows ask only to read, yet their dispositions would empty the file, so the
    // disposition counts as a write by itself. No other handle is open, hence access denied and
    // not a sharing violation.
    const Case refused[] = {{W, OPEN_EXISTING}, {R | W, OPEN_EXISTING}, {W, OPEN_ALWAYS},
                            {W, CREATE_ALWAYS}, {R, CREATE_ALWAYS},     {R, TRUNCATE_EXISTING}};
    for (const Case& c : refused) {
        SCOPED_TRACE(testing::Message() << c.access << " " << c.disposition);
        EXPECT_EQ(Open(u"C:\\ro.txt", c.access, SR | SW, c.disposition), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }
    HANDLE reader = Open(u"C:\\ro.txt", R, SR);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    CloseHandle(reader);

    std::ofstream(tmp / "other.txt") << "other";
    // FALSE allows the copy to overwrite, and the move below asks to replace, so both refusals
    // come from the target's read-only attribute and not from its mere existence.
    EXPECT_FALSE(CopyFileW(u"C:\\other.txt", u"C:\\ro.txt", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(MoveFileExW(u"C:\\other.txt", u"C:\\ro.txt", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(DeleteFileW(u"C:\\ro.txt"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Content(tmp / "ro.txt"), "original");

    // A read-only file may still be renamed and copied, and its copy is read-only too.
    ASSERT_TRUE(CopyFileW(u"C:\\ro.txt", u"C:\\copy.txt", TRUE));
    EXPECT_TRUE(GetFileAttributesW(u"C:\\copy.txt") & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(Content(tmp / "copy.txt"), "original");
    EXPECT_TRUE(MoveFileExW(u"C:\\ro.txt", u"C:\\moved.txt", 0));

    // The refusal hangs on the attribute alone: once it is cleared, the same file opens for
    // writing under its new name.
    ASSERT_TRUE(SetFileAttributesW(u"C:\\moved.txt", FILE_ATTRIBUTE_NORMAL));
    HANDLE writer = Open(u"C:\\moved.txt", W, 0);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE);
    CloseHandle(writer);
}

// The access asked for at the open binds each later call on the handle, whatever the file's own
// permissions would allow.
TEST(FileShare, AHandleDoesOnlyWhatItWasOpenedFor) {
    TempFolder tmp;
    std::ofstream(tmp / "f.txt") << "data";
    char buf[8];
    DWORD n = 0;
    HANDLE reader = Open(u"C:\\f.txt", R, SR | SW);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(WriteFile(reader, "x", 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // Setting the end of file counts as writing. The handle still stands at position 0, so a call
    // let through would empty the file, which the content check at the end would show.
    EXPECT_FALSE(SetEndOfFile(reader));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(ReadFile(reader, buf, sizeof buf, &n, nullptr));
    CloseHandle(reader);
    HANDLE writer = Open(u"C:\\f.txt", W, SR | SW);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(ReadFile(writer, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // The successful read above left n at 4, the length of "data", so 0 here shows that a refused
    // read sets the count anew.
    EXPECT_EQ(n, 0u);
    CloseHandle(writer);
    EXPECT_EQ(Content(tmp / "f.txt"), "data");
}

TEST(FileShare, OpenFilesKeepTheirNameAndContent) {
    TempFolder tmp;
    std::ofstream(tmp / "a.txt") << "a";
    std::ofstream(tmp / "b.txt") << "b";
    HANDLE held = Open(u"C:\\a.txt", R, SR | SW);  // no leave to delete
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(DeleteFileW(u"C:\\a.txt"));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(MoveFileExW(u"C:\\a.txt", u"C:\\c.txt", 0));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    // The error depends on the part the held file plays: deleting or moving it is a sharing
    // violation, while replacing it by a move is access denied. Copying onto it is a sharing
    // violation again, although the holder shares writing.
    EXPECT_FALSE(MoveFileExW(u"C:\\b.txt", u"C:\\a.txt", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(CopyFileW(u"C:\\b.txt", u"C:\\a.txt", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(Content(tmp / "a.txt"), "a");
    CloseHandle(held);

    // With delete sharing granted, the file can be renamed and then deleted while this handle is
    // still open.
    HANDLE shared = Open(u"C:\\a.txt", R, SR | SW | SD);
    ASSERT_NE(shared, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(MoveFileExW(u"C:\\a.txt", u"C:\\c.txt", 0));
    EXPECT_TRUE(DeleteFileW(u"C:\\c.txt"));
    CloseHandle(shared);
}

}  // namespace
