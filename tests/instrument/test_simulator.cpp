// The instrument simulator as a program of its own, driven on its line by hand: it ends when it
// is told, also while the line is full, and "XML:ABORT" stops a reply as an instrument stops it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PtyLine.h"
#include "../support/TempFolder.h"

using namespace testing_support;

namespace {

using Clock = std::chrono::steady_clock;

std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The size of the largest reply that the simulator's log says it sent whole ("TX size text").
size_t LargestReplySent(const std::string& log) {
    std::istringstream in(log);
    size_t largest = 0;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("TX ", 0) == 0) largest = std::max<size_t>(largest, std::stoul(line.substr(3)));
    return largest;
}

// The add-in's end of the simulator's line, opened raw.
class Line {
public:
    explicit Line(const std::string& device) : fd_(::open(device.c_str(), O_RDWR | O_NOCTTY)) {
        termios t;
        if (fd_ < 0 || tcgetattr(fd_, &t) != 0) return;
        cfmakeraw(&t);
        tcsetattr(fd_, TCSANOW, &t);
    }
    ~Line() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool Open() const { return fd_ >= 0; }
    void Send(const std::string& text) { (void)!::write(fd_, text.data(), text.size()); }
    // Reads until `enough` bytes have come in all, or the line was silent for `quietMs`.
    void Read(size_t enough, int quietMs) {
        char buf[4096];
        while (got.size() < enough) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, quietMs) <= 0) return;
            ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n <= 0) return;
            got.append(buf, static_cast<size_t>(n));
        }
    }
    std::string got;

private:
    int fd_;
};

class Simulator : public ::testing::Test {
protected:
    void SetUp() override {
        // About 400 KB: more than a pseudo-terminal holds, half a minute at 115 200 baud.
        std::string data = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<KELDRIX_M>\r\n";
        for (int i = 0; data.size() < 400000; ++i)
            data += "  <MEASUREMENT id=\"" + std::to_string(i) + "\" value=\"0.41\" unit=\"MOhm\"/>\r\n";
        data += "</KELDRIX_M>";
        std::ofstream(tmp / "data.xml", std::ios::binary) << data;
        dataSize = data.size();
    }
    void Start(const std::string& dialect, const std::string& baud, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--dialect", dialect, "--data", tmp / "data.xml", "--log", tmp / "sim.log",
                                         "--baud", baud};
        args.insert(args.end(), extra.begin(), extra.end());
        sim = std::make_unique<SimProcess>("COM9", args);
    }
    std::string Log() { return ReadFile(tmp / "sim.log"); }
    // Waits for the simulator's log to hold the text.
    bool LogShows(const std::string& text) {
        for (int i = 0; i < 200; ++i) {
            if (Log().find(text) != std::string::npos) return true;
            usleep(10000);
        }
        return false;
    }

    TempFolder tmp;
    size_t dataSize = 0;
    std::unique_ptr<SimProcess> sim;
};

// A reply that the other side does not read fills the line and blocks the simulator's writes;
// a signal must end it all the same (a benchmark or a test waits for it).
TEST_F(Simulator, EndsWhenToldAlsoWhileTheLineIsFull) {
    struct Case {
        const char* name;
        int signal;
        std::vector<std::string> extra;
    } const cases[] = {
        {"SIGTERM, line full", SIGTERM, {}},
        {"SIGINT, line full", SIGINT, {}},
        {"SIGTERM, reply held back", SIGTERM, {"--fault", "late", "--gap-ms", "60000"}},
        {"SIGTERM, reply paused", SIGTERM, {"--fault", "gap", "--gap-ms", "60000"}},
    };
    for (const Case& c : cases) {
        Start("plain", "1000000000", c.extra);
        Line line(sim->device());
        ASSERT_TRUE(line.Open()) << c.name;
        line.Send("XML:GET:ALL\n");
        ASSERT_TRUE(LogShows("RX XML:GET:ALL")) << c.name;
        usleep(200000);  // the line fills, or the pause begins
        const auto told = Clock::now();
        EXPECT_EQ(sim->Stop(c.signal, 5), 0) << c.name << "\n" << Log();
        EXPECT_LT(std::chrono::duration<double>(Clock::now() - told).count(), 2.0) << c.name;
        sim.reset();
    }
}

// "XML:ABORT" drops the rest of the reply being sent or held back, and what was asked before it;
// the abort itself is answered at once.
TEST_F(Simulator, AnAbortDropsTheRestOfTheReply) {
    struct Case {
        const char* name;
        const char* dialect;
        std::vector<std::string> extra;
        const char* answer;  // how the abort's answer ends the bytes received
    } const cases[] = {
        {"xml, while sending", "xml", {}, "<reply><ERROR>0</ERROR><DATA><![CDATA[]]></DATA></reply>\n"},
        {"plain, while sending", "plain", {}, "0\n"},
        {"xml, held back", "xml", {"--fault", "late", "--gap-ms", "60000"},
         "<reply><ERROR>0</ERROR><DATA><![CDATA[]]></DATA></reply>\n"},
        {"plain, held back", "plain", {"--fault", "late", "--gap-ms", "60000"}, "0\n"},
    };
    for (const Case& c : cases) {
        const bool xml = std::string(c.dialect) == "xml";
        Start(c.dialect, "115200", c.extra);
        Line line(sim->device());
        ASSERT_TRUE(line.Open()) << c.name;
        line.Send(xml ? "DATABASEXML:GET:DATA\n" : "XML:GET:ALL\n");
        const bool late = !c.extra.empty();
        // Some of the reply has come, or the simulator holds it back.
        if (late) {
            ASSERT_TRUE(LogShows("FAULT late")) << c.name;
        } else {
            line.Read(20000, 5000);
            ASSERT_GE(line.got.size(), 20000u) << c.name;
        }
        // A command that waits behind the reply is dropped with it.
        line.Send(xml ? "IDNXML:GET:TYPE\nXML:ABORT\n" : "IDN:GET:TYPE\nXML:ABORT\n");
        const auto aborted = Clock::now();
        line.Read(dataSize, 1000);
        EXPECT_LT(std::chrono::duration<double>(Clock::now() - aborted).count(), 3.0) << c.name;
        EXPECT_LT(line.got.size(), dataSize / 4) << c.name << ": the rest of the reply came";
        const std::string answer = c.answer;
        ASSERT_GE(line.got.size(), answer.size()) << c.name;
        EXPECT_EQ(line.got.substr(line.got.size() - answer.size()), answer) << c.name;
        const std::string log = Log();
        EXPECT_NE(log.find(late ? "DROPPED " : "ABORTED after "), std::string::npos) << c.name << "\n" << log;
        EXPECT_NE(log.find(xml ? "DROPPED IDNXML:GET:TYPE" : "DROPPED IDN:GET:TYPE"), std::string::npos) << c.name;
        EXPECT_LT(LargestReplySent(log), 1000u) << c.name << ": the whole data set was sent";
        sim.reset();
        std::filesystem::remove(tmp / "sim.log");
    }
}

}  // namespace
