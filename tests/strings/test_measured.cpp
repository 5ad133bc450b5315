/*
 * Checks finding numbers inside texts, writing measured values and limits, and reading values with
 * units. Numbers are recognised with either decimal mark, while formatted floats use the separator
 * in force, so expected texts are written with a point and converted by WithSep. The unit checks
 * go from the bare prefix factor to the complete value, where the unit decides whether a leading
 * letter is a prefix at all.
 */
#include <gtest/gtest.h>

#include "baselib/strings/BTL_STR_UtilitiesW2.h"
#include "baselib/strings/Btl_str_stringutilitiesfind.h"
#include "platform/win/International.h"
#include "support/Separators.h"

using testing_support::ScopedSeparator;
using testing_support::UnderBothSeparators;

namespace {

UnicodeString WithSep(const char16_t* text, char16_t sep) {
    std::u16string s(text);
    for (auto& c : s)
        if (c == u'.') c = sep;
    return UnicodeString(s);
}

TEST(FindNumbers, CutFirstFloatTable) {
    struct Case {
        const char16_t* text;
        const char16_t* cut;
    };
    // A sign directly before the digits belongs to the number. An exponent counts only if digits
    // follow it, so 1E-x gives 1 and 2e5x gives 2e5. A decimal mark without digits behind it is
    // dropped, and a second mark ends the number: 1.000.000 gives 1.000.
    const Case cases[] = {
        {u"abc12.5def", u"12.5"}, {u"U=230V", u"230"},       {u"-3,75 V", u"-3,75"}, {u"x-5", u"-5"},
        {u"1.5E-3 A", u"1.5E-3"}, {u"12.", u"12"},           {u".5", u".5"},         {u"-.5 V", u"-.5"},
        {u"5eggs", u"5"},         {u"1.000.000", u"1.000"},  {u"", u""},             {u"abc", u""},
        {u"2e5x", u"2e5"},        {u"1E-x", u"1"},           {u"7e+", u"7"},         {u"x,25", u",25"},
    };
    UnderBothSeparators([&](char16_t) {
        for (const Case& c : cases) EXPECT_EQ(BTL::Cut1stFloat(c.text), c.cut) << UnicodeString(c.text);
    });
    int pos = 9, len = 9;
    EXPECT_TRUE(BTL::Find1stInt(u"ab-12cd", pos, len));
    // Positions are 1-based and include the sign: -12 starts at 3 and is 3 characters long.
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(len, 3);
    EXPECT_FALSE(BTL::Find1stInt(u"abc", pos, len));
    // Without a hit the length is set to 0, replacing the old value.
    EXPECT_EQ(len, 0);
    EXPECT_EQ(BTL::Cut1stFloat(u"U = 230 V", pos), u"230");
    EXPECT_EQ(pos, 5);
}

TEST(MeasuredValues, MeasureFloatToStrTable) {
    struct Case {
        long double x;
        int precision, decimals;
        const char16_t* text;  // "." is the separator in force
    };
    // Values below a million keep at least one decimal unless 0 decimals are asked for, so 230
    // becomes 230.0. From a million on the decimals are cut off, not rounded: 1234567.89 gives
    // 1234567. A precision of -1 takes the default, which here leaves six significant digits, as
    // in 1.23457. Ties go away from zero: -0.25 with one decimal is -0.3.
    const Case cases[] = {
        {2, -1, 3, u"2.0"},          {2.125, -1, 3, u"2.125"},  {2.1, -1, 3, u"2.1"},
        {230, -1, -1, u"230.0"},     {1.23456789, -1, -1, u"1.23457"}, {2.4, -1, 0, u"2"},
        {999999, -1, -1, u"999999.0"}, {1000000, -1, -1, u"1000000"}, {-1234567.89, -1, -1, u"-1234567"},
        {1234567.89, 4, 2, u"1234567"}, {0.5, -1, -1, u"0.5"},  {2, -1, 0, u"2"},
        {1.5e-10, -1, -1, u"1.5E-10"}, {-0.25, 3, 1, u"-0.3"}, {1e12, -1, -1, u"1000000000000"},
    };
    UnderBothSeparators([&](char16_t sep) {
        for (const Case& c : cases)
            EXPECT_EQ(BTL::MeasureFloatToStrW(c.x, c.precision, c.decimals), WithSep(c.text, sep))
                << static_cast<double>(c.x);
    });
}

TEST(MeasuredValues, LimitTexts) {
    ScopedSeparator guard(u'.');
    UnicodeString mohm(u"M\u03A9");
    // The upper limit comes first and the lower one second; 0 means that this side has no limit.
    EXPECT_EQ(BTL::GetLimitTextW(0.5, 0, &mohm), u" <= 0.5 M\u03A9");
    EXPECT_EQ(BTL::GetLimitTextW(0, 1, nullptr), u" >= 1.0");
    EXPECT_EQ(BTL::GetLimitTextW(2, 1, nullptr), u"1.0 ... 2.0");
    // Limits passed in the wrong order are swapped, so the smaller one is written first.
    EXPECT_EQ(BTL::GetLimitTextW(1, 2, nullptr), u"1.0 ... 2.0");
    EXPECT_EQ(BTL::GetLimitTextW(0, 0, &mohm), u"");
    UnicodeString v(u"V");
    EXPECT_EQ(BTL::GetLimitTextW(5, 5, &v), u" = 5.0 V");
    UnicodeString empty;
    // An empty unit still brings its leading blank; only a null pointer leaves it out.
    EXPECT_EQ(BTL::GetLimitTextW(5, 0, &empty), u" <= 5.0 ");
    // Only the time of day is written: 1.5 is noon of day 1, and the day is dropped. That is why
    // 1.5 and 0.5 look alike in the next check.
    EXPECT_EQ(BTL::GetDateTimeLimitTextW(1.5, 0, nullptr), u" <= 12:00:00");
    EXPECT_EQ(BTL::GetDateTimeLimitTextW(1.5, 0.5, nullptr), u"12:00:00 ... 12:00:00");
    EXPECT_EQ(BTL::GetLimitText(u"0", u"0"), u"");
    EXPECT_EQ(BTL::GetLimitText(u"0.0", u"0"), u"0 ... 0.0");
    EXPECT_EQ(BTL::GetLimitText(u"abc", u"1"), u"");
    // The text form trims its limits but keeps their own spelling, so 1,5 below stays with a comma
    // although a point is in force. It also starts without the leading blank of the numeric form.
    EXPECT_EQ(BTL::GetLimitText(u" 5 ", u""), u"<= 5");
    EXPECT_EQ(BTL::GetLimitText(u"", u"1,5"), u">= 1,5");
    EXPECT_EQ(BTL::GetLimitText(u"", u""), u"");
    EXPECT_EQ(BTL::GetLimitText(u"2", u"3"), u"3 ... 2");
}

TEST(MeasuredValues, UnitPrefixes) {
    struct Case {
        const char16_t* unit;
        double factor;
    };
    // The two-letter prefix da must win over d. The micro sign U+00B5 is a prefix, whereas the
    // Greek letter U+03BC and a plain u are not and give 1. Only the leading letters are looked
    // at, so Pa yields 1e15 here, although 3 Pa is read as 3 further down.
    const Case cases[] = {{u"da", 10},    {u"d", 0.1},      {u"", 1},         {u"k\u03A9", 1000}, {u"\u00B5A", 1e-6},
                          {u"\u03BCA", 1}, {u"uA", 1},       {u"m", 0.001},    {u"Pa", 1e15},      {u"K", 1000},
                          {u"V", 1},       {u" MV", 1e6},    {u"\u00B0C", 1},  {u"E", 1e18},       {u"a", 1e-18}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(BTL::GetUnitPrefixFactor(c.unit), c.factor) << UnicodeString(c.unit);
    // The factors are divided: 1000 / 0.001 = 1e6.
    EXPECT_DOUBLE_EQ(BTL::GetUnitFactor(u"kV", u"mV"), 1e6);
}

TEST(MeasuredValues, ValueWithUnit) {
    UnderBothSeparators([](char16_t) {
        struct Case {
            const char16_t* text;
            bool ok;
            double value;
        };
        // A prefix counts only in front of a known unit: 5 mA is 0.005, but 5 m, 5 dB and 5 kX all
        // stay 5. Text before the number and after the unit is ignored, as in U = 230 V and 230 V
        // AC. A text without a number fails.
        const Case cases[] = {
            {u"2.5 kV", true, 2500},     {u"15 mA", true, 0.015},   {u"1,5 M\u03A9", true, 1.5e6},
            {u"230 V", true, 230},       {u"U = 230 V", true, 230}, {u"mA", false, 0},
            {u"12", true, 12},           {u"5 m", true, 5},         {u"5 mA", true, 0.005},
            {u"5 mm", true, 0.005},      {u"5 dB", true, 5},        {u"2 daN", true, 20},
            {u"3 Pa", true, 3},          {u"5 kX", true, 5},        {u"230 V AC", true, 230},
            {u"4 \u00B5F", true, 4e-6},  {u"7 %", true, 7},         {u"", false, 0},
        };
        for (const Case& c : cases) {
            // The preset -1 must survive a failed call.
            double v = -1;
            EXPECT_EQ(BTL::ValueWithUnitToDouble(c.text, v), c.ok) << UnicodeString(c.text);
            EXPECT_DOUBLE_EQ(v, c.ok ? c.value : -1) << UnicodeString(c.text);
        }
        EXPECT_DOUBLE_EQ(BTL::ValueWithUnitToDoubleDef(u"none", 3.5), 3.5);
        double v = 0;
        EXPECT_TRUE(BTL::ValueWithUnitToDoble(u"1 kW", v));
        EXPECT_DOUBLE_EQ(v, 1000);
    });
}

TEST(MeasuredValues, Counting) {
    // The cast picks the pointer overload, which counts nothing in a null text.
    EXPECT_EQ(BTL::CountChar(static_cast<const char16_t*>(nullptr), u'a'), 0);
    EXPECT_EQ(BTL::CountChar(u"a.b.c", u'\0'), 0);
    EXPECT_EQ(BTL::CountChar(u"a.b.c", u'.'), 2);
    EXPECT_EQ(BTL::CountChar(UnicodeString(u"a.b.c"), u'.'), 2);
    EXPECT_EQ(BTL::CountChar(UnicodeString(u"a.b.c"), '.'), 2);
    // An 8-bit character above 127 is not converted through the code page, so it does not match
    // the wide letter.
    EXPECT_EQ(BTL::CountChar(UnicodeString(u"\u00E4"), '\xE4'), 0);
    EXPECT_FALSE(BTL::IsText(u"123"));
    EXPECT_TRUE(BTL::IsText(u"12a"));
    EXPECT_FALSE(BTL::IsText(u"\u00E4"));
}

}  // namespace
