/*
 * Checks how Variant values report their type, convert, turn into text, compare, add and behave as
 * arrays. Most expectations sit in tables that pair a value with its result, and a conversion that
 * cannot be done must raise EVariantError instead of giving a wrong value. Texts of numbers and
 * dates follow the shared regional settings, so the fixture puts these back to the German defaults
 * around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Variant.h"
#include "platform/win/International.h"

namespace {

using namespace System;

// Resetting beforehand gives each test the same separators and date order; resetting afterwards
// keeps a change from reaching tests that run later in the same process.
class VariantTest : public ::testing::Test {
protected:
    void SetUp() override { ResetRegionalSettings(); }
    void TearDown() override { ResetRegionalSettings(); }
};

TEST_F(VariantTest, TypeCodes) {
    struct Case {
        Variant v;
        TVarType code;
    };
    // The constructor overload decides the code, so the casts matter: 1 and int64_t(1) are equal
    // numbers of different types. OleStr is a named function because a plain u"a" already means
    // varUString.
    const Case cases[] = {
        {Variant(), varEmpty},          {Null(), varNull},
        {Variant(int16_t(1)), varSmallint}, {Variant(1), varInteger},
        {Variant(1.0f), varSingle},     {Variant(1.0), varDouble},
        {Variant(Currency(1)), varCurrency}, {Variant(TDateTime(1.0)), varDate},
        {Variant(true), varBoolean},    {Variant(uint8_t(1)), varByte},
        {Variant(int64_t(1)), varInt64}, {Variant(uint64_t(1)), varUInt64},
        {Variant("a"), varString},      {Variant(u"a"), varUString},
        {Variant(TDecimal{}), varDecimal}, {Variant::OleStr(u"a"), varOleStr},
    };
    for (const Case& c : cases) EXPECT_EQ(VarType(c.v), c.code);
}

TEST_F(VariantTest, CastsFollowThePlatform) {
    EXPECT_EQ(Variant().AsInt(), 0);
    EXPECT_EQ(Variant(2.5).AsInt(), 2);   // rounded half to even
    EXPECT_EQ(Variant(3.5).AsInt(), 4);
    EXPECT_EQ(Variant(-2.5).AsInt(), -2);
    // True converts to -1, all bits set, as in COM, and the text true follows the same rule.
    EXPECT_EQ(Variant(true).AsInt(), -1);
    EXPECT_EQ(Variant(u" 42").AsInt(), 42);
    // A dollar sign marks hexadecimal: 1 * 16 + 15 is 31.
    EXPECT_EQ(Variant(u"$1F").AsInt(), 31);
    EXPECT_EQ(Variant(u"2,5").AsDouble(), 2.5);  // the German separator
    EXPECT_EQ(Variant(u"true").AsInt(), -1);
    EXPECT_EQ(Variant(Currency(1.25)).AsDouble(), 1.25);
    EXPECT_EQ(Variant(int64_t(1) << 40).AsDouble(), 1099511627776.0);
    EXPECT_THROW(Null().AsInt(), EVariantError);
    EXPECT_THROW(Variant(u"abc").AsInt(), EVariantError);
    // Values beyond 2147483647 are refused, neither wrapped nor clamped. The same 2^40 converts to
    // double above without loss.
    EXPECT_THROW(Variant(1e12).AsInt(), EVariantError);
    EXPECT_THROW(Variant(int64_t(1) << 40).AsInt(), EVariantError);
    EXPECT_THROW(Variant(u"2.5").AsDouble(), EVariantError);  // only the current separator
    // EXPECT_THROW cannot look at the message, so the call is caught by hand; that it throws at
    // all is checked above.
    try {
        Null().AsInt();
    } catch (const EVariantError& e) {
        EXPECT_STREQ(e.what(), "Could not convert variant of type (Null) into type (Integer)");
    }
}

TEST_F(VariantTest, TextsOfValues) {
    struct Case {
        Variant v;
        const char16_t* text;
    };
    // Floating values show at most 15 significant digits: 123456789012345 just fits, while 1e15
    // would need sixteen and switches to an exponent. Small values switch between 0.0001 and
    // 0.00001. Dates count days from 30 December 1899, so 2.0 is 1 January 1900, and the time
    // appears only when there is a fraction, .75 being 18:00. A decimal is its integer divided by
    // a power of ten: 12345 with scale 2 is 123,45, and 100 with scale 2 loses its zeros.
    const Case cases[] = {
        {Variant(), u""},
        {Variant(-7), u"-7"},
        {Variant(true), u"True"},
        {Variant(2.5), u"2,5"},
        {Variant(1.0 / 3.0), u"0,333333333333333"},
        {Variant(123456789012345.0), u"123456789012345"},
        {Variant(1e15), u"1E15"},
        {Variant(0.0001), u"0,0001"},
        {Variant(0.00001), u"1E-5"},
        {Variant(-1.5e-7), u"-1,5E-7"},
        {Variant(Currency(12.5)), u"12,5"},
        {Variant(TDateTime(2.0)), u"01.01.1900"},
        {Variant(TDateTime(2.75)), u"01.01.1900 18:00:00"},
        {Variant(TDecimal{0, 12345, 2, true}), u"-123,45"},
        {Variant(TDecimal{0, 100, 2, false}), u"1"},
        {Variant(uint64_t(18446744073709551615ULL)), u"18446744073709551615"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.v.AsString().str(), std::u16string(c.text));
    // VarToStr turns Null into an empty text, whereas the direct conversion throws.
    EXPECT_EQ(VarToStr(Null()).str(), u"");
    EXPECT_THROW(Null().AsString(), EVariantError);
}

TEST_F(VariantTest, DecimalsHonourScaleAndSign) {
    TDecimal d{0, 250, 1, true};  // -25.0
    EXPECT_EQ(Variant(d).AsDouble(), -25.0);
    EXPECT_EQ(Variant(d).AsInt64(), -25);
    // The first field counts units of 2^64. The value suits a double exactly but is too large for
    // a signed 64-bit integer.
    TDecimal big{1, 0, 0, false};  // 2^64
    EXPECT_EQ(Variant(big).AsDouble(), 18446744073709551616.0);
    EXPECT_THROW(Variant(big).AsInt64(), EVariantError);
}

TEST_F(VariantTest, ComparisonTable) {
    struct Case {
        Variant a, b;
        int expected;  // -1, 0, 1
    };
    // An empty variant adopts the other side's kind and equals both 0 and an empty text. Null
    // equals only Null and sorts below the number 0. The largest unsigned value and -1 share the
    // same 64 bits, so they must be compared by value and not by bit pattern.
    const Case cases[] = {
        {Variant(1), Variant(2), -1},
        {Variant(2), Variant(int64_t(2)), 0},
        {Variant(2.5), Variant(2), 1},
        {Variant(u"a"), Variant(u"b"), -1},
        {Variant(u"a"), Variant("a"), 0},
        {Variant(u"B"), Variant(u"a"), -1},  // by code unit, letter case counts
        {Variant(u"10"), Variant(9), 1},     // a text against a number is read as a number
        {Variant(), Variant(0), 0},
        {Variant(), Variant(u""), 0},
        {Null(), Null(), 0},
        {Null(), Variant(0), -1},
        {Variant(0), Null(), 1},
        {Variant(true), Variant(-1), 0},
        {Variant(uint64_t(18446744073709551615ULL)), Variant(-1), 1},
        {Variant(Currency(1.5)), Variant(1.5), 0},
        {Variant(TDateTime(3.0)), Variant(3), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VarCompareValue(c.a, c.b), c.expected) << c.a.AsString().ToUtf8() << " vs " << c.b.AsString().ToUtf8();
        // The operators must agree with VarCompareValue, so each row is checked through them as
        // well.
        EXPECT_EQ(c.a == c.b, c.expected == 0);
        EXPECT_EQ(c.a < c.b, c.expected < 0);
        EXPECT_EQ(c.a > c.b, c.expected > 0);
    }
    // A text that is no number cannot be compared with one, so even a test for equality throws.
    // The cast to void discards the unused result.
    EXPECT_THROW((void)(Variant(u"abc") == Variant(1)), EVariantError);
}

TEST_F(VariantTest, AdditionKeepsTheNarrowestType) {
    EXPECT_EQ(VarType(Variant(1) + Variant(2)), varInteger);
    EXPECT_EQ((Variant(1) + Variant(2)).AsInt(), 3);
    // The sum no longer fits 32 bits, so the result widens to 64 bits instead of wrapping to a
    // negative number.
    Variant overflow = Variant(2147483647) + Variant(1);
    EXPECT_EQ(VarType(overflow), varInt64);
    EXPECT_EQ(overflow.AsInt64(), 2147483648LL);
    EXPECT_EQ(VarType(Variant(1) + Variant(0.5)), varDouble);
    EXPECT_EQ((Variant(u"a") + Variant(u"b")).AsString().str(), u"ab");
    // Null makes the whole sum Null, while an empty variant counts as 0.
    EXPECT_TRUE(VarIsNull(Null() + Variant(1)));
    EXPECT_EQ((Variant() + Variant(4)).AsInt(), 4);
    EXPECT_EQ(VarType(Variant(TDateTime(1.0)) + Variant(1)), varDate);
}

TEST_F(VariantTest, ArraysCopyDeeplyAndCheckBounds) {
    // Bounds come in inclusive pairs, so this array has the elements 1 and 2, which start at zero.
    Variant a = VarArrayCreate({{1, 2}}, varInteger);
    EXPECT_TRUE(VarIsArray(a));
    EXPECT_EQ(VarType(a), varArray | varInteger);
    EXPECT_EQ(VarArrayDimCount(a), 1);
    EXPECT_EQ(a.GetElement(1).AsInt(), 0);
    a.PutElement(Variant(u"7"), 2);  // converted to the element type
    EXPECT_EQ(VarType(a.GetElement(2)), varInteger);
    // The copy has elements of its own: writing 9 into b must leave the 7 in a.
    Variant b = a;
    b.PutElement(Variant(9), 2);
    EXPECT_EQ(a.GetElement(2).AsInt(), 7);
    // Three separate refusals: an index above the high bound, more indexes than dimensions, and a
    // value that is no array.
    EXPECT_THROW(a.GetElement(3), EVariantError);
    EXPECT_THROW(a.GetElement(1, 1), EVariantError);
    EXPECT_THROW(Variant(1).GetElement(0), EVariantError);
    // Arrays compare by their elements, so a and b differ at 7 against 9 and are equal once both
    // hold 7.
    EXPECT_FALSE(a == b);
    b.PutElement(Variant(7), 2);
    EXPECT_TRUE(a == b);
    Variant grid = VarArrayCreate({{0, 1}, {0, 2}}, varVariant);
    grid.PutElement(Variant(u"x"), 1, 2);
    EXPECT_EQ(grid.GetElement(1, 2).AsString().str(), u"x");
    // Dimensions are counted from 1, so 2 names the second pair of bounds, 0 to 2.
    EXPECT_EQ(VarArrayHighBound(grid, 2), 2);
    // Arrays built from a list of values start at 0, which puts the high bound of two elements at
    // 1.
    Variant of = VarArrayOf({Variant(1), Variant(u"b")});
    EXPECT_EQ(VarArrayHighBound(of, 1), 1);
    // A byte ends at 255, so 300 is refused and not cut down to 44.
    EXPECT_THROW(VarAsType(Variant(300), varByte), EVariantError);
}

TEST_F(VariantTest, DatesFromText) {
    // The whole part counts days from 30 December 1899 and the fraction is the share of the day,
    // so 06:00 adds 0.25.
    EXPECT_EQ(Variant(u"24.12.2026").AsDateTime().Val, 46380.0);
    EXPECT_EQ(Variant(u"24.12.2026 06:00").AsDateTime().Val, 46380.25);
    // A day the month does not have is an error; it does not roll over into March.
    EXPECT_THROW(Variant(u"31.02.2026").AsDateTime(), EVariantError);
    EXPECT_THROW(Variant(u"tomorrow").AsDateTime(), EVariantError);
}

}  // namespace
