/*
 * Drives a serial port through synchronous Win32 calls and translates line values between
 * enumerators and platform constants. A constructor runs Init, which opens the device and applies
 * line values and queue sizes. The object keeps its settings, so Open can apply line values, queue
 * sizes and time-outs to a new handle. Write and Read both go through Transfer, where a CComOpener
 * opens a port closed with Close(true) for that one call. Failures while opening, setting up or
 * transferring reach HandleError, which stores the platform's code in lastError_.
 */
#include "instrument/Win_com.h"

#include <cstring>
#include <string>

#include "instrument/Win_com_utilities.h"
#include "platform/vcl/UnicodeString.h"

namespace WIN {
namespace {

constexpr int kPorts = 256;
// The position is the EBaud enumerator, so both lists must keep the same order. The tables below
// pair with EBits, EParity and EStopBits in the same way.
constexpr DWORD kRates[16] = {110,   300,   600,   1200,  2400,  4800,   9600,   14400,
                              19200, 28800, 38400, 56000, 57600, 115200, 128000, 256000};
constexpr BYTE kBits[4] = {5, 6, 7, 8};
// Even comes before odd as in EParity; the Win32 constants are numbered the other way round, so a
// plain cast would swap them.
constexpr BYTE kParity[4] = {NOPARITY, EVENPARITY, ODDPARITY, MARKPARITY};
constexpr BYTE kStopBits[3] = {ONESTOPBIT, ONE5STOPBITS, TWOSTOPBITS};

struct NameTable {
    // Eight bytes hold the longest name, "COM256", with its terminator.
    char names[kPorts][8];
    NameTable() {
        for (int i = 0; i < kPorts; ++i) std::snprintf(names[i], sizeof names[i], "COM%d", i + 1);
    }
};

const NameTable& Names() {
    // Lives until the program ends, so a CCom can keep the bare pointer that ComName returns.
    static const NameTable t;
    return t;
}

// Win32 value to enumerator; built once on the first port initialisation.
struct ReverseTables {
    std::map<DWORD, EBaud> baud;
    std::map<BYTE, EBits> bits;
    std::map<BYTE, EParity> parity;
    std::map<BYTE, EStopBits> stopBits;
    ReverseTables() {
        for (int i = 0; i < 16; ++i) baud[kRates[i]] = static_cast<EBaud>(i);
        for (int i = 0; i < 4; ++i) bits[kBits[i]] = static_cast<EBits>(i);
        for (int i = 0; i < 4; ++i) parity[kParity[i]] = static_cast<EParity>(i);
        for (int i = 0; i < 3; ++i) stopBits[kStopBits[i]] = static_cast<EStopBits>(i);
    }
};

const ReverseTables& Reverse() {
    static const ReverseTables t;
    return t;
}

// A value missing from the map gives enumerator 0: a DCB with space parity, for example, reads as
// ParityNone.
template <typename Map, typename Key>
auto LookUp(const Map& m, Key k) -> typename Map::mapped_type {
    auto it = m.find(k);
    return it == m.end() ? typename Map::mapped_type(0) : it->second;
}

std::u16string DevicePath(const char* name) {
    // Win32 needs this device prefix for ports above COM9; "COM12" becomes \\.\COM12.
    std::u16string path = u"\\\\.\\";
    for (const char* p = name; *p; ++p) path += static_cast<char16_t>(*p);
    return path;
}

}  // namespace

ECom Int2Com(int number) { return static_cast<ECom>(number - 1); }
int Com2Int(ECom port) { return static_cast<int>(port) + 1; }

// A rate outside the table falls back to 9600 baud, as Baud2Int does for an enumerator out of
// range.
EBaud Int2Baud(int rate) {
    for (int i = 0; i < 16; ++i)
        if (static_cast<int>(kRates[i]) == rate) return static_cast<EBaud>(i);
    return Baud9600;
}

int Baud2Int(EBaud baud) {
    int i = static_cast<int>(baud);
    return i >= 0 && i < 16 ? static_cast<int>(kRates[i]) : 9600;
}

const char* ComName(int index) { return index >= 0 && index < kPorts ? Names().names[index] : nullptr; }

CCommTimeouts::CCommTimeouts(EBaud baud, DWORD read, DWORD write) {
    // Milliseconds per byte, counting ten bits to a byte: 1200 baud gives 8. From 14400 baud
    // upwards the division gives 0, which is raised to 1 so that long transfers still get time for
    // each byte.
    DWORD m = 10000u / static_cast<DWORD>(Baud2Int(baud));
    if (m == 0) m = 1;
    ReadIntervalTimeout = read;
    ReadTotalTimeoutMultiplier = m;
    ReadTotalTimeoutConstant = read;
    WriteTotalTimeoutMultiplier = m;
    WriteTotalTimeoutConstant = write;
}

bool CComTypeNameList::Find(ECom port, AnsiString& name) const {
    auto it = names_.find(port);
    if (it == names_.end()) return false;
    name = it->second;
    return true;
}

void CCom::Construct() {
    overlapped_ = COverlapped();
    values_ = CComValues();
    bufferSizes_ = CComBufferSize();
    timeouts_ = CCommTimeouts();
    std::memset(&dcb_, 0, sizeof dcb_);
    dcb_.DCBlength = sizeof(DCB);
    std::memset(&comStat_, 0, sizeof comStat_);
}

CCom::CCom(ECom port, DWORD flags) {
    Construct();
    // Close leaves lastError_ alone, so after a failed construction the caller can still read the
    // reason from GetLastError.
    if (!Init(port, Baud9600, flags)) Close(false);
}

CCom::CCom(ECom port, const CComValues& values, DWORD flags) {
    Construct();
    // Init takes only the rate and uses the default format for the rest; SetValues then applies
    // the full set.
    if (Init(port, values.Baud, flags)) {
        SetValues(values);
    } else {
        Close(false);
    }
}

CCom::CCom(ECom port, EBaud baud, DWORD flags) {
    Construct();
    if (!Init(port, baud, flags)) Close(false);
}

CCom::~CCom() { Close(false); }

bool CCom::Init(ECom port, EBaud baud, DWORD flags) {
    Reverse();
    mayReopen_ = false;
    handle_ = INVALID_HANDLE_VALUE;
    portName_ = ComName(static_cast<int>(port));
    fileFlags_ = flags;
    values_.Baud = baud;
    // The order matters, as each step needs the handle from Create. The time-outs are read from
    // the driver, not set, so timeouts_ starts with the values in force and a later Open restores
    // them.
    bool ok = portName_ && Create() && ::GetCommState(handle_, &dcb_) && ::GetCommTimeouts(handle_, &timeouts_) &&
              DoSetValues() && DoSetupComm();
    // Without a name no platform call was made, so the system's last error would say nothing about
    // this failure.
    if (!portName_) {
        lastError_ = ERROR_FILE_NOT_FOUND;  // no such port name
        return false;
    }
    if (!ok) HandleError();
    return ok;
}

bool CCom::Create() {
    lastError_ = 0;
    shortTransfer_ = false;
    if (!portName_) return false;
    std::u16string path = DevicePath(portName_);
    // Share mode 0 takes the port exclusively, as Win32 requires for serial devices; the open
    // fails while someone else holds it.
    handle_ = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, fileFlags_, nullptr);
    return IsOpen();
}

bool CCom::Open() {
    // Cleared first because Create reports IsOpen, which also counts a closed port that may be
    // reopened. If opening fails, the permission stays withdrawn, so later transfers do not try
    // again until Close(true) is called.
    mayReopen_ = false;
    bool ok = Create() && DoSetValues() && DoSetupComm() && DoSetTimeouts();
    if (!ok) HandleError();
    return ok;
}

// With true the handle is released but the port still counts as open, and the next transfer opens
// it again. The result is true only when this call closed a handle.
bool CCom::Close(bool mayReopen) {
    mayReopen_ = mayReopen;
    bool closed = false;
    if (handle_ != INVALID_HANDLE_VALUE) {
        closed = ::CloseHandle(handle_) != 0;
    }
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
}

bool CCom::Exists() const {
    if (!portName_) return false;
    COMMCONFIG cc;
    DWORD size = sizeof cc;
    return ::GetDefaultCommConfigA(portName_, &cc, &size) != 0;
}

AnsiString CCom::GetTypeName(bool keepDigits) const {
    int index = -1;
    if (portName_ && std::strncmp(portName_, "COM", 3) == 0) {
        // "COM3" gives index 2; a name without a usable number gives -1, the same as no name.
        index = AnsiString(portName_ + 3).ToIntDef(0) - 1;
    }
    return GetPortTypeName(index, keepDigits);
}

bool CCom::DoSetValues() {
    if (handle_ == INVALID_HANDLE_VALUE) return false;
    DCB d;
    // Starting from the driver's current DCB keeps the flow control and other fields that are not
    // replaced below.
    bool ok = ::GetCommState(handle_, &d);
    if (ok) {
        // The enumerators index the tables unchecked, so values_ must hold only declared ones.
        d.BaudRate = kRates[values_.Baud];
        d.ByteSize = kBits[values_.Bits];
        d.Parity = kParity[values_.Parity];
        d.StopBits = kStopBits[values_.StopBits];
        d.fParity = 0;
        ok = ::SetCommState(handle_, &d);
        // The stored DCB changes only once the driver has accepted the new one.
        if (ok) dcb_ = d;
    }
    if (!ok) HandleError();
    return ok;
}

bool CCom::DoSetupComm() {
    if (handle_ == INVALID_HANDLE_VALUE) return false;
    bool ok = ::SetupComm(handle_, bufferSizes_.In, bufferSizes_.Out);
    if (!ok) HandleError();
    return ok;
}

bool CCom::DoSetDCB() {
    if (handle_ == INVALID_HANDLE_VALUE) return false;
    bool ok = ::SetCommState(handle_, &dcb_);
    if (!ok) HandleError();
    return ok;
}

bool CCom::DoSetTimeouts() {
    if (handle_ == INVALID_HANDLE_VALUE) return false;
    bool ok = ::SetCommTimeouts(handle_, &timeouts_);
    if (!ok) HandleError();
    return ok;
}

// Without a handle the values are still stored, and false only means that they were not applied;
// the next Open uses them. SetupComm and SetTimeouts work the same way.
bool CCom::SetValues(const CComValues& values) {
    values_ = values;
    return HasHandle() ? DoSetValues() : false;
}

bool CCom::SetupComm(const CComBufferSize& sizes) {
    bufferSizes_ = sizes;
    return HasHandle() ? DoSetupComm() : false;
}

bool CCom::SetDCB(const DCB& dcb) {
    dcb_ = dcb;
    // Win32 expects the structure's own size here, whatever the caller filled in.
    dcb_.DCBlength = sizeof(DCB);
    return HasHandle() ? DoSetDCB() : false;
}

bool CCom::SetTimeouts(const COMMTIMEOUTS* timeouts) {
    if (!timeouts) return false;
    timeouts_ = *timeouts;
    return HasHandle() ? DoSetTimeouts() : false;
}

bool CCom::SetDCB(EDCB preset) {
    if (!HasHandle()) return false;
    DCB d;
    // Read afresh so that a preset changes just its one flow line and leaves the other settings as
    // they are.
    if (!::GetCommState(handle_, &d)) {
        HandleError();
        return false;
    }
    switch (preset) {
        case RtsDisable: d.fRtsControl = RTS_CONTROL_DISABLE; break;
        case RtsEnable: d.fRtsControl = RTS_CONTROL_ENABLE; break;
        case RtsToggle: d.fRtsControl = RTS_CONTROL_TOGGLE; break;
        case RtsHandshake: d.fRtsControl = RTS_CONTROL_HANDSHAKE; break;
        case DtrDisable: d.fDtrControl = DTR_CONTROL_DISABLE; break;
        case DtrEnable: d.fDtrControl = DTR_CONTROL_ENABLE; break;
        case DtrHandshake: d.fDtrControl = DTR_CONTROL_HANDSHAKE; break;
        default: break;
    }
    return SetDCB(d);
}

// With an open port the driver's settings also replace the stored ones, so the next Open applies
// what was read here. Otherwise the caller gets the stored values and false.
bool CCom::GetValues(CComValues& values) {
    DCB d;
    if (HasHandle() && ::GetCommState(handle_, &d)) {
        const ReverseTables& r = Reverse();
        values_.Baud = LookUp(r.baud, d.BaudRate);
        values_.Bits = LookUp(r.bits, d.ByteSize);
        values_.Parity = LookUp(r.parity, d.Parity);
        values_.StopBits = LookUp(r.stopBits, d.StopBits);
        values = values_;
        return true;
    }
    values = values_;
    return false;
}

bool CCom::GetDCB(DCB& dcb) {
    if (HasHandle() && ::GetCommState(handle_, &dcb)) return true;
    dcb = dcb_;
    return false;
}

bool CCom::GetTimeouts(COMMTIMEOUTS* timeouts) {
    if (!timeouts) return false;
    if (HasHandle() && ::GetCommTimeouts(handle_, timeouts)) return true;
    *timeouts = timeouts_;
    return false;
}

bool CCom::GetComStat(COMSTAT& stat) {
    DWORD errors = 0;
    // ClearCommError is the Win32 call that reports the queue state; it also resets the driver's
    // error flags.
    if (HasHandle()) return ::ClearCommError(handle_, &errors, &stat) != 0;
    stat = comStat_;
    return false;
}

bool CCom::GetComProp(COMMPROP& prop) { return HasHandle() && ::GetCommProperties(handle_, &prop); }

bool CCom::GetModemStatus(DWORD& status) { return HasHandle() && ::GetCommModemStatus(handle_, &status); }

bool CCom::IsCTSOn() {
    DWORD s = 0;
    return GetModemStatus(s) && (s & MS_CTS_ON);
}

bool CCom::IsDSROn() {
    DWORD s = 0;
    return GetModemStatus(s) && (s & MS_DSR_ON);
}

bool CCom::IsRLSDOn() {
    DWORD s = 0;
    return GetModemStatus(s) && (s & MS_RLSD_ON);
}

// Needs a handle already open: these direct calls do not reopen a port as Transfer does, and a
// failure is not stored in lastError_.
bool CCom::EscapeCommFunction(DWORD function) { return ::EscapeCommFunction(handle_, function) != 0; }
bool CCom::SetDTR(bool on) { return EscapeCommFunction(on ? SETDTR : CLRDTR); }
bool CCom::SetRTS(bool on) { return EscapeCommFunction(on ? SETRTS : CLRRTS); }
bool CCom::SetEvent(DWORD mask) const { return ::SetCommMask(handle_, mask) != 0; }
bool CCom::ResetEvent() { return ::SetCommMask(handle_, 0) != 0; }

bool CCom::WaitEvent(DWORD& mask) {
    mask = 0;
    // Only synchronous waits exist here; an overlapped record would not change that.
    return ::WaitCommEvent(handle_, &mask, nullptr) != 0;
}

bool CCom::WaitEvent() {
    DWORD mask = 0;
    return WaitEvent(mask);
}

template <typename Call>
bool CCom::Transfer(DWORD& count, Call call) {
    // Declared first so that its destructor closes a reopened port again on every return path.
    CComOpener opener(this);
    DWORD asked = count;
    count = 0;
    if (!HasHandle()) {
        // A failed reopening has already stored its own reason, which must not be overwritten.
        if (lastError_ == 0) lastError_ = ERROR_INVALID_HANDLE;
        return false;
    }
    ClearCommError();
    DWORD done = 0;
    bool ok = call(asked, &done) != 0;
    if (ok) {
        // Moving fewer bytes than asked is a success, not an error: a read of 10 that times out
        // after 4 returns true with count 4 and IsShortTransfer set. After a failure count is 0.
        shortTransfer_ = done < asked;
        count = done;
    } else {
        HandleError();
    }
    return ok;
}

bool CCom::Write(const void* data, DWORD& count) {
    return Transfer(count, [&](DWORD asked, DWORD* done) { return ::WriteFile(handle_, data, asked, done, nullptr); });
}

bool CCom::Read(void* buffer, DWORD& count) {
    return Transfer(count, [&](DWORD asked, DWORD* done) { return ::ReadFile(handle_, buffer, asked, done, nullptr); });
}

bool CCom::WriteString(const AnsiString& text) {
    DWORD n = static_cast<DWORD>(text.Length());
    // The count sent is dropped here, so a partly sent text shows only in IsShortTransfer.
    return Write(text.c_str(), n);
}

bool CCom::ReadString(AnsiString& text, DWORD count) {
    text.SetLength(static_cast<int>(count));
    DWORD n = count;
    return Read(text.str().data(), n);
}

bool CCom::BytesInQueues(DWORD& in, DWORD& out) {
    DWORD errors = 0;
    // If the call fails, the caller gets the last known queue lengths together with false; the two
    // functions below turn that into 0.
    bool ok = ::ClearCommError(handle_, &errors, &comStat_) != 0;
    in = comStat_.cbInQue;
    out = comStat_.cbOutQue;
    return ok;
}

DWORD CCom::BytesInInQueue() {
    DWORD in = 0, out = 0;
    return BytesInQueues(in, out) ? in : 0;
}

DWORD CCom::BytesInOutQueue() {
    DWORD in = 0, out = 0;
    return BytesInQueues(in, out) ? out : 0;
}

void CCom::ClearInQueue() {
    char c;
    while (BytesInInQueue() > 0) {
        DWORD n = 1;
        // A failed or timed-out read ends the loop, which could otherwise run forever on a count
        // that never falls.
        if (!Read(&c, n) || n == 0) break;
    }
}

bool CCom::PurgeComm(DWORD flags) {
    if (!HasHandle()) return false;
    bool ok = ::PurgeComm(handle_, flags) != 0;
    if (!ok) HandleError();
    return ok;
}

bool CCom::ClearCommError(DWORD& errors, COMSTAT* stat) {
    if (!HasHandle()) return false;
    bool ok = ::ClearCommError(handle_, &errors, stat) != 0;
    if (!ok) HandleError();
    return ok;
}

bool CCom::ClearCommError() {
    // With fAbortOnError set, the driver refuses further transfers after an error until it is
    // cleared. Without it there is nothing to release, and lastError_ keeps its value.
    if (!dcb_.fAbortOnError) return true;
    lastError_ = 0;
    shortTransfer_ = false;
    if (!HasHandle()) return true;
    DWORD errors = 0;
    bool ok = ::ClearCommError(handle_, &errors, &comStat_) != 0;
    if (!ok) HandleError();
    return ok;
}

void CCom::ClearLastError() {
    if (::GetLastError() != 0) {
        DWORD errors = 0;
        ::ClearCommError(handle_, &errors, &comStat_);
        lastError_ = 0;
        shortTransfer_ = false;
    }
}

void CCom::HandleError() {
    // Must come before any other platform call, since ClearCommError below can overwrite the
    // thread's error code.
    DWORD e = ::GetLastError();
    if (e == 0 && !IsOpen()) {
        lastError_ = ERROR_INVALID_HANDLE;
        return;
    }
    lastError_ = e;
    DWORD errors = 0;
    if (HasHandle()) ::ClearCommError(handle_, &errors, &comStat_);
}

void CCom::GetExistingPorts(CComNoList& ports) {
    static CComNoList cache;
    // The scan is done once and its result kept, so a port added later does not appear. An empty
    // result is not kept: the next call scans again.
    if (cache.empty()) GetPortsWithDefaultConfig(static_cast<uint8_t>(kPorts - 1), cache);
    ports = cache;
}

CComOpener::CComOpener(CCom* port) : port_(port) {
    // A port that already has a handle is left alone, and the destructor then does not close it
    // either.
    if (port_ && !port_->HasHandle() && port_->MayReopen()) reopened_ = port_->Open();
}

CComOpener::~CComOpener() {
    // Open withdrew the permission to reopen; passing true grants it again for the next transfer.
    if (reopened_) port_->Close(true);
}

void GetPortsWithDefaultConfig(uint8_t highest, CComNoList& ports) {
    // The counter is an int because a uint8_t could never exceed a highest of 255 and the loop
    // would not end. Ports are appended to the list without emptying it first.
    for (int i = 0; i <= highest; ++i) {
        std::string name = "COM" + std::to_string(i + 1);
        COMMCONFIG cc;
        DWORD size = sizeof cc;
        if (::GetDefaultCommConfigA(name.c_str(), &cc, &size)) ports.push_back(static_cast<ECom>(i));
    }
}

}  // namespace WIN
