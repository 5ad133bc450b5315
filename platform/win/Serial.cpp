/*
 * Carries the Win32 serial port calls over Linux terminal devices. OpenComPort finds the device of
 * a COM name, locks it, makes it raw and puts a SerialHandle into the handle table; the calls that
 * take a port handle fetch that object through AsSerial. The descriptor is non-blocking, so Read
 * and Write do their own waiting, with deadlines worked out from the stored COMMTIMEOUTS. Reads,
 * writes, polls and ioctls made on a port here go through a replaceable table of functions, while
 * opening, locking, flushing and closing call the system directly.
 */
#include "platform/win/Serial.h"
#include "platform/win/SerialCalls.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/win/CodePage.h"
#include "platform/win/ErrnoMap.h"
#include "platform/win/Handles.h"
#include "platform/win/Kernel32.h"
#include "platform/win/SerialDeviceMap.h"
#include "platform/win/SerialLine.h"
#include "platform/win/SerialWait.h"


namespace win {
namespace {

// ioctl is variadic, so the table holds this wrapper with its fixed parameters instead of the
// function itself.
int IoctlCall(int fd, unsigned long request, void* argument) { return ::ioctl(fd, request, argument); }

// Filled with the real system calls on first use. The table is read and replaced without a lock,
// so replace it only while no other thread is using a port.
SerialCalls& Calls() {
    static SerialCalls calls = DefaultSerialCalls();
    return calls;
}

}  // namespace

SerialCalls DefaultSerialCalls() { return SerialCalls{&::read, &::write, &::ppoll, &::poll, &IoctlCall}; }

// Hands back the table in force before, so that the caller can restore it. Ports already open are
// affected too, since the Sys functions look the table up at each call.
SerialCalls InstallSerialCalls(const SerialCalls& calls) {
    SerialCalls previous = Calls();
    Calls() = calls;
    return previous;
}

}  // namespace win

namespace {

using Clock = std::chrono::steady_clock;

// The system calls as the table in force has them.
ssize_t SysRead(int fd, void* buffer, size_t count) { return win::Calls().read(fd, buffer, count); }
ssize_t SysWrite(int fd, const void* buffer, size_t count) { return win::Calls().write(fd, buffer, count); }
// The null signal mask leaves the thread's mask alone; ppoll is used for its nanosecond time-out.
int SysPpoll(pollfd* fds, nfds_t n, const timespec* timeout) { return win::Calls().ppoll(fds, n, timeout, nullptr); }
int SysPoll(pollfd* fds, nfds_t n, int ms) { return win::Calls().poll(fds, n, ms); }
int SysIoctl(int fd, unsigned long request, void* argument = nullptr) { return win::Calls().ioctl(fd, request, argument); }

constexpr DWORD kDefaultQueue = 4096;

// One open port. It owns the descriptor and keeps the settings as the caller last gave them, so
// the Get calls answer from here and not from the driver. The zeroed time-outs of a new port mean
// that Read waits until the buffer is full and Write until everything is taken.
class SerialHandle : public win::HandleObject {
public:
    SerialHandle(int fd, std::string device, double scale) : fd_(fd), device_(std::move(device)), scale_(scale) {
        std::memset(&dcb_, 0, sizeof dcb_);
        std::memset(&timeouts_, 0, sizeof timeouts_);
        std::memset(&counts_, 0, sizeof counts_);
        // The counters at opening are the baseline for ClearCommError, so errors from before are
        // not reported. A device without counters leaves haveCounts_ false.
        haveCounts_ = SysIoctl(fd_, TIOCGICOUNT, &counts_) == 0;
    }
    // The lock taken by OpenComPort goes with the descriptor.
    ~SerialHandle() override { ::close(fd_); }

    int fd() const { return fd_; }
    DCB dcb_;
    COMMTIMEOUTS timeouts_;
    DWORD mask_ = 0;
    DWORD inQueue_ = kDefaultQueue;
    DWORD outQueue_ = kDefaultQueue;
    // Set by Write and cleared when WaitCommEvent reports EV_TXEMPTY, so that an output queue that
    // stays empty is reported once and not at every wait.
    bool wroteSinceEmpty_ = false;
    serial_icounter_struct counts_;
    bool haveCounts_ = false;

    bool Read(void* buffer, DWORD toRead, DWORD& read) override;
    bool Write(const void* buffer, DWORD toWrite, DWORD& written) override;

    // Milliseconds of a time-out as this port counts them.
    Clock::duration Scaled(uint64_t ms) const {
        // With a scale of 0.1 a time-out of 500 ms lasts 50 ms. The arithmetic is in double so
        // that fractions of a millisecond survive.
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(double(ms) * scale_));
    }
    // The other side of the line is gone (a closed pseudo-terminal, an unplugged adapter).
    bool HungUp() const {
        // No events are asked for, because poll reports hang-up, error and a bad descriptor
        // regardless; waiting input alone therefore doesn't make this true.
        pollfd p{fd_, 0, 0};
        return SysPoll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
    }

private:
    // Reads what the driver holds, without waiting; -1 with errno on failure, -2 on hang-up.
    long ReadAvailable(char* buffer, DWORD count);
    // Waits until the line is readable or the deadline passes; false at the deadline.
    // A hang-up counts as readable, so that the next read reports it.
    bool WaitReadable(std::optional<Clock::time_point> deadline);

    int fd_;
    std::string device_;
    double scale_;
};

// Returns after the first successful read, possibly with fewer bytes than asked; 0 means that
// nothing is there now. A read of 0 bytes can mean either an idle or a closed line, so HungUp
// decides.
long SerialHandle::ReadAvailable(char* buffer, DWORD count) {
    for (;;) {
        ssize_t n = SysRead(fd_, buffer, count);
        if (n > 0) return n;
        if (n == 0) return HungUp() ? -2 : 0;
        if (errno == EINTR) continue;
        if (errno == EAGAIN) return 0;
        if (errno == EIO) return -2;
        return -1;
    }
}

bool SerialHandle::WaitReadable(std::optional<Clock::time_point> deadline) {
    if (serialwait::Installed()) {
        // Bytes that are there are read without a call of the hook: it runs only while waiting.
        pollfd ready{fd_, POLLIN, 0};
        timespec now{};
        if (SysPpoll(&ready, 1, &now) > 0) return true;
    }
    for (;;) {
        serialwait::Tick();
        pollfd p{fd_, POLLIN, 0};
        timespec ts{};
        timespec* tp = nullptr;
        // With a hook the wait comes back to it in slices; the deadline stays the one asked.
        std::optional<Clock::time_point> until = deadline;
        bool sliced = false;
        if (serialwait::Installed()) {
            Clock::time_point slice = Clock::now() + std::chrono::milliseconds(serialwait::kSliceMs);
            // The nearer of slice and deadline ends this round. Only if it was the caller's
            // deadline does running out return false; after a slice the loop goes round, calls the
            // hook again and starts a new slice.
            if (!until || slice < *until) {
                until = slice;
                sliced = true;
            }
        }
        if (until) {
            auto left = *until - Clock::now();
            if (left <= Clock::duration::zero()) {
                if (!sliced) return false;
                continue;
            }
            // With 2.25 s left this gives tv_sec 2 and tv_nsec 250000000. Without a deadline or a
            // hook, tp stays null and ppoll waits for as long as it takes.
            auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            ts.tv_sec = static_cast<time_t>(ns / 1000000000);
            ts.tv_nsec = static_cast<long>(ns % 1000000000);
            tp = &ts;
        }
        int r = SysPpoll(&p, 1, tp);
        // The time left is worked out again from the fixed deadline, so signals cannot stretch the
        // wait.
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return true;  // the read that follows reports the error
        if (r == 0) {
            if (sliced) continue;  // a slice ended, not the wait
            return false;
        }
        return true;
    }
}

// Running into a time-out is a success with fewer bytes, perhaps none, so callers must look at
// read and not just at the result. Bytes taken before a failure stay counted in read.
bool SerialHandle::Read(void* buffer, DWORD toRead, DWORD& read) {
    read = 0;
    if (toRead == 0) return true;
    char* out = static_cast<char*>(buffer);
    const COMMTIMEOUTS& t = timeouts_;
    // Appends behind what has already been read and asks only for the rest, so repeated calls
    // can't run past the caller's buffer.
    auto takeAvailable = [&]() -> bool {
        long n = ReadAvailable(out + read, toRead - read);
        if (n == -2) {
            SetLastError(ERROR_DEVICE_NOT_CONNECTED);
            return false;
        }
        if (n < 0) return win::FailFromErrno();
        read += static_cast<DWORD>(n);
        return true;
    };

    // MAXDWORD, 0, 0: only what has already arrived.
    if (t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 && t.ReadTotalTimeoutConstant == 0)
        return takeAvailable();
    // MAXDWORD, MAXDWORD, constant: at once when a byte waits, else the first byte within the constant.
    if (t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == MAXDWORD &&
        t.ReadTotalTimeoutConstant > 0 && t.ReadTotalTimeoutConstant < MAXDWORD) {
        if (!takeAvailable()) return false;
        if (read > 0) return true;
        // No byte within the constant: success with read still 0.
        if (!WaitReadable(Clock::now() + Scaled(t.ReadTotalTimeoutConstant))) return true;
        return takeAvailable();
    }

    // Multiplier 10, constant 100 and 20 bytes make 300 ms. The 64-bit product keeps a large
    // multiplier or count from wrapping at 32 bits.
    uint64_t total = uint64_t(t.ReadTotalTimeoutMultiplier) * toRead + t.ReadTotalTimeoutConstant;
    std::optional<Clock::time_point> totalDeadline;
    // If both are zero there is no total limit, which is different from a limit of 0 ms.
    if (t.ReadTotalTimeoutMultiplier != 0 || t.ReadTotalTimeoutConstant != 0)
        totalDeadline = Clock::now() + Scaled(total);
    // MAXDWORD is a marker and not a length of time. With MAXDWORD, 0, 50 neither special case
    // above applies, and only the total of 50 ms limits the read.
    bool useInterval = t.ReadIntervalTimeout != 0 && t.ReadIntervalTimeout != MAXDWORD;
    Clock::time_point lastByte{};
    for (;;) {
        // Remembered to see whether this round brought bytes; only then does the interval start
        // anew. With an interval of 20 ms and bytes at 0 and 15 ms, the read ends at 35 ms unless
        // more arrives or the total deadline comes first.
        DWORD before = read;
        if (!takeAvailable()) return false;
        if (read == toRead) return true;
        Clock::time_point now = Clock::now();
        if (read > before) lastByte = now;
        std::optional<Clock::time_point> deadline = totalDeadline;
        // The interval runs from the last byte received, once the first one has come.
        if (useInterval && read > 0) {
            Clock::time_point intervalEnd = lastByte + Scaled(t.ReadIntervalTimeout);
            if (!deadline || intervalEnd < *deadline) deadline = intervalEnd;
        }
        // Tested after the read, so bytes that are already there are taken even when the deadline
        // has passed.
        if (deadline && now >= *deadline) return true;
        if (!WaitReadable(deadline)) return true;
    }
}

// Hands the driver as much as it accepts and waits for room in between. Success means that the
// driver has the bytes, not that they have left the port; WaitCommEvent with EV_TXEMPTY tells
// that. A count of 0 succeeds at once.
bool SerialHandle::Write(const void* buffer, DWORD toWrite, DWORD& written) {
    written = 0;
    const char* in = static_cast<const char*>(buffer);
    const COMMTIMEOUTS& t = timeouts_;
    std::optional<Clock::time_point> deadline;
    if (t.WriteTotalTimeoutMultiplier != 0 || t.WriteTotalTimeoutConstant != 0)
        deadline = Clock::now() + Scaled(uint64_t(t.WriteTotalTimeoutMultiplier) * toWrite + t.WriteTotalTimeoutConstant);
    while (written < toWrite) {
        ssize_t n = SysWrite(fd_, in + written, toWrite - written);
        if (n > 0) {
            written += static_cast<DWORD>(n);
            wroteSinceEmpty_ = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EIO) {
            SetLastError(ERROR_DEVICE_NOT_CONNECTED);
            return false;
        }
        if (n < 0 && errno != EAGAIN) return win::FailFromErrno();
        // Reached when the driver had no room (EAGAIN) or took nothing. Without a deadline ms
        // stays -1 and poll waits without limit.
        pollfd p{fd_, POLLOUT, 0};
        int ms = -1;
        if (deadline) {
            // Cut to whole milliseconds, so less than 1 ms left counts as run out.
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
            if (left <= 0) return true;  // a write time-out completes with fewer bytes
            ms = static_cast<int>(left);
        }
        // An interrupted poll leaves revents at zero and so leads to another attempt at writing.
        if (SysPoll(&p, 1, ms) == 0) return true;
        if (p.revents & (POLLHUP | POLLERR)) {
            SetLastError(ERROR_DEVICE_NOT_CONNECTED);
            return false;
        }
    }
    return true;
}

// Sets the last error itself, so callers only have to return FALSE on null.
SerialHandle* AsSerial(HANDLE h) {
    auto* s = win::FindHandleAs<SerialHandle>(h);
    if (!s) SetLastError(ERROR_INVALID_HANDLE);
    return s;
}

// Success clears the last error as well, so an older error doesn't linger after a call that
// worked.
BOOL Ok() {
    SetLastError(0);
    return TRUE;
}

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

}  // namespace

namespace win {

// The whole text must be a number above 0 and at most 1000, else the factor is 1: "0.5x" is
// refused because parsing stops before the end. The negated comparison also refuses NaN.
// OpenComPort reads the factor once for each port.
double SerialTimeScale() {
    const char* v = std::getenv("ZENTA_SERIAL_TIME_SCALE");
    if (!v || !*v) return 1.0;
    char* end = nullptr;
    double d = std::strtod(v, &end);
    if (end == v || *end != '\0' || !(d > 0.0) || d > 1000.0) return 1.0;
    return d;
}

// Accepts COM1 to COM999 in either letter case, with or without the device prefix and a final
// colon: \\.\com12: gives COM12. A number that starts with 0 is refused, and comName is left alone
// when the result is false.
bool IsComDeviceName(std::u16string_view name, std::u16string& comName) {
    std::u16string_view n = name;
    if (n.substr(0, 4) == u"\\\\.\\") n.remove_prefix(4);
    if (!n.empty() && n.back() == u':') n.remove_suffix(1);
    if (n.size() < 4 || n.size() > 6) return false;
    for (size_t i = 0; i < 3; ++i) {
        // Clearing bit 0x20 turns a small ASCII letter into its capital: 'c' (0x63) becomes 'C'
        // (0x43).
        if ((n[i] & ~0x20) != u"COM"[i]) return false;
    }
    for (size_t i = 3; i < n.size(); ++i) {
        if (n[i] < u'0' || n[i] > u'9') return false;
    }
    if (n[3] == u'0') return false;
    comName = u"COM" + std::u16string(n.substr(3));
    return true;
}

// The access argument is not used: the device is opened for both reading and writing. Until the
// SerialHandle exists nothing owns the descriptor, so each failing step after the open closes it.
HANDLE OpenComPort(const std::u16string& comName, DWORD) {
    std::string device;
    if (!serialmap::DeviceOf(comName, device)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // O_NONBLOCK keeps the open from waiting for a carrier and gives the EAGAIN that Read and
    // Write rely on. O_NOCTTY keeps the port from becoming the controlling terminal, and O_CLOEXEC
    // keeps a started program from inheriting the port with its lock.
    int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Missing rights get a code of their own, because ERROR_ACCESS_DENIED is used below for a
        // port that is already taken.
        const bool noRight = errno == EACCES || errno == EPERM;
        SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : noRight ? ERROR_PRIVILEGE_NOT_HELD : ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    // A COM port belongs to one opener at a time.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        // flock belongs to the open file and not to the process, so a second open within this
        // process is refused too.
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // Comes after the lock, since raw mode would otherwise change the line under the opener who
    // holds the port. isatty comes first, so that MakeRaw only sees terminals.
    if (!::isatty(fd) || !detail::MakeRaw(fd)) {
        ::close(fd);
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto handle = std::make_unique<SerialHandle>(fd, device, SerialTimeScale());
    DCB& d = handle->dcb_;
    d.DCBlength = sizeof(DCB);
    unsigned baud = 0;
    // Keeps the speed the device already has, or reports 9600 when it can't be read or is 0. The
    // fields filled here are what GetCommState returns at first; filling them sends nothing to the
    // device.
    d.BaudRate = detail::GetLineSpeed(fd, baud) && baud ? baud : 9600;
    d.fBinary = 1;
    d.fDtrControl = DTR_CONTROL_ENABLE;
    d.fRtsControl = RTS_CONTROL_ENABLE;
    d.fTXContinueOnXoff = 1;
    d.XonLim = 2048;
    d.XoffLim = 512;
    d.ByteSize = 8;
    d.Parity = NOPARITY;
    d.StopBits = ONESTOPBIT;
    d.XonChar = 0x11;
    d.XoffChar = 0x13;
    SetLastError(0);
    return AddHandle(std::move(handle));
}

}  // namespace win

BOOL GetCommState(HANDLE port, DCB* dcb) {
    SerialHandle* s = AsSerial(port);
    if (!s) return FALSE;
    if (!dcb) return Fail(ERROR_INVALID_PARAMETER);
    *dcb = s->dcb_;
    return Ok();
}

// Checks everything before touching the device, and stores the DCB only once the line has accepted
// it. After a refusal GetCommState therefore still returns the earlier settings.
BOOL SetCommState(HANDLE port, const DCB* dcb) {
    SerialHandle* s = AsSerial(port);
    if (!s) return FALSE;
    if (!dcb || dcb->BaudRate == 0 || dcb->ByteSize < 5 || dcb->ByteSize > 8 || dcb->Parity > SPACEPARITY ||
        dcb->StopBits > TWOSTOPBITS)
        return Fail(ERROR_INVALID_PARAMETER);
    // The platform's rules: 1.5 stop bits only with 5 data bits, 2 stop bits never with 5.
    if ((dcb->StopBits == ONE5STOPBITS && dcb->ByteSize != 5) || (dcb->StopBits == TWOSTOPBITS && dcb->ByteSize == 5))
        return Fail(ERROR_INVALID_PARAMETER);
    // Linux terminals know one or two stop bits, so 1.5 and 2 go down as the same flag. They also
    // have one switch for hardware flow control, so CTS flow and the RTS handshake are joined.
    win::detail::LineSettings line{dcb->BaudRate,
                                   dcb->ByteSize,
                                   dcb->Parity,
                                   dcb->StopBits != ONESTOPBIT,
                                   dcb->fOutxCtsFlow || dcb->fRtsControl == RTS_CONTROL_HANDSHAKE,
                                   dcb->fOutX != 0,
                                   dcb->fInX != 0,
                                   dcb->fParity && dcb->Parity != NOPARITY,
                                   dcb->XonChar,
                                   dcb->XoffChar};
    if (!win::detail::ApplyLine(s->fd(), line)) return win::FailFromErrno();
    // The lines the DCB asks for, where the device has them.
    int bits = 0;
    if (dcb->fDtrControl != DTR_CONTROL_DISABLE) bits |= TIOCM_DTR;
    if (dcb->fRtsControl != RTS_CONTROL_DISABLE) bits |= TIOCM_RTS;
    // Whichever of the two lines isn't raised is dropped: with DTR enabled and RTS disabled, bits
    // is TIOCM_DTR and off is TIOCM_RTS. The results are not checked, since a pseudo-terminal has
    // neither line.
    int off = (TIOCM_DTR | TIOCM_RTS) & ~bits;
    if (bits) SysIoctl(s->fd(), TIOCMBIS, &bits);
    if (off) SysIoctl(s->fd(), TIOCMBIC, &off);
    s->dcb_ = *dcb;
    // The caller's length field is replaced, so GetCommState gives the real size whatever was
    // passed in.
    s->dcb_.DCBlength = sizeof(DCB);
    return Ok();
}

// Neither size changes how Read or Write works; GetCommProperties reports them back.
BOOL SetupComm(HANDLE port, DWORD inQueue, DWORD outQueue) {
    SerialHandle* s = AsSerial(port);
    if (!s) return FALSE;
    // The kernel sizes its own queues; the sizes are kept as the recommendation they are.
    s->inQueue_ = inQueue;
    s->outQueue_ = outQueue;
    return Ok();
}

BOOL PurgeComm(HANDLE port, DWORD flags) {
    SerialHandle* s = AsSerial(port);
    if (!s) return FALSE;
    // Unknown bits are refused before anything is discarded.
    if (flags & ~(PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR)) return Fail(ERROR_INVALID_PARAMETER);
    bool in = flags & PURGE_RXCLEAR, out = flags & PURGE_TXCLEAR;
    // Reads and writes are synchronous, so there is never an operation to abort.
    if (in || out) {
        // tcflush takes one selector and not a set of flags, so clearing both queues needs
        // TCIOFLUSH.
        if (::tcflush(s->fd(), in && out ? TCIOFLUSH : (in ? TCIFLUSH : TCOFLUSH)) != 0) return win::FailFromErrno();
    }
    return Ok();
}

// The driver's counters are running totals, so an error shows as a difference from the last
// reading. If frame goes from 3 to 5, this call reports CE_FRAME and the next does not, as the
// baseline has moved. With a null errors the differences are used up unseen.
BOOL ClearCommError(HANDLE port, DWORD* errors, COMSTAT* stat) {
    SerialHandle* s = AsSerial(port);
    if (!s) return FALSE;
    DWORD e = 0;
    if (s->haveCounts_) {
        serial_icounter_struct now;
        if (SysIoctl(s->fd(), TIOCGICOUNT, &now) == 0) {
            if (now.frame != s->counts_.frame) e |= CE_FRAME;
            if (now.overrun != s->counts_.overrun) e |= CE_OVERRUN;
            if (now.parity != s->counts_.parity) e |= CE_RXPARITY;
            if (now.brk != s->counts_.brk) e |= CE_BREAK;
            if (now.buf_overrun != s->counts_.buf_overrun) e |= CE_RXOVER;
            s->counts_ = now;
        }
    }
    if (errors) *errors = e;
    if (stat) {
        std::memset(stat, 0, sizeof *stat);
        int in = 0, out = 0;
        // A device that can't tell its queue length is reported as having an empty queue.
        if (SysIoctl(s->fd(), FIONREAD, &in) != 0) in = 0;
        if (SysIoctl(s->fd(), TIOCOUTQ, &out) != 0) out = 0;
        stat->cbInQue = static_cast<DWORD>(in);
        stat->cbOutQue = static_cast<DWORD>(out);
    }
    return Ok();
}

// Asks the driver at each call and keeps nothing; WaitCommEvent compares two such readings to find
// changes.
BOOL GetCommModemStatus(HANDLE port, DWORD* status) {
    SerialHandle* s = AsSerial(port);
    if (!s) return FALSE;
    if (!status) return Fail(ERROR_INVALID_PARAMETER);
    int lines = 0;
    if (SysIoctl(s->fd(), TIOCMGET, &lines) == 0) {
        *status = ((lines & TIOCM_CTS) ? MS_CTS_ON : 0) | ((lines & TIOCM_DSR) ? MS_DSR_ON : 0) |
                  ((lines & TIOCM_RI) ? MS_RING_ON : 0) | ((lines & TIOCM_CD) ? MS_RLSD_ON : 0);
        return Ok();
    }
    // A pseudo-terminal has no modem lines: it is a null-modem line whose CTS, DSR and carrier
    // are on while the other side holds it open.
    if (errno == ENOTTY || errno == EINVAL || errno == EIO) {
        *status = s->HungUp() ? 0 : (MS_CTS_ON | MS_DSR_ON | MS_RLSD_ON);
        return Ok();
    }
    return win::FailFromErrno();
}

// A fixed description, the same for each port; only the two queue sizes come from the handle.
BOOL GetCommProperties(HANDLE port, COMMPROP* prop) {
    SerialHandle* s = AsSerial(port);
    if (!s) return FALSE;
    if (!prop) return Fail(ERROR_INVALID_PARAMETER);
    std::memset(prop, 0, sizeof *prop);
    prop->wPacketLength = sizeof(COMMPROP);
    prop->wPacketVersion = 2;
    prop->dwServiceMask = 0x1;           // SP_SERIALCOMM
    prop->dwMaxBaud = 0x10000000;        // BAUD_USER: any rate
    prop->dwProvSubType = 0x1;           // PST_RS232
    prop->dwProvCapabilities = 0x1 | 0x2 | 0x4 | 0x10 | 0x20 | 0x40 | 0x80 | 0x100;
    prop->dwSettableParams = 0x7F;
    prop->dwSettableBaud = 0x10000000 | 0x3FFFF;
    prop->wSettableData = 0x000F;        // 5 to 8 data bits
    prop->wSettableStopParity = 0x0001 | 0x0002 | 0x0004 | 0x0100 | 0x0200 | 0x0400 | 0x0800 | 0x1000;
    prop->dwCurrentTxQueue = s->outQueue_;
    prop->dwCurrentRxQueue = s->inQueue_;
    return Ok();
}

// Acts on the line only and leaves the stored DCB alone, so GetCommState doesn't show a change
// made here.
BOOL EscapeCommFunction(HANDLE port, DWORD function) {
    SerialHandle* s = AsSerial(port);
    if (!s) return FALSE;
    int fd = s->fd();
    int bit = 0;
    int r = 0;
    // Each case leaves its result in r and its error in errno for the single check below the
    // switch, so no other call may come in between.
    switch (function) {
        case SETRTS: bit = TIOCM_RTS; r = SysIoctl(fd, TIOCMBIS, &bit); break;
        case CLRRTS: bit = TIOCM_RTS; r = SysIoctl(fd, TIOCMBIC, &bit); break;
        case SETDTR: bit = TIOCM_DTR; r = SysIoctl(fd, TIOCMBIS, &bit); break;
        case CLRDTR: bit = TIOCM_DTR; r = SysIoctl(fd, TIOCMBIC, &bit); break;
        case SETBREAK: r = SysIoctl(fd, TIOCSBRK); break;
        case CLRBREAK: r = SysIoctl(fd, TIOCCBRK); break;
        case SETXOFF: r = ::tcflow(fd, TCOOFF); break;
        case SETXON: r = ::tcflow(fd, TCOON); break;
        default: return Fail(ERROR_INVALID_PARAMETER);
    }
    // A line the device does not have (a pseudo-terminal's modem lines) is set as asked.
    if (r != 0 && errno != ENOTTY && errno != EINVAL) return win::FailFromErrno();
    return Ok();
}

// WaitCommEvent copies the mask when it starts, so a new mask counts from the next wait.
BOOL SetCommMask(HANDLE port, DWORD mask) {
    SerialHandle* s = AsSerial(port);
    if (!s) return FALSE;
    s->mask_ = mask;
    return Ok();
}

BOOL GetCommMask(HANDLE port, DWORD* mask) {
    SerialHandle* s = AsSerial(port);
    if (!s) return FALSE;
    if (!mask) return Fail(ERROR_INVALID_PARAMETER);
    *mask = s->mask_;
    return Ok();
}

// Blocks until an event of the mask occurs or the line hangs up; the OVERLAPPED argument is not
// used. An empty mask is refused, as no event could end the wait.
BOOL WaitCommEvent(HANDLE port, DWORD* event, OVERLAPPED*) {
    SerialHandle* s = AsSerial(port);
    if (!s) return FALSE;
    if (!event) return Fail(ERROR_INVALID_PARAMETER);
    *event = 0;
    DWORD mask = s->mask_;
    if (mask == 0) return Fail(ERROR_INVALID_PARAMETER);
    DWORD lines0 = 0;
    // Line changes are measured from this reading, so a change between two waits is not reported.
    // If the lines can't be read, the line events are left out.
    bool haveLines = GetCommModemStatus(port, &lines0);
    for (;;) {
        DWORD got = 0;
        int in = 0, out = 0;
        // Depends on the queue and not on a new arrival: bytes already waiting end the wait at
        // once.
        if ((mask & EV_RXCHAR) && SysIoctl(s->fd(), FIONREAD, &in) == 0 && in > 0) got |= EV_RXCHAR;
        if ((mask & EV_TXEMPTY) && s->wroteSinceEmpty_ && SysIoctl(s->fd(), TIOCOUTQ, &out) == 0 && out == 0) {
            got |= EV_TXEMPTY;
            s->wroteSinceEmpty_ = false;
        }
        DWORD lines = 0;
        if (haveLines && (mask & (EV_CTS | EV_DSR | EV_RLSD | EV_RING)) && GetCommModemStatus(port, &lines)) {
            DWORD changed = lines ^ lines0;
            if (changed & MS_CTS_ON) got |= EV_CTS & mask;
            if (changed & MS_DSR_ON) got |= EV_DSR & mask;
            if (changed & MS_RLSD_ON) got |= EV_RLSD & mask;
            // Ringing counts only when it starts, whereas the other three lines count in both
            // directions.
            if ((lines & MS_RING_ON) && !(lines0 & MS_RING_ON)) got |= EV_RING & mask;
        }
        if (got) {
            *event = got;
            return Ok();
        }
        // Checked after the events, so bytes left in the queue by a side that has gone are still
        // reported first.
        if (s->HungUp()) return Fail(ERROR_DEVICE_NOT_CONNECTED);
        pollfd p{s->fd(), POLLIN, 0};
        // Input ends this pause early. Line changes and an emptied output queue don't wake poll,
        // so the 10 ms limit brings the loop back to look at them.
        SysPoll(&p, 1, 10);
    }
}

// Nothing goes to the driver: Read and Write turn these numbers into deadlines. They are stored
// unscaled, so GetCommTimeouts returns exactly what was set.
BOOL SetCommTimeouts(HANDLE port, const COMMTIMEOUTS* timeouts) {
    SerialHandle* s = AsSerial(port);
    if (!s) return FALSE;
    if (!timeouts) return Fail(ERROR_INVALID_PARAMETER);
    // MAXDWORD for both the interval and the multiplier needs a real constant.
    if (timeouts->ReadIntervalTimeout == MAXDWORD && timeouts->ReadTotalTimeoutMultiplier == MAXDWORD &&
        timeouts->ReadTotalTimeoutConstant == MAXDWORD)
        return Fail(ERROR_INVALID_PARAMETER);
    s->timeouts_ = *timeouts;
    return Ok();
}

BOOL GetCommTimeouts(HANDLE port, COMMTIMEOUTS* timeouts) {
    SerialHandle* s = AsSerial(port);
    if (!s) return FALSE;
    if (!timeouts) return Fail(ERROR_INVALID_PARAMETER);
    *timeouts = s->timeouts_;
    return Ok();
}

// Looks at the device without opening it, so it also works while the port is in use. A caller can
// pass a null config to learn the size: it gets ERROR_INSUFFICIENT_BUFFER and the size needed. The
// device is checked first, so a missing port is reported as missing even then.
BOOL GetDefaultCommConfigW(LPCWSTR name, COMMCONFIG* config, DWORD* size) {
    if (!name || !size) return Fail(ERROR_INVALID_PARAMETER);
    std::u16string com;
    std::string device;
    if (!win::IsComDeviceName(name, com) || !serialmap::DeviceOf(com, device)) return Fail(ERROR_FILE_NOT_FOUND);
    struct stat st;
    if (::stat(device.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return Fail(ERROR_FILE_NOT_FOUND);
    if (!config || *size < sizeof(COMMCONFIG)) {
        *size = sizeof(COMMCONFIG);
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memset(config, 0, sizeof *config);
    config->dwSize = sizeof(COMMCONFIG);
    config->wVersion = 1;
    config->dcb.DCBlength = sizeof(DCB);
    // Fixed defaults of 9600 baud, 8 data bits, no parity and one stop bit, whatever the port is
    // set to now.
    config->dcb.BaudRate = 9600;
    config->dcb.fBinary = 1;
    config->dcb.ByteSize = 8;
    config->dcb.Parity = NOPARITY;
    config->dcb.StopBits = ONESTOPBIT;
    config->dwProviderSubType = 0x1;  // PST_RS232
    *size = sizeof(COMMCONFIG);
    return Ok();
}

// The name is checked here because it is converted first; the wide version checks the other
// arguments.
BOOL GetDefaultCommConfigA(LPCSTR name, COMMCONFIG* config, DWORD* size) {
    if (!name) return Fail(ERROR_INVALID_PARAMETER);
    std::u16string wide = codepage::Utf8ToUtf16(name);
    return GetDefaultCommConfigW(wide.c_str(), config, size);
}
