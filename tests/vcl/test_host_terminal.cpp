#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/TempFolder.h"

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
