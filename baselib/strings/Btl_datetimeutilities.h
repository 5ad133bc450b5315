// Date and time utilities: tolerant reading of typed dates and times, strict reading by a
// positional mask, two-digit years, month and period arithmetic, and the fixed texts in which
// dates go into SQL and file names. The format settings are read at every call.
#pragma once

#include "platform/vcl/DateTime.h"
#include "platform/vcl/UnicodeString.h"

namespace BTL {

enum EDateIntervalUnit { diuYears = 1, diuMonths = 2, diuWeeks = 3, diuDays = 4, diuHours = 5, diuMinutes = 6 };
enum ECurrentDate {
    cdNone = 0,
    cdToday = 1,
    cdCurrentWeek = 2,
    cdCurrentMonth = 3,
    cdCurrentYear = 4,
    cdYesterday = 5,
    cdPreviousWeek = 6,
    cdPreviousMonth = 7,
    cdPreviousYear = 8
};

// A number (point or comma) is the serial value itself; otherwise the platform reader. Never
// raise: a text that does not read gives 0.
TDateTime StrToDateTime(const UnicodeString& s);
TDateTime StrToDate(const UnicodeString& s);
TDateTime StrToTime(const UnicodeString& s);
// Positional masks ("dd.mm.yyyy hh:nn:ss"): the lower-case letters y m d h n s c take the digit
// at the same position of the text. Raise EConvertError for a field out of range and for a
// character that is no digit at a letter position.
TDateTime StrToDateTime(const UnicodeString& format, const UnicodeString& s);
TDateTime StrToDate(const UnicodeString& format, const UnicodeString& s);
TDateTime StrToTime(const UnicodeString& format, const UnicodeString& s);

UnicodeString TrimDate(const UnicodeString& s);
void DecodeDate(const UnicodeString& s, UnicodeString& year, UnicodeString& month, UnicodeString& day);
void DecodeDateTime(const UnicodeString& s, UnicodeString& year, UnicodeString& month, UnicodeString& day,
                    UnicodeString& hour, UnicodeString& minute, UnicodeString& second, UnicodeString& msec);
TDateTime GetValidDate(const UnicodeString& s);
TDateTime GetValidDateTime(const UnicodeString& s);
UnicodeString GetValidDateString(const UnicodeString& s);
UnicodeString GetValidDateTimeString(const UnicodeString& s);

int To4DigitYear(int year);
UnicodeString To4DigitYear(const UnicodeString& year);
TDateTime To4DigitYear(TDateTime t);
void Set4DigitYear(TDateTime& t);
unsigned short YearCorrection(unsigned short year);
void AddMonths(unsigned short& year, unsigned short& month, unsigned short& day, unsigned short count);
TDateTime AddMonths(TDateTime t, unsigned short count);
TDateTime IncYear(TDateTime t, int n);
TDateTime IncMonth(TDateTime t, int n);
TDateTime IncWeek(TDateTime t, int n);
TDateTime IncDay(TDateTime t, int n);
TDateTime IncHour(TDateTime t, int n);
TDateTime IncMinute(TDateTime t, int n);
TDateTime CalcNextDate(TDateTime t, int n, EDateIntervalUnit unit);
unsigned short GetDayOf(TDateTime t);
unsigned short GetMonthOf(TDateTime t);
unsigned short GetYearOf(TDateTime t);

UnicodeString GetCurrentDate();
void GetCurrentDate(ECurrentDate kind, TDateTime& from, TDateTime& to);
// The same period for a given day instead of today.
void GetCurrentDateAt(TDateTime today, ECurrentDate kind, TDateTime& from, TDateTime& to);
UnicodeString GetLocalTime();
UnicodeString GetShortDate(const UnicodeString& date, const UnicodeString& months);
UnicodeString GetDateTimeStringWithMSec(TDateTime t);
UnicodeString GetSQLDateString(const UnicodeString& s, bool quoted);
UnicodeString GetSQLDateTimeString(const UnicodeString& s, bool quoted);
UnicodeString GetSQLDateString(TDateTime t, bool quoted);
UnicodeString GetSQLTimeString(TDateTime t, bool quoted);
UnicodeString GetSQLDateTimeString(TDateTime t, bool quoted);
UnicodeString GetValidFileName(TDateTime t);

}  // namespace BTL
