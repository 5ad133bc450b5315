// Files opened for their data: what is no regular file (a FIFO, a device behind a link, a socket)
// is refused at once by every opener, as Windows refuses a device path for a file's data. Each
// open runs in a child process with an alarm, so one that blocks fails the test instead of
// hanging it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/vcl/Classes_Streams.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/FileSearch.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Profile.h"
#include "platform/win/Version.h"
#include "support/ForkedChild.h"
#include "support/SpecialFiles.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;

// Takes the handle a call has just returned and is true only if the open failed with the given
// error. The last error has to be read before another system call can replace it, so nothing may
// come between the open and this check. A handle that did open is closed here, and the case counts
// as not refused.
bool Refused(HANDLE h, DWORD error) {
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return false;
    }
    return GetLastError() == error;
}

// Sets up one entry of each irregular kind in the temporary folder, which the calls see as drive
// C:, and runs each opener on each entry. An opener answers true for the refusal expected of it,
// so a new one needs only another row in the table.
TEST(DataFiles, WhatIsNoRegularFileIsRefusedAtOnceByEveryOpener) {
    TempFolder tmp;
    // No process holds the other end of this FIFO, so a plain blocking open of it would wait
    // without end.
    ASSERT_EQ(mkfifo((tmp / "fifo").c_str(), 0666), 0);
    // Reading this device never reaches an end, while the null device below would silently swallow
    // whatever is written.
    fs::create_symlink("/dev/zero", tmp / "zero");
    fs::create_symlink("/dev/null", tmp / "null");
    ASSERT_TRUE(testing_support::MakeSocketFile(tmp / "socket"));
    std::ofstream(tmp / "regular") << "data";

    const struct {
        const char* what;
        std::function<bool(const std::u16string&)> refused;
    } openers[] = {
        {"reading", [](const std::u16string& f) {
             return Refused(CreateFileW(f.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
                            ERROR_ACCESS_DENIED);
         }},
        {"writing", [](const std::u16string& f) {
             return Refused(CreateFileW(f.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
                            ERROR_ACCESS_DENIED);
         }},
        {"appending", [](const std::u16string& f) {
             return Refused(CreateFileW(f.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr),
                            ERROR_ACCESS_DENIED);
         }},
        {"a new file", [](const std::u16string& f) {
             // The name is already taken, so CREATE_NEW fails for that reason and the expected
             // error differs from the other opens.
             return Refused(CreateFileW(f.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), ERROR_FILE_EXISTS);
         }},
        {"copying from", [](const std::u16string& f) {
             // The error is compared before the attributes are asked for, since that second call
             // may set an error of its own. The copy's target must not exist afterwards, not even
             // empty.
             return !CopyFileW(f.c_str(), u"C:\\copy", FALSE) && GetLastError() == ERROR_ACCESS_DENIED &&
                    GetFileAttributesW(u"C:\\copy") == INVALID_FILE_ATTRIBUTES;
         }},
        {"copying onto", [](const std::u16string& f) {
             return !CopyFileW(u"C:\\regular", f.c_str(), FALSE) && GetLastError() == ERROR_ACCESS_DENIED;
         }},
        {"a file stream", [](const std::u16string& f) {
             try {
                 TFileStream stream(f, fmOpenRead);
             } catch (const EFOpenError& e) {
                 // Pos counts from 1 and gives 0 when the text is not found.
                 return e.Message.Pos(f) > 0;  // the file is named
             }
             return false;
         }},
        {"a version record", [](const std::u16string& f) {
             DWORD handle = 0;
             return GetFileVersionInfoSizeW(f.c_str(), &handle) == 0;
         }},
        {"a settings read", [](const std::u16string& f) {
             char16_t value[16] = {};
             DWORD n = GetPrivateProfileStringW(u"s", u"k", u"dflt", value, 16, f.c_str());
             // The caller still gets its default, 4 characters without the terminator, and learns
             // of the refusal only from the last error.
             return n == 4 && std::u16string(value) == u"dflt" && GetLastError() == ERROR_ACCESS_DENIED;
         }},
        {"a settings write", [](const std::u16string& f) {
             return !WritePrivateProfileStringW(u"s", u"k", u"v", f.c_str()) && GetLastError() == ERROR_ACCESS_DENIED;
         }},
    };
    for (const char16_t* file : {u"C:\\fifo", u"C:\\zero", u"C:\\null", u"C:\\socket"}) {
        for (const auto& opener : openers) {
            SCOPED_TRACE(UnicodeString(file).ToUtf8() + ", " + opener.what);
            // The child hands back 0 when the opener answered true. Last errors and handles stay
            // in the child, but what it does to the files would be visible to the checks after the
            // loop.
            EXPECT_EQ(testing_support::InChildWithin(10, [&] { return opener.refused(file); }), 0) << "-1: it blocked";
        }
    }
    // Nothing was written through them, and a regular file still opens.
    EXPECT_EQ(fs::status(tmp / "fifo").type(), fs::file_type::fifo);
    // This file was also the source of the refused copies, so its content must still be the four
    // bytes written at the start.
    HANDLE h = CreateFileW(u"C:\\regular", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    char buffer[8] = {};
    DWORD n = 0;
    EXPECT_TRUE(ReadFile(h, buffer, sizeof buffer, &n, nullptr));
    EXPECT_EQ(std::string(buffer, n), "data");
    CloseHandle(h);
}

// Attributes changed without following a link change the entry itself and never the file the
// link points to; followed, as SetFileAttributesW does, they reach it.
TEST(DataFiles, AttributesChangedWithoutFollowingNeverReachThroughALink) {
    TempFolder tmp;
    std::ofstream(tmp / "target") << "x";
    std::ofstream(tmp / "own") << "x";
    fs::create_symlink(tmp / "target", tmp / "link");
    // FileSetAttr returns the error code itself, with 0 for success, so the result is compared
    // directly and not through GetLastError.
    EXPECT_EQ(FileSetAttr(u"C:\\link", faReadOnly, false), static_cast<int>(ERROR_NOT_SUPPORTED));
    EXPECT_EQ(FileGetAttr(u"C:\\target") & faReadOnly, 0);
    EXPECT_EQ(FileSetAttr(u"C:\\own", faReadOnly, false), 0);
    EXPECT_NE(FileGetAttr(u"C:\\own") & faReadOnly, 0);
    // An attribute value of 0 takes the read-only mark away again.
    EXPECT_EQ(FileSetAttr(u"C:\\own", 0, false), 0);
    EXPECT_EQ(FileGetAttr(u"C:\\own") & faReadOnly, 0);
    EXPECT_EQ(FileSetAttr(u"C:\\missing", faReadOnly, false), static_cast<int>(ERROR_FILE_NOT_FOUND));
    // Without the third argument the link is followed. This step comes last because it makes the
    // target read-only, which the check after the first call requires it not to be.
    EXPECT_EQ(FileSetAttr(u"C:\\link", faReadOnly), 0);
    EXPECT_NE(FileGetAttr(u"C:\\target") & faReadOnly, 0);
}

}  // namespace
