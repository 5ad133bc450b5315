// The serial port as the add-in uses it for an instrument: opened on construction, reads with the
// read time-out turned into an exception, whole texts written, and all traffic mirrored into an
// optional traffic log.
#pragma once

#include <string>

#include "instrument/AWU_FileLogStream.h"
#include "instrument/Win_com.h"
#include "platform/vcl/Exceptions.h"

namespace AWU {

// A read returned no byte within the time-out.
class CTimeoutException : public Exception {
public:
    explicit CTimeoutException(const UnicodeString& message) : Exception(message) {}
    const char* ClassName() const override { return "AWU::CTimeoutException"; }
};

// A read failed; the port's Win32 error code at the time.
class CPortException : public Exception {
public:
    explicit CPortException(int errorCode) : Exception(u"PortError"), ErrorCode(errorCode) {}
    const char* ClassName() const override { return "AWU::CPortException"; }
    int ErrorCode;
};

class CComPort : public WIN::CCom {
public:
    CComPort(WIN::ECom port, CFileLogStream* log, const WIN::CComValues& values);

    // One byte; count is 0 or 1. Raises CTimeoutException or CPortException.
    bool Read(char& data, int& count);
    // Appends what has come, up to `max` bytes, in as few platform reads as the time-outs allow;
    // a read that waits waits as long as a one-byte read would. Raises as Read.
    void ReadAvailable(std::string& into, size_t max);
    // Empties the input queue and answers what was thrown away; it is logged as received,
    // between markers, so that the log shows what no command got. With `once`, only what waits
    // now is read (a line that still brings bytes is not followed to its end).
    std::string DiscardInput(bool once = false);
    // Logs bytes that were received but belong to no reply, between the discard markers.
    void LogDiscarded(const std::string& bytes);
    bool Write(const AnsiString& text);
    // 500, 100, 1000, 100, 200 ms; the time-out kind "CommTimeout".
    void SetDefaultTimeouts();
    void LogLineEnd();
    const UnicodeString& TimeoutKind() const { return timeoutKind_; }

private:
    // Logs the time-out and raises it (unless the port is told not to); true.
    bool TimedOut();
    [[noreturn]] void RaisePortError();

    CFileLogStream* log_;
    UnicodeString timeoutKind_;
    bool throwOnTimeout_ = true;
};

}  // namespace AWU
