/*
 * Runs the host program as a process of its own for each command line and judges it by its exit
 * status and by phrases in its captured output. The statuses form one scale across the tests: 0
 * for success, 1 for work that failed, 2 for a wrong command line, 3 for a message refused for
 * want of rights, 4 for a message nobody handled. Scripts, rights files and databases are written
 * to a temporary folder first and handed over by path, so no test builds on another's files. What
 * a run left in a database is read back through the sqlite3 shell, independently of the host's own
 * code.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunCommand.h"
#include "support/TempFolder.h"

namespace {

using Result = testing_support::CommandResult;

// The arguments are appended as one string without quoting, so a caller has to quote whatever must
// stay together or be passed empty.
Result RunHost(const std::string& args) { return testing_support::RunCommand(std::string(ZENTA_HOST_PATH) + " " + args); }

TEST(HostCli, InfoBindsAndReportsTheAddIn) {
    testing_support::TempFolder tmp;
    Result r = RunHost("info");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("name:       HLX::KELDRIX_VX"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("caption:    BROVEK GmbH - KELDRIX ZENTA"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("version:    Version "), std::string::npos) << r.out;
    // The line end belongs to the pattern: without it a longer class name with the same beginning
    // would match too, just as "classes:    24" would match 240.
    EXPECT_NE(r.out.find("  VARN_M::CAddIn\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("classes:    24\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  VARN_M::CMPwrInstTester\n"), std::string::npos) << r.out;
    // Every key the host knows is answered.
    size_t at = r.out.find("entry keys: ");
    // Has to stop the test here, because the position is added to the text's address below and
    // npos would point outside the text.
    ASSERT_NE(at, std::string::npos) << r.out;
    int found = 0, known = 0;
    ASSERT_EQ(std::sscanf(r.out.c_str() + at, "entry keys: %d of %d", &found, &known), 2);
    // Both numbers are pinned. Comparing found with known alone would still pass if the host's own
    // list of keys became shorter.
    EXPECT_EQ(known, 119);
    EXPECT_EQ(found, 119);
}

TEST(HostCli, DbCreatesTheHostDatabaseWithItsTables) {
    testing_support::TempFolder tmp;
    std::string file = tmp / "host.sqlite";
    Result r = RunHost("--db " + file + " db");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("tables:     "), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(RunHost("--db " + tmp.path() + " db").status, 1) << "a folder is no database file";
}

// One number that the sqlite3 shell answers for an SQLite file.
int ShellNumber(const std::string& file, const std::string& sql) {
    // The statement stands between double quotes on the command line, so it may use single quotes
    // but no double ones. A failed run gives -1, which no count or page size can be; output that
    // does not begin with a number gives 0.
    Result r = testing_support::RunCommand("sqlite3 " + file + " \"" + sql + "\"");
    return r.status == 0 ? std::atoi(r.out.c_str()) : -1;
}

// The number of tables in an SQLite file.
int TableCount(const std::string& file) {
    // Indexes and views are left out by the type, but tables that SQLite keeps for itself, such as
    // sqlite_sequence, are counted.
    return ShellNumber(file, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'");
}

// A new host database gets pages of 8 KB; one made before with pages of its own keeps them and
// takes the host's tables.
TEST(HostCli, DbSetsThePageSizeOfANewDatabaseOnly) {
    testing_support::TempFolder tmp;
    std::string fresh = tmp / "fresh.sqlite";
    ASSERT_EQ(RunHost("--db " + fresh + " db").status, 0);
    EXPECT_EQ(ShellNumber(fresh, "PRAGMA page_size"), 8192);
    std::string older = tmp / "older.sqlite";
    ASSERT_EQ(ShellNumber(older, "PRAGMA page_size = 4096; CREATE TABLE _COUNTRY (CODE INTEGER NOT NULL); "
                                 "PRAGMA page_size"),
              4096);
    Result r = RunHost("--db " + older + " db");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(ShellNumber(older, "PRAGMA page_size"), 4096);
    // The older file already held _COUNTRY. The counts agree only if that table is taken as one of
    // the host's and just the others are added.
    EXPECT_EQ(TableCount(older), TableCount(fresh));
}

TEST(HostCli, DbRefusesWhatIsNoHostDatabase) {
    testing_support::TempFolder tmp;
    std::string foreign = tmp / "other.sqlite";
    // A valid SQLite file whose single table is not the host's: it has to be refused for its
    // content, not for its format.
    ASSERT_EQ(testing_support::RunCommand("sqlite3 " + foreign + " \"CREATE TABLE notes (t TEXT)\"").status, 0);
    Result r = RunHost("--db " + foreign + " db");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("none of the host's"), std::string::npos) << r.out;
    EXPECT_EQ(TableCount(foreign), 1) << "the other program's file stays as it was";

    std::ofstream(tmp / "text.sqlite") << "just some text, and more of it than a database header would hold\n";
    EXPECT_EQ(RunHost("--db " + (tmp / "text.sqlite") + " db").status, 1);

    Result folder = RunHost("--db " + (tmp / "missing/host.sqlite") + " db");
    EXPECT_EQ(folder.status, 1) << folder.out;
    EXPECT_NE(folder.out.find("does not exist"), std::string::npos) << folder.out;
    EXPECT_FALSE(std::filesystem::exists(tmp / "missing")) << "no folder is made for a mistyped name";

    Result empty = RunHost("--db '' db");
    EXPECT_EQ(empty.status, 2) << empty.out;
    EXPECT_NE(empty.out.find("--db needs a file name"), std::string::npos) << empty.out;

    // A host database made before stays usable.
    std::string ours = tmp / "host.sqlite";
    // The second run meets the tables the first one made and must take them as its own instead of
    // refusing the file.
    ASSERT_EQ(RunHost("--db " + ours + " db").status, 0);
    EXPECT_EQ(RunHost("--db " + ours + " db").status, 0);
}

TEST(HostCli, UsageErrorsAndFailuresHaveTheirExitCodes) {
    testing_support::TempFolder tmp;
    EXPECT_EQ(RunHost("").status, 2);
    EXPECT_EQ(RunHost("frobnicate").status, 2);
    EXPECT_EQ(RunHost("--ui telepathy info").status, 2);
    EXPECT_EQ(RunHost("--help").status, 0);
    // Refused before anything starts: no database is opened for them.
    for (const char* args : {"install-test 5", "install-test -1", "install-test x", "install-test 1 2 3", "info x",
                             "click 2O6"}) {
        // Each line breaks one rule: 5 and -1 are numbers install-test does not take, x is none, 1
        // 2 3 are too many, and info takes no argument. In 2O6 the middle character is the letter
        // O; a lenient reader such as atoi would stop there and click command 2.
        Result r = RunHost(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
        EXPECT_EQ(r.out.find("host database"), std::string::npos) << args << "\n" << r.out;
    }
    // From here on the command line is well formed and the work itself fails, hence status 1
    // instead of 2.
    Result missing = RunHost("--addin /nonexistent/AddIn.so info");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("cannot load the add-in"), std::string::npos);
    std::ofstream(tmp / "bad.json") << "{ not json";
    Result bad = RunHost("--ui script:" + (tmp / "bad.json") + " info");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("UI script"), std::string::npos) << bad.out;
}

TEST(HostCli, MenuClickAndMessageCommands) {
    testing_support::TempFolder tmp;
    EXPECT_EQ(RunHost("menu").status, 0);
    // 999 is a proper number without an entry, so it fails with 1; abc and a missing number below
    // are usage errors with 2.
    Result unknown = RunHost("click 999");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.out.find("no menu entry of command 999"), std::string::npos) << unknown.out;
    EXPECT_EQ(RunHost("click abc").status, 2);
    EXPECT_EQ(RunHost("click").status, 2);
    // A message the add-in does not handle is a failure; names are case-sensitive.
    for (const char* name : {"options", "Frobnicate"}) {
        Result r = RunHost(std::string("message ") + name);
        EXPECT_EQ(r.status, 4) << r.out;
        EXPECT_NE(r.out.find("answered 0"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(std::string("does not handle the message ") + name), std::string::npos) << r.out;
    }
}

TEST(HostCli, AUserWithoutTheImportRightsIsToldSo) {
    testing_support::TempFolder tmp;
    // A file of comments alone grants nothing. The second file grants one right, which shows that
    // this one is not enough for the import either.
    std::ofstream(tmp / "none.rights") << "# no rights at all\n";
    std::ofstream(tmp / "db-only.rights") << "GLOBAL DB 6\n";
    for (const char* file : {"none.rights", "db-only.rights"}) {
        // Begins with a blank because it is also appended directly to the --db option further
        // down.
        const std::string rights = " --rights " + (tmp / file);
        Result menu = RunHost(rights + " menu");
        EXPECT_NE(menu.out.find("[command 206, disabled]"), std::string::npos) << file << "\n" << menu.out;
        // The click goes by the menu entry, and a disabled entry stops it with status 1.
        Result click = RunHost(rights + " click 206");
        EXPECT_EQ(click.status, 1) << file << "\n" << click.out;
        EXPECT_NE(click.out.find("command 206 is disabled"), std::string::npos) << click.out;
        // The message does not depend on the menu entry being enabled, so the missing rights must
        // be noticed on this way too, with status 3 and a text for the user. The database in
        // memory leaves no file behind.
        Result message = RunHost("--db :memory:" + rights + " message Import");
        EXPECT_EQ(message.status, 3) << file << "\n" << message.out;
        EXPECT_NE(message.out.find("die der Import braucht"), std::string::npos) << message.out;
    }
    // On Linux a folder can often be opened like a file and then yields no lines. Taken that way
    // it would pass for a file without rights, so the error has to name the folder.
    std::filesystem::create_directories(tmp / "folder.rights");
    Result folder = RunHost("--rights " + (tmp / "folder.rights") + " menu");
    EXPECT_EQ(folder.status, 1) << folder.out;
    EXPECT_NE(folder.out.find("is a folder"), std::string::npos) << folder.out;
}

TEST(HostCli, AScriptStepThatNeverCameFailsTheRun) {
    testing_support::TempFolder tmp;
    // info succeeds by itself and shows no box, so the step is still waiting at the end; that
    // alone turns the status from 0 to 1.
    std::ofstream(tmp / "s.json") << R"({"steps": [{"messageBox": "never", "press": "OK"}]})";
    Result r = RunHost("--ui script:" + (tmp / "s.json") + " info");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("never shown"), std::string::npos) << r.out;
}

}  // namespace
