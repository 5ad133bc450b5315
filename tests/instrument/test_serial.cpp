// The serial stand-in on real pseudo-terminals: COM names, the device map, line settings and
// the COMMTIMEOUTS rules.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "instrument/PtyLine.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Serial.h"
#include "platform/win/SerialDeviceMap.h"
#include "support/TempFolder.h"

using testing_support::PtyLine;
using Clock = std::chrono::steady_clock;

namespace {

long Millis(Clock::time_point since) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

HANDLE OpenCom(const char16_t* name) {
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

class SerialTest : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("ZENTA_SERIAL_TIME_SCALE");
        port = OpenCom(u"\\\\.\\COM9");
        ASSERT_NE(port, INVALID_HANDLE_VALUE) << GetLastError();
    }
    void TearDown() override {
        if (port != INVALID_HANDLE_VALUE) CloseHandle(port);
    }
    void Timeouts(DWORD interval, DWORD mult, DWORD constant) {
        COMMTIMEOUTS t{interval, mult, constant, 0, 0};
        ASSERT_TRUE(SetCommTimeouts(port, &t));
    }
    // Reads with the port's time-outs; the bytes and the time taken.
    std::string Read(DWORD count, long& ms) {
        std::string buf(count, '\0');
        DWORD got = 0;
        auto start = Clock::now();
        EXPECT_TRUE(ReadFile(port, buf.data(), count, &got, nullptr));
        ms = Millis(start);
        buf.resize(got);
        return buf;
    }
    void SendLater(int afterMs, std::string bytes) {
        sender = std::thread([this, afterMs, bytes] {
            std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
            line.Send(bytes);
        });
    }
    void Join() {
        if (sender.joinable()) sender.join();
    }

    PtyLine line{"COM9"};
    HANDLE port = INVALID_HANDLE_VALUE;
    std::thread sender;
};

TEST_F(SerialTest, WritesAndReadsBytesUnchanged) {
    std::string out = "IDN:GET:TYPE\n\r\x01\xff";
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(port, out.data(), static_cast<DWORD>(out.size()), &written, nullptr));
    EXPECT_EQ(written, out.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(line.Receive(), out);
    line.Send("0;T\r\n");
    Timeouts(0, 0, 200);
    long ms = 0;
    EXPECT_EQ(Read(10, ms), "0;T\r\n");
}

TEST_F(SerialTest, AllZeroWaitsForEveryRequestedByte) {
    Timeouts(0, 0, 0);
    line.Send("ab");
    SendLater(150, "cde");
    long ms = 0;
    EXPECT_EQ(Read(5, ms), "abcde");
    Join();
    EXPECT_GE(ms, 140);
}

TEST_F(SerialTest, MaxIntervalWithoutTotalsReturnsWhatHasArrived) {
    Timeouts(MAXDWORD, 0, 0);
    long ms = 0;
    EXPECT_EQ(Read(4, ms), "");
    EXPECT_LT(ms, 50);
    line.Send("xy");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Read(4, ms), "xy");
    EXPECT_LT(ms, 50);
}

TEST_F(SerialTest, MaxIntervalAndMultiplierReturnsAtOnceOrWithTheFirstByte) {
    Timeouts(MAXDWORD, MAXDWORD, 300);
    long ms = 0;
    // A byte waits: at once.
    line.Send("q");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Read(10, ms), "q");
    EXPECT_LT(ms, 50);
    // Nothing waits: the first byte that comes ends the read.
    SendLater(80, "r");
    EXPECT_EQ(Read(10, ms), "r");
    Join();
    EXPECT_GE(ms, 70);
    EXPECT_LT(ms, 250);
    // Nothing comes: the constant runs out.
    EXPECT_EQ(Read(10, ms), "");
    EXPECT_GE(ms, 290);
}

TEST_F(SerialTest, TotalTimeoutIsMultiplierTimesBytesPlusConstant) {
    Timeouts(0, 20, 100);
    long ms = 0;
    EXPECT_EQ(Read(10, ms), "");  // 10 x 20 + 100
    EXPECT_GE(ms, 290);
    EXPECT_LT(ms, 600);
    line.Send("abc");
    EXPECT_EQ(Read(10, ms), "abc");  // fewer bytes: the total still runs out
    EXPECT_GE(ms, 290);
}

TEST_F(SerialTest, IntervalRunsFromTheLastByte) {
    Timeouts(100, 0, 0);
    SendLater(200, "abc");
    long ms = 0;
    // No total: the interval starts only with the first byte.
    EXPECT_EQ(Read(10, ms), "abc");
    Join();
    EXPECT_GE(ms, 290);
    EXPECT_LT(ms, 700);
}

TEST_F(SerialTest, TimeScaleMultipliesEveryTimeout) {
    CloseHandle(port);
    setenv("ZENTA_SERIAL_TIME_SCALE", "0.1", 1);
    port = OpenCom(u"COM9");
    unsetenv("ZENTA_SERIAL_TIME_SCALE");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    Timeouts(200, 100, 15000);  // 15.1 s for one byte, scaled to 1.51 s
    long ms = 0;
    EXPECT_EQ(Read(1, ms), "");
    EXPECT_GE(ms, 1450);
    EXPECT_LT(ms, 3000);
}

TEST_F(SerialTest, LineSettingsAndQueues) {
    DCB dcb;
    ASSERT_TRUE(GetCommState(port, &dcb));
    EXPECT_EQ(dcb.DCBlength, 28u);
    for (DWORD rate : {9600u, 28800u, 115200u, 256000u}) {
        dcb.BaudRate = rate;
        dcb.ByteSize = 7;
        dcb.Parity = EVENPARITY;
        dcb.StopBits = TWOSTOPBITS;
        ASSERT_TRUE(SetCommState(port, &dcb)) << rate;
        DCB back;
        ASSERT_TRUE(GetCommState(port, &back));
        EXPECT_EQ(back.BaudRate, rate);
        EXPECT_EQ(back.ByteSize, 7);
        EXPECT_EQ(back.Parity, EVENPARITY);
        EXPECT_EQ(back.StopBits, TWOSTOPBITS);
    }
    dcb.ByteSize = 9;
    EXPECT_FALSE(SetCommState(port, &dcb));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    dcb.ByteSize = 8;
    dcb.StopBits = ONE5STOPBITS;
    EXPECT_FALSE(SetCommState(port, &dcb));

    EXPECT_TRUE(SetupComm(port, 5120, 5120));
    line.Send("12345");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    DWORD errors = 99;
    COMSTAT st;
    ASSERT_TRUE(ClearCommError(port, &errors, &st));
    EXPECT_EQ(errors, 0u);
    EXPECT_EQ(st.cbInQue, 5u);
    ASSERT_TRUE(PurgeComm(port, PURGE_RXCLEAR | PURGE_RXABORT));
    ASSERT_TRUE(ClearCommError(port, &errors, &st));
    EXPECT_EQ(st.cbInQue, 0u);
    EXPECT_FALSE(PurgeComm(port, 0x100));
}

TEST_F(SerialTest, ModemLinesEventsAndHangUp) {
    DWORD status = 0;
    ASSERT_TRUE(GetCommModemStatus(port, &status));
    EXPECT_TRUE(status & MS_CTS_ON);
    EXPECT_TRUE(EscapeCommFunction(port, SETDTR));
    EXPECT_FALSE(EscapeCommFunction(port, 77));

    DWORD event = 0;
    EXPECT_FALSE(WaitCommEvent(port, &event, nullptr));  // no mask set
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    ASSERT_TRUE(SetCommMask(port, EV_RXCHAR));
    SendLater(50, "z");
    ASSERT_TRUE(WaitCommEvent(port, &event, nullptr));
    Join();
    EXPECT_EQ(event, EV_RXCHAR);

    line.HangUp();
    ASSERT_TRUE(GetCommModemStatus(port, &status));
    EXPECT_EQ(status & MS_CTS_ON, 0u);
    Timeouts(0, 0, 100);
    char buf[4];
    DWORD got = 0;
    EXPECT_EQ(ReadFile(port, buf, 1, &got, nullptr), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
}

TEST_F(SerialTest, APortHasOneOpenerAndUnknownPortsAreNotFound) {
    EXPECT_EQ(OpenCom(u"\\\\.\\COM9"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(OpenCom(u"\\\\.\\COM42"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    COMMCONFIG cc;
    DWORD size = sizeof cc;
    EXPECT_TRUE(GetDefaultCommConfigA("COM9", &cc, &size));
    EXPECT_FALSE(GetDefaultCommConfigA("COM42", &cc, &size));
    size = 10;
    EXPECT_FALSE(GetDefaultCommConfigA("COM9", &cc, &size));
    EXPECT_EQ(size, 52u);
}

TEST(SerialDeviceMap, ListsEnvironmentAndFilePortsWithDriverNames) {
    testing_support::TempFolder tmp;
    std::string map = tmp / "serial-ports";
    setenv("ZENTA_SERIAL_MAP", map.c_str(), 1);
    setenv("ZENTA_SERIAL_SCAN", "0", 1);
    setenv("ZENTA_SERIAL_PORTS", "COM3=/dev/null;COM5=/dev/zero,BthModem0", 1);
    ASSERT_TRUE(serialmap::RegisterPort("COM7", "/dev/tty", "VCP2"));
    ASSERT_TRUE(serialmap::RegisterPort("com3", "/dev/full", ""));  // COM3 is taken by the environment
    ASSERT_TRUE(serialmap::RegisterPort("COM8", "/dev/full", ""));
    auto entries = serialmap::Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].comName, u"COM3");
    EXPECT_EQ(entries[0].valueName, u"\\Device\\VirtualSerial0");
    EXPECT_EQ(entries[1].valueName, u"\\Device\\BthModem0");
    EXPECT_EQ(entries[2].comName, u"COM7");
    EXPECT_EQ(entries[2].valueName, u"\\Device\\VCP2");
    EXPECT_EQ(entries[3].device, "/dev/full");
    std::string dev;
    EXPECT_TRUE(serialmap::DeviceOf(u"com7", dev));
    EXPECT_EQ(dev, "/dev/tty");
    EXPECT_TRUE(serialmap::UnregisterPort("COM7"));
    EXPECT_FALSE(serialmap::DeviceOf(u"COM7", dev));
    EXPECT_FALSE(serialmap::RegisterPort("COM9", "/dev/a b", ""));
    unsetenv("ZENTA_SERIAL_PORTS");
    unsetenv("ZENTA_SERIAL_MAP");
}

TEST(SerialDeviceMap, SimulatorRegistersItsLineAsAPort) {
    testing_support::TempFolder tmp;
    std::string map = tmp / "serial-ports";
    setenv("ZENTA_SERIAL_MAP", map.c_str(), 1);
    {
        testing_support::SimProcess sim("COM1", {"--register", "COM12", "--driver-name", "USBSER000"});
        unsetenv("ZENTA_SERIAL_PORTS");  // only the mapping file names it
        std::string dev;
        ASSERT_TRUE(serialmap::DeviceOf(u"COM12", dev));
        EXPECT_EQ(dev, sim.device());
        HANDLE h = OpenCom(u"\\\\.\\COM12");
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        const char probe[] = "IDNXML:GET:ORDERNO\n";
        DWORD n = 0;
        ASSERT_TRUE(WriteFile(h, probe, sizeof probe - 1, &n, nullptr));
        COMMTIMEOUTS t{200, 100, 2000, 0, 0};
        SetCommTimeouts(h, &t);
        char buf[200];
        ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
        EXPECT_EQ(std::string(buf, n), "<reply><ERROR>0</ERROR><DATA><![CDATA[T841A]]></DATA></reply>\n");
        CloseHandle(h);
        EXPECT_EQ(sim.Stop(), 0);
    }
    std::string dev;
    EXPECT_FALSE(serialmap::DeviceOf(u"COM12", dev));  // removed when it ends
    unsetenv("ZENTA_SERIAL_MAP");
}

}  // namespace
