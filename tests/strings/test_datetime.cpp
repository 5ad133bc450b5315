/*
 * Checks the date and time helpers: reading texts with and without a mask, correcting short years,
 * calendar steps, named periods, repair of invalid dates, and texts for SQL, file names and users.
 * Expected values are built with D and DT, so most comparisons are between day numbers whose
 * fraction is the time of day. Many results depend on the process-wide regional settings, which
 * the fixture resets around each test.
 */
#include <gtest/gtest.h>

#include "baselib/strings/Btl_datetimeutilities.h"
#include "platform/vcl/DateTimeFormat.h"
#include "platform/vcl/Exceptions.h"
#include "platform/win/International.h"
#include "support/Separators.h"

using testing_support::UnderBothSeparators;

namespace {

TDateTime D(int y, int m, int d) {
    return EncodeDate(static_cast<uint16_t>(y), static_cast<uint16_t>(m), static_cast<uint16_t>(d));
}
// Before 30 December 1899 the day counts negative and the time of day is subtracted.
TDateTime DT(int y, int m, int d, int h, int mi, int s, int ms) {
    double day = D(y, m, d).Val;
    // The day number -1 at 06:00 is therefore -1.25, not -0.75.
    return TDateTime(day + (day < 0 ? -1 : 1) * EncodeTime(static_cast<uint16_t>(h), static_cast<uint16_t>(mi),
                                                 static_cast<uint16_t>(s), static_cast<uint16_t>(ms)).Val);
}

class DateTimeUtilities : public ::testing::Test {
protected:
    void SetUp() override { ResetRegionalSettings(); }
    // Some tests install their own settings and do not put them back; without this reset they
    // would leak into tests that run later in the same process.
    void TearDown() override { ResetRegionalSettings(); }
};

TEST_F(DateTimeUtilities, NumberOrText) {
    UnderBothSeparators([](char16_t) {
        // A text that is a plain number is taken as a day count, with point or comma as its
        // decimal mark whichever separator is in force. A word gives 0 instead of an exception.
        EXPECT_EQ(BTL::StrToDateTime(u"45000").Val, 45000);
        EXPECT_EQ(BTL::StrToDateTime(u"12.5").Val, 12.5);
        EXPECT_EQ(BTL::StrToDateTime(u"12,5").Val, 12.5);
        EXPECT_EQ(BTL::StrToDateTime(u"0").Val, 0);
        EXPECT_EQ(BTL::StrToDateTime(u"word").Val, 0);
        // For numbers, StrToDate keeps the whole days and StrToTime the fraction with its sign, so
        // -1.25 gives -0.25.
        EXPECT_EQ(BTL::StrToDate(u"45000.75").Val, 45000);
        EXPECT_DOUBLE_EQ(BTL::StrToTime(u"45000.75").Val, 0.75);
        EXPECT_DOUBLE_EQ(BTL::StrToTime(u"-1.25").Val, -0.25);
        EXPECT_EQ(BTL::StrToDate(u"nonsense").Val, 0);
    });
    EXPECT_DOUBLE_EQ(BTL::StrToDateTime(u"05.03.2024 14:07").Val, DT(2024, 3, 5, 14, 7, 0, 0).Val);
    EXPECT_DOUBLE_EQ(BTL::StrToDate(u"05.03.2024 12:00").Val, DT(2024, 3, 5, 12, 0, 0, 0).Val);  // time stays
    EXPECT_DOUBLE_EQ(BTL::StrToTime(u"18:00").Val, 0.75);
}

TEST_F(DateTimeUtilities, PositionalMasks) {
    // The mask is matched by position: the digits standing under yyyy, mm, dd and so on form each
    // field. Literal characters only hold the places.
    EXPECT_DOUBLE_EQ(BTL::StrToDateTime(u"dd.mm.yyyy hh:nn:ss", u"05.03.2024 14:07:09").Val,
                     DT(2024, 3, 5, 14, 7, 9, 0).Val);
    // A text that ends before the time fields gives midnight.
    EXPECT_DOUBLE_EQ(BTL::StrToDateTime(u"dd.mm.yyyy hh:nn:ss", u"05.03.2024").Val, D(2024, 3, 5).Val);
    EXPECT_DOUBLE_EQ(BTL::StrToDateTime(u"yyyy-mm-dd hh:nn:ss", u"2024-03-05 14:07:09").Val,
                     DT(2024, 3, 5, 14, 7, 9, 0).Val);
    // Mask letters are case-sensitive; in capitals no field is found and the result is 0.
    EXPECT_EQ(BTL::StrToDateTime(u"DD.MM.YYYY", u"05.03.2024").Val, 0);
    EXPECT_DOUBLE_EQ(BTL::StrToDateTime(u"dd.mm.yy", u"05.03.24").Val, D(24, 3, 5).Val);  // years not corrected
    // In turn: month 13, a 31st of April, hour 24, a letter among the digits, and all fields zero.
    const char16_t* bad[] = {u"05.13.2024", u"31.04.2024", u"05.03.2024 24:00:00", u"0x.03.2024", u"00.00.0000"};
    for (const char16_t* b : bad) EXPECT_THROW(BTL::StrToDateTime(u"dd.mm.yyyy hh:nn:ss", b), EConvertError);
    // The date-only form answers a zero month with 0, where StrToDateTime throws for zero fields.
    EXPECT_EQ(BTL::StrToDate(u"dd.mm.yyyy", u"05.00.2024").Val, 0);
    // The hour in the mask is ignored, so only the day is left.
    EXPECT_DOUBLE_EQ(BTL::StrToDate(u"dd.mm.yyyy hh", u"05.03.2024 10").Val, D(2024, 3, 5).Val);
    EXPECT_DOUBLE_EQ(BTL::StrToTime(u"hh:nn:ss.ccc", u"12:00:00.500").Val, EncodeTime(12, 0, 0, 500).Val);
    EXPECT_EQ(BTL::StrToTime(u"dd", u"05").Val, 0);
}

TEST_F(DateTimeUtilities, Years) {
    struct Case {
        int in, four;
    };
    // Years below 50 get 2000 added and years from 50 to 99 get 1900; from 100 on they stay. A
    // negative year falls under the first rule: -5 becomes 1995.
    const Case cases[] = {{49, 2049}, {50, 1950}, {99, 1999}, {100, 100}, {0, 2000}, {-5, 1995}, {2024, 2024}};
    for (const Case& c : cases) EXPECT_EQ(BTL::To4DigitYear(c.in), c.four) << c.in;
    // YearCorrection leaves 75 alone, where To4DigitYear would make it 1975.
    EXPECT_EQ(BTL::YearCorrection(75), 75);
    EXPECT_EQ(BTL::YearCorrection(30), 2030);
    // An empty text counts as year 0 and so becomes 2000.
    EXPECT_EQ(BTL::To4DigitYear(UnicodeString(u"")), u"2000");
    EXPECT_EQ(BTL::To4DigitYear(UnicodeString(u"75")), u"1975");
    TDateTime t = DT(24, 2, 29, 10, 0, 0, 0);
    BTL::Set4DigitYear(t);
    // Year 24 lies before the day-number origin and 2024 after it, so the time fraction has to
    // change its sign on the way. The tolerance covers the rounding of a fraction stored beside a
    // large day number.
    EXPECT_NEAR(t.Val, DT(2024, 2, 29, 10, 0, 0, 0).Val, 1e-9);
    EXPECT_DOUBLE_EQ(BTL::To4DigitYear(D(1999, 1, 1)).Val, D(1999, 1, 1).Val);
}

TEST_F(DateTimeUtilities, MonthsAndIncrements) {
    // A day the target month lacks is cut to that month's last day: 31 January plus one month is
    // 28 February 2023, and plus thirteen is 29 February 2024.
    EXPECT_DOUBLE_EQ(BTL::AddMonths(D(2023, 1, 31), 1).Val, D(2023, 2, 28).Val);
    EXPECT_DOUBLE_EQ(BTL::AddMonths(D(2023, 1, 31), 13).Val, D(2024, 2, 29).Val);
    // AddMonths drops the time of day; IncMonth below keeps it.
    EXPECT_DOUBLE_EQ(BTL::AddMonths(DT(2024, 1, 31, 10, 0, 0, 0), 1).Val, D(2024, 2, 29).Val);
    // A short year is corrected as well, so year 30 comes back as 2030.
    EXPECT_DOUBLE_EQ(BTL::AddMonths(D(30, 5, 1), 1).Val, D(2030, 6, 1).Val);
    EXPECT_DOUBLE_EQ(BTL::AddMonths(D(2024, 3, 15), 65535).Val, D(2024, 2, 15).Val);  // 16-bit: one back
    unsigned short y = 2024, m = 20, d = 31;
    // Even with nothing to add, a month above 12 is brought down to 12.
    BTL::AddMonths(y, m, d, 0);
    EXPECT_EQ(m, 12);
    EXPECT_DOUBLE_EQ(BTL::IncMonth(DT(2024, 3, 31, 10, 0, 0, 0), -1).Val, DT(2024, 2, 29, 10, 0, 0, 0).Val);
    EXPECT_DOUBLE_EQ(BTL::IncYear(D(2024, 2, 29), 1).Val, D(2025, 2, 28).Val);
    EXPECT_DOUBLE_EQ(BTL::IncWeek(D(2024, 3, 1), 2).Val, D(2024, 3, 15).Val);
    EXPECT_DOUBLE_EQ(BTL::IncDay(D(2024, 3, 1), -1).Val, D(2024, 2, 29).Val);
    TDateTime t = DT(2024, 3, 1, 10, 0, 0, 0);
    EXPECT_NEAR(BTL::IncMinute(t, 90).Val, DT(2024, 3, 1, 11, 30, 0, 0).Val, 1e-9);
    EXPECT_NEAR(BTL::IncHour(t, -2).Val, DT(2024, 3, 1, 8, 0, 0, 0).Val, 1e-9);
    // The unit value 0 leaves the date unchanged, whatever the count.
    EXPECT_EQ(BTL::CalcNextDate(t, 5, static_cast<BTL::EDateIntervalUnit>(0)).Val, t.Val);
    EXPECT_DOUBLE_EQ(BTL::CalcNextDate(t, 1, BTL::diuMonths).Val, DT(2024, 4, 1, 10, 0, 0, 0).Val);
    EXPECT_EQ(BTL::GetDayOf(t), 1);
    EXPECT_EQ(BTL::GetMonthOf(t), 3);
    EXPECT_EQ(BTL::GetYearOf(t), 2024);
}

TEST_F(DateTimeUtilities, Periods) {
    struct Case {
        TDateTime today;
        BTL::ECurrentDate kind;
        TDateTime from, to;
    };
    // 6 March 2024 is a Wednesday, so its week runs from Monday the 4th to Sunday the 10th, and
    // the week before from 26 February to 3 March, across the month's end. Both bounds are whole
    // days and belong to the period. The previous month ends on the 29th because 2024 is a leap
    // year.
    const Case cases[] = {
        {D(2024, 3, 6), BTL::cdToday, D(2024, 3, 6), D(2024, 3, 6)},
        {D(2024, 3, 6), BTL::cdCurrentWeek, D(2024, 3, 4), D(2024, 3, 10)},
        {D(2024, 3, 10), BTL::cdCurrentWeek, D(2024, 3, 11), D(2024, 3, 17)},
        {D(2024, 3, 6), BTL::cdCurrentMonth, D(2024, 3, 1), D(2024, 3, 31)},
        {D(2024, 3, 6), BTL::cdCurrentYear, D(2024, 1, 1), D(2024, 12, 31)},
        {D(2024, 3, 6), BTL::cdYesterday, D(2024, 3, 5), D(2024, 3, 5)},
        {D(2024, 3, 6), BTL::cdPreviousWeek, D(2024, 2, 26), D(2024, 3, 3)},
        {D(2024, 3, 6), BTL::cdPreviousMonth, D(2024, 2, 1), D(2024, 2, 29)},
        {D(2024, 3, 6), BTL::cdPreviousYear, D(2023, 1, 1), D(2023, 12, 31)},
    };
    for (const Case& c : cases) {
        TDateTime from, to;
        BTL::GetCurrentDateAt(c.today, c.kind, from, to);
        EXPECT_EQ(from.Val, c.from.Val) << c.kind;
        EXPECT_EQ(to.Val, c.to.Val) << c.kind;
    }
    TDateTime from, to(123.0);
    BTL::GetCurrentDateAt(D(2024, 3, 6), BTL::cdNone, from, to);
    // With cdNone only the start is set, to today; the end keeps the value the caller passed in.
    EXPECT_EQ(to.Val, 123.0);
    EXPECT_EQ(from.Val, D(2024, 3, 6).Val);
    BTL::GetCurrentDate(BTL::cdToday, from, to);
    EXPECT_EQ(from.Val, Date().Val);
    EXPECT_EQ(BTL::GetCurrentDate(), DateToStr(Date()));
}

TEST_F(DateTimeUtilities, SplittingAndValidating) {
    // Blanks and dots are stripped at both ends, while the dot between the fields stays.
    EXPECT_EQ(BTL::TrimDate(u" .5.3. "), u"5.3");
    UnicodeString y, m, d, h, mi, s, ms;
    BTL::DecodeDate(u"5.3.", y, m, d);
    EXPECT_EQ(d, u"5");
    EXPECT_EQ(m, u"3");
    // A missing field comes back as an empty text, not as a default year.
    EXPECT_EQ(y, u"");
    // Surplus blanks around and between the parts do no harm, and the x after the milliseconds is
    // ignored.
    BTL::DecodeDateTime(u" 05.03.2024  14:07:09,250 x", y, m, d, h, mi, s, ms);
    EXPECT_EQ(y, u"2024");
    EXPECT_EQ(h, u"14");
    EXPECT_EQ(mi, u"07");
    EXPECT_EQ(s, u"09");
    EXPECT_EQ(ms, u"250");
    struct Case {
        const char16_t* text;
        TDateTime date;
    };
    // Each field is forced into its range instead of being refused. In 0.13.0 the day becomes 1,
    // the month 12 and the year 1; an unfilled input mask such as __ counts as 1. Day 31 is cut to
    // the length of February, and 99999 to 9999. Short years are not expanded here, so 1.2.24
    // stays in year 24.
    const Case cases[] = {{u"31.2.2023", D(2023, 2, 28)}, {u"0.13.0", D(1, 12, 1)}, {u"__.03.2024", D(2024, 3, 1)},
                          {u"", D(1, 1, 1)},               {u"1.2.24", D(24, 2, 1)}, {u"5.3.99999", D(9999, 3, 5)}};
    for (const Case& c : cases) EXPECT_EQ(BTL::GetValidDate(c.text).Val, c.date.Val) << UnicodeString(c.text);
    EXPECT_DOUBLE_EQ(BTL::GetValidDateTime(u"5.3.2024 12:00").Val, D(2024, 3, 5).Val + 0.5);
    // Only the date part is repaired; a time that cannot be read still throws.
    EXPECT_THROW(BTL::GetValidDateTime(u"5.3.2024 noon"), EConvertError);
    EXPECT_EQ(BTL::GetValidDateString(u"31.2.2023"), u"28.02.2023");
    // US order: month first.
    RegionalSettings r = DefaultRegionalSettings();
    r.shortDateFormat = u"M/d/yyyy";
    r.dateSeparator = u'/';
    SetRegionalSettings(r);
    // The order of the fields follows the short date format in force, so 3 is now the month.
    BTL::DecodeDate(u"3/5/2024", y, m, d);
    EXPECT_EQ(m, u"3");
    EXPECT_EQ(d, u"5");
}

TEST_F(DateTimeUtilities, TextsForSqlAndFiles) {
    EXPECT_EQ(BTL::GetSQLDateString(UnicodeString(u""), false), u"2000");
    // A TDateTime is written without leading zeros, whereas the text form in the next check pads
    // day and month to two digits. The flag adds the single quotes.
    EXPECT_EQ(BTL::GetSQLDateString(D(2024, 3, 5), true), u"'2024-3-5'");
    EXPECT_EQ(BTL::GetSQLDateString(UnicodeString(u"5.3.24"), true), u"'2024-03-05'");
    // The SQL wildcard % passes through in place of a day, so the result can serve as a LIKE
    // pattern.
    EXPECT_EQ(BTL::GetSQLDateString(UnicodeString(u"%.3.2024"), false), u"2024-03-%");
    EXPECT_EQ(BTL::GetSQLDateTimeString(UnicodeString(u"5.3.24 9:5"), false), u"2024-03-05 09:05");
    EXPECT_EQ(BTL::GetSQLDateTimeString(UnicodeString(u"5.3.24 9:5:1,7"), false), u"2024-03-05 09:05:01.0007");
    EXPECT_EQ(BTL::GetSQLDateTimeString(DT(2024, 3, 5, 14, 7, 9, 250), false), u"2024-3-5 14:7:9.250");
    // At midnight the time is left out altogether.
    EXPECT_EQ(BTL::GetSQLDateTimeString(D(2024, 3, 5), false), u"2024-3-5");
    EXPECT_EQ(BTL::GetSQLTimeString(DT(2024, 3, 5, 14, 7, 9, 0), true), u"'14:7:9'");
    EXPECT_EQ(BTL::GetSQLTimeString(DT(2024, 3, 5, 14, 7, 9, 5), false), u"14:7:9.5");
    // Hyphens stand where a time would have colons, which Windows does not allow in file names.
    // Milliseconds are added only when they are not zero, and the time is missing at midnight.
    EXPECT_EQ(BTL::GetValidFileName(DT(2024, 3, 5, 14, 7, 0, 0)), u"2024-3-5_14-7-0");
    EXPECT_EQ(BTL::GetValidFileName(DT(2024, 3, 5, 14, 7, 0, 12)), u"2024-3-5_14-7-0-12");
    EXPECT_EQ(BTL::GetValidFileName(D(2024, 3, 5)), u"2024-3-5");
}

TEST_F(DateTimeUtilities, UserTexts) {
    RegionalSettings r = DefaultRegionalSettings();
    r.longTimeFormat = u"hh:mm:ss";
    SetRegionalSettings(r);
    EXPECT_EQ(BTL::GetDateTimeStringWithMSec(DT(2024, 3, 5, 14, 7, 9, 250)), u"05.03.2024 14:07:09,250");
    // Without milliseconds the result is the ordinary date and time text.
    EXPECT_EQ(BTL::GetDateTimeStringWithMSec(DT(2024, 3, 5, 14, 7, 9, 0)), DateTimeToStr(DT(2024, 3, 5, 14, 7, 9, 0)));
    // The result is month and two-digit year after adding the given number of months: March 2024
    // plus 12 is 0325. A count that is not a number, like the x below, acts as 12.
    EXPECT_EQ(BTL::GetShortDate(u"15.03.2024", u"12"), u"0325");
    EXPECT_EQ(BTL::GetShortDate(u"15.03.2024", u"0"), u"0324");
    EXPECT_EQ(BTL::GetShortDate(u"15.03.24", u"x"), u"0325");
    // December 2099 plus one month is January 2100, of which the last two year digits are 00.
    EXPECT_EQ(BTL::GetShortDate(u"15.12.2099", u"1"), u"0100");
    EXPECT_THROW(BTL::GetShortDate(u"15.xx.2024", u"1"), EConvertError);
    EXPECT_THROW(BTL::GetShortDate(u"15", u"1"), EConvertError);
    EXPECT_FALSE(BTL::GetLocalTime().IsEmpty());
}

}  // namespace
