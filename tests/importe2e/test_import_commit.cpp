// A commit that the host refuses fails its installation: the user is told, the transaction is
// rolled back, and the rest of the pass is not written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DataSets.h"
#include "HostRun.h"
#include "support/ImmutableFile.h"
#include "support/TerminalHost.h"

using namespace importe2e;

namespace {

// Enough results that the first installation needs new pages of the database file.
std::string ManyMeasurements(int count) {
    std::string all;
    for (int i = 1; i <= count; ++i) all += Insulation(i, i % 60, std::to_string(400 + i) + "MΩ");
    return all;
}

TEST_F(HostImport, ACommitOnAFullDiskFailsTheInstallationAndEndsThePass) {
    WriteAll(tmp / "two.xml", DataSetOf(Building("3", "Werkstatt", Cabinet("UV3", Circuit("F3", "Hebebühne", ManyMeasurements(120)))) +
                                        Building("4", "Verkauf", Cabinet("UV4", Circuit("F4", "Schaufenster", Insulation(1, 1))))));
    // No file may grow beyond the database as it is now: the disk is full for the commit. The
    // signal of an oversized write is ignored, so the write fails instead of ending the host.
    const auto size = std::filesystem::file_size(db);
    launcher = "trap '' XFSZ; exec prlimit --fsize=" + std::to_string(size) + " ";
    HostResult r = Import(FromFile("two.xml") + ", " + CompatibleModel() + ", " + ChooseAll() + ", " +
                          Box("Nichts von dieser Anlage wurde in die Datenbank geschrieben"));
    launcher.clear();
    ASSERT_EQ(r.status, 3) << "the failed commit is an error shown to the user\n" << r.out;
    EXPECT_NE(r.out.find("der Import endet hier: \"Werkstatt\"\nthe host database refused COMMIT"), std::string::npos)
        << r.out;
    EXPECT_EQ(Written(), "");
    // The database is whole and open to the next import.
    EXPECT_EQ(Sql(db).Text("PRAGMA integrity_check"), "ok");
    r = Import(FromFile("two.xml") + ", " + CompatibleModel() + ", " + ChooseAll() + ", " + Messages());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Sql(db).Column("SELECT F_DSGN FROM EI_Facility ORDER BY F_DSGN"),
              (std::vector<std::string>{"Verkauf", "Werkstatt"}));
}

// The database file, or its folder, made read-only while the import writes an installation:
// the commit fails, and the user is told once, in words, with the reason after them; the pass
// ends there as a handled command and the database keeps what it held.
TEST_F(HostImport, ADatabaseThatTurnsReadOnlyDuringTheWriteIsToldOnce) {
    const auto dataSet = [](int measurements) {
        return DataSetOf(Building(
            "3", "Werkstatt", Cabinet("UV3", Circuit("F3", "Hebebühne", ManyMeasurements(measurements)))));
    };
    for (const char* what : {"file", "folder"}) {
        db = tmp / (std::string(what) + "/host.sqlite");
        std::filesystem::create_directories(tmp / what);
        ASSERT_EQ(Host("db").status, 0);
        WriteAll(tmp / "one.xml", dataSet(20));
        HostResult r = Import(FromFile("one.xml") + ", " + CompatibleModel() + ", " + Messages());
        ASSERT_EQ(r.status, 0) << r.out;
        const auto before = Sql(db).AllRows();

        // Measured again with more results: the extension writes them in one transaction, and
        // the question of new test or extension comes while it is open.
        WriteAll(tmp / "one.xml", dataSet(60));
        {
            testing_support::TerminalHost host(ZENTA_HOST_PATH,
                                               {"--db", db, "--ui", "terminal", "message", "Import"});
            ASSERT_TRUE(host.WaitFor("TDLG_Choice")) << host.screen;
            ASSERT_TRUE(host.WaitFor("> ")) << host.screen;
            host.Type("check fcxRB_File2DB\n");
            ASSERT_TRUE(host.WaitFor("> ")) << host.screen;
            host.Type("press fcxBtn_OK\n");
            ASSERT_TRUE(host.WaitFor("file> ")) << host.screen;
            host.Type("C:\\one.xml\n");
            ASSERT_TRUE(host.WaitFor("kompatibles Modell")) << host.screen;
            ASSERT_TRUE(host.WaitFor("> ")) << host.screen;
            host.Type("Yes\n");
            ASSERT_TRUE(host.WaitFor("(TDLG_Msg)")) << host.screen;
            ASSERT_TRUE(host.WaitFor("> ")) << host.screen;
            testing_support::ImmutableFile locked(std::string(what) == "file" ? db : std::string(tmp / what));
            if (!locked.Made()) GTEST_SKIP() << "the file system cannot make a " << what << " immutable here";
            host.Type("press fB_OldTest\n");  // the extension
            ASSERT_TRUE(host.WaitFor("Nichts von dieser Anlage wurde in die Datenbank geschrieben"))
                << host.screen;
            ASSERT_TRUE(host.WaitFor("> ")) << host.screen;
            // Enter for this box, and for any box that would follow it.
            host.Type("\n\n\n");
            const int status = host.Wait();
            EXPECT_EQ(status, 3) << "the failed commit is an error shown to the user\n" << host.screen;
            const std::string after = host.screen.substr(host.screen.find("Nichts von dieser Anlage"));
            EXPECT_EQ(after.find("+-- "), std::string::npos) << "a second box:\n" << host.screen;
            EXPECT_EQ(host.screen.find("OnReceiveFrom"), std::string::npos) << host.screen;
            EXPECT_NE(host.screen.find("Werkstatt"), std::string::npos) << host.screen;
            EXPECT_NE(host.screen.find("the add-in answered 1"), std::string::npos) << host.screen;
        }
        // Writable again: the host, opening it, finds the database as it was before.
        ASSERT_EQ(Host("db").status, 0);
        EXPECT_EQ(RowChanges(before, Sql(db).AllRows()), "") << what;
        EXPECT_EQ(Sql(db).Text("PRAGMA integrity_check"), "ok") << what;
    }
}

}  // namespace
