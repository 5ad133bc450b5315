/*
 * Checks the helpers that classify, compare and convert variants, write them as SQL literals and
 * guess a type from text. Conversions come in variants that report failure by a bool, by a default
 * or by an exception, and the tables pin which source types each target accepts. The regional
 * decimal comma affects the text conversions but must not reach the SQL literals, so the fixture
 * restores the settings around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "baselib/values/BTL_VARI_Utilities.h"
#include "platform/vcl/Exceptions.h"
#include "platform/win/International.h"

namespace {

using namespace System;

class VariantUtilities : public ::testing::Test {
protected:
    void SetUp() override { ResetRegionalSettings(); }
    void TearDown() override { ResetRegionalSettings(); }
};

TEST_F(VariantUtilities, KindTests) {
    EXPECT_TRUE(BTL::IsNullOrEmpty(Variant()));
    EXPECT_TRUE(BTL::IsNullOrEmpty(Null()));
    // An array is not null itself, even if its only element is.
    EXPECT_FALSE(BTL::IsNullOrEmpty(VarArrayCreate({{0, 0}}, varNull)));
    EXPECT_TRUE(BTL::IsIntType(Variant(int64_t(5))));
    // Leading blanks and trailing words are tolerated: text counts as an integer if it begins with
    // one.
    EXPECT_TRUE(BTL::IsIntType(Variant(u" 12 apples")));
    EXPECT_FALSE(BTL::IsIntType(Variant(1.5)));
    EXPECT_TRUE(BTL::IsFloatType(Variant(u"1.5")));
    EXPECT_FALSE(BTL::IsFloatType(Variant(true)));
    EXPECT_TRUE(BTL::IsStringType(Variant("a")));
}

TEST_F(VariantUtilities, CompareAndAreEqual) {
    // Null sorts lowest, below both Empty and real values.
    EXPECT_EQ(BTL::Compare(Variant(), Null()), 1);
    EXPECT_EQ(BTL::Compare(Null(), Null()), 0);
    EXPECT_EQ(BTL::Compare(Null(), Variant(1)), -1);
    EXPECT_EQ(BTL::Compare(Variant(2), Variant(1)), 1);
    EXPECT_EQ(BTL::Compare(Variant(u"a"), Variant(u"b")), -1);
    Variant a = VarArrayOf({Variant(1), Variant(2)});
    Variant b = VarArrayOf({Variant(1), Variant(3)});
    EXPECT_FALSE(BTL::AreEqual(a, b));
    EXPECT_TRUE(BTL::AreEqual(a, VarArrayOf({Variant(1), Variant(2)})));
    // Holds the same values as a, but with bounds 1 to 2 instead of 0 to 1, and differing bounds
    // make arrays unequal.
    Variant shifted = VarArrayCreate({{1, 2}}, varVariant);
    shifted.PutElement(Variant(1), 1);
    shifted.PutElement(Variant(2), 2);
    EXPECT_FALSE(BTL::AreEqual(a, shifted));
    EXPECT_TRUE(BTL::AreEqual(a, a));
}

TEST_F(VariantUtilities, ConversionTable) {
    // 12345 with two decimal places and the sign set.
    TDecimal dec{0, 12345, 2, true};  // -123.45
    struct Case {
        Variant v;
        const char* toInt;     // "fail" or the value
        const char* toDouble;  // "fail" or the value
        const char* toStr;     // "fail" or the text
    };
    // Each target accepts its own set of types, so a row may fail in one column only. "12 apples"
    // gives 12 as an integer because leading digits are enough, but a double needs the whole text.
    // 4294967297 is 2^32 + 1, and its low 32 bits give 1. The double column is printed with six
    // significant digits, so 46380.75 appears as 46380.8.
    const Case cases[] = {
        {Variant(), "0", "fail", "fail"},
        {Null(), "0", "fail", "fail"},
        {Variant(int16_t(-3)), "-3", "-3", "-3"},
        {Variant(2.5), "2", "2.5", "2,5"},
        {Variant(TDateTime(46380.75)), "fail", "46380.8", "24.12.2026"},
        {Variant(true), "-1", "-1", "fail"},
        {Variant(uint8_t(7)), "7", "7", "fail"},
        {Variant(uint32_t(7)), "7", "fail", "fail"},
        {Variant(int64_t(4294967297LL)), "1", "4.29497e+09", "4294967297"},
        {Variant(dec), "-123", "-123.45", "-123"},
        {Variant(u"12 apples"), "12", "fail", "12 apples"},
        {Variant(u"1,5"), "1", "1.5", "1,5"},
        {Variant(int8_t(1)), "fail", "fail", "fail"},
    };
    for (const Case& c : cases) {
        int i = 99;
        double d = 0;
        UnicodeString s;
        std::string gotInt = BTL::ToInt(c.v, i) ? std::to_string(i) : "fail";
        // Preset to the failure text and overwritten only if the conversion succeeds.
        char buf[32] = "fail";
        if (BTL::VarToDouble(c.v, d)) std::snprintf(buf, sizeof buf, "%g", d);
        std::string gotStr = BTL::VarToStr(c.v, s) ? s.ToUtf8() : "fail";
        EXPECT_EQ(gotInt, c.toInt) << VarType(c.v);
        EXPECT_EQ(std::string(buf), c.toDouble) << VarType(c.v);
        EXPECT_EQ(gotStr, c.toStr) << VarType(c.v);
    }
    // With no default and no bool result, an unsupported type can only be reported by throwing.
    EXPECT_THROW(BTL::ToInt(Variant(TDateTime(1.0))), EConvertError);
    EXPECT_EQ(BTL::ToInt64(Variant(u"99999999999")), 99999999999LL);
    EXPECT_EQ(BTL::ToIntDef(Variant(u"x"), 7), 7);
    EXPECT_TRUE(BTL::ToBoolDef(Variant(u"5"), false));
    // Currency holds ten-thousandths, so 2,25 is stored as 22500.
    EXPECT_EQ(BTL::VarToCurrencyDef(Variant(u"2,25"), Currency(0)).Val, 22500);
    EXPECT_EQ(BTL::VarToCurrencyDef(Variant(3), Currency(0)).Val, 30000);
    TDateTime dt;
    EXPECT_FALSE(BTL::VarToDateTime(Variant(u"no date"), dt));
    EXPECT_TRUE(BTL::VarToDateTime(Variant(u"24.12.2026"), dt));
    EXPECT_EQ(dt.Val, 46380.0);
    // Text that is no date but a number is taken as a day count, here two and a half days.
    EXPECT_TRUE(BTL::VarToDateTime(Variant(u"2,5"), dt));
    EXPECT_EQ(dt.Val, 2.5);
    EXPECT_EQ(BTL::ToStrDef(Null(), u"?").str(), u"?");
}

TEST_F(VariantUtilities, SqlLiterals) {
    struct Case {
        Variant v;
        const char16_t* literal;
        bool ok;
    };
    // The time of day is dropped, and months and days have no leading zeros: day 2 is 1900-1-1. A
    // bool has no literal and fails, whereas Null and Empty both become NULL.
    const Case cases[] = {
        {Variant(u"O'Brien"), u"'O''Brien'", true},
        {Null(), u"NULL", true},
        {Variant(), u"NULL", true},
        {Variant(true), u"", false},
        {Variant(42), u"42", true},
        {Variant(int64_t(-5)), u"-5", true},
        {Variant(2.5), u"2.5", true},
        {Variant(TDateTime(46380.5)), u"'2026-12-24'", true},
        {Variant(TDateTime(2.0)), u"'1900-1-1'", true},
    };
    for (const Case& c : cases) {
        // Starts with old text to show that a failed call clears the result instead of leaving it.
        UnicodeString s = u"old";
        EXPECT_EQ(BTL::VarToSqlValue(c.v, s), c.ok);
        EXPECT_EQ(s.str(), std::u16string(c.literal));
        EXPECT_EQ(BTL::VarToSqlValue(c.v).str(), std::u16string(c.literal));
    }
}

TEST_F(VariantUtilities, BytesSumsAndBestVariants) {
    Variant bytes = BTL::BytesToVar({1, 2, 255});
    EXPECT_EQ(VarType(bytes), varArray | varByte);
    EXPECT_EQ(BTL::VarToBytes(bytes), (DynamicArray<unsigned char>{1, 2, 255}));
    // No bytes become Null, not an empty array. In the other direction, two-dimensional arrays and
    // plain values give no bytes.
    EXPECT_TRUE(VarIsNull(BTL::BytesToVar({})));
    EXPECT_TRUE(BTL::VarToBytes(VarArrayCreate({{0, 1}, {0, 1}}, varByte)).empty());
    EXPECT_TRUE(BTL::VarToBytes(Variant(1)).empty());

    EXPECT_EQ(BTL::ForEeachVar_Sum(VarArrayOf({Variant(5)})).AsInt(), 5);
    EXPECT_EQ(BTL::ForEeachVar_Sum(VarArrayOf({})).AsInt(), 0);
    // The bounds start at 1, so the sum must follow the array's real bounds to reach 1 + 2 + 3 =
    // 6. A value that is no array is returned unchanged.
    Variant three = VarArrayCreate({{1, 3}}, varInteger);
    for (int i = 1; i <= 3; ++i) three.PutElement(Variant(i), i);
    EXPECT_EQ(BTL::ForEeachVar_Sum(three).AsInt(), 6);
    EXPECT_EQ(BTL::ForEeachVar_Sum(Variant(u"x")).AsString().str(), u"x");

    EXPECT_EQ(VarType(BTL::StringToBestVariant(u"12")), varInteger);
    EXPECT_EQ(VarType(BTL::StringToBestVariant(u"12345678901")), varDouble);  // no 32-bit integer: read as a float
    EXPECT_EQ(VarType(BTL::StringToBestVariant(u"$1F")), varInteger);
    // A leading $ marks hexadecimal: 1F is 16 + 15 = 31.
    EXPECT_EQ(BTL::StringToBestVariant(u"$1F").AsInt(), 31);
    EXPECT_EQ(VarType(BTL::StringToBestVariant(u"1.5")), varDouble);
    EXPECT_TRUE(VarIsNull(BTL::StringToBestVariant(u"")));
    EXPECT_EQ(VarType(BTL::StringToBestVariant(u"abc")), varUString);
    // The property words are case-sensitive, so "True" stays text while "true" becomes 1.
    EXPECT_EQ(VarType(BTL::StringToBestPropertyValue(u"True")), varUString);
    EXPECT_EQ(BTL::StringToBestPropertyValue(u"true").AsInt(), 1);
    EXPECT_EQ(BTL::StringToBestPropertyValue(u"false").AsInt(), 0);
    EXPECT_TRUE(VarIsNull(BTL::StringToBestPropertyValue(u"null")));
    EXPECT_EQ(BTL::ToPropertyIntDef(Variant(u"true"), 7), 1);
    EXPECT_EQ(BTL::ToPropertyIntDef(Variant(u"abc"), 7), 7);
    // The 64-bit type is kept even though 3 would fit in a smaller one.
    EXPECT_EQ(VarType(BTL::ToVariant(int64_t(3))), varInt64);
}

}  // namespace
