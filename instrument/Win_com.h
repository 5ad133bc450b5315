// The base library's synchronous COM port: one port per object, with its line values, queue
// sizes, DCB and time-outs, and the enumerations and conversions of ports and line values.
#pragma once

#include <map>
#include <vector>

#include "platform/vcl/AnsiString.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Serial.h"

namespace WIN {

// COM1 to COM256: the port number minus one.
enum ECom : int {};
enum EBaud : int {
    Baud110, Baud300, Baud600, Baud1200, Baud2400, Baud4800, Baud9600, Baud14400,
    Baud19200, Baud28800, Baud38400, Baud56000, Baud57600, Baud115200, Baud128000, Baud256000
};
enum EBits : int { Bits5, Bits6, Bits7, Bits8 };
enum EParity : int { ParityNone, ParityEven, ParityOdd, ParityMark };
enum EStopBits : int { StopBitsOne, StopBitsOneAndHalf, StopBitsTwo };
// Flow-line presets of CCom::SetDCB.
enum EDCB : int {
    RtsDisable, RtsEnable, DcbUnchanged, RtsToggle, RtsHandshake, DtrDisable, DtrEnable, DtrHandshake
};

ECom Int2Com(int number);
int Com2Int(ECom port);
EBaud Int2Baud(int rate);
int Baud2Int(EBaud baud);
// "COM1" to "COM256"; null for an index outside 0..255.
const char* ComName(int index);

struct CCommTimeouts : COMMTIMEOUTS {
    CCommTimeouts() : COMMTIMEOUTS{0, 0, 0, 0, 0} {}
    CCommTimeouts(DWORD interval, DWORD readMultiplier, DWORD readConstant, DWORD writeMultiplier, DWORD writeConstant)
        : COMMTIMEOUTS{interval, readMultiplier, readConstant, writeMultiplier, writeConstant} {}
    // Read interval and constant = read, write constant = write, both multipliers 10000 / rate
    // (at least 1).
    CCommTimeouts(EBaud baud, DWORD read, DWORD write);
    CCommTimeouts& operator=(const COMMTIMEOUTS& t) {
        static_cast<COMMTIMEOUTS&>(*this) = t;
        return *this;
    }
};

struct COverlapped {
    uintptr_t Internal = 0, InternalHigh = 0;
    DWORD Offset = 0, OffsetHigh = 0;
    HANDLE hEvent = nullptr;
};

struct CComValues {
    EBaud Baud = Baud4800;
    EBits Bits = Bits8;
    EParity Parity = ParityNone;
    EStopBits StopBits = StopBitsOne;
};

struct CComBufferSize {
    DWORD In = 5120;
    DWORD Out = 5120;
};

using CComNoList = std::vector<ECom>;

class CComTypeNameList {
public:
    void Add(ECom port, const AnsiString& name) { names_[port] = name; }
    const std::map<ECom, AnsiString>& Names() const { return names_; }
    bool Find(ECom port, AnsiString& name) const;
    void Clear() { names_.clear(); }
    size_t Size() const { return names_.size(); }

private:
    std::map<ECom, AnsiString> names_;
};

class CCom {
public:
    CCom(ECom port, DWORD flags);
    CCom(ECom port, const CComValues& values, DWORD flags);
    CCom(ECom port, EBaud baud, DWORD flags);
    virtual ~CCom();
    CCom(const CCom&) = delete;
    CCom& operator=(const CCom&) = delete;

    bool Init(ECom port, EBaud baud, DWORD flags);
    bool Create();
    bool Open();
    bool Close(bool mayReopen);
    bool Exists() const;
    const char* GetComName() const { return portName_; }
    AnsiString GetTypeName(bool keepDigits) const;

    bool DoSetValues();
    bool DoSetupComm();
    bool DoSetDCB();
    bool DoSetTimeouts();
    bool SetValues(const CComValues& values);
    bool SetupComm(const CComBufferSize& sizes);
    bool SetDCB(const DCB& dcb);
    bool SetDCB(EDCB preset);
    bool SetTimeouts(const COMMTIMEOUTS* timeouts);
    bool GetValues(CComValues& values);
    bool GetDCB(DCB& dcb);
    bool GetTimeouts(COMMTIMEOUTS* timeouts);
    bool GetComStat(COMSTAT& stat);
    bool GetComProp(COMMPROP& prop);
    bool GetModemStatus(DWORD& status);
    bool IsCTSOn();
    bool IsDSROn();
    bool IsRLSDOn();
    bool EscapeCommFunction(DWORD function);
    bool SetDTR(bool on);
    bool SetRTS(bool on);
    bool SetEvent(DWORD mask) const;
    bool ResetEvent();
    bool WaitEvent(DWORD& mask);
    bool WaitEvent();

    bool Write(const void* data, DWORD& count);
    bool Read(void* buffer, DWORD& count);
    bool Send(const void* data, DWORD count) { return Write(data, count); }
    bool Receive(void* buffer, DWORD count) { return Read(buffer, count); }
    bool WriteString(const AnsiString& text);
    bool ReadString(AnsiString& text, DWORD count);
    bool BytesInQueues(DWORD& in, DWORD& out);
    DWORD BytesInInQueue();
    DWORD BytesInOutQueue();
    void ClearInQueue();
    // PurgeComm on the open port; false when it is not open or the platform refuses.
    bool PurgeComm(DWORD flags);
    bool ClearCommError(DWORD& errors, COMSTAT* stat);
    bool ClearCommError();
    void ClearLastError();
    void HandleError();

    static void GetExistingPorts(CComNoList& ports);

    // Open: a valid handle, or closed with permission to reopen. Usable: open without error.
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE || mayReopen_; }
    bool IsUsable() const { return IsOpen() && lastError_ == 0; }
    DWORD GetLastError() const { return lastError_; }
    bool IsShortTransfer() const { return shortTransfer_; }
    bool HasHandle() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool MayReopen() const { return mayReopen_; }

private:
    friend class CComOpener;
    void Construct();
    // One platform read or write of `count` bytes (count becomes what was moved), the port
    // reopened for it when it may be; `call` makes the platform call with the count asked.
    template <typename Call>
    bool Transfer(DWORD& count, Call call);

    DWORD lastError_ = 0;
    bool shortTransfer_ = false;
    bool mayReopen_ = false;
    const char* portName_ = nullptr;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    COverlapped overlapped_;
    DWORD fileFlags_ = 0;
    CComValues values_;
    CComBufferSize bufferSizes_;
    DCB dcb_;
    CCommTimeouts timeouts_;
    COMSTAT comStat_;
};

// Reopens a port closed with permission to reopen for the duration of one call.
class CComOpener {
public:
    explicit CComOpener(CCom* port);
    ~CComOpener();
    CComOpener(const CComOpener&) = delete;
    CComOpener& operator=(const CComOpener&) = delete;

private:
    CCom* port_;
    bool reopened_ = false;
};

// The ports with a default configuration among indices 0 to highest.
void GetPortsWithDefaultConfig(uint8_t highest, CComNoList& ports);

}  // namespace WIN
