// A commit that the host refuses fails its installation: the user is told, the transaction is
// rolled back, and the rest of the pass is not written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DataSets.h"
#include "HostRun.h"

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

}  // namespace
