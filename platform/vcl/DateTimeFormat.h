// The platform's date and time texts and calendar steps, under the format settings in force.
#pragma once

#include "platform/vcl/DateTime.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/UnicodeString.h"

// The pattern language of FormatDateTime, written once (letters in either case):
//   d dd        day without / with a leading zero;  ddd dddd  short / long day name
//   ddddd       the short date format;              dddddd    the long date format
//   m mm        month (minute when it follows an hour field);  mmm mmmm  short / long month name
//   yy yyyy     two-digit / four-digit year (a run of 1-2 "y" is two digits, 3 or more four)
//   h hh        hour (12-hour when the pattern holds a 12-hour mark);  n nn  minute;  s ss  second
//   z zzz       millisecond without / with leading zeros
//   t tt        the short / long time format;       c  short date, then a blank and the long
//                                                      time format unless the time is midnight
//   am/pm a/p   the 12-hour mark in the pattern's letters;  ampm  the settings' AM or PM text
//   /  the date separator;  :  the time separator
//   '...' "..." copied literally; any other character is copied as it stands.
// Day and month names are German when the locale name begins with "de", English otherwise.
UnicodeString FormatDateTime(const UnicodeString& pattern, TDateTime t);
UnicodeString FormatDateTime(const UnicodeString& pattern, TDateTime t, const TFormatSettings& settings);

// DateToStr: the short date format. TimeToStr: the long time format. DateTimeToStr: pattern "c".
UnicodeString DateToStr(TDateTime t);
UnicodeString TimeToStr(TDateTime t);
UnicodeString DateTimeToStr(TDateTime t);

// The accepted texts, written once:
// - a date is two or three numbers separated by the date separator (blanks allowed around them),
//   in the order of the short date format (day, month, year / month, day, year / year, month,
//   day); with two numbers the year is the current one; a year of one or two digits is put in
//   the hundred years that begin 50 years before the current year.
// - a time is hour, time separator, minute, optionally time separator and second, optionally the
//   decimal separator and milliseconds, optionally followed or preceded by the AM or PM text
//   (or "AM"/"PM"), which may also go with a lone hour.
// - a date and time is a date, blanks and a time; a date alone or a time alone is accepted too.
// Failures raise EConvertError "'<text>' is not a valid date" (time, date and time).
bool TryStrToDate(const UnicodeString& s, TDateTime& value);
bool TryStrToTime(const UnicodeString& s, TDateTime& value);
bool TryStrToDateTime(const UnicodeString& s, TDateTime& value);
TDateTime StrToDate(const UnicodeString& s);
TDateTime StrToTime(const UnicodeString& s);
TDateTime StrToDateTime(const UnicodeString& s);

// The date moved by whole months; the day is limited to the last day of the target month and
// the time of day stays.
TDateTime IncMonth(TDateTime t, int months);
// The date of `newDate` with the time of day of t, and the other way round.
void ReplaceDate(TDateTime& t, TDateTime newDate);
void ReplaceTime(TDateTime& t, TDateTime newTime);
// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime t);

// The date-time value's own text: below 1 the time (TimeToStr), without a fraction the date
// (DateToStr), otherwise both (DateTimeToStr).
UnicodeString DateTimeValueToStr(TDateTime t);
