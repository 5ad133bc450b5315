// Any bytes as the instrument's reply, sent on a real pseudo-terminal and received by the driver:
// read with or without the completeness rule, classified, and the status field checked. Nothing
// may crash, leak or hang. The port's time-outs are scaled down (ZENTA_SERIAL_TIME_SCALE) so that
// one input costs milliseconds. The first byte chooses the mode and the document asked for; the
// rest is the reply.
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzDriveC.h"
#include "instrument/VARN_M_Driver.h"
#include "platform/ui/UiDriver.h"

namespace {

struct Services : VARN_M::IDriverServices {
    VARN_M::CDriverSettings ReadSettings() override {
        VARN_M::CDriverSettings s;
        s.LoggingActive = false;
        return s;
    }
    UnicodeString Text(int) override { return u"text"; }
    bool IsCompatibleModel(const AnsiString&) override { return false; }
    bool CheckInstrumentModel(const VARN_M::CStr_TESTDEVICE&, bool) override { return false; }
    bool IsT885ModelGroup(const AnsiString&) override { return false; }
    bool SaveDataFile(const AnsiString&, const UnicodeString&) override { return true; }
    AnsiString LoadDataFileText(const UnicodeString&) override { return AnsiString(); }
    UnicodeString WorkingFileName(const UnicodeString& name) override { return u"C:\\work\\" + name; }
    UnicodeString DataFileName(const UnicodeString& name) override { return u"C:\\data\\" + name; }
    void ProcessMessages() override {}
};

// The reader's warnings about envelopes that do not parse go nowhere.
struct QuietUi : ui::Driver {
    const char* Name() const override { return "quiet"; }
    int MessageBox(const ui::MessageBoxRequest&) override { return IDOK; }
    int ShowModal(ui::ModalForm& form) override { return form.DefaultResult(); }
    bool FileDialog(ui::FileDialogRequest&) override { return false; }
};

// One line for the whole run: the fuzzer's end of a pseudo-terminal and the driver on COM9.
struct Line {
    int master = -1;
    int keep = -1;
    std::unique_ptr<VARN_M::CDriver> driver;

    Line() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master);
        unlockpt(master);
        const std::string device = ptsname(master);
        keep = ::open(device.c_str(), O_RDWR | O_NOCTTY);
        termios t;
        tcgetattr(keep, &t);
        cfmakeraw(&t);
        tcsetattr(keep, TCSANOW, &t);
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        setenv("ZENTA_SERIAL_PORTS", ("COM9=" + device).c_str(), 1);
        setenv("ZENTA_SERIAL_SCAN", "0", 1);
        VARN_M::InstallServices(std::make_unique<Services>());
        ui::Install(std::make_unique<QuietUi>());
        driver = std::make_unique<VARN_M::CDriver>();
        driver->OpenPort(WIN::ECom(8), WIN::Baud115200);
        driver->SetFastTimeouts();
    }
    // What the driver wrote is not looked at; it must not fill the line.
    void Drain() const {
        char buffer[4096];
        while (::read(master, buffer, sizeof buffer) > 0) {
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The fast read time-out becomes 1 ms, the pause a reply may make 7.5 ms.
    setenv("ZENTA_SERIAL_TIME_SCALE", "0.0005", 0);
    // The reply parser keeps a scratch file in the working folder on drive C:.
    fuzzing::DriveC();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static Line line;
    const bool waitForComplete = data[0] & 1;
    const bool checkStatus = data[0] & 2;
    const bool asTransaction = data[0] & 4;
    // A read of a document takes only the reply that carries it.
    const auto asked = static_cast<VARN_M::EDocument>((data[0] >> 3) % 4);
    // The line takes a few kilobytes before its reader must read; the run limits inputs to that.
    size_t sent = 0;
    while (sent + 1 < size) {
        ssize_t n = ::write(line.master, data + 1 + sent, size - 1 - sent);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    AnsiString out = "old";
    try {
        if (asTransaction) {
            // The bytes wait in the line when the command goes out: its purge throws them away,
            // and the try ends by its time-out.
            line.driver->Transact("IDN:GET:TYPE", out, 1, checkStatus, waitForComplete);
        } else if (line.driver->ReceiveReply(out, waitForComplete, asked) && checkStatus) {
            VARN_M::CDriver::CheckStatusField(out);
        }
    } catch (const Exception&) {
        // A port error or an empty reply is an answer of the contract.
    }
    line.Drain();
    return 0;
}
