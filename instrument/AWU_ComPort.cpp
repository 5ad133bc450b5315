#include "instrument/AWU_ComPort.h"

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

bool CComPort::Read(char& data, int& count) {
    DWORD n = 1;
    bool ok = WIN::CCom::Read(&data, n);
    count = static_cast<int>(n);
    if (ok && n < 1) {
        if (log_) {
            AnsiString text = AnsiString("###### Timeout: ") + AnsiString(timeoutKind_) + " -- Timeout: reading CHAR ######";
            log_->LogData(text.c_str(), text.Length(), false);
            log_->EndLine();
        }
        if (throwOnTimeout_) {
            throw CTimeoutException(u"Setted kind of timeout: " + timeoutKind_ + u"\rTimeout sublocation: reading Char");
        }
        return ok;
    }
    if (!ok && n == 0) {
        int code = static_cast<int>(WIN::CCom::GetLastError());
        if (log_) {
            AnsiString text = AnsiString("###### ComError: ") + AnsiString(std::to_string(code)) +
                              " AWU::CComPort::Read( char & oData ) ######";
            log_->LogData(text.c_str(), text.Length(), false);
        }
        throw CPortException(code);
    }
    if (log_) log_->LogData(&data, count, false);
    return ok;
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
