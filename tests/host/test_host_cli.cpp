#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunCommand.h"
#include "support/TempFolder.h"

namespace {

using Result = testing_support::CommandResult;

Result RunHost(const std::string& args) { return testing_support::RunCommand(std::string(ZENTA_HOST_PATH) + " " + args); }

TEST(HostCli, InfoBindsAndReportsTheAddIn) {
    testing_support::TempFolder tmp;
    Result r = RunHost("info");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("name:       HLX::KELDRIX_VX"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("caption:    BROVEK GmbH - KELDRIX ZENTA"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("version:    Version "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  VARN_M::CAddIn\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("classes:    24\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  VARN_M::CMPwrInstTester\n"), std::string::npos) << r.out;
    // Every key the host knows is answered.
    size_t at = r.out.find("entry keys: ");
    ASSERT_NE(at, std::string::npos) << r.out;
    int found = 0, known = 0;
    ASSERT_EQ(std::sscanf(r.out.c_str() + at, "entry keys: %d of %d", &found, &known), 2);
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

TEST(HostCli, UsageErrorsAndFailuresHaveTheirExitCodes) {
    testing_support::TempFolder tmp;
    EXPECT_EQ(RunHost("").status, 2);
    EXPECT_EQ(RunHost("frobnicate").status, 2);
    EXPECT_EQ(RunHost("--ui telepathy info").status, 2);
    EXPECT_EQ(RunHost("--help").status, 0);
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
    Result unknown = RunHost("click 999");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.out.find("no menu entry of command 999"), std::string::npos) << unknown.out;
    EXPECT_EQ(RunHost("click abc").status, 2);
    EXPECT_EQ(RunHost("click").status, 2);
    Result lower = RunHost("message options");
    EXPECT_EQ(lower.status, 0);
    EXPECT_NE(lower.out.find("answered 0"), std::string::npos) << "names are case-sensitive: " << lower.out;
}

TEST(HostCli, AScriptStepThatNeverCameFailsTheRun) {
    testing_support::TempFolder tmp;
    std::ofstream(tmp / "s.json") << R"({"steps": [{"messageBox": "never", "press": "OK"}]})";
    Result r = RunHost("--ui script:" + (tmp / "s.json") + " info");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("never shown"), std::string::npos) << r.out;
}

}  // namespace
