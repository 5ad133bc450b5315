// The serial stand-in on real pseudo-terminals: COM names, the device map, line settings and
// the COMMTIMEOUTS rules.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "instrument/PtyLine.h"
#include "instrument/ScriptedLine.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Serial.h"
#include "platform/win/SerialDeviceMap.h"
#include "support/ForkedChild.h"
#include "support/TempFolder.h"

using testing_support::PtyLine;
using testing_support::ScriptedLine;
using Clock = std::chrono::steady_clock;

namespace {

long Millis(Clock::time_point since) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Share mode 0 asks for exclusive use, and without the overlapped flag the handle is synchronous,
// so the tests' reads, writes and event waits block and take a null OVERLAPPED.
HANDLE OpenCom(const char16_t* name) {
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Holds one pseudo-terminal line and a port opened on it, so a test can work both ends: `line`
// plays the instrument and `port` is the Win32 side under test.
class SerialTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An inherited scale would shorten the time-outs the tests reckon with. It must go before
        // the port is opened, because the scale in force at the opening is the one that counts.
        unsetenv("ZENTA_SERIAL_TIME_SCALE");
        port = OpenCom(u"\\\\.\\COM9");
        ASSERT_NE(port, INVALID_HANDLE_VALUE) << GetLastError();
    }
    void TearDown() override {
        // TearDown also runs when SetUp has failed at its assertion, and then there is no handle
        // to close.
        if (port != INVALID_HANDLE_VALUE) CloseHandle(port);
    }
    void Timeouts(DWORD interval, DWORD mult, DWORD constant) {
        // The two zeros are the write multiplier and constant, so writes get no time limit here.
        COMMTIMEOUTS t{interval, mult, constant, 0, 0};
        ASSERT_TRUE(SetCommTimeouts(port, &t));
    }
    // Reads with the port's time-outs; the bytes and the time taken.
    std::string Read(DWORD count, long& ms) {
        std::string buf(count, '\0');
        DWORD got = 0;
        auto start = Clock::now();
        // A read that times out still succeeds. Only `got` tells how many bytes came, and the
        // buffer is cut to it.
        EXPECT_TRUE(ReadFile(port, buf.data(), count, &got, nullptr));
        ms = Millis(start);
        buf.resize(got);
        return buf;
    }
    // Sends from a second thread while the test blocks in a call. The bytes are captured by value
    // because the argument is gone before the thread wakes. Call Join before the next SendLater
    // and before the fixture ends: assigning to or destroying a std::thread that is still joinable
    // terminates the program.
    void SendLater(int afterMs, std::string bytes) {
        sender = std::thread([this, afterMs, bytes] {
            std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
            line.Send(bytes);
        });
    }
    void Join() {
        if (sender.joinable()) sender.join();
    }

    // Constructed before SetUp runs, so COM9 already leads to a device when the port is opened.
    PtyLine line{"COM9"};
    HANDLE port = INVALID_HANDLE_VALUE;
    std::thread sender;
};

TEST_F(SerialTest, WritesAndReadsBytesUnchanged) {
    // Line feed, carriage return, a control character and a byte above 127 are what a terminal in
    // its usual mode would translate or interpret. They pass unchanged only on a raw line.
    std::string out = "IDN:GET:TYPE\n\r\x01\xff";
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(port, out.data(), static_cast<DWORD>(out.size()), &written, nullptr));
    EXPECT_EQ(written, out.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(line.Receive(), out);
    line.Send("0;T\r\n");
    // Ten bytes are asked and five come, so the read ends by its total limit of 200 ms and hands
    // over the five.
    Timeouts(0, 0, 200);
    long ms = 0;
    EXPECT_EQ(Read(10, ms), "0;T\r\n");
}

// A port opened on a real line whose system calls then follow the script.
class ScriptedSerialTest : public SerialTest {
protected:
    // The script takes over only after the base class has opened the port on the real line.
    void SetUp() override {
        SerialTest::SetUp();
        calls = std::make_unique<testing_support::ScriptedCalls>(script);
    }
    // The scripted calls go first, so that the base class closes the port without them.
    void TearDown() override {
        calls.reset();
        SerialTest::TearDown();
    }
    // Takes one read with the expected result, TRUE or FALSE, and returns the bytes that came,
    // which for a failed read should be none.
    std::string ReadNow(DWORD count, BOOL expected = TRUE) {
        std::string buf(count, '\0');
        DWORD got = 0;
        EXPECT_EQ(ReadFile(port, buf.data(), count, &got, nullptr), expected);
        buf.resize(got);
        // For 300 ms asked, 295 to 300 pass and 301 does not: a wait may lose a little to the
        // clock but never exceed its limit.
        return buf;
    }
    // The limits asked, rounded down to whole milliseconds by the clock between deadline and wait.
    static bool Near(long asked, long ms) { return asked <= ms && asked >= ms - 5; }

    ScriptedLine script;
    // Works on `script`, so it is declared after it and would be destroyed before it.
    std::unique_ptr<testing_support::ScriptedCalls> calls;
};

// "ab" is taken at once, then one wait brings "cd" and another "e", which makes the five bytes. A
// recorded wait of -1 is one without a limit.
TEST_F(ScriptedSerialTest, AllZeroWaitsForEveryRequestedByteWithoutALimit) {
    Timeouts(0, 0, 0);
    script.waiting = "ab";
    script.arrivals = {"cd", "e"};
    EXPECT_EQ(ReadNow(5), "abcde");
    EXPECT_EQ(script.waits, (std::vector<long>{-1, -1}));
}

// A scripted arrival is delivered only by a wait. The first read therefore returns nothing
// although "late" is queued, and the second returns the two waiting bytes without holding out for
// four.
TEST_F(ScriptedSerialTest, MaxIntervalWithoutTotalsReturnsWhatHasArrivedWithoutWaiting) {
    Timeouts(MAXDWORD, 0, 0);
    script.arrivals = {"late"};
    EXPECT_EQ(ReadNow(4), "");
    script.waiting = "xy";
    EXPECT_EQ(ReadNow(4), "xy");
    EXPECT_TRUE(script.waits.empty());
}

TEST_F(ScriptedSerialTest, MaxIntervalAndMultiplierReturnAtOnceOrWaitForTheFirstByte) {
    Timeouts(MAXDWORD, MAXDWORD, 300);
    // A byte waits: no wait at all.
    script.waiting = "q";
    EXPECT_EQ(ReadNow(10), "q");
    EXPECT_TRUE(script.waits.empty());
    // Nothing waits: one wait of the constant, ended by the first byte.
    script.arrivals = {"r"};
    EXPECT_EQ(ReadNow(10), "r");
    // Nothing comes: the same wait runs out.
    EXPECT_EQ(ReadNow(10), "");
    // Three reads but two waits: the first read found its byte already there.
    ASSERT_EQ(script.waits.size(), 2u);
    EXPECT_TRUE(Near(script.waits[0], 300)) << script.waits[0];
    EXPECT_TRUE(Near(script.waits[1], 300)) << script.waits[1];
}

// The limit follows from the bytes asked, not from those received. With "abc" waiting, the second
// read still waits the full 300 ms for the other seven.
TEST_F(ScriptedSerialTest, TotalTimeoutIsMultiplierTimesBytesPlusConstant) {
    Timeouts(0, 20, 100);
    EXPECT_EQ(ReadNow(10), "");  // 10 x 20 + 100
    script.waiting = "abc";
    EXPECT_EQ(ReadNow(10), "abc");  // fewer bytes: the total still runs out
    ASSERT_EQ(script.waits.size(), 2u);
    EXPECT_TRUE(Near(script.waits[0], 300)) << script.waits[0];
    EXPECT_TRUE(Near(script.waits[1], 300)) << script.waits[1];
}

TEST_F(ScriptedSerialTest, IntervalRunsFromTheLastByte) {
    Timeouts(100, 0, 0);
    script.arrivals = {"ab", "c"};
    // No total: the first wait has no limit; after a byte each wait is the interval.
    EXPECT_EQ(ReadNow(10), "abc");
    // The waits are one without limit that brings "ab", one of 100 ms that brings "c", and one of
    // 100 ms that runs out and ends the read.
    ASSERT_EQ(script.waits.size(), 3u);
    EXPECT_EQ(script.waits[0], -1);
    EXPECT_TRUE(Near(script.waits[1], 100)) << script.waits[1];
    EXPECT_TRUE(Near(script.waits[2], 100)) << script.waits[2];
}

TEST_F(ScriptedSerialTest, TimeScaleMultipliesEveryTimeout) {
    // The port allows one opener, so the handle from SetUp must be closed before COM9 can be
    // opened again.
    CloseHandle(port);
    setenv("ZENTA_SERIAL_TIME_SCALE", "0.1", 1);
    port = OpenCom(u"COM9");
    // The variable is gone before the time-outs are set and the read starts, so the test also
    // shows that the port keeps the scale it was opened with.
    unsetenv("ZENTA_SERIAL_TIME_SCALE");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    Timeouts(200, 100, 15000);  // 15.1 s for one byte, scaled to 1.51 s
    // The interval of 200 ms plays no part, since it runs only after a first byte: 1 x 100 + 15000
    // = 15100 ms, times 0.1 gives 1510.
    EXPECT_EQ(ReadNow(1), "");
    ASSERT_EQ(script.waits.size(), 1u);
    EXPECT_TRUE(Near(script.waits[0], 1510)) << script.waits[0];
}

TEST_F(ScriptedSerialTest, ReadFailuresAreTheDevicesErrors) {
    Timeouts(MAXDWORD, MAXDWORD, 300);
    struct Case {
        int error;
        DWORD expected;
    } const cases[] = {{EIO, ERROR_DEVICE_NOT_CONNECTED}, {EBADF, ERROR_INVALID_HANDLE}};
    for (const Case& c : cases) {
        script.readError = c.error;
        EXPECT_EQ(ReadNow(4, FALSE), "") << c.error;
        EXPECT_EQ(GetLastError(), c.expected) << c.error;
    }
    // EAGAIN is no failure: the bytes that come next are read.
    script.readError = 0;
    script.arrivals = {"ok"};
    EXPECT_EQ(ReadNow(4), "ok");
}

TEST_F(ScriptedSerialTest, AWriteThatFindsTheLineFullEndsShortAtItsTimeout) {
    // For the 13 bytes written below the write limit is 13 x 10 + 100 = 230 ms.
    COMMTIMEOUTS t{0, 0, 0, 10, 100};
    ASSERT_TRUE(SetCommTimeouts(port, &t));
    script.writeRoom = 3;
    const std::string line = "IDN:GET:TYPE\n";
    DWORD written = 0;
    // A write cut short by its time-out also returns TRUE, so a caller has to compare the written
    // count with the length.
    EXPECT_TRUE(WriteFile(port, line.data(), static_cast<DWORD>(line.size()), &written, nullptr));
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(script.written, "IDN");
}

TEST_F(ScriptedSerialTest, AHungUpLineFailsReadsWritesAndEventWaits) {
    Timeouts(0, 0, 100);
    script.hungUp = true;
    EXPECT_EQ(ReadNow(1, FALSE), "");
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
    DWORD written = 0;
    EXPECT_FALSE(WriteFile(port, "x", 1, &written, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
    // Without a mask the event wait would fail with ERROR_INVALID_PARAMETER and never get as far
    // as the lost line.
    ASSERT_TRUE(SetCommMask(port, EV_RXCHAR));
    DWORD event = 0;
    EXPECT_FALSE(WaitCommEvent(port, &event, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
}

TEST_F(SerialTest, LineSettingsAndQueues) {
    DCB dcb;
    ASSERT_TRUE(GetCommState(port, &dcb));
    EXPECT_EQ(dcb.DCBlength, 28u);
    // 28800 and 256000 have no speed constant in Linux termios, yet they must read back exactly
    // and not as a neighbouring rate.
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
    // Back to a valid size, so that the next refusal is due to the stop bits: one and a half do
    // not go with eight data bits.
    dcb.ByteSize = 8;
    dcb.StopBits = ONE5STOPBITS;
    EXPECT_FALSE(SetCommState(port, &dcb));

    EXPECT_TRUE(SetupComm(port, 5120, 5120));
    line.Send("12345");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Starts at a value other than zero to show that the call itself writes the 0.
    DWORD errors = 99;
    COMSTAT st;
    ASSERT_TRUE(ClearCommError(port, &errors, &st));
    EXPECT_EQ(errors, 0u);
    EXPECT_EQ(st.cbInQue, 5u);
    ASSERT_TRUE(PurgeComm(port, PURGE_RXCLEAR | PURGE_RXABORT));
    ASSERT_TRUE(ClearCommError(port, &errors, &st));
    EXPECT_EQ(st.cbInQue, 0u);
    // 0x100 lies outside the four purge flags, 1 to 8.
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
    // The delay lets the event wait begin before the byte arrives.
    SendLater(50, "z");
    ASSERT_TRUE(WaitCommEvent(port, &event, nullptr));
    Join();
    EXPECT_EQ(event, EV_RXCHAR);

    line.HangUp();
    // The status call itself still succeeds after the hang-up; the lost line shows in CTS going
    // off.
    ASSERT_TRUE(GetCommModemStatus(port, &status));
    EXPECT_EQ(status & MS_CTS_ON, 0u);
    Timeouts(0, 0, 100);
    char buf[4];
    DWORD got = 0;
    EXPECT_EQ(ReadFile(port, buf, 1, &got, nullptr), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
}

TEST_F(SerialTest, APortHasOneOpenerAndUnknownPortsAreNotFound) {
    // The handle from SetUp is still open, so even the same process is refused a second one.
    EXPECT_EQ(OpenCom(u"\\\\.\\COM9"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(OpenCom(u"\\\\.\\COM42"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    COMMCONFIG cc;
    DWORD size = sizeof cc;
    EXPECT_TRUE(GetDefaultCommConfigA("COM9", &cc, &size));
    EXPECT_FALSE(GetDefaultCommConfigA("COM42", &cc, &size));
    // The size goes in and out: a buffer of 10 is too small, and the call reports the 52 bytes
    // that a COMMCONFIG with its 28-byte DCB takes.
    size = 10;
    EXPECT_FALSE(GetDefaultCommConfigA("COM9", &cc, &size));
    EXPECT_EQ(size, 52u);
}

// A device that the user may not read and write is told apart from a port another program holds.
TEST(SerialRights, ADeviceTheUserMayNotUseIsNoPortInUse) {
    PtyLine line{"COM9"};  // its device belongs to root, mode 620
    // The rights are dropped in a child process, because the test process could not get them back.
    // The child's result names the step that failed: 10 for dropping the rights (as when the tests
    // do not run as root), 11 for a port that opened, 12 for a different error.
    testing_support::ForkedChild child([](testing_support::ForkedChild&) {
        // The group changes first, since a process that has given up root may no longer change it.
        if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) return 10;
        if (OpenCom(u"\\\\.\\COM9") != INVALID_HANDLE_VALUE) return 11;
        return GetLastError() == ERROR_PRIVILEGE_NOT_HELD ? 0 : 12;
    });
    EXPECT_EQ(child.Wait(), 0);
}

TEST(SerialDeviceMap, ListsEnvironmentAndFilePortsWithDriverNames) {
    testing_support::TempFolder tmp;
    std::string map = tmp / "serial-ports";
    setenv("ZENTA_SERIAL_MAP", map.c_str(), 1);
    setenv("ZENTA_SERIAL_SCAN", "0", 1);
    // Entries are parted by semicolons, and a driver name may follow the device after a comma.
    // COM3 has none and is listed as VirtualSerial0.
    setenv("ZENTA_SERIAL_PORTS", "COM3=/dev/null;COM5=/dev/zero,BthModem0", 1);
    ASSERT_TRUE(serialmap::RegisterPort("COM7", "/dev/tty", "VCP2"));
    ASSERT_TRUE(serialmap::RegisterPort("com3", "/dev/full", ""));  // COM3 is taken by the environment
    ASSERT_TRUE(serialmap::RegisterPort("COM8", "/dev/full", ""));
    auto entries = serialmap::Entries();
    // Two ports from the environment and three registered ones, less the second COM3, make four.
    // The environment's come first.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].comName, u"COM3");
    EXPECT_EQ(entries[0].valueName, u"\\Device\\VirtualSerial0");
    EXPECT_EQ(entries[1].valueName, u"\\Device\\BthModem0");
    EXPECT_EQ(entries[2].comName, u"COM7");
    EXPECT_EQ(entries[2].valueName, u"\\Device\\VCP2");
    EXPECT_EQ(entries[3].device, "/dev/full");
    std::string dev;
    // Port names are matched without regard to case.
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
        // The map variable is set before this, so the simulator's process inherits it and
        // registers in the test's own file.
        testing_support::SimProcess sim("COM1", {"--register", "COM12", "--driver-name", "USBSER000"});
        unsetenv("ZENTA_SERIAL_PORTS");  // only the mapping file names it
        std::string dev;
        ASSERT_TRUE(serialmap::DeviceOf(u"COM12", dev));
        EXPECT_EQ(dev, sim.device());
        HANDLE h = OpenCom(u"\\\\.\\COM12");
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        const char probe[] = "IDNXML:GET:ORDERNO\n";
        DWORD n = 0;
        // The terminating zero of the array is not sent.
        ASSERT_TRUE(WriteFile(h, probe, sizeof probe - 1, &n, nullptr));
        // The reply is shorter than the 200 bytes asked, so the read ends 200 ms after its last
        // byte, long before the total of 200 x 100 + 2000 = 22000 ms.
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
