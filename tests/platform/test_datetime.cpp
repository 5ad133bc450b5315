/*
 * Checks the conversions between calendar values and TDateTime, a double whose whole part counts
 * days from 30 December 1899 and whose fraction is the time of day. Fixed dates pin the numbering,
 * a sweep shows that decoding and encoding undo each other, and values outside the calendar or the
 * clock must raise EConvertError.
 */
#include <gtest/gtest.h>

#include "platform/vcl/DateTime.h"
#include "platform/vcl/Exceptions.h"

namespace {

TEST(DateTime, KnownDaysOfTheEpoch) {
    struct Case {
        uint16_t y, m, d;
        double value;
    };
    // 1 January 1900 is day 2, and 31 days of January and 28 of February later 1 March is day 61.
    const Case cases[] = {
        {1899, 12, 30, 0}, {1899, 12, 31, 1}, {1900, 1, 1, 2}, {1900, 3, 1, 61},
        {2000, 2, 29, 36585}, {2026, 12, 26, 46382}, {1899, 12, 29, -1}, {1, 1, 1, -693593},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(EncodeDate(c.y, c.m, c.d).Val, c.value) << c.y << "-" << c.m << "-" << c.d;
        uint16_t y, m, d;
        DecodeDate(TDateTime(c.value), y, m, d);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(d, c.d);
    }
}

TEST(DateTime, EveryDayRoundTripsOverFourCenturies) {
    TDateTime start = EncodeDate(1800, 1, 1);
    TDateTime end = EncodeDate(2200, 12, 31);
    // Whole days are exact in a double, so adding 1 gathers no error.
    for (double v = start.Val; v <= end.Val; v += 1) {
        uint16_t y, m, d;
        DecodeDate(TDateTime(v), y, m, d);
        ASSERT_DOUBLE_EQ(EncodeDate(y, m, d).Val, v);
    }
}

TEST(DateTime, InvalidDatesAndTimesRaise) {
    EXPECT_THROW(EncodeDate(2001, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(2000, 13, 1), EConvertError);
    EXPECT_THROW(EncodeDate(2000, 4, 31), EConvertError);
    EXPECT_THROW(EncodeDate(0, 1, 1), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(1, 60, 0, 0), EConvertError);
    EXPECT_NO_THROW(EncodeDate(1900, 2, 28));
    EXPECT_THROW(EncodeDate(1900, 2, 29), EConvertError);  // not a leap year
}

TEST(DateTime, TimeOfDayAndWeekday) {
    TDateTime t = EncodeTime(13, 45, 30, 250);
    uint16_t h, mi, s, ms;
    DecodeTime(TDateTime(EncodeDate(2024, 5, 17).Val + t.Val), h, mi, s, ms);
    EXPECT_EQ(h, 13);
    EXPECT_EQ(mi, 45);
    EXPECT_EQ(s, 30);
    EXPECT_EQ(ms, 250);
    // A negative date keeps its time as a positive fraction of the day.
    DecodeTime(TDateTime(-1.25), h, mi, s, ms);
    // The fraction 0.25 of 24 hours is 6, although the value is below zero.
    EXPECT_EQ(h, 6);
    EXPECT_EQ(EncodeDate(2026, 12, 26).DayOfWeek(), 7);  // a Saturday
    EXPECT_EQ(EncodeDate(1899, 12, 31).DayOfWeek(), 1);  // a Sunday
}

}  // namespace
