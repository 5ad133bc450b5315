#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/SysUtils.h"
#include "support/Separators.h"

using testing_support::ScopedSeparator;
using testing_support::UnderBothSeparators;

namespace {

// Replaces "." in an expected text by the separator in force.
UnicodeString WithSep(const char16_t* text, char16_t sep) {
    std::u16string s(text);
    for (auto& c : s)
        if (c == u'.') c = sep;
    return UnicodeString(s);
}

TEST(FloatToStr, GeneralFormatTable) {
    struct Case {
        long double value;
        const char16_t* text;  // with "." standing for the decimal separator
    };
    const Case cases[] = {
        {0, u"0"},
        {1.5, u"1.5"},
        {-2.25, u"-2.25"},
        {0.1, u"0.1"},
        {1.0 / 3.0, u"0.333333333333333"},
        {123456789012345.0, u"123456789012345"},
        {1e15, u"1E15"},
        {1.5e-10, u"1.5E-10"},
        {0.0001, u"0.0001"},
        {0.00001, u"1E-5"},
        {2.0 / 3.0 * 1e20, u"6.66666666666667E19"},
        {-0.0, u"0"},
        {1e300 * 1e300, u"INF"},
    };
    UnderBothSeparators([&](char16_t sep) {
        for (const Case& c : cases) EXPECT_EQ(FloatToStr(c.value), WithSep(c.text, sep)) << UnicodeString(c.text);
    });
}

// The digits come from the C++ library where the value is a double and from the C library where
// it is not; both roads give the text of the rule: 19 significant digits, then half away from zero
// at the precision asked for. The rows are the edges of that rule and of the two roads: shortest
// digits above and below the precision, 19 digits that end in a half, the largest and the
// smallest values, the turn to the exponent form, and a long double that no double holds.
TEST(FloatToStr, DigitsOfEitherRoadFollowTheRule) {
    struct Case {
        long double value;
        int precision;  // 0: FloatToStr
        const char16_t* text;  // "." stands for the decimal separator
    };
    const Case cases[] = {
        {0.3, 0, u"0.3"},
        {2.421072493769445, 0, u"2.42107249376945"},  // 19 digits end in 5000: up, not to even
        {-7.977083031707215, 0, u"-7.97708303170722"},
        {123456789.123456789, 0, u"123456789.123457"},
        {0.000123456789012345678, 0, u"0.000123456789012346"},
        {999999999999999.0, 0, u"999999999999999"},
        {999999999999999.5, 0, u"1E15"},  // rounded up into the exponent form
        {9999999999999999.0, 0, u"1E16"},
        {1e22, 0, u"1E22"},
        {1.7976931348623157e308, 0, u"1.79769313486232E308"},
        {4.9406564584124654e-324, 0, u"4.94065645841247E-324"},  // subnormal: shortest is 5E-324
        {2.2250738585072014e-308, 0, u"2.2250738585072E-308"},
        {1.0L / 3.0L, 0, u"0.333333333333333"},
        {2.0L / 3.0L, 0, u"0.666666666666667"},
        {0.1, 18, u"0.100000000000000006"},
        {2.421072493769445, 16, u"2.421072493769445"},
        {1.5, 1, u"2"},
        {-2.5, 1, u"-3"},
    };
    UnderBothSeparators([&](char16_t sep) {
        for (const Case& c : cases) {
            const UnicodeString text =
                c.precision == 0 ? FloatToStr(c.value) : FloatToStrF(c.value, ffGeneral, c.precision, 0);
            EXPECT_EQ(text, WithSep(c.text, sep)) << UnicodeString(c.text);
        }
    });
}

TEST(FloatToStrF, FixedNumberExponentTable) {
    ScopedSeparator guard(u',');
    EXPECT_EQ(FloatToStrF(1.5, ffFixed, 15, 3), u"1,500");
    EXPECT_EQ(FloatToStrF(2.0045, ffFixed, 15, 3), u"2,005");  // rounded at 15 digits first
    EXPECT_EQ(FloatToStrF(0.125, ffFixed, 15, 2), u"0,13");    // half away from zero
    EXPECT_EQ(FloatToStrF(-0.0004, ffFixed, 15, 2), u"0,00");
    EXPECT_EQ(FloatToStrF(1.23456789, ffFixed, 6, 5), u"1,23457");
    EXPECT_EQ(FloatToStrF(1234567.891, ffNumber, 15, 2), u"1.234.567,89");
    EXPECT_EQ(FloatToStrF(1234.5, ffExponent, 4, 2), u"1,235E+03");
    EXPECT_EQ(FloatToStrF(1.23456789, ffGeneral, 6, 0), u"1,23457");
    EXPECT_EQ(FloatToStrF(999.9996, ffFixed, 15, 3), u"1000,000");
    // Rounding that reaches into the zeros before the digits, or carries into a new digit.
    EXPECT_EQ(FloatToStrF(0.005, ffFixed, 15, 2), u"0,01");
    EXPECT_EQ(FloatToStrF(0.995, ffFixed, 15, 2), u"1,00");
    EXPECT_EQ(FloatToStrF(-9.995, ffFixed, 15, 0), u"-10");
    EXPECT_EQ(FloatToStrF(999999.995, ffNumber, 15, 2), u"1.000.000,00");
    EXPECT_EQ(FloatToStrF(-1e-300, ffFixed, 15, 2), u"0,00");
    EXPECT_EQ(FloatToStrF(2.5, ffFixed, 15, 0), u"3");
    // More integer digits than the precision: the general form.
    EXPECT_EQ(FloatToStrF(1e20, ffFixed, 15, 2), u"1E20");
    EXPECT_EQ(FloatToStrF(123456789012345678.0, ffFixed, 18, 18), u"123456789012345680,000000000000000000");
}

TEST(FormatFloat, PatternTable) {
    struct Case {
        const char16_t* pattern;
        long double value;
        const char16_t* text;  // "." decimal, "," thousands, as under a point locale
    };
    const Case cases[] = {
        {u"000000000", 42, u"000000042"},
        {u"#,##0", 1234567, u"1,234,567"},
        {u"#,##0", -1234567, u"-1,234,567"},
        {u"0.00", 3.14159, u"3.14"},
        {u"0.##", 2.5, u"2.5"},
        {u"0.##", 2, u"2"},
        {u"#.###", 0.5, u".5"},
        {u"Test 000", 5, u"Test 005"},
        {u"0.00;(0.00)", -1.5, u"(1.50)"},
        {u"0;-0;'zero'", 0, u"zero"},
        {u"0.00E+00", 12345, u"1.23E+04"},
        {u"0.0E-0", 0.00123, u"1.2E-3"},
        {u"00", 123, u"123"},
        {u"0", 9223372036854775807.0L, u"9223372036854775807"},
        {u"'#'0", 7, u"#7"},
        {u"", 1.5, u"1.5"},
    };
    ScopedSeparator guard(u'.');
    for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.pattern, c.value), c.text) << UnicodeString(c.pattern);
}

TEST(FormatFloat, UsesTheSeparatorsInForce) {
    ScopedSeparator guard(u',');
    EXPECT_EQ(FormatFloat(u"#,##0.00", 1234567.5), u"1.234.567,50");
}

TEST(TextToFloat, AcceptedTextTable) {
    struct Case {
        const char16_t* text;  // "." stands for the separator in force
        bool ok;
        double value;
    };
    const Case cases[] = {
        {u"1.5", true, 1.5},       {u"  -2.5e3 ", true, -2500}, {u"+.5", true, 0.5},  {u"5.", true, 5},
        {u"1E-2", true, 0.01},     {u"", false, 0},             {u".", false, 0},     {u"1e", false, 0},
        {u"1.2.3", false, 0},      {u"abc", false, 0},          {u"1 2", false, 0},   {u"--1", false, 0},
        {u"1e400", false, 0},    {u"-1e400", false, 0},     {u"1e-400", true, 0},
    };
    UnderBothSeparators([&](char16_t sep) {
        for (const Case& c : cases) {
            long double v = -7;
            bool ok = TextToFloat(WithSep(c.text, sep), v);
            EXPECT_EQ(ok, c.ok) << UnicodeString(c.text);
            if (c.ok) {
                EXPECT_DOUBLE_EQ(static_cast<double>(v), c.value) << UnicodeString(c.text);
            }
        }
        // The other mark is no separator.
        long double v = 0;
        EXPECT_FALSE(TextToFloat(sep == u'.' ? u"1,5" : u"1.5", v));
    });
}

// Every text reads to the double nearest its value, bit for bit what the standard reader makes of
// it: short values and those at the edges of exact arithmetic (2^53, 10^22) as much as long ones.
TEST(TextToFloat, ReadsTheNearestDoubleBitForBit) {
    auto expectSame = [](const std::string& text, char16_t sep) {
        std::string point = text;
        std::u16string ours(text.begin(), text.end());
        for (auto& c : ours)
            if (c == u'.') c = sep;
        double theirs = 0;
        const char* first = point.data() + (point[0] == '+');
        ASSERT_EQ(std::from_chars(first, point.data() + point.size(), theirs).ec, std::errc()) << text;
        long double v = 0;
        ASSERT_TRUE(TextToFloat(UnicodeString(ours), v)) << text;
        EXPECT_EQ(std::bit_cast<uint64_t>(static_cast<double>(v)), std::bit_cast<uint64_t>(theirs)) << text;
    };
    const char* const edges[] = {
        "9007199254740992", "9007199254740993", "9007199254740991.5", "900719925474099.3", "1e22", "1e23",
        "1.5e21",           "0.1",              "-0",                 "-0.0",              "+0",   "0e99999",
        "1e-22",            "1e-23",            "123456789e-30",      "4.9e-324",          "0.000000000000000000001",
        "18014398509481985e-1", "-1.25E+3",     "00000000000000000000000001.5",
    };
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> length(1, 18), exponent(-30, 30), kind(0, 3);
    UnderBothSeparators([&](char16_t sep) {
        for (const char* text : edges) expectSame(text, sep);
        for (int n = 0; n < 20000; ++n) {
            std::string digits = std::to_string(rng() % 1000000000000000000ull).substr(0, size_t(length(rng)));
            const int k = kind(rng);
            if (k > 0 && digits.size() > 1) digits.insert(digits.size() - size_t(rng() % digits.size()), ".");
            if (k > 1) digits += "e" + std::to_string(exponent(rng));
            if (k == 3) digits.insert(0, "-");
            expectSame(digits, sep);
        }
    });
}

TEST(StrToFloat, RaisesWithThePlatformMessage) {
    ScopedSeparator guard(u',');
    try {
        StrToFloat(u"x1");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, u"'x1' is not a valid floating point value");
    }
    EXPECT_EQ(StrToFloatDef(u"bad", 2.5), 2.5);
    long double v = 0;
    EXPECT_TRUE(TextToFloat(AnsiString("3,25"), v));
    EXPECT_DOUBLE_EQ(static_cast<double>(v), 3.25);
}

TEST(IntegerText, ReadAndWriteTable) {
    EXPECT_EQ(IntToStr(-42), u"-42");
    EXPECT_EQ(IntToStr(int64_t{-5000000000}), u"-5000000000");
    EXPECT_EQ(IntToHex(255, 4), u"00FF");
    EXPECT_EQ(IntToHex(-1, 2), u"FFFFFFFFFFFFFFFF");
    EXPECT_EQ(StrToInt(u" 12"), 12);
    EXPECT_EQ(StrToInt(u"$1F"), 31);
    EXPECT_EQ(StrToIntDef(u"12 ", 7), 7);
    EXPECT_EQ(StrToInt64(u"9223372036854775807"), INT64_MAX);
    EXPECT_EQ(StrToInt64Def(u"9223372036854775808", -1), -1);
    try {
        StrToInt(u"abc");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, u"'abc' is not a valid integer value");
    }
}

}  // namespace
