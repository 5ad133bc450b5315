/*
 * Measures elapsed milliseconds with the system tick counter, formats them as text and projects
 * the time left from the average per item.
 */
#include "baselib/system/Win_tickcount.h"

#include <string>

#include "platform/ids/IDS_PROC.h"
#include "platform/win/Kernel32.h"

namespace WIN {

namespace {
UnicodeString Num(uint64_t v) { return UnicodeString(std::to_string(v).c_str()); }
}  // namespace

UnicodeString GetDuration(DWORD ms) {
    uint64_t seconds = ms / 1000;
    // The fields are not padded: 3725000 ms gives "1:2:5".
    UnicodeString t = Num(seconds / 3600) + u":" + Num(seconds / 60 % 60) + u":" + Num(seconds % 60);
    if (ms < 1000) t += u"." + Num(ms % 1000);
    return t;
}

CTickCount::CTickCount() : start_(GetTickCount()) {}

void CTickCount::Start() { start_ = GetTickCount(); }

DWORD CTickCount::Stop() {
    // Unsigned subtraction survives one wrap of the 32-bit counter: from 0xFFFFFFF0 to 0x10 is 32
    // ms. The start stays, so Stop may be called again.
    lastDuration_ = GetTickCount() - start_;
    return lastDuration_;
}

DWORD CTickCount::GetTicks() const {
    lastTicks_ = GetTickCount() - start_;
    return lastTicks_;
}

UnicodeString CTickCount::GetDuartionInfo(uint64_t done, uint64_t total) const {
    // The test for 0 also prevents a division by zero below.
    if (done == 0 || static_cast<int64_t>(total) < static_cast<int64_t>(done)) return UnicodeString();
    double elapsed = static_cast<double>(GetTickCount() - start_);
    double perItem = elapsed / static_cast<double>(done);
    // With 20 of 100 items done in 5000 ms, 250 ms per item leave 25000 - 5000 = 20000 ms, shown
    // as "0:0:20".
    double remaining = perItem * static_cast<double>(total) - elapsed;
    UnicodeString text = I18N_Value(u"ids_BTL", u"kIDS_TickCount_FinishedIn");
    if (remaining > 0) text += GetDuration(static_cast<DWORD>(remaining));
    // 0xF8 of the 8-bit code page is the diameter sign.
    if (perItem >= 1) text += u", \u00F8 " + Num(static_cast<uint64_t>(perItem)) + u" msec";
    return text;
}

}  // namespace WIN
