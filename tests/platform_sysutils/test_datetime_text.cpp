#include <gtest/gtest.h>

#include "platform/vcl/DateTimeFormat.h"
#include "platform/vcl/Exceptions.h"
#include "platform/win/International.h"

namespace {

class DateTimeText : public ::testing::Test {
protected:
    void SetUp() override { ResetRegionalSettings(); }
    void TearDown() override { ResetRegionalSettings(); }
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
    TDateTime t = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 250);
    struct Case {
        const char16_t* pattern;
        const char16_t* text;
    };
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
    ASSERT_TRUE(TryStrToDate(u"5.3.24", v));
    EXPECT_EQ(v.Val, EncodeDate(2024, 3, 5).Val);
    uint16_t year, month, day;
    DecodeDate(Date(), year, month, day);
    ASSERT_TRUE(TryStrToDate(u"5.3", v));  // the current year
    EXPECT_EQ(v.Val, EncodeDate(year, 3, 5).Val);
    ASSERT_TRUE(TryStrToDateTime(u"05.03.2024 14:07:09", v));
    EXPECT_DOUBLE_EQ(v.Val, EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0));
    ASSERT_TRUE(TryStrToTime(u"12:00", v));
    EXPECT_DOUBLE_EQ(v.Val, 0.5);
    ASSERT_TRUE(TryStrToTime(u"23:59:59,999", v));
    ASSERT_TRUE(TryStrToDateTime(u"06:00", v));
    EXPECT_DOUBLE_EQ(v.Val, 0.25);
    const char16_t* bad[] = {u"31.04.2024", u"x", u"", u"12", u"24:00", u"1.2.3.4", u"05.03.2024 x"};
    for (const char16_t* b : bad) EXPECT_FALSE(TryStrToDateTime(b, v)) << UnicodeString(b);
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
    EXPECT_DOUBLE_EQ(IncMonth(t, -1).Val, EncodeDate(2024, 2, 29) + EncodeTime(10, 0, 0, 0));
    EXPECT_DOUBLE_EQ(IncMonth(EncodeDate(2024, 1, 31), 13).Val, EncodeDate(2025, 2, 28).Val);
    EXPECT_DOUBLE_EQ(IncMonth(EncodeDate(2024, 1, 15), -12).Val, EncodeDate(2023, 1, 15).Val);
    TDateTime r = EncodeDate(2024, 1, 1) + 0.5;
    ReplaceDate(r, EncodeDate(2020, 6, 6));
    EXPECT_DOUBLE_EQ(r.Val, EncodeDate(2020, 6, 6).Val + 0.5);
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 10)), 1);  // a Sunday
}

}  // namespace
