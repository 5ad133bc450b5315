// The COM port classes and the traffic log on a pseudo-terminal, with a host made of test
// functions for the log's version lines.
#include <gtest/gtest.h>

#include <thread>

#include "addin/AWU_AAddIn.h"
#include "addin/AW_HostLink.h"
#include "baselib/strings/Btl_str_setdecimalseparator.h"
#include "instrument/AWU_ComPort.h"
#include "instrument/DriverFixture.h"
#include "instrument/VARN_M_Driver.h"
#include "instrument/Win_com_utilities.h"

using namespace testing_support;

namespace {

const char16_t* AppTitle(intptr_t) { return u"TORVANEX"; }
const char16_t* AppVersion(intptr_t) { return u"9.1"; }
const char16_t* EmployeeNo(intptr_t) { return u"42"; }
const char16_t* LogPath(intptr_t) { return u"C:\\Log\\"; }
const char16_t* AddInFileName(intptr_t) { return u"C:\\Bin\\AddIn_VARN_ZENTA.dll"; }
const char16_t* AddInPath(intptr_t) { return u"C:\\Bin\\"; }
// The host's message boxes, as the add-in shows them.
std::vector<std::string> gHostBoxes;
int32_t MessageBox2(intptr_t, const char16_t* text, const char16_t*, intptr_t) {
    gHostBoxes.push_back(UnicodeString(text).ToUtf8());
    return 1;
}

uint32_t Check(uint32_t, uint32_t) { return 1; }
uint32_t Register(AddInLink*, const char*, void* (*)(intptr_t)) { return 1; }
uint32_t ClassId(AddInLink*, const char*) { return 0; }
uint32_t Connect(void*, uint32_t) { return 7; }
void* GetFunction(const char* c, const char* m) {
    std::string k = std::string(c) + "." + m;
    if (k == "CAddIn.GetAppTitle") return reinterpret_cast<void*>(&AppTitle);
    if (k == "CAddIn.GetAppVersionNo") return reinterpret_cast<void*>(&AppVersion);
    if (k == "CAddIn.GetEmployeeNo") return reinterpret_cast<void*>(&EmployeeNo);
    if (k == "CAddIn.GetLogPath") return reinterpret_cast<void*>(&LogPath);
    if (k == "CAddIn.GetAddInFileName") return reinterpret_cast<void*>(&AddInFileName);
    if (k == "CAddIn.GetAddInPath") return reinterpret_cast<void*>(&AddInPath);
    if (k == "CAddIn.MessageBox2") return reinterpret_cast<void*>(&MessageBox2);
    return nullptr;
}
const HostFunctionTable kTable{&Check, &Register, &ClassId, &Connect, &GetFunction};
AddInLink gLink{};

class ComPortTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gLink.hostCookie = 5;
        gLink.hostFunctions = &kTable;
        QUELV(&gLink);
    }
    void SetUp() override {
        setenv("ZENTA_SERIAL_TIME_SCALE", "0.05", 1);
        std::filesystem::create_directories(tmp / "Log");
    }
    void TearDown() override { unsetenv("ZENTA_SERIAL_TIME_SCALE"); }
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
        line.Send("0;ZENTA\n");  // waits in the line until the driver reads
        EXPECT_TRUE(driver.Transact("IDN:GET:TYPE", reply, 1, true, false));
        EXPECT_EQ(line.Receive(), "IDN:GET:TYPE\n");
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
    } cases[] = {
        {"0;T841A\n", false, true, "0;T841A", ""},
        {"noise<reply><ERROR>0</ERROR><DATA><![CDATA[pay\nload\n]]></DATA></reply>\n", false, true, "pay\nload", ""},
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
        {"<reply><ERROR code=\"x\">0</ERROR><DATA guid=\"g1\">lead<![CDATA[a&b <c>]]></DATA></reply>", false, true,
         "a&b <c>", ""},
        // A malformed envelope: the reader says why, the payload is not taken, the reply counts.
        {"<reply><ERROR>0</ERR><DATA><![CDATA[x]]></DATA></reply>", false, true, "old", "line 1"},
        {"<reply><ERROR>0</ERROR><DATA><![CDATA[\xFF]]></DATA></reply>", false, true, "old", "UTF-8"},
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
            EXPECT_EQ(driver.ReceiveReply(out, c.wait), c.ok) << c.wire;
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
