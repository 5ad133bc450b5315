/*
 * Converts between calendar parts and a day count held as a double, whole days from 1899-12-30
 * with the time of day as the fraction. Dates pass through an integer day number in which
 * 0001-01-01 is 1, and kDateDelta shifts between the two counts. The Try functions check the
 * ranges, the Encode functions turn a failure into EConvertError, and the TDateTime members
 * delegate to these free functions.
 */
#include "platform/vcl/DateTime.h"

#include <cmath>
#include <ctime>
#include <sys/time.h>

#include "platform/vcl/Exceptions.h"

namespace {

constexpr double kMsPerDay = 86400000.0;
// Days from 0001-01-01 (day 1) to 1899-12-30.
constexpr int64_t kDateDelta = 693594;

int64_t DaysFromCivil(int y, int m, int d) {
    // Days before 0001-01-01 in the proleptic Gregorian calendar, counted from day 1.
    int64_t yy = y - 1;
    static const int kCum[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // For 1899-12-30: 692770 + 474 - 18 + 4 + 334 + 30 = 693594, which is kDateDelta, so that date
    // encodes as 0. The month must already be 1 to 12, as it indexes the table.
    int64_t days = yy * 365 + yy / 4 - yy / 100 + yy / 400 + kCum[m - 1] + d;
    // The table is that of a common year; the leap day counts only once February is over.
    if (m > 2 && IsLeapYear(static_cast<uint16_t>(y))) ++days;
    return days;
}

void CivilFromDays(int64_t t, uint16_t& year, uint16_t& month, uint16_t& day) {
    // t: days since 0001-01-01 being 1
    if (t <= 0) {
        year = month = day = 0;
        return;
    }
    // From here t is zero-based, so the divisions give whole periods elapsed.
    --t;
    int64_t y = 1;
    int64_t n400 = t / 146097;
    t %= 146097;
    int64_t n100 = t / 36524;
    // The last day of a 400-year cycle would count as a fifth century. For 0400-12-31 t is 146096,
    // and 146096 / 36524 is 4; held at 3, the day stays in year 400 instead of opening the next.
    if (n100 == 4) n100 = 3;
    t -= n100 * 36524;
    int64_t n4 = t / 1461;
    t %= 1461;
    int64_t n1 = t / 365;
    // Likewise for the last day of a leap year: 0004-12-31 leaves 1460, and 1460 / 365 is 4.
    if (n1 == 4) n1 = 3;
    t -= n1 * 365;
    y += n400 * 400 + n100 * 100 + n4 * 4 + n1;
    year = static_cast<uint16_t>(y);
    int m = 1;
    while (true) {
        int dim = DaysInAMonth(year, static_cast<uint16_t>(m));
        if (t < dim) break;
        t -= dim;
        ++m;
    }
    month = static_cast<uint16_t>(m);
    day = static_cast<uint16_t>(t + 1);
}

}  // namespace

bool IsLeapYear(uint16_t y) { return (y % 4 == 0) && (y % 100 != 0 || y % 400 == 0); }

uint16_t DaysInAMonth(uint16_t year, uint16_t month) {
    static const uint16_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(uint16_t year, uint16_t month, uint16_t day, TDateTime& out) {
    // The result is left untouched on failure, here and in TryEncodeTime.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month))
        return false;
    out = TDateTime(static_cast<double>(DaysFromCivil(year, month, day) - kDateDelta));
    return true;
}

bool TryEncodeTime(uint16_t hour, uint16_t minute, uint16_t second, uint16_t msec, TDateTime& out) {
    if (hour >= 24 || minute >= 60 || second >= 60 || msec >= 1000) return false;
    // 18:00 is 64800000 ms, which gives 0.75.
    out = TDateTime((hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + msec) / kMsPerDay);
    return true;
}

TDateTime EncodeDate(uint16_t year, uint16_t month, uint16_t day) {
    TDateTime r;
    if (!TryEncodeDate(year, month, day, r)) throw EConvertError(u"Invalid argument to date encode");
    return r;
}

TDateTime EncodeTime(uint16_t hour, uint16_t minute, uint16_t second, uint16_t msec) {
    TDateTime r;
    if (!TryEncodeTime(hour, minute, second, msec, r)) throw EConvertError(u"Invalid argument to time encode");
    return r;
}

void DecodeDate(const TDateTime& dt, uint16_t& year, uint16_t& month, uint16_t& day) {
    // The platform takes the whole days toward zero and counts from 0001-01-01.
    int64_t days = static_cast<int64_t>(std::trunc(dt.Val)) + kDateDelta;
    CivilFromDays(days, year, month, day);
}

void DecodeTime(const TDateTime& dt, uint16_t& hour, uint16_t& minute, uint16_t& second, uint16_t& msec) {
    // The fraction counts forward from midnight even for a negative value: -1.25 is 06:00 on
    // 1899-12-29.
    double frac = std::fabs(dt.Val - std::trunc(dt.Val));
    // Rounded, because a stored fraction can fall just short of its millisecond and cutting it off
    // would lose one.
    int64_t ms = static_cast<int64_t>(std::llround(frac * kMsPerDay));
    // Rounding may reach a full day, which would read as hour 24. The date is decoded separately
    // and can't take a carry, so the time stops at 23:59:59.999.
    if (ms >= static_cast<int64_t>(kMsPerDay)) ms = static_cast<int64_t>(kMsPerDay) - 1;
    hour = static_cast<uint16_t>(ms / 3600000);
    minute = static_cast<uint16_t>(ms / 60000 % 60);
    second = static_cast<uint16_t>(ms / 1000 % 60);
    msec = static_cast<uint16_t>(ms % 1000);
}

TDateTime::TDateTime(uint16_t year, uint16_t month, uint16_t day) : Val(EncodeDate(year, month, day).Val) {}

TDateTime::TDateTime(uint16_t hour, uint16_t minute, uint16_t second, uint16_t msec)
    : Val(EncodeTime(hour, minute, second, msec).Val) {}

void TDateTime::DecodeDate(uint16_t* year, uint16_t* month, uint16_t* day) const {
    // Decoded into locals, so a caller may pass null for the parts it doesn't need.
    uint16_t y, m, d;
    ::DecodeDate(*this, y, m, d);
    if (year) *year = y;
    if (month) *month = m;
    if (day) *day = d;
}

void TDateTime::DecodeTime(uint16_t* hour, uint16_t* minute, uint16_t* second, uint16_t* msec) const {
    uint16_t h, mi, s, ms;
    ::DecodeTime(*this, h, mi, s, ms);
    if (hour) *hour = h;
    if (minute) *minute = mi;
    if (second) *second = s;
    if (msec) *msec = ms;
}

int TDateTime::DayOfWeek() const {
    int64_t days = static_cast<int64_t>(std::trunc(Val)) + kDateDelta;
    // Sunday is 1 and Saturday 7: day 693594 leaves 6, and 1899-12-30 was a Saturday.
    return static_cast<int>(days % 7) + 1;
}

TDateTime Now() {
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    struct tm lt;
    time_t secs = tv.tv_sec;
    localtime_r(&secs, &lt);
    // The C library counts years from 1900 and months from 0. A leap second, 60, is lowered to 59
    // below, since EncodeTime would raise on it.
    TDateTime d = EncodeDate(static_cast<uint16_t>(lt.tm_year + 1900), static_cast<uint16_t>(lt.tm_mon + 1),
                             static_cast<uint16_t>(lt.tm_mday));
    TDateTime t = EncodeTime(static_cast<uint16_t>(lt.tm_hour), static_cast<uint16_t>(lt.tm_min),
                             static_cast<uint16_t>(lt.tm_sec > 59 ? 59 : lt.tm_sec),
                             static_cast<uint16_t>(tv.tv_usec / 1000));
    return TDateTime(d.Val + t.Val);
}

TDateTime Date() { return TDateTime(std::trunc(Now().Val)); }

// Date and Time each read the clock anew; a caller that needs a matching pair should split one
// Now().
TDateTime Time() {
    double v = Now().Val;
    return TDateTime(v - std::trunc(v));
}

TDateTime TDateTime::CurrentDate() { return Date(); }
TDateTime TDateTime::CurrentTime() { return Time(); }
TDateTime TDateTime::CurrentDateTime() { return Now(); }
