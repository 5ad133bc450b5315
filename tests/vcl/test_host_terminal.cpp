#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "instrument/PtyLine.h"
#include "support/RunCommand.h"
#include "support/TempFolder.h"
#include "support/TerminalHost.h"

namespace {

std::pair<int, std::string> RunHost(const std::string& args) {
    std::string cmd = std::string(ZENTA_HOST_PATH) + " " + args + " 2>&1 </dev/null";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {-1, out};
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int st = pclose(p);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

TEST(HostTerminal, TheTerminalDriverIsAUiMode) {
    testing_support::TempFolder tmp;
    auto [status, out] = RunHost("--ui terminal info");
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("name:       HLX::KELDRIX_VX"), std::string::npos) << out;
    auto [helpStatus, help] = RunHost("--help");
    EXPECT_EQ(helpStatus, 0);
    EXPECT_NE(help.find("--ui default|terminal|script:FILE"), std::string::npos) << help;
}

}  // namespace

namespace {

using testing_support::TerminalHost;

// The progress window's Cancel, typed while the detection waits on a silent instrument, ends it
// there: no further probe goes out and no "not found" follows.
TEST(HostTerminal, CancelTypedDuringTheDetectionEndsIt) {
    testing_support::TempFolder tmp;
    setenv("ZENTA_SERIAL_MAP", (tmp / "ports").c_str(), 1);
    setenv("ZENTA_SERIAL_TIME_SCALE", "0.05", 1);  // the time-outs, the cancel's abort among them
    // Settings of its own, so the first-use page shows.
    std::string root = std::filesystem::path(ZENTA_HOST_PATH).parent_path().parent_path().filename();
    std::filesystem::create_directories(tmp / ("public/KALVOR/" + root));
    setenv("XDG_PUBLICSHARE_DIR", (tmp / "public").c_str(), 1);
    testing_support::SimProcess sim("COM5", {"--fault", "silence", "--fault-on", "IDN", "--log", tmp / "sim.log"});
    TerminalHost host(ZENTA_HOST_PATH, {"--db", ":memory:", "--ui", "terminal", "message", "Import"});
    ASSERT_TRUE(host.PastTheFirstUsePage()) << host.screen;
    ASSERT_TRUE(host.WaitFor("TDLG_Choice")) << host.screen;
    ASSERT_TRUE(host.WaitFor("> ")) << host.screen;
    host.Type("\n");
    ASSERT_TRUE(host.WaitFor("COM 5")) << host.screen;
    host.Type("1\n");  // the progress window's one button: Cancel
    int status = host.Wait();
    sim.Stop();
    unsetenv("ZENTA_SERIAL_MAP");
    unsetenv("ZENTA_SERIAL_TIME_SCALE");
    unsetenv("XDG_PUBLICSHARE_DIR");
    EXPECT_EQ(status, 0) << host.screen;
    EXPECT_EQ(host.screen.find("kein KELDRIX ZENTA gefunden"), std::string::npos) << host.screen;
    std::ifstream in(tmp / "sim.log");
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("RX IDNXML:GET:ORDERNO"), std::string::npos) << log;
    EXPECT_EQ(log.find("RX IDN:GET:ORDERNO"), std::string::npos) << "a probe went out after the cancel:\n" << log;
}

}  // namespace

namespace {

// What the terminal shows of a dialog is enough to drive it: every list item carries the number
// that "choose" takes, every button and field the name a script uses, and the platform's own
// texts speak the interface's language.
TEST(HostTerminal, TheSettingsShowTheNamesAndNumbersThatTheCommandsTake) {
    testing_support::TempFolder tmp;
    std::string root = std::filesystem::path(ZENTA_HOST_PATH).parent_path().parent_path().filename();
    std::filesystem::create_directories(tmp / ("public/KALVOR/" + root));
    setenv("XDG_PUBLICSHARE_DIR", (tmp / "public").c_str(), 1);
    setenv("ZENTA_SERIAL_SCAN", "0", 1);
    TerminalHost host(ZENTA_HOST_PATH, {"--db", ":memory:", "--ui", "terminal", "message", "Options"});
    ASSERT_TRUE(host.PastTheFirstUsePage()) << host.screen;
    ASSERT_TRUE(host.WaitFor("(TDLG_Settings)")) << host.screen;
    ASSERT_TRUE(host.WaitFor("> ")) << host.screen;
    for (const char* line : {"<OK> (fcxBtn_OK)", "<Abbrechen> (fcxBtn_Cancel)",
                             "PageControl1: 0 [Kommunikation] | 1 Import | 2 Export", "fComA: 0 [ID] | 1 Text"})
        EXPECT_NE(host.screen.find(line), std::string::npos) << line << "\n" << host.screen;
    host.Type("choose fComA 1\n");
    EXPECT_TRUE(host.WaitFor("fComA: 0 ID | 1 [Text]")) << host.screen;
    host.Type("choose PageControl1 1\n");
    EXPECT_TRUE(host.WaitFor("fCB_TaskKind: 0 [BROVEK] | 1 ÖVE")) << host.screen;
    host.Type("press fcxBtn_Cancel\n");
    EXPECT_EQ(host.Wait(), 0) << host.screen;

    // The export's pages say that they are the export's.
    TerminalHost exporting(ZENTA_HOST_PATH, {"--db", ":memory:", "--ui", "terminal", "click", "207"});
    ASSERT_TRUE(exporting.PastTheFirstUsePage()) << exporting.screen;
    EXPECT_TRUE(exporting.WaitFor("== Export-Information - KELDRIX ZENTA (TDLG_ImportInfo) ==")) << exporting.screen;
    ASSERT_TRUE(exporting.WaitFor("> ")) << exporting.screen;
    exporting.Type("press fcxBtn_Cancel\n");
    EXPECT_EQ(exporting.Wait(), 0) << exporting.screen;
    unsetenv("XDG_PUBLICSHARE_DIR");
    unsetenv("ZENTA_SERIAL_SCAN");
}

}  // namespace
