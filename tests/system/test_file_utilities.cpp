// File names, file tests, folder paths and installed applications, on real files in a folder
// mapped as drive C: and the test program's own registry.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "baselib/config/BTL_Log.h"
#include "baselib/config/Btl_language.h"
#include "baselib/system/BTL_SYS_FileUtilities.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/DateTimeFormat.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/FileSearch.h"
#include "platform/win/Registry.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using testing_support::RecorderScope;

// Checks the rule for whole names and the rule for single characters side by side; a name can fail
// although each of its characters is allowed, as CON.txt does.
TEST(FileNames, ForbiddenCharactersAndReservedDeviceNames) {
    struct Case {
        const char16_t* name;
        bool valid;
    };
    // Device names count only in capitals and with at most one extension: CON.txt and AUX. fail,
    // while con.txt and CON.tar.gz pass. The number must be a single digit from 1 to 9, so LPT1
    // and COM9 fail but LPT0 and COM10 pass. A line feed is accepted here, although the repair in
    // the next test replaces it.
    const Case cases[] = {
        {u"report.txt", true},   {u"CON.txt", false},     {u"LPT1.log", false},   {u"NUL", false},
        {u"con.txt", true},      {u"COM10.txt", true},    {u"LPT0", true},        {u"CON.tar.gz", true},
        {u"COM9", false},        {u"AUX.", false},        {u"a/b", false},        {u"c:d", false},
        {u"a\\b", false},        {u"what?", false},       {u"x*", false},         {u"say\"hi\"", false},
        {u"<a>", false},         {u"a|b", false},         {u"line\nfeed", true},  {u"", true},
    };
    for (const auto& c : cases) EXPECT_EQ(BTL::IsFileNameValid(c.name), c.valid) << UnicodeString(c.name);
    // These nine characters are the whole forbidden set; the loop after it shows that dots,
    // spaces, line breaks and a letter beyond ASCII are accepted.
    for (char16_t ch : std::u16string(u"\\/:*?\"<>|")) EXPECT_FALSE(BTL::IsFileNameCharValid(ch)) << int(ch);
    for (char16_t ch : std::u16string(u"a.-_ \n\r\u00e4")) EXPECT_TRUE(BTL::IsFileNameCharValid(ch)) << int(ch);
}

// The repair replaces more than the validity check rejects: the nine forbidden characters plus
// line feed and carriage return make eleven, and each becomes exactly one replacement, so the
// length stays the same.
TEST(FileNames, RepairReplacesElevenCharactersAndWidensWithSign) {
    EXPECT_EQ(BTL::GetValidFileName(u"a:b?c", '_'), u"a_b_c");
    EXPECT_EQ(BTL::GetValidFileName(u"x\ny\rz|w", '-'), u"x-y-z-w");
    EXPECT_EQ(BTL::GetValidFileName(u"\\/:*?\"<>|\n\r", '_'), u"___________");
    EXPECT_EQ(BTL::GetValidFileName(u"fine name.txt", '_'), u"fine name.txt");
    // The replacement is a plain char. Where char is signed, 0xE4 is -28, and widening it to 16
    // bits extends the sign to 0xFFE4 instead of giving U+00E4. The test holds callers to plain
    // ASCII replacements if they want the character they passed.
    EXPECT_EQ(BTL::GetValidFileName(u"a:b", static_cast<char>(0xE4)), UnicodeString(u"a\uFFE4b"));
}

// The scope has to be in place before the calls, because the boxes are recorded by the installed
// driver. A valid name must leave the record untouched, so the single box counted later can only
// come from PRN.doc.
TEST(FileNames, AnInvalidNameIsShownThroughTheFormat) {
    RecorderScope scope;
    EXPECT_TRUE(BTL::IsFileNameValidOrMessageBox(u"ok.txt", u"Bad: %s"));
    EXPECT_TRUE(scope.rec->boxes.empty());
    EXPECT_FALSE(BTL::IsFileNameValidOrMessageBox(u"PRN.doc", u"Bad: %s"));
    // A fatal check, since the next lines read boxes[0], which does not exist when no box came.
    ASSERT_EQ(scope.rec->boxes.size(), 1u);
    EXPECT_EQ(scope.rec->boxes[0].text, u"Bad: PRN.doc");
    // The mask leaves only the icon bits, so the choice of buttons does not affect the test.
    EXPECT_EQ(scope.rec->boxes[0].flags & MB_ICONMASK, MB_ICONERROR);
}

TEST(FileNames, NamePartWithAndWithoutExtension) {
    struct Case {
        const char16_t* path;
        bool cut;
        const char16_t* name;
    };
    const Case cases[] = {
        {u"C:\\x\\archive.tar.gz", true, u"archive.tar"}, {u"C:\\x\\archive.tar.gz", false, u"archive.tar.gz"},
        {u"C:\\x\\README", true, u"README"},              {u"C:\\x.d\\README", true, u"README"},
        {u"plain.txt", true, u"plain"},                  {u"C:\\x\\", true, u""},
    };
    for (const auto& c : cases) EXPECT_EQ(BTL::ExtractFileName(c.path, c.cut), c.name) << UnicodeString(c.path);
}

TEST(Paths, NetworkPathsAreTheUncExtendedUncAndSchemePaths) {
    struct Case {
        const char16_t* path;
        bool net;
    };
    const Case cases[] = {
        {u"C:\\x", false},          {u"\\\\server\\share", true},   {u"//server/share", true},
        {u"\\\\?\\C:\\x", false},   {u"\\\\?\\UNC\\srv\\s", true},  {u"http://host/a", true},
        {u"name", false},           {u"\\\\", false},               {u"C:", false},
    };
    for (const auto& c : cases) EXPECT_EQ(BTL::IsNetPath(c.path), c.net) << UnicodeString(c.path);
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty drive C: and may
// reuse file names freely.
class Files : public ::testing::Test {
protected:
    // Takes a path relative to the root of drive C:, so Write("data.bin", ...) makes what the
    // library sees as C:\data.bin. The temporary stream closes at the end of the statement, so the
    // content is on disk on return. Folders are not created: a test makes them first.
    void Write(const std::string& name, const std::string& body) { std::ofstream(c_ / name) << body; }
    testing_support::TempFolder c_;
};

TEST_F(Files, ExistenceSizeAndReadOnly) {
    Write("data.bin", std::string(1234, 'x'));
    fs::create_directories(c_ / "Temp");
    Write("Temp/.hidden", "h");
    EXPECT_TRUE(BTL::FileExists(u"C:\\data.bin"));
    EXPECT_FALSE(BTL::FileExists(u"C:\\Temp")) << "a folder is no file";
    EXPECT_FALSE(BTL::FileExists(u"C:\\missing.bin"));
    EXPECT_EQ(BTL::GetFileSize(u"C:\\data.bin"), 1234);
    // A missing file raises instead of returning a size that could be taken for a real one.
    EXPECT_THROW(BTL::GetFileSize(u"C:\\missing.bin"), Exception);

    struct Case {
        const char16_t* path;
        bool exists;
    };
    // Unlike FileExists, this accepts folders, with or without the closing backslash, and hidden
    // files too.
    const Case cases[] = {{u"C:\\Temp", true},          {u"C:\\Temp\\", true},   {u"C:\\data.bin", true},
                          {u"C:\\Temp\\.hidden", true}, {u"C:\\nothing", false}, {u"", false}};
    for (const auto& c : cases) EXPECT_EQ(BTL::PathExists(c.path), c.exists) << UnicodeString(c.path);

    EXPECT_FALSE(BTL::FileReadOnly(u"C:\\data.bin"));
    // The attribute calls return 0 for success and otherwise a system error code, as the missing
    // file shows below. FileReadOnly has no such channel: for a missing file it just answers
    // false.
    EXPECT_EQ(BTL::FileSetAttrOn(u"C:\\data.bin", faReadOnly), 0);
    EXPECT_TRUE(BTL::FileReadOnly(u"C:\\data.bin"));
    EXPECT_EQ(BTL::FileSetAttrOff(u"C:\\data.bin", faReadOnly), 0);
    EXPECT_FALSE(BTL::FileReadOnly(u"C:\\data.bin"));
    EXPECT_FALSE(BTL::FileReadOnly(u"C:\\missing.bin"));
    EXPECT_EQ(BTL::FileSetAttrOn(u"C:\\missing.bin", faReadOnly), static_cast<int>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(BTL::FileSetAttrOff(u"C:\\missing.bin", faReadOnly), static_cast<int>(ERROR_FILE_NOT_FOUND));
}

TEST_F(Files, MissingFilesAreReportedWithTheCatalogueTexts) {
    Write("here.txt", "x");
    // Each function has a text of its own, so the different wording shows which entry was used:
    // "Not found" for the message box, "Missing" for the exception.
    Write("ids.ini",
          "[ids_BTL]\nkIDS_FileNotFound=Not found: %s\nkIDS_CheckFileExists_FileNotFound=Missing: %s\n");
    RecorderScope scope;
    // Without a catalogue the check stays quiet.
    EXPECT_NO_THROW(BTL::CheckFileExists(u"C:\\gone.txt"));
    // Must come after the quiet check above, which needs a process with no catalogue started; from
    // here on the same missing file raises.
    ZRQ_IDS::Startup(u"C:\\ids.ini");
    EXPECT_TRUE(BTL::FileExistsEx(u"C:\\here.txt", true));
    // The flag only decides whether the user is told; the answer is false either way.
    EXPECT_FALSE(BTL::FileExistsEx(u"C:\\gone.txt", false));
    EXPECT_TRUE(scope.rec->boxes.empty());
    EXPECT_FALSE(BTL::FileExistsEx(u"C:\\gone.txt", true));
    ASSERT_EQ(scope.rec->boxes.size(), 1u);
    EXPECT_EQ(scope.rec->boxes[0].text, u"Not found: C:\\gone.txt");
    EXPECT_EQ(scope.rec->boxes[0].flags & MB_ICONMASK, MB_ICONERROR);
    EXPECT_NO_THROW(BTL::CheckFileExists(u"C:\\here.txt"));
    // Written out instead of EXPECT_THROW because the message has to be read as well.
    try {
        BTL::CheckFileExists(u"C:\\gone.txt");
        ADD_FAILURE() << "nothing raised";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, u"Missing: C:\\gone.txt");
    }
    // Pairs with Startup, so that the catalogue on this test's drive does not stay in use after
    // the folder is gone.
    ZRQ_IDS::Shutdown();
}

// Covers both forms: one full path, and a base with a relative path below it. A folder that exists
// already counts as success, while a file at any step makes the call fail.
TEST_F(Files, CreatePathMakesEachFolderFromTheRoot) {
    EXPECT_TRUE(BTL::CreatePath(u"C:\\a\\b\\c"));
    EXPECT_TRUE(fs::is_directory(c_ / "a/b/c"));
    EXPECT_TRUE(BTL::CreatePath(u"C:\\a\\b\\c\\")) << "all there already";
    EXPECT_FALSE(BTL::CreatePath(u"\\\\server\\share\\x")) << "two backslashes fail at the first step";

    Write("file", "x");
    EXPECT_FALSE(BTL::CreatePath(u"C:\\file\\sub\\deeper")) << "a file is in the way";

    EXPECT_TRUE(BTL::CreatePath(u"C:\\base\\", u"one\\two\\three"));
    EXPECT_TRUE(fs::is_directory(c_ / "base/one/two/three"));
    // With no base the second argument is taken as a full path of its own.
    EXPECT_TRUE(BTL::CreatePath(u"", u"C:\\rel\\only"));
    EXPECT_TRUE(fs::is_directory(c_ / "rel/only"));
    EXPECT_FALSE(BTL::CreatePath(u"C:\\file\\", u"x")) << "the base cannot be made";
    Write("base/blocker", "x");
    EXPECT_FALSE(BTL::CreatePath(u"C:\\base\\", u"blocker\\x")) << "a file is in the way";
}

TEST_F(Files, DateStampedNamesKeepFolderAndExtension) {
    // The stamp is the local time of the call in whole seconds: one of the two readings around it.
    const UnicodeString pattern = u"_yyyy-mm-dd_hh-nn-ss";
    // In this format nn is the minutes, because mm is already the month. The readings must stand
    // directly before and after the call: if the second changes in between, the stamp still equals
    // one of them.
    UnicodeString before = FormatDateTime(pattern, Now());
    UnicodeString stamped = BTL::FileNameAddDate(u"C:\\Data\\report.txt");
    UnicodeString after = FormatDateTime(pattern, Now());
    EXPECT_TRUE(stamped == u"C:\\Data\\report" + before + u".txt" || stamped == u"C:\\Data\\report" + after + u".txt")
        << stamped;
    UnicodeString bare = BTL::FileNameAddDate(u"C:\\Data\\noext");
    EXPECT_TRUE(bare.StartsWith(u"C:\\Data\\noext_"));
    // The date in the sample does not matter, only its length: 13 characters of path plus a
    // 20-character stamp give 33, as each field has a fixed width.
    EXPECT_EQ(bare.Length(), static_cast<int>(std::u16string(u"C:\\Data\\noext_2024-05-01_13-45-10").size()));
    EXPECT_TRUE(BTL::FileNameAddDate(u"C:\\Data\\a.tar.gz").StartsWith(u"C:\\Data\\a.tar_")) << "the last extension";
    EXPECT_TRUE(BTL::FileNameAddDate(u"C:\\Data\\a.tar.gz").EndsWith(u".gz"));
}

TEST_F(Files, InstalledApplicationsFromTheUninstallEntry) {
    // The entry's key carries the suffix _is1, which Inno Setup adds; the lookups below pass the
    // bare application name and have to add it themselves.
    const UnicodeString key = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZentaTestApp_is1";
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    const std::u16string folder = u"C:\\Program Files\\Zenta";
    // The size is in bytes and includes the terminator: 22 characters plus one, times two, make
    // 46.
    ASSERT_EQ(RegSetValueExW(h, u"Inno Setup: App Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                             static_cast<DWORD>((folder.size() + 1) * sizeof(char16_t))),
              ERROR_SUCCESS);
    RegCloseKey(h);
    // The stored folder has no closing backslash; the lookup adds it.
    EXPECT_EQ(BTL::AppRegInstalledPath(u"ZentaTestApp"), u"C:\\Program Files\\Zenta\\");
    EXPECT_TRUE(BTL::AppIsInstalled(u"ZentaTestApp"));

    // Set only now, so that the log covers just the two failing lookups: one through
    // AppRegInstalledPath, one through AppIsInstalled.
    BTL::SetLogFile(u"C:\\lib.log");
    EXPECT_EQ(BTL::AppRegInstalledPath(u"NoSuchApp"), u"");
    EXPECT_FALSE(BTL::AppIsInstalled(u"NoSuchApp"));
    std::ifstream log(c_ / "lib.log");
    int lines = 0;
    for (std::string line; std::getline(log, line);) ++lines;
    EXPECT_EQ(lines, 2) << "one line for each failed lookup";
    BTL::SetLogFile(u"");
    // The registry is shared by the whole test program and outlives this test, unlike drive C:, so
    // the entry has to be removed by hand.
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, key.c_str());
}

}  // namespace
