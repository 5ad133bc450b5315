// Every command and message of the add-in on an account that has never run it: no drive C:
// folder, no settings, no log or working folder, only the product's empty folder in the common
// documents, as its installer leaves it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/Eventually.h"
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
        // No manual is shipped: its entry is disabled, and the host refuses a click on it.
        {"--ui default click 202", 0},     {"--ui default click 203", 1},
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
    EXPECT_NE(alone.out.find("the add-in showed an error: TORVANEX: Die Datei Z:"), std::string::npos) << alone.out;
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
           {"messageBox": "dataset-small.xml", "press": "OK"})");
    Result blocked = Host("--ui script:" + script + " message Import");
    EXPECT_EQ(blocked.status, 3) << blocked.out;
    EXPECT_EQ(blocked.out.find("OnReceiveFrom"), std::string::npos) << "the entry guard's text reached the user";
    // One box: the file that was not imported, and the scratch file that stood in the way.
    EXPECT_NE(blocked.out.find("dataset-small.xml\" kann nicht gelesen werden"), std::string::npos) << blocked.out;
    EXPECT_NE(blocked.out.find("Temp_XML_File.xml"), std::string::npos) << blocked.out;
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

        // A click and what the desktop's opener was handed for it.
        // The shell does not wait for the opener, which may still be writing after the host ended.
        auto opens = [&](const std::string& command, const std::string& expected) {
            fs::remove(tmp / "opened");
            Result r = testing_support::RunCommand(desktop + "HOME=" + home + " ZENTA_SERIAL_SCAN=0 " + ZENTA_HOST_PATH +
                                                   " --ui default " + command);
            EXPECT_EQ(r.status, 0) << command << "\n" << r.out;
            std::string opened;
            testing_support::Eventually([&] {
                std::ifstream in(tmp / "opened");
                opened.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                return opened.find(expected) != std::string::npos;
            });
            return opened;
        };
        const std::string helpFile = std::string("/lib/Docs/") + c.help;
        std::string help = opens("click 204", helpFile);
        EXPECT_NE(help.find(helpFile), std::string::npos) << help;
        // The release notes open by their fixed name, in either language.
        std::string notes = opens("click 202", "/lib/Docs/Hinweise.rtf");
        EXPECT_NE(notes.find("/lib/Docs/Hinweise.rtf"), std::string::npos) << notes;
    }

    // The menu shows the documents' entries as they are, before any of them was opened: no PDF
    // manual is shipped, so its entry is disabled; the hints and the help are there.
    Result menu = Host("--ui default menu");
    EXPECT_EQ(menu.status, 0) << menu.out;
    EXPECT_NE(menu.out.find("[command 203, disabled]"), std::string::npos) << menu.out;
    EXPECT_NE(menu.out.find("[command 202]"), std::string::npos) << menu.out;
    EXPECT_NE(menu.out.find("[command 204]"), std::string::npos) << menu.out;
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

namespace {

// A settings file that cannot be written is one failure: told once, at the first command that
// meets it, and again when the user saves the settings, never twice for the same write.
TEST_F(FreshAccount, AnUnwritableSettingsFileIsToldOncePerFailure) {
    std::ofstream(userData + "/Ini") << "a file where the settings' folder would be";
    Result r = Host("--ui default message Options");
    EXPECT_EQ(r.status, 3) << r.out;
    size_t dialog = r.out.find("[form] TDLG_Settings");
    ASSERT_NE(dialog, std::string::npos) << r.out;
    auto told = [&](size_t from, size_t to) {
        int n = 0;
        for (size_t at = r.out.find("konnte nicht geschrieben werden", from); at < to;
             at = r.out.find("konnte nicht geschrieben werden", at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(told(0, dialog), 1) << "before the dialog opens:\n" << r.out;
    size_t end = r.out.find("the add-in answered");
    EXPECT_EQ(told(dialog, end), 1) << "the dialog's OK saves, and that is told:\n" << r.out;
}

}  // namespace

namespace {

// The save dialog of "read from the instrument and keep a file" refuses a folder that is not
// there, as the platform's save dialog does, before the detection starts.
TEST_F(FreshAccount, TheKeptFilesFolderIsCheckedBeforeTheReadOut) {
    Result r = Host("--ui script:" +
                    Script(R"({"form": "TDLG_FirstUseInfo", "do": [{"press": "fBtn_Ok"}]},
                              {"form": "TDLG_Choice", "do": [{"check": "fcxRB_Tester2DB2"}, {"press": "fcxBtn_OK"}]},
                              {"fileDialog": "save", "file": "C:\\missing\\kept.zrq"},
                              {"messageBox": "Der Pfad ist nicht vorhanden", "press": "OK"},
                              {"fileDialog": "save", "cancel": true})") +
                    " message Import");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("TDLG_PROGRESSBAR"), std::string::npos) << "the work started:\n" << r.out;
}

// A data file cut short is one failure and one box, which names the file and why; the progress
// window says that a file is read, not that the instrument is talked to.
TEST_F(FreshAccount, ATruncatedDataFileGivesOneBox) {
    std::ifstream in(std::string(ZENTA_SOURCE_DIR) + "/data/samples/dataset-small.xml", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::create_directories(home + "/.local/share/zenta/C");
    std::ofstream(home + "/.local/share/zenta/C/cut.xml", std::ios::binary) << text.substr(0, text.size() / 2);
    Result r = Host("--ui script:" +
                    Script(R"({"form": "TDLG_FirstUseInfo", "do": [{"press": "fBtn_Ok"}]},
                              {"form": "TDLG_Choice", "do": [{"check": "fcxRB_File2DB"}, {"press": "fcxBtn_OK"}]},
                              {"fileDialog": "open", "file": "C:\\cut.xml"},
                              {"messageBox": "cut.xml", "press": "OK"})") +
                    " message Import");
    EXPECT_EQ(r.status, 3) << r.out;
    int boxes = 0;
    for (size_t at = r.out.find("[message]"); at != std::string::npos; at = r.out.find("[message]", at + 1)) ++boxes;
    EXPECT_EQ(boxes, 1) << r.out;
    EXPECT_NE(r.out.find("Fehler beim Lesen der XML-Daten"), std::string::npos) << "the reason is in the box:\n" << r.out;
    EXPECT_NE(r.out.find("[progress] Die Datei wird gelesen"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("mit dem Messger"), std::string::npos) << r.out;
}

// A box that reports a failure fails the command, whatever its icon was meant to be: here the
// shell that has no program for the help.
TEST_F(FreshAccount, AFailureBoxFailsTheCommand) {
    Result r = testing_support::RunCommand("env -u ZENTA_DRIVE_C -u XDG_DATA_HOME -u XDG_PUBLICSHARE_DIR HOME=" + home +
                                           " PATH=" + (tmp / "no-programs") + " ZENTA_SHELL_COMMAND= ZENTA_SERIAL_SCAN=0 " +
                                           ZENTA_HOST_PATH + " --ui default click 204");
    EXPECT_EQ(r.status, 3) << r.out;
    EXPECT_NE(r.out.find("the add-in showed an error: KELDRIX ZENTA - AddIn: ShellExecute"), std::string::npos)
        << r.out;
}

}  // namespace

namespace {

// The README's script examples run as they stand (the sample's place aside) on a fresh account:
// a control they name that the dialogs lack fails the run.
TEST_F(FreshAccount, TheReadmesScriptExamplesRun) {
    std::ifstream in(std::string(ZENTA_SOURCE_DIR) + "/README.md");
    std::vector<std::string> scripts;
    std::string line, block;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside && line == "      {\"steps\": [") inside = true;
        if (inside) block += line + "\n";
        if (inside && line == "      ]}") {
            scripts.push_back(block);
            block.clear();
            inside = false;
        }
    }
    ASSERT_EQ(scripts.size(), 2u) << "the README's examples are not where this test looks";
    std::string source = "Z:" + std::string(ZENTA_SOURCE_DIR);
    std::string escaped;
    for (char c : source) escaped += c == '/' ? std::string("\\\\") : std::string(1, c);
    const char* commands[] = {"message Import", "message Options"};
    for (size_t i = 0; i < scripts.size(); ++i) {
        std::string script = scripts[i];
        const std::string place = "Z:\\\\work\\\\project";
        if (size_t at = script.find(place); at != std::string::npos) script.replace(at, place.size(), escaped);
        std::string file = tmp / ("readme" + std::to_string(i) + ".json");
        std::ofstream(file) << script;
        Result r = Host("--ui script:" + file + " " + commands[i]);
        EXPECT_EQ(r.status, 0) << commands[i] << "\n" << script << r.out;
    }
}

}  // namespace
