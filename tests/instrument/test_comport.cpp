// The COM port classes and the traffic log on a pseudo-terminal, with a host made of test
// functions for the log's version lines.
#include <gtest/gtest.h>

#include <thread>

#include "addin/AWU_AAddIn.h"
#include "addin/AW_HostLink.h"
#include "baselib/strings/Btl_str_setdecimalseparator.h"
#include "instrument/AWU_ComPort.h"
#include "instrument/DriverFixture.h"
#include "instrument/LogHost.h"
#include "instrument/ScriptedLine.h"
#include "instrument/VARN_M_Driver.h"
#include "instrument/Win_com_utilities.h"

using namespace testing_support;

namespace {

class ComPortTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { BindLogHost(); }
    void SetUp() override {
        setenv("ZENTA_SERIAL_TIME_SCALE", "0.05", 1);
        std::filesystem::create_directories(tmp / "Log");
    }
    void TearDown() override { unsetenv("ZENTA_SERIAL_TIME_SCALE"); }
    // A driver without traffic log on COM9 of a real line, at the platform's own time scale, for
    // a body that puts a scripted line over it.
    template <class Body>
    void WithScriptableDriver(Body body) {
        unsetenv("ZENTA_SERIAL_TIME_SCALE");
        PtyLine line("COM9");
        auto s = std::make_unique<TestServices>();
        s->settings.LoggingActive = false;
        auto old = VARN_M::InstallServices(std::move(s));
        {
            VARN_M::CDriver driver;
            driver.OpenPort(WIN::ECom(8), WIN::Baud115200);
            body(driver);
        }
        VARN_M::InstallServices(std::move(old));
    }
    TempFolder tmp;
};

TEST_F(ComPortTest, TrafficLogOfOneExchangeByteForByte) {
    PtyLine line("COM9");
    auto s = std::make_unique<TestServices>();
    s->settings.LoggingActive = true;
    auto old = VARN_M::InstallServices(std::move(s));
    AnsiString reply;
    {
        VARN_M::CDriver driver;
        driver.OpenPort(WIN::ECom(8), WIN::Baud115200);
        // Bytes that wait in the line before the command answer nothing: thrown away, and logged.
        line.SendAndSettle("0;STALE\n");
        bool answered = false;
        std::thread instrument([&] { answered = line.AnswerWhen("IDN:GET:TYPE\n", "0;ZENTA\n"); });
        EXPECT_TRUE(driver.Transact("IDN:GET:TYPE", reply, 1, true, false));
        instrument.join();
        EXPECT_TRUE(answered);
        // Written at the end of the reply, not only when the log closes.
        EXPECT_NE(ReadAll(tmp / "Log/AddIn_VARN_ZENTA.log").find("0;ZENTAx0A###### Timeout"), std::string::npos);
    }
    VARN_M::InstallServices(std::move(old));
    EXPECT_EQ(reply, "ZENTA");

    std::string log = ReadAll(tmp / "Log/AddIn_VARN_ZENTA.log");
    // The status line carries the local time; it is the one part not known beforehand.
    size_t at = log.find("   Port: ");
    ASSERT_NE(at, std::string::npos);
    ASSERT_GE(at, 20u);
    std::string time = log.substr(at - 19, 19);
    EXPECT_EQ(time.size(), 19u);
    EXPECT_EQ(time[4], '-');
    EXPECT_EQ(time[13], ':');
    AWU::AAddIn* addIn = AWU::AAddIn::CurrentFramework();
    ASSERT_NE(addIn, nullptr);
    const std::string H(64, 'H'), F(64, '='), D(34, '-');
    std::string expected = H + "\r\n" + "\tKernel:\tTORVANEX / v9.1\r\n" + "\tCustomer:\tKN: " +
                           AnsiString(addIn->GetCompanyName()).str() + " / " + AnsiString(addIn->GetProductName()).str() +
                           " / AP: 42\r\n" + "\tAddIn:\t\t" + AnsiString(addIn->GetShortAddInName()).str() + " / v" +
                           AnsiString(addIn->GetFileVersion()).str() + "\r\n" + H + "\r\n" +
                           // the port's status block
                           "\r\n\r\n" + F + "\r\n " + time +
                           "   Port: COM9 (VirtualSerial0) - existent - ready - 115,20 - CTS-high\r\n" + F + "\r\n" +
                           // what was thrown away before the command (received first: no prefix)
                           "###### Discarded 8 bytes: 0;STALEx0A ######\r\n" +
                           // the command, then the reply and the time-out that ended it
                           "\r\n" + D + "\r\nPC->TD: IDN:GET:TYPEx0A" + "\r\n" + D + "\r\nTD->PC: 0;ZENTAx0A" +
                           "###### Timeout: CommTimeout -- Timeout: reading CHAR ######\r\n";
    EXPECT_EQ(log, expected);
}

TEST_F(ComPortTest, LogFormatsBytesAndStatusLines) {
    std::string name = tmp / "Log/t.log";
    {
        AWU::CFileLogStream log(UnicodeString::FromUtf8(name), 0xFF40);
        const char received[] = "A\x01";
        log.LogData(received, 2, false);  // before anything was sent: no prefix
        const char bytes[] = {' ', '\x1f', '\x7f', '\xe4', '\r', '\n'};
        log.LogData(bytes, 6, true);
        log.LogData("z", 1, true);  // same direction: same line
        WIN::CComValues v;
        v.Baud = WIN::Baud9600;
        log.WritePortStatus("2026-01-02 03:04:05", "COM3 (VCP0)", false, v, false, true);
        log.WritePortStatus("2026-01-02 03:04:05", "COM4 ()", false, v, false, false);
    }
    std::string log = ReadAll(name);
    size_t body = log.find("Ax01");
    ASSERT_NE(body, std::string::npos);
    EXPECT_EQ(log.substr(body), "Ax01\r\n" + std::string(34, '-') + "\r\nPC->TD:  x1F\x7f\xe4x0Dx0Az" +
                                    "\r\n\r\n" + std::string(64, '=') +
                                    "\r\n 2026-01-02 03:04:05   Port: COM3 (VCP0) - existent - busy - 9,60\r\n" +
                                    std::string(64, '=') + "\r\n\r\n\r\n" + std::string(64, '=') +
                                    "\r\n 2026-01-02 03:04:05   Port: COM4 () - non existent\r\n" +
                                    std::string(64, '=') + "\r\n");
    EXPECT_THROW(AWU::CFileLogStream(UnicodeString::FromUtf8(tmp / "missing/x.log"), 0xFF40), EFCreateError);
}

// The rate is formatted as the platform formats numbers: with this process's decimal separator.
TEST_F(ComPortTest, StatusLineRateFollowsTheProcessDecimalSeparator) {
    std::string name = tmp / "Log/sep.log";
    {
        AWU::CFileLogStream log(UnicodeString::FromUtf8(name), 0xFF40);
        WIN::CComValues v;
        v.Baud = WIN::Baud9600;
        BTL::CSetDecimalSeparator point('.');
        log.WritePortStatus("2026-01-02 03:04:05", "COM3 (VCP0)", false, v, false, true);
    }
    EXPECT_NE(ReadAll(name).find("existent - busy - 9.60\r\n"), std::string::npos) << ReadAll(name);
}

TEST_F(ComPortTest, PortThatCannotBeOpenedReportsItsErrorAndATimeoutIsAnException) {
    setenv("ZENTA_SERIAL_SCAN", "0", 1);
    unsetenv("ZENTA_SERIAL_PORTS");
    {
        AWU::CComPort port(WIN::ECom(40), nullptr, WIN::CComValues());
        EXPECT_FALSE(port.IsOpen());
        EXPECT_EQ(port.GetLastError(), ERROR_FILE_NOT_FOUND);
        char c;
        int n = 5;
        try {
            port.Read(c, n);
            ADD_FAILURE() << "no exception";
        } catch (const AWU::CPortException& e) {
            EXPECT_EQ(e.ErrorCode, static_cast<int>(ERROR_FILE_NOT_FOUND));
            EXPECT_EQ(e.Message, u"PortError");
        }
        EXPECT_EQ(n, 0);
        EXPECT_FALSE(port.Write("x"));
    }
    PtyLine line("COM9");
    AWU::CComPort port(WIN::ECom(8), nullptr, WIN::CComValues());
    ASSERT_TRUE(port.IsUsable());
    COMMTIMEOUTS t;
    ASSERT_TRUE(port.GetTimeouts(&t));
    EXPECT_EQ(t.ReadIntervalTimeout, 500u);
    EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 100u);
    EXPECT_EQ(t.ReadTotalTimeoutConstant, 1000u);
    EXPECT_EQ(t.WriteTotalTimeoutMultiplier, 100u);
    EXPECT_EQ(t.WriteTotalTimeoutConstant, 200u);
    WIN::CComValues v;
    ASSERT_TRUE(port.GetValues(v));
    EXPECT_EQ(v.Baud, WIN::Baud4800);
    EXPECT_EQ(v.Bits, WIN::Bits8);
    line.Send("Q");
    char c = 0;
    int n = 0;
    EXPECT_TRUE(port.Read(c, n));
    EXPECT_EQ(c, 'Q');
    EXPECT_EQ(n, 1);
    try {
        port.Read(c, n);
        ADD_FAILURE() << "no time-out";
    } catch (const AWU::CTimeoutException& e) {
        EXPECT_EQ(e.Message, u"Setted kind of timeout: CommTimeout\rTimeout sublocation: reading Char");
    }
}

TEST(ComValues, ConversionsAndTimeoutsFromABaudRate) {
    EXPECT_EQ(WIN::Int2Baud(9600), WIN::Baud9600);
    EXPECT_EQ(WIN::Int2Baud(12345), WIN::Baud9600);
    EXPECT_EQ(WIN::Int2Baud(256000), WIN::Baud256000);
    EXPECT_EQ(WIN::Baud2Int(WIN::Baud9600), 9600);
    EXPECT_EQ(WIN::Baud2Int(static_cast<WIN::EBaud>(99)), 9600);
    EXPECT_EQ(WIN::Com2Int(WIN::Int2Com(7)), 7);
    EXPECT_STREQ(WIN::ComName(0), "COM1");
    EXPECT_STREQ(WIN::ComName(255), "COM256");
    EXPECT_EQ(WIN::ComName(256), nullptr);
    WIN::CCommTimeouts fast(WIN::Baud115200, 200, 300);
    EXPECT_EQ(fast.ReadTotalTimeoutMultiplier, 1u);
    EXPECT_EQ(fast.ReadIntervalTimeout, 200u);
    EXPECT_EQ(fast.ReadTotalTimeoutConstant, 200u);
    EXPECT_EQ(fast.WriteTotalTimeoutConstant, 300u);
    EXPECT_EQ(WIN::CCommTimeouts(WIN::Baud4800, 1, 1).WriteTotalTimeoutMultiplier, 2u);
}

TEST(ComValues, DriverTypeNamesFromTheDeviceMap) {
    std::vector<std::string> boxes;
    auto old = ui::Install(std::make_unique<RecordingUi>(&boxes));
    setenv("ZENTA_SERIAL_SCAN", "0", 1);
    setenv("ZENTA_SERIAL_MAP", "/nonexistent/map", 1);
    setenv("ZENTA_SERIAL_PORTS", "COM3=/dev/null,BthModem12;COM5=/dev/null2,4711", 1);
    EXPECT_EQ(GetPortTypeName(2, true), "BthModem12");
    EXPECT_EQ(GetPortTypeName(2, false), "BthModem");
    EXPECT_EQ(GetPortTypeName(3, false), "");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(GetPortTypeName(4, false), "0") << "a name of digits only";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Exception:\n----------------------\nLocation:\nGetPortTypeName()::Part3::(name=,tmp=4711)\n"
                             "Message:\n\t",
                             0),
              0u)
        << boxes[0];
    WIN::CComTypeNameList names;
    GetPortTypeNames(names);
    EXPECT_EQ(names.Size(), 2u);
    unsetenv("ZENTA_SERIAL_PORTS");
    unsetenv("ZENTA_SERIAL_MAP");
    ui::Install(std::move(old));
}

}  // namespace

namespace {

// Replies as they come off the line, classified by the driver.
TEST_F(ComPortTest, RepliesAreClassifiedByTheirContent) {
    struct Case {
        const char* wire;
        bool wait;
        bool ok;
        const char* out;  // the caller's text afterwards; it holds "old" before
        const char* box;  // part of the reader's warning in the host's box, or "" for none
        // The document the command asks for: only a reply that carries it is its own.
        VARN_M::EDocument asked = VARN_M::EDocument::None;
    } cases[] = {
        {"0;T841A\n", false, true, "0;T841A", ""},
        {"noise<reply><ERROR>0</ERROR><DATA><![CDATA[pay\nload\n]]></DATA></reply>\n", false, true,
         "pay\nload", ""},
        {"<reply><ERROR>0</ERROR></reply>", false, true, "old", ""},
        {"<reply><ERROR></ERROR><DATA><![CDATA[x]]></DATA></reply>", false, false, "old", ""},
        {"<reply><ERROR>3</ERROR><DATA><![CDATA[x\n]]></DATA></reply>", false, false, "old", ""},
        {"<reply><DATA><![CDATA[x\n]]></DATA><ERROR>3</ERROR></reply>", false, false, "x", ""},
        {"<reply><ERROR>0</ERROR><DATA><![CDATA[x]]></DATA></reply>200\n", false, false,
         "<reply><ERROR>0</ERROR><DATA><![CDATA[x]]></DATA></reply>200\n", ""},
        {"tail</reply>", false, false, "old", ""},
        {"<KELDRIX><A/>", true, false, "old", ""},  // cut short: no reply
        {"<KELDRIX><A/>", false, true, "<KELDRIX><A/>", ""},
        {"", false, false, "old", ""},
        // Element names of the envelope in any case.
        {"<reply><Error>0</Error><Data><![CDATA[mixed]]></Data></reply>", false, true, "mixed", ""},
        // The reader's node list: text beside the CDATA section, attributes and a guid of its own.
        {"<reply><ERROR code=\"x\">0</ERROR><DATA guid=\"g1\">lead<![CDATA[a&b <c>]]></DATA></reply>", false,
         true, "a&b <c>", ""},
        // A malformed envelope: the reader says why, the payload is not taken, the reply counts.
        {"<reply><ERROR>0</ERR><DATA><![CDATA[x]]></DATA></reply>", false, true, "old", "line 1"},
        // An envelope that is no UTF-8 is the instrument's 8-bit text.
        {"<reply><ERROR>0</ERROR><DATA><![CDATA[\xFF\xE4]]></DATA></reply>", false, true, "\xFF\xE4", ""},
        // A byte-order mark before the payload is no character of it.
        {"<reply><ERROR>0</ERROR><DATA><![CDATA[\xEF\xBB\xBFK\xC3\xBC]]></DATA></reply>", false, true,
         "K\xFC", ""},
        // Plain text that is UTF-8 and says so becomes 8-bit text once; 8-bit text stays as it came,
        // whatever its declaration says, and so does UTF-8 that does not say so.
        {"0\n<?xml version=\"1.0\" encoding=\"UTF-8\"?><K n=\"K\xC3\xBC"
         "che \xCE\xA9\"/>",
         false, true,
         "0\n<?xml version=\"1.0\" encoding=\"UTF-8\"?><K n=\"K\xFC"
         "che ?\"/>",
         ""},
        {"0\n\xEF\xBB\xBF<K n=\"Stra\xC3\x9F"
         "e\"/>",
         false, true,
         "0\n<K n=\"Stra\xDF"
         "e\"/>",
         ""},
        {"0\n<?xml version=\"1.0\" encoding=\"utf-8\"?><K n=\"K\xFC"
         "che\"/>",
         false, true,
         "0\n<?xml version=\"1.0\" encoding=\"utf-8\"?><K n=\"K\xFC"
         "che\"/>",
         ""},
        {"0;K\xC3\xBC"
         "che\n",
         false, true,
         "0;K\xC3\xBC"
         "che",
         ""},
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><K n=\"K\xC3\xBC\"/>", false, true,
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?><K n=\"K\xC3\xBC\"/>", ""},
        // Only the first reply counts: a late second one after it and the tail of an older one
        // before it are no part of it.
        {"<reply><ERROR>0</ERROR><DATA><![CDATA[A]]></DATA></reply>\n<reply><ERROR>0</"
         "ERROR><DATA><![CDATA[B]]>"
         "</DATA></reply>\n",
         false, true, "A", ""},
        {"A]]></DATA></reply>\n<reply><ERROR>0</ERROR><DATA><![CDATA[B]]></DATA></reply>\n", false, true, "B",
         ""},
        {"0\n<KELDRIX_M>a</KELDRIX_M>00\n<KELDRIX_M>b</KELDRIX_M>0", true, true,
         "0\n<KELDRIX_M>a</KELDRIX_M>0", ""},
        {"a</KELDRIX_M>\r\n00\n<KELDRIX_M>b</KELDRIX_M>0", true, true, "0\n<KELDRIX_M>b</KELDRIX_M>0", ""},
        {"<sl:LANGUAGES>t</sl:LANGUAGES>\n0<KELDRIX>s</KELDRIX>", false, true,
         "<sl:LANGUAGES>t</sl:LANGUAGES>\n0", ""},
        // A late answer to the command before, a data set, comes first: it is no translation file
        // nor sequences, and what the command asked for follows it.
        {"<reply><ERROR>0</ERROR><DATA><![CDATA[<?xml "
         "version=\"1.0\"?>\n<KELDRIX_M>d</KELDRIX_M>]]></DATA></reply>\n"
         "<reply><ERROR>0</ERROR><DATA><![CDATA[<?xml "
         "version=\"1.0\"?>\n<sl:LANGUAGES>t</sl:LANGUAGES>]]></DATA>"
         "</reply>\n",
         true, true, "<?xml version=\"1.0\"?>\n<sl:LANGUAGES>t</sl:LANGUAGES>", "",
         VARN_M::EDocument::Translation},
        {"0\n<KELDRIX_M>a</KELDRIX_M>0<KELDRIX>s</KELDRIX>", true, true, "<KELDRIX>s</KELDRIX>", "",
         VARN_M::EDocument::Sequences},
        // A reply to an earlier try of the same command is its reply; what follows is not.
        {"<KELDRIX>s</KELDRIX><sl:LANGUAGES>t</sl:LANGUAGES>\n0", true, true, "<KELDRIX>s</KELDRIX>", "",
         VARN_M::EDocument::Sequences},
        // Nothing but other commands' documents, or the tail of one: no reply of its own came.
        {"<reply><ERROR>0</ERROR><DATA><![CDATA[<KELDRIX_M>d</KELDRIX_M>]]></DATA></reply>\n", true, false,
         "old", "", VARN_M::EDocument::Translation},
        {"d</KELDRIX_M>0", true, false, "old", "", VARN_M::EDocument::DataSet},
        // A late answer that came whole does not end the wait for the reply still coming after it:
        // cut short, it is no reply.
        {"<reply><ERROR>0</ERROR><DATA><![CDATA[<KELDRIX_M>d</KELDRIX_M>]]></DATA></reply>\n"
         "<reply><ERROR>0</ERROR><DATA><![CDATA[",
         true, false, "old", "", VARN_M::EDocument::Translation},
        // A reply that carries no document may be the command's own: an error, an empty payload.
        {"<reply><ERROR>3</ERROR><DATA><![CDATA[]]></DATA></reply>", true, false, "old", "",
         VARN_M::EDocument::DataSet},
        {"<reply><ERROR>0</ERROR><DATA><![CDATA[]]></DATA></reply>", true, true, "", "",
         VARN_M::EDocument::Sequences},
        // A read-out's envelope that does not parse is told by the read-out, with the reason.
        {"<reply><ERROR>0</ERR><DATA><![CDATA[<KELDRIX_M>d</KELDRIX_M>]]></DATA></reply>", true, true, "old",
         "", VARN_M::EDocument::DataSet},
    };
    PtyLine line("COM9");
    auto s = std::make_unique<TestServices>();
    s->settings.LoggingActive = false;
    auto old = VARN_M::InstallServices(std::move(s));
    std::vector<std::string> boxes;
    auto oldUi = ui::Install(std::make_unique<RecordingUi>(&boxes));
    {
        VARN_M::CDriver driver;
        driver.OpenPort(WIN::ECom(8), WIN::Baud115200);
        driver.SetFastTimeouts();
        for (const Case& c : cases) {
            line.Send(c.wire);
            AnsiString out = "old";
            EXPECT_EQ(driver.ReceiveReply(out, c.wait, c.asked), c.ok) << c.wire;
            EXPECT_EQ(out, c.out) << c.wire;
            if (*c.box) {
                ASSERT_EQ(gHostBoxes.size(), 1u) << c.wire;
                EXPECT_NE(gHostBoxes[0].find(c.box), std::string::npos) << gHostBoxes[0];
            } else {
                EXPECT_TRUE(gHostBoxes.empty()) << c.wire << ": " << (gHostBoxes.empty() ? "" : gHostBoxes[0]);
            }
            gHostBoxes.clear();
        }
        // A transaction of one try, or of none asked, makes one try; a failed try costs 150 ms.
        for (int tries : {0, 1}) {
            AnsiString reply;
            EXPECT_FALSE(driver.Transact("IDN:GET:TYPE", reply, tries, false, false));
            EXPECT_EQ(line.Receive(), "IDN:GET:TYPE\n") << tries;
        }
    }
    EXPECT_TRUE(boxes.empty());
    ui::Install(std::move(oldUi));
    VARN_M::InstallServices(std::move(old));
}

// What the driver asks of the port while a reply is open: the fast read time-out ends each read,
// then one wait of the reply pause (15 s) for more; only when nothing comes is the reply cut.
TEST_F(ComPortTest, AnOpenReplyWaitsTheReplyPauseForMore) {
    WithScriptableDriver([](VARN_M::CDriver& driver) {
        driver.SetFastTimeouts();
        struct Case {
            std::vector<std::string> arrivals;  // at each wait
            bool ok;
            std::vector<long> waits;  // the waits asked, in whole ms
        } const cases[] = {
            // The read time-out ends the first read, the rest comes within the pause: read on,
            // and the time-out ends the reply.
            {{"", "<DATA><![CDATA[x]]></DATA></reply>"}, true, {2000, 15000, 2000}},
            // Nothing more: cut short after the pause.
            {{}, false, {2000, 15000}},
        };
        for (const Case& c : cases) {
            ScriptedLine script;
            script.waiting = "<reply><ERROR>0</ERROR>";
            script.arrivals.assign(c.arrivals.begin(), c.arrivals.end());
            ScriptedCalls calls(script);
            AnsiString out = "old";
            EXPECT_EQ(driver.ReceiveReply(out, true), c.ok);
            ASSERT_EQ(script.waits.size(), c.waits.size());
            // A wait asked is what is left of its time-out: on a loaded machine the steps
            // before it may take a while.
            for (size_t i = 0; i < c.waits.size(); ++i) {
                EXPECT_LE(script.waits[i], c.waits[i]) << i;
                EXPECT_GE(script.waits[i], c.waits[i] - 250) << i;
            }
            EXPECT_EQ(out, c.ok ? "x" : "old");
        }
    });
}

// A long reply is read in few calls, whatever the time-outs: what is waiting is taken at once.
TEST_F(ComPortTest, ALongReplyIsReadInFewCalls) {
    WithScriptableDriver([](VARN_M::CDriver& driver) {
        const std::string reply(10000, 'x');
        struct Case {
            const char* set;
            bool fast;
            int atMost;  // read calls: chunks of 4 KB, the slow set's first byte of each alone
        } const cases[] = {{"fast", true, 4}, {"slow", false, 7}};
        for (const Case& c : cases) {
            if (c.fast) {
                driver.SetFastTimeouts();
            } else {
                driver.SetSlowTimeouts();
            }
            ScriptedLine script;
            script.waiting = reply;
            ScriptedCalls calls(script);
            AnsiString text;
            driver.ReadUntilTimeout(text);
            EXPECT_EQ(text.str(), reply) << c.set;
            EXPECT_LE(script.reads, c.atMost) << c.set;
        }
    });
}

}  // namespace

namespace {

TEST_F(ComPortTest, ExistingPortsAndReopeningForOneCall) {
    PtyLine line("COM9");
    WIN::CComNoList ports;
    WIN::GetPortsWithDefaultConfig(255, ports);
    EXPECT_EQ(ports, WIN::CComNoList{WIN::ECom(8)});
    WIN::CCom port(WIN::ECom(8), WIN::Baud57600, FILE_ATTRIBUTE_NORMAL);
    ASSERT_TRUE(port.IsUsable());
    WIN::CCommTimeouts t(WIN::Baud57600, 50, 50);
    ASSERT_TRUE(port.SetTimeouts(&t));
    EXPECT_FALSE(port.SetTimeouts(nullptr));
    EXPECT_TRUE(port.Close(true));
    EXPECT_FALSE(port.HasHandle());
    EXPECT_TRUE(port.IsOpen()) << "closed with permission to reopen counts as open";
    // The call reopens the device with the stored values and closes it again.
    EXPECT_TRUE(port.WriteString("ping\n"));
    EXPECT_FALSE(port.HasHandle());
    EXPECT_EQ(line.Receive(), "ping\n");
    HANDLE other = CreateFileW(u"\\\\.\\COM9", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(other, INVALID_HANDLE_VALUE) << "nothing holds the port between calls";
    CloseHandle(other);
    EXPECT_TRUE(port.Open());
    WIN::CComValues v;
    ASSERT_TRUE(port.GetValues(v));
    EXPECT_EQ(v.Baud, WIN::Baud57600);
    COMMTIMEOUTS back;
    ASSERT_TRUE(port.GetTimeouts(&back));
    EXPECT_EQ(back.WriteTotalTimeoutConstant, 50u);
    EXPECT_TRUE(port.SetDCB(WIN::RtsHandshake));
    DCB dcb;
    ASSERT_TRUE(port.GetDCB(dcb));
    EXPECT_EQ(dcb.fRtsControl, RTS_CONTROL_HANDSHAKE);
}

}  // namespace
