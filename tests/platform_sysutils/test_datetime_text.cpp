/*
 * Checks the conversion between TDateTime values and text in both directions, under German
 * defaults, United States settings and a table of other regional patterns. The first tests treat
 * writing, reading and month arithmetic separately; the round trip then feeds what the writers
 * produce back into the readers and expects the same moment. Separators, patterns and designators
 * are shared state, so the fixture resets them around each test, and the round trip does so again
 * before each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/DateTimeFormat.h"
#include "platform/vcl/Exceptions.h"
#include "platform/win/International.h"
#include "support/International.h"

namespace {

using testing_support::WriteInternational;

class DateTimeText : public ::testing::Test {
protected:
    void SetUp() override { ResetRegionalSettings(); }
    void TearDown() override { ResetRegionalSettings(); }
    // Starts from the defaults and replaces the separators, patterns and designators. No day or
    // month names are set here, yet the test using it expects Tuesday and March, so the names
    // follow localeName.
    static void UseUs() {
        RegionalSettings r = DefaultRegionalSettings();
        r.decimalSeparator = u'.';
        r.dateSeparator = u'/';
        r.shortDateFormat = u"M/d/yyyy";
        r.longTimeFormat = u"h:mm:ss AM/PM";
        r.timeAMString = u"AM";
        r.timePMString = u"PM";
        r.localeName = u"en-US";
        SetRegionalSettings(r);
    }
};

TEST_F(DateTimeText, FormatDateTimeTable) {
    // Day, month, hour, minute and second all differ, so two swapped fields cannot give the
    // expected text by chance.
    TDateTime t = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 250);
    struct Case {
        const char16_t* pattern;
        const char16_t* text;
    };
    // The letters mm mean the month, except after an hour, where they mean minutes; nn means
    // minutes in either place. A single letter drops the leading zero, quoted text is copied, and
    // am/pm puts the hour on a 12-hour clock, so 14 becomes 2. The pattern c gives the short date
    // followed by the time, and ddddd the short date alone.
    const Case cases[] = {
        {u"dd.mm.yyyy hh:nn:ss", u"05.03.2024 14:07:09"},
        {u"d/m/yy", u"5.3.24"},
        {u"hh:mm", u"14:07"},  // minutes after an hour
        {u"yyyy-MM-dd HH:mm:ss.zzz", u"2024-03-05 14:07:09.250"},
        {u"dddd, d. mmmm yyyy", u"Dienstag, 5. M\u00E4rz 2024"},
        {u"ddd mmm", u"Di M\u00E4r"},
        {u"h:nn am/pm", u"2:07 pm"},
        {u"'day' d", u"day 5"},
        {u"c", u"05.03.2024 14:07:09"},
        {u"ddddd", u"05.03.2024"},
        {u"z", u"250"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.pattern, t), c.text) << UnicodeString(c.pattern);
    EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 5)), u"05.03.2024");  // midnight: no time
    EXPECT_EQ(TimeToStr(EncodeTime(6, 0, 0, 0)), u"06:00:00");
    EXPECT_EQ(DateToStr(t), u"05.03.2024");
}

TEST_F(DateTimeText, ReadingUnderGermanSettings) {
    TDateTime v;
    ASSERT_TRUE(TryStrToDate(u"05.03.2024", v));
    EXPECT_EQ(v.Val, EncodeDate(2024, 3, 5).Val);
    // A two-digit year is completed to the current century, so 24 means 2024.
    ASSERT_TRUE(TryStrToDate(u"5.3.24", v));
    EXPECT_EQ(v.Val, EncodeDate(2024, 3, 5).Val);
    uint16_t year, month, day;
    // The expected year comes from the clock, because the reader fills in a missing year the same
    // way; a fixed number would fail next year.
    DecodeDate(Date(), year, month, day);
    ASSERT_TRUE(TryStrToDate(u"5.3", v));  // the current year
    EXPECT_EQ(v.Val, EncodeDate(year, 3, 5).Val);
    ASSERT_TRUE(TryStrToDateTime(u"05.03.2024 14:07:09", v));
    EXPECT_DOUBLE_EQ(v.Val, EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0));
    ASSERT_TRUE(TryStrToTime(u"12:00", v));
    EXPECT_DOUBLE_EQ(v.Val, 0.5);
    ASSERT_TRUE(TryStrToTime(u"23:59:59,999", v));
    // A time without a date is accepted as a full moment and falls on day 0, leaving only the
    // fraction 0.25.
    ASSERT_TRUE(TryStrToDateTime(u"06:00", v));
    EXPECT_DOUBLE_EQ(v.Val, 0.25);
    // Refused in turn are a day April lacks, plain letters, nothing at all, a lone number, an hour
    // past 23, a date with four parts, and a valid date followed by other text.
    const char16_t* bad[] = {u"31.04.2024", u"x", u"", u"12", u"24:00", u"1.2.3.4", u"05.03.2024 x"};
    for (const char16_t* b : bad) EXPECT_FALSE(TryStrToDateTime(b, v)) << UnicodeString(b);
    // The message must quote the rejected input. FAIL ends the test if no exception arrives, so
    // its absence cannot pass unnoticed.
    try {
        StrToDate(u"32.1.2024");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, u"'32.1.2024' is not a valid date");
    }
    EXPECT_THROW(StrToTime(u"ab"), EConvertError);
}

TEST_F(DateTimeText, ReadingAndWritingUnderUsSettings) {
    UseUs();
    TDateTime v;
    // The short date pattern sets the order of the fields: with the month first, 3/5 is 5 March,
    // also when the year is left out.
    ASSERT_TRUE(TryStrToDate(u"3/5/2024", v));
    EXPECT_EQ(v.Val, EncodeDate(2024, 3, 5).Val);
    uint16_t year, month, day;
    DecodeDate(Date(), year, month, day);
    ASSERT_TRUE(TryStrToDate(u"3/5", v));
    EXPECT_EQ(v.Val, EncodeDate(year, 3, 5).Val);
    ASSERT_TRUE(TryStrToTime(u"2:30 PM", v));
    EXPECT_DOUBLE_EQ(v.Val, EncodeTime(14, 30, 0, 0).Val);
    EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0)), u"3/5/2024 2:07:09 PM");
    EXPECT_EQ(FormatDateTime(u"dddd mmmm", EncodeDate(2024, 3, 5)), u"Tuesday March");
}

TEST_F(DateTimeText, MonthSteps) {
    TDateTime t = EncodeDate(2024, 3, 31) + EncodeTime(10, 0, 0, 0);
    // When the target month is too short, the day falls back to its last one: 31 March less one
    // month is 29 February in the leap year 2024, and 31 January plus 13 months is 28 February
    // 2025. The time of day is carried along.
    EXPECT_DOUBLE_EQ(IncMonth(t, -1).Val, EncodeDate(2024, 2, 29) + EncodeTime(10, 0, 0, 0));
    EXPECT_DOUBLE_EQ(IncMonth(EncodeDate(2024, 1, 31), 13).Val, EncodeDate(2025, 2, 28).Val);
    EXPECT_DOUBLE_EQ(IncMonth(EncodeDate(2024, 1, 15), -12).Val, EncodeDate(2023, 1, 15).Val);
    TDateTime r = EncodeDate(2024, 1, 1) + 0.5;
    // Exchanges the whole days and keeps the fraction, so noon stays noon.
    ReplaceDate(r, EncodeDate(2020, 6, 6));
    EXPECT_DOUBLE_EQ(r.Val, EncodeDate(2020, 6, 6).Val + 0.5);
    // Days of the week are numbered from 1, beginning with Sunday.
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 10)), 1);  // a Sunday
}

// Every time and date pattern of the regional settings writes texts that read back to the same
// moment: the time of day is never lost, whether the clock has 24 or 12 hours and whatever
// designators the settings name.
TEST_F(DateTimeText, EveryRegionalPatternReadsBackWhatItWrote) {
    struct Case {
        const char* name;
        // Holds just the settings that differ from the defaults, so an empty list means the German
        // settings unchanged.
        testing_support::InternationalValues values;
        const char16_t* afternoon;  // DateTimeToStr of 1 December 2026, 15:04:05
    };
    const std::u16string am = u"AM", pm = u"PM";
    // Slashes in a date pattern only mark where the separator goes: with sDate left at its
    // default, M/d/yyyy is written as 12.1.2026. Empty designators are replaced by AM and PM, as
    // the time would otherwise be ambiguous. A designator also forces the 12-hour clock, even with
    // a capital HH, so 15:04:05 is written as 03:04:05 PM.
    const Case cases[] = {
        {"German defaults", {}, u"01.12.2026 15:04:05"},
        {"24 hours without a leading zero", {{u"sTimeFormat", u"H:mm:ss"}}, u"01.12.2026 15:04:05"},
        {"12 hours with tt, the date month first without its separator",
         {{u"sTimeFormat", u"h:mm:ss tt"}, {u"sShortTime", u"h:mm tt"}, {u"s1159", am}, {u"s2359", pm},
          {u"sShortDate", u"M/d/yyyy"}},
         u"12.1.2026 3:04:05 PM"},
        {"12 hours with hh, as in the United States",
         {{u"sTimeFormat", u"hh:mm:ss tt"}, {u"sShortTime", u"hh:mm tt"}, {u"s1159", am}, {u"s2359", pm},
          {u"sShortDate", u"M/d/yyyy"}, {u"sDate", u"/"}},
         u"12/1/2026 03:04:05 PM"},
        {"12 hours with one t", {{u"sTimeFormat", u"h:mm:ss t"}, {u"s1159", am}, {u"s2359", pm}},
         u"01.12.2026 3:04:05 PM"},
        {"12 hours without designators", {{u"sTimeFormat", u"h:mm:ss tt"}, {u"s1159", u""}, {u"s2359", u""}},
         u"01.12.2026 3:04:05 PM"},
        {"12 hours with designators of their own, before the time",
         {{u"sTimeFormat", u"tt h:mm:ss"}, {u"s1159", u"vorm."}, {u"s2359", u"nachm."}},
         u"01.12.2026 nachm. 3:04:05"},
        {"24 hours with a designator", {{u"sTimeFormat", u"HH:mm:ss tt"}, {u"s1159", am}, {u"s2359", pm}},
         u"01.12.2026 03:04:05 PM"},
        {"points between the time's fields", {{u"sTimeFormat", u"HH.mm.ss"}, {u"sTime", u"."}},
         u"01.12.2026 15.04.05"},
        {"year first", {{u"sShortDate", u"yyyy-MM-dd"}, {u"sDate", u"-"}}, u"2026-12-01 15:04:05"},
        {"day first with slashes and a two-digit year", {{u"sShortDate", u"dd/MM/yy"}, {u"sDate", u"/"}},
         u"01/12/26 15:04:05"},
    };
    const TDateTime day = EncodeDate(2026, 12, 1);
    // Includes the two hours a 12-hour clock both writes as 12, just after noon and just after
    // midnight, where a reader most easily ends up half a day off. The others cover a one-digit
    // hour and the last second of the day.
    const TDateTime times[] = {EncodeTime(15, 4, 5, 0), EncodeTime(9, 30, 0, 0), EncodeTime(12, 0, 1, 0),
                               EncodeTime(0, 30, 59, 0), EncodeTime(23, 59, 59, 0)};
    for (const Case& c : cases) {
        // A case writes only its own values, so without the reset it would inherit leftovers from
        // the case before.
        ResetRegionalSettings();
        WriteInternational(c.values);
        EXPECT_EQ(DateTimeToStr(day + times[0]), c.afternoon) << c.name;
        for (TDateTime time : times) {
            const TDateTime t = day + time;
            const UnicodeString text = DateTimeToStr(t);
            TDateTime back;
            // Stops at a failed reading, because back would then hold no result worth comparing;
            // the case name and the text say which pattern failed.
            ASSERT_TRUE(TryStrToDateTime(text, back)) << c.name << ": " << text;
            EXPECT_DOUBLE_EQ(back.Val, t.Val) << c.name << ": " << text;
            // The time alone, and the short time without its seconds.
            ASSERT_TRUE(TryStrToTime(TimeToStr(t), back)) << c.name << ": " << TimeToStr(t);
            EXPECT_DOUBLE_EQ(back.Val, time.Val) << c.name << ": " << TimeToStr(t);
            // The pattern t is the short time, which drops the seconds.
            ASSERT_TRUE(TryStrToTime(FormatDateTime(u"t", t), back)) << c.name << ": " << FormatDateTime(u"t", t);
            uint16_t h, m, s, ms, bh, bm, bs, bms;
            DecodeTime(t, h, m, s, ms);
            DecodeTime(back, bh, bm, bs, bms);
            // Only hours and minutes can be compared here: 00:30:59 is written without its 59
            // seconds and comes back as 00:30, minute 30 of the day on both sides.
            EXPECT_EQ(bh * 60 + bm, h * 60 + m) << c.name << ": " << FormatDateTime(u"t", t);
            ASSERT_TRUE(TryStrToDate(DateToStr(t), back)) << c.name << ": " << DateToStr(t);
            // The date text carries no time, so reading it gives midnight of the day, not t.
            EXPECT_DOUBLE_EQ(back.Val, day.Val) << c.name << ": " << DateToStr(t);
        }
    }
    // Literals stay themselves, letters that are fields elsewhere too. (The readers, the
    // platform's as well, do not skip literals: such patterns are for showing only.)
    ResetRegionalSettings();
    // The mm after the quoted h still means minutes, although a literal stands between it and the
    // hour. In the short date a doubled apostrophe stands for a single one, so ''yy gives '26.
    WriteInternational({{u"sTimeFormat", u"HH' h 'mm' min 'ss's'"},
                        {u"sLongDate", u"dddd, d' de 'MMMM' de 'yyyy"},
                        {u"sShortDate", u"dd.MM.yyyy ''yy"}});
    EXPECT_EQ(TimeToStr(day + times[0]), u"15 h 04 min 05s");
    EXPECT_EQ(FormatDateTime(u"dddddd", day), u"Dienstag, 1 de Dezember de 2026");
    EXPECT_EQ(DateToStr(day), u"01.12.2026 '26");
    ResetRegionalSettings();
}

}  // namespace
