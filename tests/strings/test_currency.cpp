/*
 * Checks the texts of currency amounts, which are held as 64-bit integers in units of 1/10000, and
 * the 8-bit string variant built from them. The expected texts are written with a comma and
 * adapted to the separator in force, so the same tables serve both separators. Amounts are written
 * and read back exactly, while longer fractions are rounded on reading.
 */
#include <gtest/gtest.h>

#include "baselib/strings/BTL_STR_AStrVariant.h"
#include "platform/vcl/CurrencyText.h"
#include "platform/vcl/Exceptions.h"
#include "support/Separators.h"
#include "support/TempFolder.h"

using testing_support::UnderBothSeparators;

namespace {

// The settings changed by a test stay in a drive C: of its own.
class CurrencyText : public ::testing::Test {
    testing_support::TempFolder folder_;
};

// Texts written with "," stand for the separator in force.
UnicodeString WithSeparator(const char16_t* text, char16_t sep) {
    // Only the first comma is replaced. With a point in force the text must hold a comma, because
    // replace throws when find has no hit; the tables therefore test Pos before calling this.
    UnicodeString s(text);
    return sep == u',' ? s : UnicodeString(s.str().replace(s.str().find(u','), 1, 1, sep));
}

TEST_F(CurrencyText, WritesUpToFourDecimalsWithoutTrailingZeros) {
    UnderBothSeparators([](char16_t sep) {
        struct Case {
            int64_t scaled;
            const char16_t* text;
        };
        // The last four digits of scaled are the decimals: 12345678 is 1234,5678 and -1 is
        // -0,0001. The two INT64 limits would lose digits if the conversion went through a double.
        const Case cases[] = {
            {15000, u"1,5"},   {20000, u"2"},     {-1, u"-0,0001"}, {0, u"0"},
            {12345678, u"1234,5678"}, {-1234500, u"-123,45"},
            {INT64_MAX, u"922337203685477,5807"}, {INT64_MIN, u"-922337203685477,5808"},
        };
        for (const Case& c : cases) {
            UnicodeString expected = UnicodeString(c.text).Pos(u",") ? WithSeparator(c.text, sep) : UnicodeString(c.text);
            EXPECT_EQ(CurrToStr(Currency::FromScaled(c.scaled)), expected) << c.scaled;
            // Every written amount reads back exactly.
            EXPECT_EQ(StrToCurr(expected).Val, c.scaled) << expected;
        }
    });
}

TEST_F(CurrencyText, ReadsFloatTextsRoundedToFourDecimals) {
    UnderBothSeparators([](char16_t sep) {
        struct Case {
            const char16_t* text;
            bool ok;
            int64_t scaled;
        };
        // Ties go to the even neighbour: -0,00005 is half a unit and becomes 0, while 0,00015 is
        // one and a half units and becomes 2. The value 1e30 is refused because its scaled form
        // does not fit into 64 bits.
        const Case cases[] = {
            {u" 12,5 ", true, 125000},  {u"-0,00005", true, 0},     {u"0,00015", true, 2},
            {u"1e2", true, 1000000},    {u"+3", true, 30000},       {u"", false, 0},
            {u"abc", false, 0},         {u"1,2,3", false, 0},       {u"1e30", false, 0},
        };
        for (const Case& c : cases) {
            UnicodeString text = UnicodeString(c.text).Pos(u",") ? WithSeparator(c.text, sep) : UnicodeString(c.text);
            // The preset 77 shows that a failed read leaves the caller's value alone.
            Currency v = Currency::FromScaled(77);
            EXPECT_EQ(TryStrToCurr(text, v), c.ok) << text;
            EXPECT_EQ(v.Val, c.ok ? c.scaled : 77) << text;
            if (!c.ok) {
                EXPECT_THROW(StrToCurr(text), EConvertError) << text;
            }
        }
        // Only the separator in force is a decimal mark.
        EXPECT_THROW(StrToCurr(sep == u'.' ? u"1,5" : u"1.5"), EConvertError);
        // The default is a whole amount, so 4 has the scaled value 40000.
        EXPECT_EQ(StrToCurrDef(u"x", Currency(4)).Val, 40000);
    });
}

TEST_F(CurrencyText, StringVariantOfCurrencyAndVariants) {
    UnderBothSeparators([](char16_t sep) {
        UnicodeString amount = WithSeparator(u"12,34", sep);
        BTL::CAStrVariant c(Currency::FromScaled(123400));
        EXPECT_EQ(c.Text(), AnsiString(amount));
        EXPECT_EQ(static_cast<Currency>(c).Val, 123400);
        EXPECT_THROW(static_cast<void>(static_cast<Currency>(BTL::CAStrVariant("abc"))), EConvertError);
        EXPECT_EQ(BTL::CAStrVariant(Variant(Currency::FromScaled(5000))).Text(), AnsiString(WithSeparator(u"0,5", sep)));
    });
    EXPECT_EQ(BTL::CAStrVariant(Variant(int64_t(-12))).Text(), AnsiString("-12"));
    // The expected literal is split because a hex escape takes in every hex digit that follows,
    // and b is one.
    EXPECT_EQ(BTL::CAStrVariant(Variant(u"\u00E4b")).Text(), AnsiString("\xE4" "b"));
    EXPECT_EQ(BTL::CAStrVariant(Variant()).Text(), AnsiString());
    EXPECT_EQ(BTL::CAStrVariant(Variant::OfType(System::varNull)).Text(), AnsiString());
}

}  // namespace
