/*
 * Converts between dates and text, repairs incomplete dates, does calendar arithmetic and works
 * out date ranges. Text is split by DecodeDate in the field order of the locale's short date
 * format, and the repairing and SQL functions build on those parts, which stay text so that
 * wildcards survive. The readers without a mask answer 0.0 for unreadable text, whereas those with
 * a mask raise an error. Format settings are fetched anew on each call, so results follow the
 * current locale.
 */
#include "baselib/strings/Btl_datetimeutilities.h"

#include <cmath>

#include "baselib/strings/Btl_str_utilitiesw.h"
#include "platform/vcl/DateTimeFormat.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/SysUtils.h"

namespace BTL {
namespace {

// d, m and y in the order of the short date format (at most three letters).
std::u16string FieldOrder() {
    std::u16string order;
    const TFormatSettings fs = GetFormatSettings();
    for (char16_t c : fs.ShortDateFormat.str()) {
        char16_t l = LowerChar(c);
        if (!((l >= u'a' && l <= u'z') || (l >= u'A' && l <= u'Z'))) continue;
        // Runs of one letter collapse, even across the separators skipped above: "ddd, d.M.yyyy"
        // gives "dmy".
        if (!order.empty() && order.back() == l) continue;
        order += l;
    }
    if (order.size() > 3) order.resize(3);
    return order;
}

UnicodeString TakeUntil(const std::u16string& t, size_t& pos, char16_t sep) {
    if (pos >= t.size()) return UnicodeString();
    // Two separators in a row yield an empty part that keeps its place: "5..2024" gives "5", ""
    // and "2024". Once the text is used up, each further call returns an empty part.
    size_t e = t.find(sep, pos);
    if (e == std::u16string::npos) e = t.size();
    UnicodeString part(t.substr(pos, e - pos));
    pos = e < t.size() ? e + 1 : t.size();
    return part;
}

UnicodeString Wildcardless(const UnicodeString& s) { return DeleteChars(DeleteChars(s, u'_'), u'%'); }

UnicodeString Quote(const UnicodeString& s, bool quoted) { return quoted ? u"'" + s + u"'" : s; }

UnicodeString Dec(unsigned v) { return ::IntToStr(static_cast<int>(v)); }

UnicodeString Padded(const UnicodeString& part) {
    // A lone wildcard gets no zero, because "0%" would match only values that begin with 0.
    if (part.Length() == 1 && part != u"%" && part != u"_") return u"0" + part;
    return part;
}

void AddPart(UnicodeString& r, const UnicodeString& part, const UnicodeString& sep) {
    // A missing part is left out together with its separator.
    if (!part.IsEmpty()) AddString(r, part, sep);
}

UnicodeString DatePart(uint16_t y, uint16_t m, uint16_t d) {
    // An all-zero date is written as nothing, and the callers then put the time alone.
    if (!y && !m && !d) return UnicodeString();
    return Dec(y) + u"-" + Dec(m) + u"-" + Dec(d);
}

// The positional reader: the fields of the mask letters in `letters`.
struct Fields {
    uint16_t y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, c = 0;
    bool date = false, time = false;
};

Fields ReadMask(const UnicodeString& format, const UnicodeString& s, const std::u16string& letters) {
    Fields f;
    // The shorter text sets the end. Fields the input does not reach stay 0: "yyyy-mm-dd" with
    // "2024-05" leaves the day at 0.
    size_t len = std::min(format.str().size(), s.str().size());
    for (size_t i = 0; i < len; ++i) {
        char16_t l = format.str()[i];
        // Characters under other mask positions are not compared, so any separator is accepted
        // there. The mask letters are case-sensitive, and minutes are n because m is the month.
        if (letters.find(l) == std::u16string::npos) continue;
        char16_t ch = s.str()[i];
        if (ch < u'0' || ch > u'9')
            throw EConvertError(u"'" + s + u"' does not match the date format '" + format + u"'");
        uint16_t* field = nullptr;
        switch (l) {
            case u'y': field = &f.y, f.date = true; break;
            case u'm': field = &f.m, f.date = true; break;
            case u'd': field = &f.d, f.date = true; break;
            case u'h': field = &f.h, f.time = true; break;
            case u'n': field = &f.n, f.time = true; break;
            case u's': field = &f.s, f.time = true; break;
            // Only c can arrive here, since the letters were filtered above.
            default: field = &f.c, f.time = true; break;
        }
        *field = static_cast<uint16_t>(*field * 10 + (ch - u'0'));
    }
    return f;
}

}  // namespace

// ---- reading ----

TDateTime StrToDateTime(const UnicodeString& s) {
    // A number is taken as a day count with the time as fraction: 45000.5 is noon of day 45000.
    // This reading comes first, so a text that is both number and date counts as a number. Zero
    // means no number and goes on to the date parser.
    long double v = ToDoubleDef(s, 0);
    if (v != 0) return TDateTime(static_cast<double>(v));
    try {
        return ::StrToDateTime(s);
    } catch (const EConvertError&) {
        return TDateTime(0.0);
    }
}

TDateTime StrToDate(const UnicodeString& s) {
    // Cutting the fraction drops the time of day. A number below 1 becomes 0 here and is tried as
    // a date text instead.
    double v = std::trunc(static_cast<double>(ToDoubleDef(s, 0)));
    if (v != 0) return TDateTime(v);
    try {
        return ::StrToDateTime(s);
    } catch (const EConvertError&) {
        return TDateTime(0.0);
    }
}

TDateTime StrToTime(const UnicodeString& s) {
    double v = static_cast<double>(ToDoubleDef(s, 0));
    // Only the fraction of the day count is the time: 45000.25 gives 6:00.
    if (v != 0) return TDateTime(v - std::trunc(v));
    try {
        return ::StrToTime(s);
    } catch (const EConvertError&) {
        return TDateTime(0.0);
    }
}

TDateTime StrToDateTime(const UnicodeString& format, const UnicodeString& s) {
    // A character that is not a digit under a mask letter raises EConvertError, and nothing here
    // catches it.
    Fields f = ReadMask(format, s, u"ymdhnsc");
    // A date is a whole number of days and a time a fraction of one, so the sum holds both.
    if (f.date && f.time) return TDateTime(EncodeDate(f.y, f.m, f.d).Val + EncodeTime(f.h, f.n, f.s, f.c).Val);
    if (f.date) return EncodeDate(f.y, f.m, f.d);
    if (f.time) return EncodeTime(f.h, f.n, f.s, f.c);
    return TDateTime(0.0);
}

TDateTime StrToDate(const UnicodeString& format, const UnicodeString& s) {
    Fields f = ReadMask(format, s, u"ymd");
    // A missing part answers 0.0 here, before EncodeDate could raise an error for it.
    if (!f.y || !f.m || !f.d) return TDateTime(0.0);
    return EncodeDate(f.y, f.m, f.d);
}

TDateTime StrToTime(const UnicodeString& format, const UnicodeString& s) {
    // Fields absent from the mask stay 0, so "hh:nn" with "07:30" gives 7:30 and no seconds.
    Fields f = ReadMask(format, s, u"hnsc");
    return EncodeTime(f.h, f.n, f.s, f.c);
}

UnicodeString TrimDate(const UnicodeString& s) {
    char16_t sep = GetFormatSettings().DateSeparator;
    std::u16string t = s.Trim().str();
    // Strips repeated separators at both ends, "..5." becoming "5"; those between parts stay.
    while (!t.empty() && (t.front() == sep || t.back() == sep)) {
        if (t.front() == sep) t.erase(0, 1);
        // The erase above may have emptied a text that was a single separator, and back() needs a
        // character.
        if (!t.empty() && t.back() == sep) t.pop_back();
    }
    return UnicodeString(std::move(t));
}

void DecodeDate(const UnicodeString& s, UnicodeString& year, UnicodeString& month, UnicodeString& day) {
    year = month = day = UnicodeString();
    // As outer separators are trimmed first, a leading one does not stand for an empty first
    // field.
    std::u16string t = TrimDate(s).str();
    char16_t sep = GetFormatSettings().DateSeparator;
    size_t pos = 0;
    // Parts are handed out in the locale's order and are not checked. With day, month, year "7.5"
    // sets day and month and leaves the year empty; parts beyond the order are ignored.
    for (char16_t letter : FieldOrder()) {
        UnicodeString part = TakeUntil(t, pos, sep);
        if (letter == u'y') year = part;
        else if (letter == u'm') month = part;
        else if (letter == u'd') day = part;
    }
}

void DecodeDateTime(const UnicodeString& s, UnicodeString& year, UnicodeString& month, UnicodeString& day,
                    UnicodeString& hour, UnicodeString& minute, UnicodeString& second, UnicodeString& msec) {
    year = month = day = hour = minute = second = msec = UnicodeString();
    std::u16string t = s.Trim().str();
    size_t blank = t.find(u' ');
    // Without a blank, find returns npos and substr takes the whole text as the date.
    UnicodeString datePart(t.substr(0, blank));
    DecodeDate(TrimDate(datePart.Trim()), year, month, day);
    if (blank == std::u16string::npos) return;
    std::u16string rest = UnicodeString(t.substr(blank)).Trim().str();
    if (rest.empty()) return;
    TFormatSettings fs = GetFormatSettings();
    size_t pos = 0;
    hour = TakeUntil(rest, pos, fs.TimeSeparator);
    minute = TakeUntil(rest, pos, fs.TimeSeparator);
    // The seconds end at the decimal mark, not the time separator: "12:30:05.250" gives 12, 30, 05
    // and 250 where the mark is a point.
    second = TakeUntil(rest, pos, fs.DecimalSeparator);
    msec = TakeUntil(rest, pos, u' ');
}

TDateTime GetValidDate(const UnicodeString& s) {
    UnicodeString ys, ms, ds;
    DecodeDate(s, ys, ms, ds);
    // Wildcards, missing parts and unreadable ones fall back to the first year, month or day. A
    // two-digit year is not expanded: 24 stays the year 24.
    int y = ::StrToIntDef(Wildcardless(ys), 0);
    int m = ::StrToIntDef(Wildcardless(ms), 1);
    int d = ::StrToIntDef(Wildcardless(ds), 1);
    if (y <= 0) y = 1;
    if (y > 9999) y = 9999;
    if (m <= 0) m = 1;
    if (m > 12) m = 12;
    // Year and month must be limited before this, because the last day depends on both: 31
    // February 2023 becomes the 28th.
    int days = DaysInAMonth(static_cast<uint16_t>(y), static_cast<uint16_t>(m));
    if (d <= 0) d = 1;
    if (d > days) d = days;
    return EncodeDate(static_cast<uint16_t>(y), static_cast<uint16_t>(m), static_cast<uint16_t>(d));
}

TDateTime GetValidDateTime(const UnicodeString& s) {
    std::u16string t = s.Trim().str();
    size_t blank = t.find(u' ');
    TDateTime r = GetValidDate(UnicodeString(t.substr(0, blank)));
    if (blank != std::u16string::npos) {
        UnicodeString rest = UnicodeString(t.substr(blank)).Trim();
        // Unlike the date, the time is not repaired; an unreadable one raises EConvertError.
        if (!rest.IsEmpty()) r += ::StrToTime(rest).Val;
    }
    return r;
}

UnicodeString GetValidDateString(const UnicodeString& s) { return ::DateToStr(GetValidDate(s)); }
UnicodeString GetValidDateTimeString(const UnicodeString& s) { return GetDateTimeStringWithMSec(GetValidDateTime(s)); }

// ---- years, months, increments ----

int To4DigitYear(int year) {
    if (year >= 100) return year;
    // The century changes at 50: 49 gives 2049 and 50 gives 1950.
    return year >= 50 ? year + 1900 : year + 2000;
}

// An empty or unreadable year counts as 0 and becomes 2000, which the SQL texts below inherit.
UnicodeString To4DigitYear(const UnicodeString& year) { return ::IntToStr(To4DigitYear(::StrToIntDef(year, 0))); }

TDateTime To4DigitYear(TDateTime t) {
    Set4DigitYear(t);
    return t;
}

void Set4DigitYear(TDateTime& t) {
    uint16_t y, m, d;
    ::DecodeDate(t, y, m, d);
    // Later years need no change. For the others the date is replaced within t, which keeps the
    // time of day.
    if (y >= 100) return;
    ::ReplaceDate(t, EncodeDate(static_cast<uint16_t>(To4DigitYear(y)), m, d));
}

unsigned short YearCorrection(unsigned short year) {
    // Differs from To4DigitYear in leaving 50 to 99 as they are.
    return year < 50 ? static_cast<unsigned short>(year + 2000) : year;
}

void AddMonths(unsigned short& year, unsigned short& month, unsigned short& day, unsigned short count) {
    if (month > 12) month = 12;
    // Months are counted in one total, which must stay below 65536 to fit. 31 November-style days
    // are settled last: month 11 of 2023 plus 3 gives 24290.
    uint16_t t = static_cast<uint16_t>(year * 12 + month + count);
    // Taking one off makes December belong to its own year. 24289 divided by 12 is 2024 with
    // remainder 1, so the result is February 2024.
    uint16_t t1 = static_cast<uint16_t>(t - 1);
    month = static_cast<unsigned short>(t1 % 12 + 1);
    year = static_cast<unsigned short>(t1 / 12);
    uint16_t days = DaysInAMonth(year, month);
    // The day is cut to the new month's length, so a 31 becomes 29 in February 2024.
    if (day > days) day = days;
    year = YearCorrection(year);
}

TDateTime AddMonths(TDateTime t, unsigned short count) {
    uint16_t y, m, d;
    ::DecodeDate(t, y, m, d);
    AddMonths(y, m, d, count);
    // Only the date is encoded again, so the time of day of t is dropped.
    return EncodeDate(y, m, d);
}

// Going through months lets the day be shortened where needed: 29 February 2024 plus one year is
// 28 February 2025.
TDateTime IncYear(TDateTime t, int n) { return ::IncMonth(t, 12 * n); }
TDateTime IncMonth(TDateTime t, int n) { return ::IncMonth(t, n); }
TDateTime IncWeek(TDateTime t, int n) { return TDateTime(t.Val + 7.0 * n); }
TDateTime IncDay(TDateTime t, int n) { return TDateTime(t.Val + n); }
// One hour is 1/24 of a day, so 6 adds 0.25; a negative n goes back.
TDateTime IncHour(TDateTime t, int n) { return n == 0 ? t : TDateTime(t.Val + n / 24.0); }
TDateTime IncMinute(TDateTime t, int n) { return n == 0 ? t : TDateTime(t.Val + n / 1440.0); }

TDateTime CalcNextDate(TDateTime t, int n, EDateIntervalUnit unit) {
    switch (unit) {
        case diuYears: return BTL::IncYear(t, n);
        case diuMonths: return BTL::IncMonth(t, n);
        case diuWeeks: return BTL::IncWeek(t, n);
        case diuDays: return BTL::IncDay(t, n);
        case diuHours: return BTL::IncHour(t, n);
        case diuMinutes: return BTL::IncMinute(t, n);
    }
    // An unlisted unit leaves the date as it is.
    return t;
}

unsigned short GetDayOf(TDateTime t) {
    uint16_t y, m, d;
    ::DecodeDate(t, y, m, d);
    return d;
}

unsigned short GetMonthOf(TDateTime t) {
    uint16_t y, m, d;
    ::DecodeDate(t, y, m, d);
    return m;
}

unsigned short GetYearOf(TDateTime t) {
    uint16_t y, m, d;
    ::DecodeDate(t, y, m, d);
    return y;
}

// ---- current date and text output ----

UnicodeString GetCurrentDate() { return ::DateToStr(::Date()); }

void GetCurrentDate(ECurrentDate kind, TDateTime& from, TDateTime& to) { GetCurrentDateAt(::Date(), kind, from, to); }

void GetCurrentDateAt(TDateTime today, ECurrentDate kind, TDateTime& from, TDateTime& to) {
    // Without this cut the time of day would carry over into the day and week ranges.
    today = TDateTime(std::trunc(today.Val));
    from = today;
    uint16_t y, m, d;
    ::DecodeDate(today, y, m, d);
    auto week = [&]() {
        // DayOfWeek counts Sunday as 1 and Monday as 2. On a Wednesday, 4, this goes back two days
        // to Monday.
        from = TDateTime(today.Val - ::DayOfWeek(today) + 2);
        to = TDateTime(from.Val + 6);
    };
    auto month = [&]() {
        from = EncodeDate(y, m, 1);
        // The day before the first of the next month is the last one, whatever the month's length.
        to = TDateTime(::IncMonth(from, 1).Val - 1);
    };
    auto year = [&]() {
        from = EncodeDate(y, 1, 1);
        to = TDateTime(::IncMonth(from, 12).Val - 1);
    };
    switch (kind) {
        case cdToday: to = today; break;
        case cdCurrentWeek: week(); break;
        case cdCurrentMonth: month(); break;
        case cdCurrentYear: year(); break;
        case cdYesterday:
            to = TDateTime(today.Val - 1);
            from = to;
            break;
        case cdPreviousWeek:
            week();
            // Weeks have a fixed length, so both ends can move by 7 days.
            from = TDateTime(from.Val - 7);
            to = TDateTime(to.Val - 7);
            break;
        case cdPreviousMonth:
            month();
            from = ::IncMonth(from, -1);
            // The end is worked out anew from the moved start, because months differ in length: in
            // March 2024 the start becomes 1 February and the end 29 February.
            to = TDateTime(::IncMonth(from, 1).Val - 1);
            break;
        case cdPreviousYear:
            year();
            from = ::IncMonth(from, -12);
            to = TDateTime(::IncMonth(from, 12).Val - 1);
            break;
        // An unlisted kind leaves from at today and to as the caller passed it.
        default: break;
    }
}

UnicodeString GetLocalTime() { return ::DateTimeValueToStr(::Now()); }

UnicodeString GetShortDate(const UnicodeString& date, const UnicodeString& months) {
    int n = ::StrToIntDef(months, 12);
    char16_t sep = GetFormatSettings().DateSeparator;
    const std::u16string& t = date.str();
    size_t p1 = t.find(sep);
    size_t p2 = p1 == std::u16string::npos ? p1 : t.find(sep, p1 + 1);
    // The month is read between the first two separators and the year after the second, so both
    // must be present.
    if (p2 == std::u16string::npos) throw EConvertError(u"'" + date + u"' is not a valid date");
    int month = ::StrToInt(UnicodeString(t.substr(p1 + 1, p2 - p1 - 1)));
    std::u16string after = t.substr(p2 + 1);
    // A year that is not two characters long is taken as four digits, of which the last two are
    // used: "2023" gives "23".
    UnicodeString yy = after.size() == 2 ? UnicodeString(after) : UnicodeString(after).SubString(3, 2);
    int year = ::StrToInt(yy);
    // Months are counted from 0 here. "15.11.2023" with 3 months gives 13, which is one year and
    // month index 1, so February of year 24.
    int c = n + month - 1;
    // Rounds down for negative totals as well, which plain division would not: -1 gives -1 year
    // and month 12.
    int q = c >= 0 ? c / 12 : -((11 - c) / 12);
    int mm = c - 12 * q + 1;
    // The second remainder keeps the year within 0 to 99, since % keeps a negative sign: year 0
    // less one is 99.
    int yv = ((year + q) % 100 + 100) % 100;
    return FillNumberLeftW(mm, 10) + FillNumberLeftW(yv, 10);
}

UnicodeString GetDateTimeStringWithMSec(TDateTime t) {
    uint16_t h, mi, s, ms;
    ::DecodeTime(t, h, mi, s, ms);
    if (ms == 0) return ::DateTimeToStr(t);
    TFormatSettings fs = GetFormatSettings();
    UnicodeString pattern = fs.ShortDateFormat + u" " + fs.LongTimeFormat;
    // The fraction is appended only if the locale's time format does not already show
    // milliseconds. The quotes make the formatter copy the decimal mark literally.
    if (pattern.Pos(u"z") == 0 && pattern.Pos(u"Z") == 0) pattern += UnicodeString(u"\"") + fs.DecimalSeparator + u"\"zzz";
    return ::FormatDateTime(pattern, t);
}

UnicodeString GetSQLDateString(const UnicodeString& s, bool quoted) {
    UnicodeString y, m, d;
    DecodeDate(s, y, m, d);
    // The parts remain text, so wildcards reach the result: in day-month-year order "%.5.2024"
    // gives 2024-05-%.
    UnicodeString r = To4DigitYear(y);
    AddPart(r, Padded(m), u"-");
    AddPart(r, Padded(d), u"-");
    return Quote(r, quoted);
}

UnicodeString GetSQLDateTimeString(const UnicodeString& s, bool quoted) {
    UnicodeString y, m, d, h, mi, sec, ms;
    DecodeDateTime(s, y, m, d, h, mi, sec, ms);
    UnicodeString r = To4DigitYear(y);
    AddPart(r, Padded(m), u"-");
    AddPart(r, Padded(d), u"-");
    // Without an hour the whole time is left out.
    if (!h.IsEmpty()) {
        AddPart(r, Padded(h), u" ");
        AddPart(r, Padded(mi), u":");
        AddPart(r, Padded(sec), u":");
        if (ms.Length() == 1 && ms != u"%" && ms != u"_") ms = FillStringLeft(ms, 4, u'0');
        AddPart(r, ms, u".");
    }
    return Quote(r, quoted);
}

UnicodeString GetSQLDateString(TDateTime t, bool quoted) {
    uint16_t y, m, d;
    ::DecodeDate(t, y, m, d);
    // Month and day are not padded here, unlike in the overload for text: 7 May 2024 gives
    // 2024-5-7.
    return Quote(Dec(y) + u"-" + Dec(m) + u"-" + Dec(d), quoted);
}

UnicodeString GetSQLTimeString(TDateTime t, bool quoted) {
    uint16_t h, mi, s, ms;
    ::DecodeTime(t, h, mi, s, ms);
    UnicodeString r = Dec(h) + u":" + Dec(mi) + u":" + Dec(s);
    if (ms) r += u"." + Dec(ms);
    return Quote(r, quoted);
}

UnicodeString GetSQLDateTimeString(TDateTime t, bool quoted) {
    uint16_t y, m, d, h, mi, s, ms;
    ::DecodeDate(t, y, m, d);
    ::DecodeTime(t, h, mi, s, ms);
    UnicodeString r = DatePart(y, m, d);
    // At exactly midnight the date stands alone.
    if (h || mi || s || ms) {
        UnicodeString time = Dec(h) + u":" + Dec(mi) + u":" + Dec(s) + u"." + Dec(ms);
        r = r.IsEmpty() ? time : r + u" " + time;
    }
    return Quote(r, quoted);
}

UnicodeString GetValidFileName(TDateTime t) {
    uint16_t y, m, d, h, mi, s, ms;
    ::DecodeDate(t, y, m, d);
    ::DecodeTime(t, h, mi, s, ms);
    UnicodeString r = DatePart(y, m, d);
    if (h || mi || s || ms) {
        if (!r.IsEmpty()) r += u"_";
        // Hyphens replace the colons, which Windows does not allow in file names: 14:30:05 on 7
        // May 2024 gives 2024-5-7_14-30-5.
        r += Dec(h) + u"-" + Dec(mi) + u"-" + Dec(s);
        if (ms) r += u"-" + Dec(ms);
    }
    return r;
}

}  // namespace BTL
