// The folder layout, Application.ini, language selection, registry access, catalogue access and
// version records, on Windows paths of drive C: in a temporary folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <vector>

#include "baselib/config/BTL_ApplicationIni.h"
#include "baselib/config/BTL_Ci18n.h"
#include "baselib/config/BTL_Log.h"
#include "baselib/config/BTL_Rsrc_Utilities.h"
#include "baselib/config/Btl_language.h"
#include "baselib/config/Btl_paths.h"
#include "baselib/config/Btl_pathsutilities.h"
#include "baselib/config/Btl_registry.h"
#include "baselib/config/Win_inifilew.h"
#include "baselib/system/Win_exception.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/ui/UiDriver.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Profile.h"
#include "platform/win/ShellFolders.h"
#include "support/ForkedChild.h"
#include "support/IconBytes.h"
#include "support/OtherUser.h"
#include "support/TempFolder.h"

namespace {

// Binary mode keeps the \r\n of the ini lines as written, and the temporary stream closes before
// the function returns. A missing folder is not reported: the file is then simply not written.
void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A product installed at C:\Prod with its executable in C:\Prod\EXE and the shared documents
// folder at C:\Public; nothing of the layout is kept from another test.
class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        ForceDirectories(u"C:\\Prod\\EXE");
        ForceDirectories(u"C:\\Prod\\ProgramData\\Product");
        ForceDirectories(u"C:\\Public");
        // Without the override the shared documents folder would come from the environment of the
        // machine, and a folder found there could change where user data goes.
        shellfolders::Override(CSIDL_COMMON_DOCUMENTS, u"C:\\Public");
        BTL::SetApplicationPathForTests(u"C:\\Prod\\EXE");
        // Found folders are remembered for the process, so they are dropped last, once the
        // executable's path and the shared folder are set.
        BTL::ResetPathCaches();
    }
    void TearDown() override {
        // The registered pointer is taken back first, because app_ is destroyed with the fixture
        // after TearDown and the pointer would dangle.
        BTL::CApplicationIni::Set(nullptr);
        BTL::SetApplicationPathForTests(u"");
        BTL::ResetPathCaches();
        shellfolders::Reset();
    }
    // Application.ini with these lines in its section, read afresh.
    void Application(const std::string& lines) {
        // The object takes its values from the file when it is built, so the file is written
        // first. The assignment destroys the object of an earlier call, so the new one is
        // registered right after it. The caches go last, since the user-data folder can depend on
        // the new values.
        WriteBytes(tmp_ / "Prod/ProgramData/Product/Application.ini", "[Application]\r\n" + lines);
        app_ = std::make_unique<BTL::CApplicationIni>();
        BTL::CApplicationIni::Set(app_.get());
        BTL::ResetPathCaches();
    }
    testing_support::TempFolder tmp_;
    std::unique_ptr<BTL::CApplicationIni> app_;
};

TEST(PathUtilities, DelimitersAndComponents) {
    // AddPathDelimiter accepts a slash as a delimiter and leaves an empty path empty, and
    // DelPathDelimiter takes away one delimiter, not the whole run. GetEndSubPath counts
    // components from the end and adds a delimiter: 2 of C:\x\y\z\f.txt gives z\f.txt\. A count of
    // 9 on a shorter path gives the whole path, and 0 gives nothing.
    const struct {
        UnicodeString got;
        const char16_t* want;
    } cases[] = {
        {BTL::AddPathDelimiter(u"C:\\a/"), u"C:\\a/"},
        {BTL::AddPathDelimiter(u"C:\\a"), u"C:\\a\\"},
        {BTL::AddPathDelimiter(u""), u""},
        {BTL::DelPathDelimiter(u"C:\\a\\\\"), u"C:\\a\\"},
        {BTL::ExtractFilePath(u"name.txt"), u""},
        {BTL::ExtractFilePath(u"C:\\a\\b.txt"), u"C:\\a\\"},
        {BTL::GetEndSubPath(u"C:\\x\\y\\z\\f.txt", 2), u"z\\f.txt\\"},
        {BTL::GetEndSubPath(u"C:\\x\\y", 9), u"C:\\x\\y\\"},
        {BTL::GetEndSubPath(u"C:\\x\\y", 0), u""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
    // The current folder is not known here, so just the end is checked. The searched text has 6
    // characters and Pos counts from 1, so a match at Length - 5 reaches the last character.
    EXPECT_EQ(BTL::GetFullPath(u"n.txt").Pos(u"\\n.txt"), BTL::GetFullPath(u"n.txt").Length() - 5);
}

TEST_F(Layout, ProgramFoldersFromTheExecutable) {
    Application("");
    EXPECT_EQ(BTL::GetApplicationPath(), u"C:\\Prod\\EXE\\");
    // The root is the parent of the executable's folder. Help lies below the executable's folder,
    // while AddIns, ProgramData and TestData lie below the root.
    EXPECT_EQ(BTL::GetRootPath(), u"C:\\Prod\\");
    EXPECT_EQ(BTL::GetHelpPath(), u"C:\\Prod\\EXE\\Help\\");
    EXPECT_EQ(BTL::GetAddInsPath(), u"C:\\Prod\\AddIns\\");
    EXPECT_EQ(BTL::GetProductPath(), u"C:\\Prod\\ProgramData\\Product\\");
    EXPECT_EQ(BTL::GetProgramIDSPath(), u"C:\\Prod\\ProgramData\\IDS\\");
    EXPECT_EQ(BTL::GetTestDataPath(), u"C:\\Prod\\TestData\\");
    EXPECT_FALSE(DirectoryExists(u"C:\\Prod\\AddIns")) << "program folders are never made";
}

TEST_F(Layout, UserDataFallsBackToTheRoot) {
    Application("");
    EXPECT_EQ(BTL::GetUserDataPath(), u"C:\\Prod\\UserData\\");
    EXPECT_FALSE(DirectoryExists(u"C:\\Prod\\UserData")) << "the user-data folder itself is not made";
    // Asking for a folder below UserData creates it, and UserData along with it, although asking
    // for UserData itself did not.
    EXPECT_EQ(BTL::GetTempPathW(), u"C:\\Prod\\UserData\\Temp\\");
    EXPECT_TRUE(DirectoryExists(u"C:\\Prod\\UserData\\Temp"));
    EXPECT_EQ(UnicodeString(BTL::GetTempPathA()), BTL::GetTempPathW());
    EXPECT_EQ(BTL::GetLogPath(), u"C:\\Prod\\UserData\\Log\\");
    EXPECT_EQ(BTL::GetUserIniPath(), u"C:\\Prod\\UserData\\Ini\\");
    // Removing the folder after the first request tells a remembered path from a fresh one: the
    // second request returns the same path but does not make the folder again.
    RemoveDirectoryW(u"C:\\Prod\\UserData\\Ini");
    EXPECT_EQ(BTL::GetUserIniPath(), u"C:\\Prod\\UserData\\Ini\\");
    EXPECT_FALSE(DirectoryExists(u"C:\\Prod\\UserData\\Ini")) << "made on the first call only";
    // With a subfolder as argument the result carries no closing delimiter, unlike the other paths
    // here, and the folder is made at once.
    EXPECT_EQ(BTL::GetUserDataPath(u"Sub"), u"C:\\Prod\\UserData\\Sub");
    EXPECT_TRUE(DirectoryExists(u"C:\\Prod\\UserData\\Sub"));
    EXPECT_EQ(BTL::GetUserDBPath(), u"C:\\Prod\\UserData\\DB\\");
}

// A shared installation: the product folder belongs to the administrator. A user who may not
// write it keeps the data in the own data folder, under the name the shared documents would use.
TEST_F(Layout, UserDataOfAUserWhoCannotWriteTheProductFolder) {
    Application("");
    // The child process runs as another user and has to get through the temporary folder to reach
    // C:\Prod and C:\Own.
    testing_support::OpenToOthers(tmp_.path());
    ForceDirectories(u"C:\\Own");
    // The own data folder must belong to the user the child becomes. Otherwise no place would be
    // writable, and the exit codes would point to the wrong cause.
    ASSERT_TRUE(testing_support::GiveToNobody(tmp_ / "Own"));
    shellfolders::Override(CSIDL_LOCAL_APPDATA, u"C:\\Own");
    struct Case {
        const char* what;
        int userDataMode;  // 0: no UserData folder yet
        const char16_t* expected;
    } const cases[] = {
        {"no UserData folder, the root not writable", 0, u"C:\\Own\\KALVOR\\Prod\\"},
        {"a UserData folder the user may not write", 0755, u"C:\\Own\\KALVOR\\Prod\\"},
        {"a UserData folder open to everybody", 0777, u"C:\\Prod\\UserData\\"},
    };
    for (const Case& c : cases) {
        // Both folders are removed before each case, because one left by the case before would
        // decide where the data goes.
        std::filesystem::remove_all(tmp_ / "Prod/UserData");
        std::filesystem::remove_all(tmp_ / "Own/KALVOR");
        if (c.userDataMode) {
            ForceDirectories(u"C:\\Prod\\UserData");
            // The mode is set after the folder exists, since the process's file mask could
            // otherwise take bits away from 0777.
            std::filesystem::permissions(tmp_ / "Prod/UserData", static_cast<std::filesystem::perms>(c.userDataMode));
        }
        // A change of user applies to the whole process, so it is made in a forked child and the
        // test keeps its own rights. A failed EXPECT in the child would not reach this process's
        // results, so the child reports through its exit code.
        testing_support::ForkedChild child([&](testing_support::ForkedChild&) {
            if (!testing_support::BecomeNobody()) return 10;
            // The child inherits the remembered paths of its parent, which found them with other
            // rights.
            BTL::ResetPathCaches();
            if (BTL::GetUserDataPath() != c.expected) return 11;
            // The folders below it are made, and a file there can be written.
            UnicodeString ini = BTL::GetUserIniPath() + u"a.ini";
            if (!WritePrivateProfileStringW(u"S", u"K", u"1", ini.c_str())) return 12;
            return 0;
        });
        EXPECT_EQ(child.Wait(), 0) << c.what << " (10: no user change, 11: other folder, 12: not writable)";
        BTL::ResetPathCaches();
        EXPECT_EQ(BTL::GetUserDataPath(), u"C:\\Prod\\UserData\\") << c.what << ": the administrator keeps the product's";
    }
    // Searches the product tree after the three cases, so a file left behind by either process in
    // trying whether a folder is writable is found.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tmp_ / "Prod"))
        EXPECT_NE(entry.path().extension(), ".TMP") << "the test of the folder left " << entry.path();
}

TEST_F(Layout, UserDataFromApplicationIni) {
    ForceDirectories(u"C:\\Mine");
    // A configured folder counts only if it exists: C:\Mine is taken, while C:\Missing falls back
    // to the UserData folder below the root.
    Application("UserDataPath=C:\\Mine\r\n");
    EXPECT_EQ(BTL::GetUserDataPath(), u"C:\\Mine\\");
    Application("UserDataPath=C:\\Missing\r\n");
    EXPECT_EQ(BTL::GetUserDataPath(), u"C:\\Prod\\UserData\\");
    // The shared documents folder with the vendor folder and the root's name.
    ForceDirectories(u"C:\\Public\\KALVOR\\Prod");
    // With nothing configured, an existing folder for this product in the shared documents comes
    // before UserData below the root. The last name, Prod, is that of the root folder.
    Application("");
    EXPECT_EQ(BTL::GetUserDataPath(), u"C:\\Public\\KALVOR\\Prod\\");
    ForceDirectories(u"C:\\Pics\\Data");
    // C:\Public\KALVOR\Prod still exists at this point, so the last check also shows that a
    // configured location comes before the shared documents.
    shellfolders::Override(CSIDL_MYPICTURES, u"C:\\Pics");
    Application("UserDataLocation=27\r\nUserDataSubPath=Data\r\n");  // hexadecimal 27 is CSIDL_MYPICTURES (39)
    EXPECT_EQ(app_->UserDataLocation, 39);
    EXPECT_EQ(BTL::GetUserDataPath(), u"C:\\Pics\\Data\\");
}

TEST_F(Layout, ProgramDataOfADevelopmentBuild) {
    // RemoveDirectoryW removes empty folders only, so Product has to go before ProgramData.
    RemoveDirectoryW(u"C:\\Prod\\ProgramData\\Product");
    RemoveDirectoryW(u"C:\\Prod\\ProgramData");
    BTL::ResetPathCaches();
#ifdef NDEBUG
    EXPECT_EQ(BTL::GetProgramDataPath(), u"C:\\Prod\\ProgramData\\") << "an installed build keeps its own";
#else
    EXPECT_EQ(BTL::GetProgramDataPath(), u"C:\\Kalvor\\ktx-dev\\EXE\\ZV\\ProgramData\\");
#endif
}

TEST_F(Layout, PathMacros) {
    ForceDirectories(u"C:\\Users\\anna");
    // The user data is moved out of the root, so that a path below it can match %UserData and not
    // %Root.
    Application("UserDataPath=C:\\Users\\anna\r\n");
    // One call replaces one occurrence of one macro, so the second %Root in "%Root\x;%Root\y"
    // stays. Folders go in without their closing delimiter, as the macro is followed by one of its
    // own. The way back ignores case, which is why c:\prod becomes %Root, although the macros
    // themselves need exact case.
    const struct {
        UnicodeString got;
        const char16_t* want;
    } cases[] = {
        {BTL::ReplaceMacroToPath(u"%UserData\\Ini\\a.ini"), u"C:\\Users\\anna\\Ini\\a.ini"},
        {BTL::ReplaceMacroToPath(u"%Root\\x;%Root\\y"), u"C:\\Prod\\x;%Root\\y"},
        {BTL::ReplaceMacroToPath(u"%UserData\\%Root"), u"%UserData\\C:\\Prod"},  // the root comes first
        {BTL::ReplaceMacroToPath(u"%DATA\\f"), u"C:\\Users\\anna\\f"},
        {BTL::ReplaceMacroToPath(u"no macro"), u"no macro"},
        {BTL::ReplaceMacroToPath(u"%root\\x"), u"%root\\x"},  // macros match with case
        {BTL::ReplacePathToMacro(u"c:\\prod\\EXE\\a.dll"), u"%Root\\EXE\\a.dll"},
        {BTL::ReplacePathToMacro(u"C:\\Users\\anna\\Temp\\w.tmp"), u"%UserData\\Temp\\w.tmp"},
        {BTL::ReplacePathToMacro(u"C:\\Prod2\\x"), u"%Root2\\x"},  // matched as plain text
        {BTL::ReplacePathToMacro(u"D:\\elsewhere"), u"D:\\elsewhere"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);

    // The first function adds seven macros and the second adds the same seven and three short
    // names for folders already listed. One table starts with an entry of its own, to show that
    // the defaults are appended and do not replace it.
    BTL::CStringPairs standard, all;
    standard.Add(u"%Mine", u"C:\\Mine\\");
    BTL::AddDefaultPathMacrosTo(standard);
    BTL::AddDefaultPathMacrosTo2(all);
    const std::vector<BTL::CStringPair> want = {
        {u"%Root", u"C:\\Prod\\"},
        {u"%Bin", u"C:\\Prod\\EXE\\"},
        {u"%AddIns", u"C:\\Prod\\AddIns\\"},
        {u"%ProgramData", u"C:\\Prod\\ProgramData\\"},
        {u"%TestData", u"C:\\Prod\\TestData\\"},
        {u"%UserData", u"C:\\Users\\anna\\"},
        {u"%Temp", u"C:\\Users\\anna\\Temp\\"},
        {u"%DATA", u"C:\\Users\\anna\\"},
        {u"%PDATA", u"C:\\Prod\\ProgramData\\"},
        {u"%TDATA", u"C:\\Prod\\TestData\\"},
    };
    ASSERT_EQ(standard.size(), 8u) << "appended after what the table held";
    EXPECT_EQ(standard[0].first, u"%Mine");
    ASSERT_EQ(all.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        // The first table holds %Mine at index 0, so its defaults sit one place later, and it ends
        // after the seventh.
        if (i < 7) {
            EXPECT_EQ(standard[i + 1], want[i]) << i;
        }
        EXPECT_EQ(all[i], want[i]) << i;
    }
}

TEST_F(Layout, ReplicationFolder) {
    Application("");
    // Blanks around the path are trimmed and a delimiter is added. An argument to
    // GetReplicationPath names a subfolder, which is created on request.
    BTL::SetReplicationPath(u"  C:\\Rep  ");
    EXPECT_EQ(BTL::GetReplicationPath(), u"C:\\Rep\\");
    EXPECT_EQ(BTL::GetReplicationPath(u"x"), u"C:\\Rep\\x\\");
    EXPECT_TRUE(DirectoryExists(u"C:\\Rep\\x"));
    // An empty path does not mean "no folder": it brings back the default below the user data.
    BTL::SetReplicationPath(u"");
    EXPECT_EQ(BTL::GetReplicationPath(), u"C:\\Prod\\UserData\\Replication\\");
}

TEST_F(Layout, ApplicationIniDefaultsAndValues) {
    // Without the product folder there is no Application.ini, so the object built next shows the
    // defaults.
    RemoveDirectoryW(u"C:\\Prod\\ProgramData\\Product");
    BTL::CApplicationIni none;
    // -1 stands for a key that is not there. AssignToCurrApplication can so tell it from 0, which
    // switches the setting off.
    EXPECT_EQ(none.MainFormOnTaskBar, -1);
    EXPECT_EQ(none.IB_ErrorHelpFile, u"IB_Error.chm");
    EXPECT_EQ(none.RemoteControlExe, u"TeamViewerQS.exe");
    EXPECT_EQ(none.HelpFile, u"Hilfe_de\\HTML\\Help_de.html");
    // An empty file name takes the default help file. Its backslashes become slashes, while the
    // folders in front keep theirs.
    EXPECT_EQ(none.GetHelpFile(u"Docs", u""), u"C:\\Prod\\EXE\\Help\\Docs\\Hilfe_de/HTML/Help_de.html");
    // The folder is needed again before Application can write its file into it.
    ForceDirectories(u"C:\\Prod\\ProgramData\\Product");
    Application("AppName=Prod\r\nIB_ErrorHelpFile=\r\nExternalAppExe=C:\\Tools\\run.exe\r\nHelpFile_en=en.html\r\n");
    EXPECT_EQ(app_->getAppName(), u"Prod");
    EXPECT_EQ(app_->getIB_ErrorHelpFile(), u"") << "present but empty";
    // The install path is derived from the program's path: C:\Tools\run.exe gives C:\Tools\.
    EXPECT_EQ(app_->ExternalAppInstallPath, u"C:\\Tools\\");
    // The language comes from the user-data folder's Language.ini.
    ForceDirectories(u"C:\\Prod\\UserData\\Ini");
    ForceDirectories(u"C:\\Prod\\EXE\\Help");
    // The help file is chosen while the object is built, so the language has to be on disk before
    // Application is called again.
    WriteBytes(tmp_ / "Prod/UserData/Ini/Language.ini", "[MAIN]\r\nLanguage=en\r\n");
    Application("HelpFile_en=en.html\r\n");
    // HelpFile_en counts only if the file exists below Help. Until en.html is written there, the
    // name is built from the language instead.
    EXPECT_EQ(app_->HelpFile, u"Hilfe_en\\HTML\\Help_en.html") << "the named file is missing";
    WriteBytes(tmp_ / "Prod/EXE/Help/en.html", "help");
    Application("HelpFile_en=en.html\r\n");
    EXPECT_EQ(app_->HelpFile, u"en.html");
    EXPECT_EQ(app_->getHelpFileEx(), u"C:\\Prod\\EXE\\Help\\en.html");
    Application("Title=Prod Title\r\nHelpFile_en=en.html\r\n");
    TApplication application;
    // The qualified name is the global variable, as the plain one is the fixture's method. The
    // global points to a local object for a while and is set back before the test ends, because
    // the local object dies with it.
    TApplication* saved = ::Application;
    ::Application = &application;
    // The switch starts as true, so that a missing key and a 0 lead to different results.
    application.SetMainFormOnTaskBar(true);
    app_->AssignToCurrApplication();
    EXPECT_TRUE(application.GetMainFormOnTaskBar()) << "an absent key leaves the switch";
    // Each call of Application replaces app_, so the values of the file before are gone and have
    // to be assigned anew.
    Application("MainFormOnTaskBar=0\r\n");
    app_->AssignToCurrApplication();
    EXPECT_FALSE(application.GetMainFormOnTaskBar());
    Application("MainFormOnTaskBar=1\r\nTitle=Prod Title\r\nHelpFile_en=en.html\r\n");
    app_->AssignToCurrApplication();
    ::Application = saved;
    EXPECT_TRUE(application.GetMainFormOnTaskBar());
    EXPECT_EQ(application.GetTitle(), u"Prod Title");
    EXPECT_EQ(application.GetHelpFile(), u"C:\\Prod\\EXE\\Help\\en.html");
}

TEST_F(Layout, TheApplicationIconComesFromTheIconFileBelowTheProductFolder) {
    ForceDirectories(u"C:\\Prod\\ProgramData\\Product\\Icons");
    WriteBytes(tmp_ / "old.ico", testing_support::IconFileBytes({32}));
    WriteBytes(tmp_ / "Prod/ProgramData/Product/app.ico", testing_support::IconFileBytes({16, 32, 48}));
    WriteBytes(tmp_ / "Prod/ProgramData/Product/Icons/sub.ico", testing_support::IconFileBytes({32}));
    WriteBytes(tmp_ / "Prod/ProgramData/Product/text.ico", "no icon in here");
    // A valid icon with the same name in the root of C: would be picked up if the name were not
    // resolved below the product folder.
    WriteBytes(tmp_ / "app.ico", testing_support::IconFileBytes({32}));
    // An icon replaces the present one only if its file exists and can be read as an icon. No key,
    // an empty value, a missing file, a text file and a folder each leave old.ico in place.
    const struct {
        const char* line;
        const char16_t* icon;  // the application's icon afterwards
    } cases[] = {
        {"IconFile=app.ico\r\n", u"icon:C:\\Prod\\ProgramData\\Product\\app.ico"},
        {"IconFile=Icons\\sub.ico\r\n", u"icon:C:\\Prod\\ProgramData\\Product\\Icons\\sub.ico"},
        {"", u"icon:C:\\old.ico"},
        {"IconFile=\r\n", u"icon:C:\\old.ico"},
        {"IconFile=missing.ico\r\n", u"icon:C:\\old.ico"},
        {"IconFile=text.ico\r\n", u"icon:C:\\old.ico"},
        {"IconFile=Icons\r\n", u"icon:C:\\old.ico"},
    };
    TApplication application;
    TApplication* saved = ::Application;
    ::Application = &application;
    for (const auto& c : cases) {
        // Loading the old icon in every round keeps a case that changes nothing from passing, or
        // failing, on the icon of the case before.
        application.GetIcon()->LoadFromFile(u"C:\\old.ico");
        Application(c.line);
        app_->AssignToCurrApplication();
        EXPECT_EQ(application.GetIcon()->PictureName(), c.icon) << c.line;
    }
    ::Application = saved;
}

// The external program's arguments as the program saw them, one per line.
std::string ArgumentsSeen(const std::filesystem::path& file) {
    // The program runs on its own after the start, so its file is awaited for up to 500 times 10
    // ms, about five seconds. If it never appears, the result is an empty text, which differs from
    // every expected one.
    for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST_F(Layout, ExternalProgramStartsWithoutAShell) {
    std::filesystem::create_directories(tmp_ / "My Tools");
    const auto script = tmp_ / "My Tools/args.sh";
    // The script writes under a temporary name and then renames the file, so the waiting test
    // never reads half of it. Without arguments printf still writes one empty line, which is why
    // the case without parameters expects "\n".
    std::ofstream(script) << "#!/bin/sh\nd=$(dirname \"$0\")\nprintf '%s\\n' \"$@\" > \"$d/args.tmp\" && mv \"$d/args.tmp\" \"$d/args.txt\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const auto seen = tmp_ / "My Tools/args.txt";
    // The program's path is quoted because it contains a space, and a path already in quotes does
    // not get a second pair. Characters such as ; and $( ) must reach the program unchanged, which
    // a shell in between would not allow. Without a program the parameters alone give an empty
    // command line.
    const struct {
        const char* lines;
        const char16_t* commandLine;
        const char* arguments;  // null: nothing starts
    } cases[] = {
        {"ExternalAppExe=C:\\My Tools\\args.sh\r\nExternalAppParams=one \"two words\"\r\n",
         u"\"C:\\My Tools\\args.sh\" one \"two words\"", "one\ntwo words\n"},
        {"ExternalAppExe=C:\\My Tools\\args.sh\r\nExternalAppParams=a;b $(id) `id` |x\r\n",
         u"\"C:\\My Tools\\args.sh\" a;b $(id) `id` |x", "a;b\n$(id)\n`id`\n|x\n"},
        {"ExternalAppExe=\"C:\\My Tools\\args.sh\"\r\n", u"\"C:\\My Tools\\args.sh\"", "\n"},
        {"ExternalAppParams=one\r\n", u"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        // The file of the case before would end the wait at once and be taken for the new result.
        std::filesystem::remove(seen);
        Application(c.lines);
        EXPECT_EQ(app_->ExternalAppCommandLine(), c.commandLine);
        app_->OpenExternalApp();
        if (c.arguments) {
            EXPECT_EQ(ArgumentsSeen(seen), c.arguments);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(seen)) << "a line without a program starts nothing";
    Application("ExternalAppExe=C:\\My Tools\\missing.exe\r\n");
    try {
        app_->OpenExternalApp();
        ADD_FAILURE() << "a failed start raises";
    } catch (const WIN::XLastError& e) {
        // Code 2 is the system's "file not found", kept in the exception for the caller.
        EXPECT_EQ(e.ErrorCode, 2u);
    }
}

TEST_F(Layout, LanguageSelection) {
    Application("");
    EXPECT_EQ(BTL::ReadLanguage(u""), u"de") << "no Language.ini";
    // Case and the region after the underscore do not matter, so en_GB and EN both give English.
    // "German" is a name and not a code, so it gives lngNone, as does an empty text.
    const struct {
        const char16_t* code;
        BTL::ELanguage language;
    } codes[] = {{u"en_GB", BTL::lngEnglish}, {u"EN", BTL::lngEnglish}, {u"de", BTL::lngGerman},
                 {u"German", BTL::lngNone}, {u"", BTL::lngNone},        {u"xx", BTL::lngKlingon}};
    for (const auto& c : codes) EXPECT_EQ(BTL::GetLanguage(c.code), c.language) << UnicodeString(c.code);
    // An empty file name stands for Language.ini in the user's Ini folder. The current language
    // follows the written one without a further call.
    BTL::WriteLanguage(u"fr", u"");
    EXPECT_EQ(BTL::GetCurLanguage(), BTL::lngFrench);
    EXPECT_EQ(BTL::ReadLanguage(u""), u"fr");
    EXPECT_TRUE(FileExists(u"C:\\Prod\\UserData\\Ini\\Language.ini"));
    // lngNone is not kept as the current language; German takes its place.
    BTL::SetCurLanguage(BTL::lngNone);
    EXPECT_EQ(BTL::GetCurLanguage(), BTL::lngGerman);
    EXPECT_EQ(BTL::GetI18NLanguageDataPath(BTL::lngDutch), u"C:\\Prod\\UserData\\I18N\\Dutch\\");
    EXPECT_TRUE(DirectoryExists(u"C:\\Prod\\UserData\\I18N\\Dutch"));
    // lngNone has no folder name, so the two delimiters around the name meet.
    EXPECT_EQ(BTL::GetI18NLanguageDataPath(BTL::lngNone), u"C:\\Prod\\UserData\\I18N\\\\");
    EXPECT_EQ(BTL::GetLanguageA3Acronym(BTL::lngRomanian), u"rum");
    // A key that is present but empty is returned as it is; the default "de" is for a missing
    // file.
    WIN::CIniFileW(u"MAIN", u"C:\\empty.ini").WriteString(u"Language", u"");
    EXPECT_EQ(BTL::ReadLanguage(u"C:\\empty.ini"), u"");

    BTL::SetLogFile(u"C:\\log.txt");
    BTL::Log(u"one");
    BTL::Log(u"zwei \u00FC");
    // Binary mode shows the real bytes: each line ends in \r\n, and the umlaut is the single byte
    // FC of the ANSI code page. The text can be read while the log file is still set, so Log does
    // not hold lines back.
    std::ifstream in(tmp_ / "log.txt", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "one\r\nzwei \xFC\r\n");
    // An empty name switches the log off, and the next call writes nothing.
    BTL::SetLogFile(u"");
    BTL::Log(u"nowhere");
    BTL::SetLogFile(u"C:\\no\\folder\\log.txt");
    BTL::Log(u"swallowed");  // a failing log never fails its caller
}

TEST(RegistryAccess, ValuesAndErrors) {
    testing_support::TempFolder tmp;
    HKEY k;
    // The set functions write into existing keys only, so the test creates the key itself.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Vendor\\App", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                              nullptr),
              ERROR_SUCCESS);
    RegCloseKey(k);
    CRegistry reg;
    reg.SetDwordValue(HKEY_CURRENT_USER, u"Software\\Vendor\\App", u"Count", 255);
    reg.SetStrValue(HKEY_CURRENT_USER, u"Software\\Vendor\\App", u"Path", u"C:\\Install");
    reg.SetStrValue(HKEY_CURRENT_USER, u"Software\\Vendor\\App", u"Empty", u"");
    EXPECT_EQ(reg.ReadDwordValue(HKEY_CURRENT_USER, u"Software\\Vendor\\App", u"Count"), 255u);
    EXPECT_EQ(reg.ReadStrValue(HKEY_CURRENT_USER, u"Software\\Vendor\\App", u"Path"), u"C:\\Install");
    EXPECT_EQ(reg.ReadStrValue(HKEY_CURRENT_USER, u"Software\\Vendor\\App", u"Empty"), u"");
    try {
        reg.ReadDwordValue(HKEY_CURRENT_USER, u"Software\\Nothing", u"x");
        FAIL();
    } catch (const RegistryError& e) {
        // The exception keeps three things apart: the composed message, the error code and the
        // system's text for that code.
        EXPECT_EQ(e.Message, u"Unable to open Key Software\\Nothing") << "the text is the message";
        EXPECT_EQ(e.getCode(), 2);
        EXPECT_EQ(e.getErrMsg(), u"The system cannot find the file specified.");
    }
    try {
        // Path holds a text, so reading it as a number has to raise instead of returning some of
        // its bytes.
        reg.ReadDwordValue(HKEY_CURRENT_USER, u"Software\\Vendor\\App", u"Path");
        FAIL() << "a text read as a number";
    } catch (const RegistryError& e) {
        EXPECT_EQ(e.Message, u"[ids_BTL::IDS_REGERR_OPENKEY_VALUE]") << "without a catalogue, its marker";
    }
    EXPECT_THROW(reg.SetStrValue(HKEY_CURRENT_USER, u"Software\\Vendor\\New", u"x", u"y"), RegistryError)
        << "keys are never created";
    std::wstringstream out;
    // Output goes to a local buffer, and the old one is put back before that buffer is destroyed,
    // since wcout would otherwise keep a dangling pointer.
    std::wstreambuf* old = std::wcout.rdbuf(out.rdbuf());
    // promptRegVal takes no value but prints the one read last, so this read supplies the 255.
    reg.ReadDwordValue(HKEY_CURRENT_USER, u"Software\\Vendor\\App", u"Count");
    reg.promptRegVal();
    std::wcout.rdbuf(old);
    EXPECT_EQ(out.str(), L"REG VALUE:: 255\n");
}

class RecordingDriver : public ui::Driver {
public:
    const char* Name() const override { return "recording"; }
    int MessageBox(const ui::MessageBoxRequest& r) override {
        shown.push_back(r);
        return IDOK;
    }
    int ShowModal(ui::ModalForm&) override { return 0; }
    bool FileDialog(ui::FileDialogRequest&) override { return false; }
    // Whole requests are kept, so the flags can be checked along with text and caption.
    std::vector<ui::MessageBoxRequest> shown;
};

TEST(CatalogueAccess, WithAndWithoutTheCatalogue) {
    // A catalogue left from another test would hide the error texts checked first.
    ZRQ_IDS::Shutdown();
    EXPECT_EQ(Ci18nRep::GetString(u"kIDS_X"), u"ERROR: g_IDS not initialized - kIDS_X");
    EXPECT_EQ(Ci18nRep::GetString(u"ids_BTL", u"kIDS_X"), u"ERROR::g_IDS not initialized ::ids_BTL::kIDS_X\n");
    // The driver slot owns the object; this pointer may be used until the previous driver is
    // installed again at the end.
    auto* driver = new RecordingDriver;
    auto previous = ui::Install(std::unique_ptr<ui::Driver>(driver));
    // Without a catalogue neither key can be looked up, but the box is still shown: the keys
    // become its text and the error its caption.
    Ci18nRep::MessageBox2(u"text", u"caption", MB_OK);
    ASSERT_EQ(driver->shown.size(), 1u);
    EXPECT_EQ(driver->shown[0].text, u"caption::text\n");
    EXPECT_EQ(driver->shown[0].caption, u"ERROR::g_IDS not initialized");
    Ci18nRep::MessageBox2_VA(u"text", u"cap", MB_OK, 1);
    EXPECT_EQ(driver->shown[1].caption, u"cap");
    EXPECT_EQ(driver->shown[1].text.Pos(u"ERROR:: g_IDS not initialized :: "), 1);

    ZRQ_IDS::Startup(UnicodeString(u"Z:") + UnicodeString((std::string(ZENTA_SOURCE_DIR) + "/data/ids/IDS_en.ini").c_str()));
    EXPECT_EQ(Ci18nRep::GetString(u"ids_AWU", u"IDS_Btn_Close"), u"Close");
    EXPECT_EQ(Ci18nRep::GetString(u"IDS_Dont_Open_Again"), u"Do not show again") << "the section stays selected";
    // The read-only warning names the file as an argument, never as the format.
    testing_support::TempFolder tmp;
    // The file name itself contains %s. If it became part of a format, the placeholder would be
    // read as one and the name in the warning would be wrong.
    WriteBytes(tmp / "100%s.ini", "[S]\r\n");
    SetFileAttributesW(u"C:\\100%s.ini", FILE_ATTRIBUTE_READONLY);
    WIN::CIniFileW ini(u"S", u"C:\\100%s.ini");
    EXPECT_TRUE(ini.ShowReadOnlyWarinig());
    ASSERT_EQ(driver->shown.size(), 3u);
    EXPECT_EQ(driver->shown[2].text, u"The file \"C:\\100%s.ini\" is read-only.\nChanges cannot be saved.");
    EXPECT_EQ(driver->shown[2].flags, static_cast<UINT>(MB_ICONWARNING));
    ZRQ_IDS::Shutdown();
    ui::Install(std::move(previous));
}

// Records the windows shown without modality and their hiding.
class ProgressWatcher : public ui::Driver {
public:
    const char* Name() const override { return "progress watcher"; }
    int MessageBox(const ui::MessageBoxRequest&) override {
        ADD_FAILURE() << "no message box expected";
        return IDOK;
    }
    int ShowModal(ui::ModalForm&) override {
        ADD_FAILURE() << "no modal form expected";
        return 0;
    }
    bool FileDialog(ui::FileDialogRequest&) override { return false; }
    // Collects the caption and the described lines in one text, so a test can search for its words
    // wherever the window shows them.
    void FormShown(ui::ModalForm& form) override {
        UnicodeString texts = form.FormCaption();
        for (const UnicodeString& line : form.Describe()) texts += u"\n" + line;
        shown.push_back(texts);
        ++open;
    }
    void FormHidden(ui::ModalForm&) override { --open; }
    std::vector<UnicodeString> shown;
    // Goes up when a window is shown and down when it is hidden, so 0 after a call means no window
    // was left open.
    int open = 0;
};

TEST(VersionRecord, DescriptionsWithProgress) {
    char16_t buf[4096];
    // An address inside the base library leads to the folder the library was loaded from, which
    // serves as a search folder with known version records.
    DWORD n = GetModuleFileNameW(ModuleOfAddress(reinterpret_cast<const void*>(&BTL::GetRootPath)), buf, 4096);
    UnicodeString folder = BTL::ExtractFilePath(UnicodeString(buf, static_cast<int>(n)));
    auto* watcher = new ProgressWatcher;
    auto previous = ui::Install(std::unique_ptr<ui::Driver>(watcher));
    // An empty caption is replaced by the default text.
    const struct {
        const char16_t* mask;
        const char16_t* caption;
        const char16_t* shown;
    } cases[] = {
        {u"*.so", u"", u"Suche Versionsinformationen ..."},
        {u"AddIn_VARN_ZENTA*", u"Versionen", u"Versionen"},
        {u"*.nothing", u"", u"Suche Versionsinformationen ..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(UnicodeString(c.mask).ToUtf8());
        BTL::CFileList plain, progressed;
        // The plain search gives the expected list, so the test needs no knowledge of which files
        // the build folder holds.
        BTL::GetFileDescriptions(folder, c.mask, plain, 3);
        progressed.emplace_back();
        progressed[0].FileName = u"kept";
        BTL::GetFileDescriptionsProgressed(folder, c.mask, progressed, 3, c.caption);
        // An ASSERT, because the loop below reads progressed one place further than plain and
        // would run past the end of a shorter list.
        ASSERT_EQ(progressed.size(), plain.size() + 1) << "appended to what the list held";
        EXPECT_EQ(progressed[0].FileName, u"kept");
        for (size_t i = 0; i < plain.size(); ++i) {
            EXPECT_EQ(progressed[i + 1].FileName, plain[i].FileName);
            EXPECT_EQ(progressed[i + 1].FileVersion, plain[i].FileVersion);
            EXPECT_EQ(progressed[i + 1].Tag, 3);
        }
        ASSERT_FALSE(watcher->shown.empty());
        EXPECT_TRUE(watcher->shown.back().Contains(c.shown)) << watcher->shown.back().ToUtf8();
        EXPECT_EQ(watcher->open, 0) << "the window goes when the search ends";
    }
    // Three cases, three windows: the progress window also appears when the mask matches no file.
    EXPECT_EQ(watcher->shown.size(), 3u);
    ui::Install(std::move(previous));
}

TEST(VersionRecord, StartsEmptyForEveryFile) {
    char16_t buf[4096];
    DWORD n = GetModuleFileNameW(ModuleOfAddress(reinterpret_cast<const void*>(&BTL::GetRootPath)), buf, 4096);
    UnicodeString addIn(buf, static_cast<int>(n));
    BTL::CVersionInfo info;
    // The fields hold old texts, so a successful read has to replace even those the new file does
    // not supply: Reserved becomes empty and Comments takes its default.
    info.Reserved = u"from another file";
    info.Comments = u"from another file";
    ASSERT_TRUE(BTL::ReadVersionInfo(addIn, info));
    EXPECT_EQ(info.Reserved, u"");
    EXPECT_EQ(info.Comments, u"COMMENTS_UNKNOWN");
    BTL::CFileList list;
    BTL::GetFileDescriptions(BTL::ExtractFilePath(addIn), u"AddIn_VARN_ZENTA*", list, 7);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Tag, 7);
    // A mask without a match leaves the list as it was, with the one entry found before.
    BTL::GetFileDescriptions(BTL::ExtractFilePath(addIn), u"*.nothing", list, 7);
    EXPECT_EQ(list.size(), 1u);
    // None of the four numbers may keep its 9 by accident, as they are joined with dots and
    // compared with the version text of the same file.
    unsigned v[4] = {9, 9, 9, 9};
    EXPECT_TRUE(BTL::GetFileVersionNos(addIn, v[0], v[1], v[2], v[3]));
    EXPECT_EQ(UnicodeString((std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." +
                             std::to_string(v[3])).c_str()),
              info.FileVersion);
    testing_support::TempFolder tmp;
    WriteBytes(tmp / "plain.txt", "no record");
    // A file without a record counts as success here, and the nines or version numbers left in v
    // are replaced by zeros.
    EXPECT_TRUE(BTL::GetProductVersionNos(u"C:\\plain.txt", v[0], v[1], v[2], v[3])) << "the empty text reads";
    EXPECT_EQ(v[0] + v[1] + v[2] + v[3], 0u);
}

}  // namespace
