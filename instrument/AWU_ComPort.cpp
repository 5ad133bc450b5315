/*
 * Serves one serial port to instrument code and mirrors its traffic into an optional log.
 * Construction applies the line values and time-outs, after which Read or ReadAvailable bring
 * bytes in and Write sends a text out. Both readers send a wait that ended without a byte to
 * TimedOut and a failed read that brought nothing to RaisePortError, so the callers meet
 * exceptions rather than codes. A null log_ turns off the logging and nothing else.
 */
#include "instrument/AWU_ComPort.h"

#include <algorithm>
#include <cstdio>

#include "platform/win/Kernel32.h"

namespace AWU {
namespace {

AnsiString LocalTimeText() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
    return buf;
}

}  // namespace

CComPort::CComPort(WIN::ECom port, CFileLogStream* log, const WIN::CComValues& values)
    : WIN::CCom(port, FILE_ATTRIBUTE_NORMAL), log_(log) {
    // Values and time-outs go in before the status is logged, so the CTS and usability entries
    // describe the port as configured.
    SetValues(values);
    SetDefaultTimeouts();
    if (log_) {
        AnsiString portText = AnsiString(GetComName() ? GetComName() : "") + " (" + GetTypeName(true) + ")";
        log_->WritePortStatus(LocalTimeText(), portText, IsCTSOn(), values, IsUsable(), Exists());
    }
}

void CComPort::SetDefaultTimeouts() {
    WIN::CCommTimeouts t(500, 100, 1000, 100, 200);
    SetTimeouts(&t);
    timeoutKind_ = u"CommTimeout";
}

bool CComPort::TimedOut() {
    if (log_) {
        AnsiString text = AnsiString("###### Timeout: ") + AnsiString(timeoutKind_) + " -- Timeout: reading CHAR ######";
        log_->LogData(text.c_str(), text.Length(), false);
        log_->EndLine();
    }
    // The log entry is finished before the throw. With throwing turned off, true goes back, and
    // Read then answers true with a count of 0.
    if (throwOnTimeout_) {
        throw CTimeoutException(u"Setted kind of timeout: " + timeoutKind_ + u"\rTimeout sublocation: reading Char");
    }
    return true;
}

void CComPort::RaisePortError() {
    // The code is fetched first, before the logging can make other calls that might replace it.
    int code = static_cast<int>(WIN::CCom::GetLastError());
    if (log_) {
        AnsiString text = AnsiString("###### ComError: ") + AnsiString(std::to_string(code)) +
                          " AWU::CComPort::Read( char & oData ) ######";
        log_->LogData(text.c_str(), text.Length(), false);
    }
    throw CPortException(code);
}

bool CComPort::Read(char& data, int& count) {
    DWORD n = 1;
    bool ok = WIN::CCom::Read(&data, n);
    count = static_cast<int>(n);
    // A successful read of zero bytes is how an expired time-out shows itself here.
    if (ok && n < 1) return TimedOut();
    if (!ok && n == 0) RaisePortError();
    if (log_) log_->LogData(&data, count, false);
    return ok;
}

void CComPort::ReadAvailable(std::string& into, size_t max) {
    if (max == 0) return;
    const size_t start = into.size();
    COMMTIMEOUTS t{};
    GetTimeouts(&t);
    // With MAXDWORD, MAXDWORD and a constant a read returns at once with whatever is waiting, so
    // one read may ask for all; any other set counts its time-out per byte asked, so the first
    // byte is read alone and the rest only as far as it has already come.
    const bool takesWhatWaits = t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == MAXDWORD;
    DWORD n = takesWhatWaits ? static_cast<DWORD>(max) : 1;
    into.resize(start + n);
    bool ok = WIN::CCom::Read(into.data() + start, n);
    // The string was grown to make room for the read, and n now holds what really came. Cutting
    // back to it also restores the old length before a time-out or port error is raised.
    into.resize(start + n);
    if (ok && n == 0) {
        TimedOut();
        return;
    }
    if (!ok && n == 0) RaisePortError();
    if (!takesWhatWaits && max > 1) {
        DWORD waiting = BytesInInQueue();
        // One byte of max is already used. With max 16, 5 waiting bytes give 5 and 40 waiting
        // bytes give 15, so this read asks only for what is already queued.
        DWORD more = static_cast<DWORD>(std::min<size_t>(waiting, max - 1));
        if (more > 0) {
            const size_t at = into.size();
            into.resize(at + more);
            // A failure here raises nothing: the string is cut back to the first byte, which is
            // still logged and handed over.
            if (!WIN::CCom::Read(into.data() + at, more)) more = 0;
            into.resize(at + more);
        }
    }
    if (log_) log_->LogData(into.data() + start, static_cast<int>(into.size() - start), false);
}

std::string CComPort::DiscardInput(bool once) {
    std::string dropped;
    for (DWORD waiting = BytesInInQueue(); waiting > 0; waiting = once ? 0 : BytesInInQueue()) {
        const size_t at = dropped.size();
        DWORD n = waiting;
        dropped.resize(at + n);
        if (!WIN::CCom::Read(dropped.data() + at, n)) n = 0;
        dropped.resize(at + n);
        // Without this exit a failing read with bytes still queued would keep the loop running.
        if (n == 0) break;
    }
    // What came between the count and the purge is gone unseen; the platform offers no more.
    PurgeComm(PURGE_RXCLEAR);
    LogDiscarded(dropped);
    return dropped;
}

void CComPort::LogDiscarded(const std::string& bytes) {
    if (!log_ || bytes.empty()) return;
    const std::string head = "###### Discarded " + std::to_string(bytes.size()) + " bytes: ";
    const std::string tail = " ######";
    log_->LogData(head.data(), static_cast<int>(head.size()), false);
    log_->LogData(bytes.data(), static_cast<int>(bytes.size()), false);
    log_->LogData(tail.data(), static_cast<int>(tail.size()), false);
    log_->EndLine();
}

bool CComPort::Write(const AnsiString& text) {
    DWORD n = static_cast<DWORD>(text.Length());
    bool ok = WIN::CCom::Write(text.c_str(), n);
    if (log_) log_->LogData(text.c_str(), text.Length(), true);
    return ok;
}

void CComPort::LogLineEnd() {
    if (log_) log_->EndLine();
}

}  // namespace AWU
