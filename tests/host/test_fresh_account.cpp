// Every command and message of the add-in on an account that has never run it: no drive C:
// folder, no settings, no log or working folder, only the product's empty folder in the common
// documents, as its installer leaves it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/ForkedChild.h"
#include "support/OtherUser.h"
#include "support/RunCommand.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Result = testing_support::CommandResult;

class FreshAccount : public ::testing::Test {
protected:
    void SetUp() override {
        home = tmp / "home";
        std::string root = fs::path(ZENTA_HOST_PATH).parent_path().parent_path().filename();
        userData = home + "/Public/KALVOR/" + root;
        fs::create_directories(userData);
    }

    // zenta-host with nothing of this machine's settings: only HOME names where things go.
    Result Host(const std::string& args) {
        return testing_support::RunCommand(
            "env -u ZENTA_DRIVE_C -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_PUBLICSHARE_DIR -u ZENTA_SERIAL_PORTS"
            " HOME=" + home + " ZENTA_SERIAL_SCAN=0 ZENTA_SERIAL_MAP=" + home + "/no-ports ZENTA_SHELL_COMMAND=true " +
            ZENTA_HOST_PATH + " " + args);
    }

    std::string Script(const std::string& steps) {
        std::string file = tmp / "script.json";
        std::ofstream(file) << "{\"steps\": [" << steps << "]}";
        return file;
    }

    testing_support::TempFolder tmp;
    std::string home;
    std::string userData;
};

// What a missing folder looks like when it reaches the user.
void ExpectNoMissingFolder(const Result& r, const std::string& command) {
    for (const char* sign : {"Cannot create", "Error 2", "Error 3", "OnReceiveFrom", "does not exist"})
        EXPECT_EQ(r.out.find(sign), std::string::npos) << command << " met \"" << sign << "\":\n" << r.out;
}

TEST_F(FreshAccount, EveryCommandRunsWithoutAMissingFolder) {
    struct Case {
        const char* command;
        int status;
    } const cases[] = {
        {"--ui default info", 0},          {"--ui default menu", 0},
        {"--ui default click 200", 0},     {"--ui default click 201", 0},
        {"--ui default click 202", 0},     {"--ui default click 203", 0},
        {"--ui default click 204", 0},     {"--ui default click 205", 0},
        {"--ui default message Options", 0},
        // No instrument is connected: the import says so, as an error.
        {"--ui default click 206", 3},     {"--ui default message Import", 3},
        {"--ui default db", 0},
    };
    for (const Case& c : cases) {
        fs::remove_all(home);
        fs::create_directories(userData);
        Result r = Host(c.command);
        EXPECT_EQ(r.status, c.status) << c.command << "\n" << r.out;
        ExpectNoMissingFolder(r, c.command);
    }
}

TEST_F(FreshAccount, TheFirstRunMakesTheFoldersItWritesInto) {
    Result r = Host("--ui default message Options");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::exists(userData + "/Ini/AddIn_VARN_ZENTA.ini")) << r.out;
    EXPECT_TRUE(fs::is_directory(userData + "/Temp/KELDRIX_ZENTA")) << r.out;
    EXPECT_TRUE(fs::is_directory(home + "/.local/share/zenta/C/TORVANEX/Log")) << r.out;
}

TEST_F(FreshAccount, AnImportFromAFileWritesTheDefaultDatabase) {
    std::string sample = std::string(ZENTA_SOURCE_DIR) + "/data/samples/dataset-small.xml";
    std::string windows = "Z:" + sample;
    for (char& c : windows)
        if (c == '/') c = '\\';
    std::string escaped;
    for (char c : windows) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    std::string script = Script(
        R"({"form": "TDLG_FirstUseInfo", "do": [{"check": "fCB_DontShowAgain"}, {"press": "fBtn_Ok"}]},
           {"form": "TDLG_Choice", "do": [{"check": "fcxRB_File2DB"}, {"press": "fcxBtn_OK"}]},
           {"fileDialog": "open", "file": ")" + escaped + R"("},
           {"messageBox": "kompatibles Modell", "press": "Yes"},
           {"form": "TDLG_Filter", "do": [{"press": "fcxB_SelectAll"}, {"press": "fcxBtn_OK"}]},
           {"form": "TDLG_Info", "do": [{"press": "fB_Ok"}]})");
    Result r = Host("--ui script:" + script + " message Import");
    ASSERT_EQ(r.status, 0) << r.out;
    ExpectNoMissingFolder(r, "message Import");
    std::string db = home + "/.local/share/zenta/TORVANEX/Database.sqlite";
    EXPECT_NE(r.out.find("host database: " + db), std::string::npos) << r.out;
    Result listed = Host("db");
    ASSERT_EQ(listed.status, 0) << listed.out;
    EXPECT_NE(listed.out.find("  EI_Facility: 3\n"), std::string::npos) << "the db command reads the same database:\n"
                                                                        << listed.out;
}

}  // namespace

namespace {

// An unattended run with a remembered file that is gone: the open dialog cannot be answered,
// so it is cancelled, and the command ends instead of asking again for ever.
TEST_F(FreshAccount, ARememberedFileThatIsGoneEndsTheUnattendedImport) {
    fs::create_directories(userData + "/Ini");
    std::ofstream(userData + "/Ini/AddIn_VARN_ZENTA.ini")
        << "[SPECIFIC]\nLastImportChoice=2\nLastChoiceFilePathName=C:\\gone\\data.zrq\n";
    Result r = Host("--ui default message Import");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("[file dialog] open -> cancelled"), std::string::npos) << r.out;
}

}  // namespace

namespace {

// Ordinary file problems end the command with a message that names the file, never with the
// entry guard's text or an empty box.
TEST_F(FreshAccount, FileProblemsAreToldWithTheFilesName) {
    // The add-in without its data folder: its texts are missing, which it says once.
    fs::create_directories(tmp / "alone");
    fs::copy_file(fs::path(ZENTA_HOST_PATH).parent_path().parent_path() / "lib/AddIn_VARN_ZENTA.so",
                  tmp / "alone/AddIn_VARN_ZENTA.so");
    Result alone = Host("--ui default --addin " + (tmp / "alone/AddIn_VARN_ZENTA.so") + " info");
    EXPECT_EQ(alone.status, 3) << alone.out;
    EXPECT_NE(alone.out.find("the add-in showed an error: Application: Die Datei Z:"), std::string::npos) << alone.out;
    EXPECT_NE(alone.out.find("alone\\Data\\IDS\\AddIn_KELDRIX_ZENTA_de.ids existiert nicht"), std::string::npos)
        << alone.out;

    // A working folder that cannot be made (a file stands in its place).
    fs::remove_all(userData + "/Temp");
    fs::create_directories(userData + "/Temp");
    std::ofstream(userData + "/Temp/KELDRIX_ZENTA") << "in the way";
    std::string sample = "Z:" + std::string(ZENTA_SOURCE_DIR) + "/data/samples/dataset-small.xml";
    std::string escaped;
    for (char c : sample) escaped += c == '/' ? std::string("\\\\") : std::string(1, c);
    std::string script = Script(
        R"({"form": "TDLG_FirstUseInfo", "do": [{"press": "fBtn_Ok"}]},
           {"form": "TDLG_Choice", "do": [{"check": "fcxRB_File2DB"}, {"press": "fcxBtn_OK"}]},
           {"fileDialog": "open", "file": ")" + escaped + R"("},
           {"messageBox": "Temp_XML_File.xml", "press": "OK"},
           {"messageBox": "dataset-small.xml", "press": "OK"})");
    Result blocked = Host("--ui script:" + script + " message Import");
    EXPECT_EQ(blocked.status, 3) << blocked.out;
    EXPECT_EQ(blocked.out.find("OnReceiveFrom"), std::string::npos) << "the entry guard's text reached the user";
    EXPECT_NE(blocked.out.find("dataset-small.xml\" kann nicht gelesen werden"), std::string::npos) << blocked.out;
}

}  // namespace

namespace {

// The documents the build puts beside the library: the first-use page shows the information
// file of the user's language, and the menu's hints and help open theirs through the desktop's
// opener (xdg-open, which stands here for a recorder).
TEST_F(FreshAccount, TheShippedDocumentsAreShownAndOpened) {
    struct Case {
        const char* language;  // of the user interface; empty: the default
        const char* welcome;
        const char* help;
    } const cases[] = {
        {"", "Willkommen. Das AddIn übernimmt", "Help_German/HTML/Help_German.html"},
        {"en_GB", "Welcome. The add-in imports", "Help_en_GB/HTML/Help_en_GB.html"},
    };
    fs::create_directories(tmp / "bin");
    std::ofstream(tmp / "bin/xdg-open") << "#!/bin/sh\necho \"$1\" >> " << (tmp / "opened") << "\n";
    fs::permissions(tmp / "bin/xdg-open", fs::perms::owner_all);
    const std::string desktop = "env -u ZENTA_SHELL_COMMAND PATH=" + (tmp / "bin") + ":/usr/bin:/bin ";
    for (const Case& c : cases) {
        fs::remove_all(home);
        fs::create_directories(userData + "/Ini");
        if (*c.language) std::ofstream(userData + "/Ini/Language.ini") << "[MAIN]\nLanguage=" << c.language << "\n";
        Result first = Host("--ui terminal info </dev/null");
        EXPECT_NE(first.out.find(c.welcome), std::string::npos) << first.out;
        EXPECT_EQ(first.out.find("Missing Infofile"), std::string::npos) << first.out;

        fs::remove(tmp / "opened");
        Result help = testing_support::RunCommand(desktop + "HOME=" + home + " ZENTA_SERIAL_SCAN=0 " + ZENTA_HOST_PATH +
                                                  " --ui default click 204");
        EXPECT_EQ(help.status, 0) << help.out;
        std::ifstream in(tmp / "opened");
        std::string opened((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(opened.find(std::string("/lib/Docs/") + c.help), std::string::npos) << opened << help.out;
    }
}

}  // namespace

namespace {

// A shared installation: the build's folder belongs to root and the common documents hold no
// product folder. An account that may write neither keeps its settings in its own data folder,
// and they persist from one command to the next.
TEST(SharedInstallation, AUserWhoCannotWriteTheProgramsFolderKeepsItsSettings) {
    testing_support::TempFolder tmp;
    testing_support::OpenToOthers(tmp.path());
    std::string home = tmp / "home";
    fs::create_directories(home);
    ASSERT_TRUE(testing_support::GiveToNobody(home));
    std::ofstream(tmp / "first.json")
        << R"({"steps": [{"form": "TDLG_FirstUseInfo", "do": [{"check": "fCB_DontShowAgain"}, {"press": "fBtn_Ok"}]},
                         {"form": "TDLG_Settings", "do": [{"press": "fcxBtn_OK"}]}]})";
    std::ofstream(tmp / "again.json") << R"({"steps": [{"form": "TDLG_Settings", "do": [{"press": "fcxBtn_OK"}]}]})";
    const std::string host = "env -i PATH=/usr/bin:/bin HOME=" + home +
                             " ZENTA_SERIAL_SCAN=0 ZENTA_SHELL_COMMAND=true ASAN_OPTIONS=detect_leaks=0 " + ZENTA_HOST_PATH;
    auto asNobody = [&](const std::string& args, const std::string& output) {
        testing_support::ForkedChild child([&](testing_support::ForkedChild&) {
            if (!testing_support::BecomeNobody()) return 100;
            Result r = testing_support::RunCommand(host + " " + args);
            std::ofstream(output) << r.out;
            return r.status;
        });
        Result r;
        r.status = child.Wait();
        std::ifstream in(output);
        r.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return r;
    };
    Result first = asNobody("--ui script:" + (tmp / "first.json") + " message Options", home + "/first.txt");
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(first.out.find("konnte nicht geschrieben werden"), std::string::npos) << first.out;
    std::string root = fs::path(ZENTA_HOST_PATH).parent_path().parent_path().filename();
    EXPECT_TRUE(fs::exists(home + "/.local/share/KALVOR/" + root + "/Ini/AddIn_VARN_ZENTA.ini")) << first.out;
    // The first-use page was ticked away: the next command finds that it was.
    Result again = asNobody("--ui script:" + (tmp / "again.json") + " message Options", home + "/again.txt");
    EXPECT_EQ(again.status, 0) << again.out;
}

}  // namespace

namespace {

// Every command that reads or writes the host database has the default one when none is named:
// the settings list the task kinds of its starting rows, the tester-name export reads the
// employees, and the exports name it.
TEST_F(FreshAccount, EveryCommandThatUsesTheDatabaseHasTheDefaultOne) {
    const std::string db = home + "/.local/share/zenta/TORVANEX/Database.sqlite";
    const std::string firstUse = R"({"form": "TDLG_FirstUseInfo", "do": [{"press": "fBtn_Ok"}]})";
    Result options = Host("--ui script:" +
                          Script(firstUse + R"(, {"form": "TDLG_Settings", "do": [{"choose": "PageControl1", "value": "Import"},
                                                                                  {"choose": "fCB_TaskKind", "value": "ÖVE"},
                                                                                  {"press": "fcxBtn_OK"}]})") +
                          " message Options");
    EXPECT_EQ(options.status, 0) << options.out;
    EXPECT_NE(options.out.find("host database: " + db), std::string::npos) << options.out;

    Result testers = Host("--ui default click 208");
    EXPECT_EQ(testers.status, 0) << testers.out;
    EXPECT_NE(testers.out.find("kein Mitarbeiter"), std::string::npos) << "the employees were read:\n" << testers.out;
    EXPECT_EQ(testers.out.find("menu entry"), std::string::npos) << testers.out;

    for (const char* command : {"click 205", "click 207", "click 209"}) {
        Result r = Host(std::string("--ui default ") + command);
        EXPECT_NE(r.out.find("host database: " + db), std::string::npos) << command << "\n" << r.out;
        EXPECT_EQ(r.out.find("database is not open"), std::string::npos) << command << "\n" << r.out;
    }
}

// A default database that cannot be had ends the command before the add-in shows anything.
TEST_F(FreshAccount, ADatabaseThatCannotBeOpenedEndsTheCommandFirst) {
    fs::create_directories(home + "/.local/share/zenta/TORVANEX/Database.sqlite");  // a folder in its place
    Result r = Host("--ui default message Options");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("cannot open the host database"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("TDLG_FirstUseInfo"), std::string::npos) << "the add-in ran first:\n" << r.out;
}

}  // namespace
