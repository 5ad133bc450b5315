/*
 * Checks how BTL turns texts into numbers and numbers into texts, with the stress on borderline
 * and refused input. Most tests walk a table of cases and print the offending text when one fails.
 * Readers with an out parameter get a sentinel in it first, which shows that a refusal leaves the
 * caller's variable alone. Where the regional decimal separator matters, a test runs its body
 * through UnderBothSeparators or holds a comma with ScopedSeparator, so the expected texts do not
 * depend on the machine's settings.
 */
#include <gtest/gtest.h>

#include "baselib/strings/Btl_str_utilitiesw.h"
#include "platform/vcl/Exceptions.h"
#include "platform/win/International.h"
#include "support/Separators.h"

using testing_support::ScopedSeparator;
using testing_support::UnderBothSeparators;

namespace {

TEST(Numbers, StrictIntegerTests) {
    // The two checks differ only for a leading blank: " 42" passes IsInt but not IsIntStrong,
    // while "42 " fails both. 2147483648 is one above the largest int and is refused instead of
    // wrapping to a negative number.
    struct Case {
        const char16_t* text;
        bool isInt;
        bool isIntStrong;
    };
    const Case cases[] = {
        {u"42", true, true},           {u" 42", true, false},       {u"42 ", false, false},
        {u"x1F", false, false},        {u"$1F", true, true},        {u"0x1F", true, true},
        {u"", false, false},           {u"2147483648", false, false}, {u"-2147483648", true, true},
        {u"2147483647", true, true},   {u"+7", true, true},         {u"1.5", false, false},
        {u" x1", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BTL::IsInt(c.text), c.isInt) << UnicodeString(c.text);
        EXPECT_EQ(BTL::IsIntStrong(c.text), c.isIntStrong) << UnicodeString(c.text);
    }
}

TEST(Numbers, LenientIntegerReaders) {
    struct Case {
        const char16_t* text;
        bool ok;
        int value;
    };
    // ToInt reads the number at the start and ignores what follows, so "1.5" gives 1. A sign must
    // stand directly before its digit, hence "- 1" is refused. Values out of range still succeed
    // and are clamped to the nearest int limit. The lower limit is written as a difference because
    // 2147483648 is no int literal.
    const Case cases[] = {
        {u"  -12abc", true, -12}, {u"12 apples", true, 12}, {u"1.5", true, 1},     {u"- 1", false, 0},
        {u"", false, 0},          {u"abc", false, 0},       {u"+7", true, 7},      {u"\t9", true, 9},
        {u"99999999999", true, 2147483647},                 {u"-99999999999", true, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        int v = 555;
        EXPECT_EQ(BTL::ToInt(c.text, v), c.ok) << UnicodeString(c.text);
        EXPECT_EQ(v, c.ok ? c.value : 555) << UnicodeString(c.text);
    }
    // A negative text is refused and u keeps its 3, whereas a value too large is clamped:
    // 4294967296 is one above the limit and gives 4294967295.
    unsigned u = 3;
    EXPECT_FALSE(BTL::StrToUInt(u"-1", u));
    EXPECT_EQ(u, 3u);
    EXPECT_TRUE(BTL::StrToUInt(u"4294967296", u));
    EXPECT_EQ(u, 4294967295u);
    uint64_t u64 = 0;
    EXPECT_TRUE(BTL::StrToUInt64(u"18446744073709551615x", u64));
    EXPECT_EQ(u64, UINT64_MAX);
    // This reader takes no plus sign, unlike ToInt above, so the default 9 comes back.
    EXPECT_EQ(BTL::StrToUInt64Def(u"+1", 9), 9u);
    EXPECT_EQ(BTL::StrToInt64(u"12x"), 12);
    EXPECT_EQ(BTL::StrToInt64Def(u"x", -3), -3);
    EXPECT_TRUE(BTL::IsIntType(u" 5000000000"));
    // A plain try block is used because the message is compared too; FAIL() covers the case that
    // nothing is thrown.
    try {
        BTL::StrToInt64(u"x");
        FAIL();
    } catch (const EVariantError& e) {
        EXPECT_EQ(e.Message, u"'x' to int64 conversion error");
    }
}

TEST(Numbers, HexReader) {
    struct Case {
        const char16_t* text;
        bool ok;
        int value;
    };
    // "FFFFFFFF" fills all 32 bits, which read as a signed int are -1. "0xzz" counts as a success
    // with value 0, while "zz" has no digit at all and is refused.
    const Case cases[] = {{u"ff", true, 255}, {u" 0x1F ", true, 31}, {u"1fzz", true, 31}, {u"zz", false, 0},
                          {u"-a", true, -10}, {u"0xzz", true, 0},    {u"FFFFFFFF", true, -1}};
    for (const Case& c : cases) {
        int v = 77;
        EXPECT_EQ(BTL::HexToInt(c.text, v), c.ok) << UnicodeString(c.text);
        EXPECT_EQ(v, c.ok ? c.value : 77) << UnicodeString(c.text);
        // The overload without an out parameter cannot report a refusal; it returns 0, which is
        // why the refused case carries the value 0.
        EXPECT_EQ(BTL::HexToInt(c.text), c.value) << UnicodeString(c.text);
    }
}

TEST(Numbers, FloatReadersTakePointOrComma) {
    UnderBothSeparators([](char16_t sep) {
        struct Case {
            const char16_t* text;
            bool ok;
            double value;
        };
        // A single point or comma is the decimal separator whichever is in force. Grouping is not
        // understood: "1.234,5" and "1.000.000" are refused, not read as thousands.
        const Case cases[] = {
            {u"1.5", true, 1.5},    {u"1,5", true, 1.5},     {u" 2e3 ", true, 2000}, {u"1.234,5", false, 0},
            {u"1,234.5", false, 0}, {u"3,25", true, 3.25},   {u"abc", false, 0},     {u"", false, 0},
            {u"-.5", true, -0.5},   {u"1.000.000", false, 0},
        };
        for (const Case& c : cases) {
            double v = 9;
            EXPECT_EQ(BTL::IsDouble(c.text), c.ok) << UnicodeString(c.text) << " sep " << char(sep);
            EXPECT_EQ(BTL::ToDouble(c.text, v), c.ok) << UnicodeString(c.text);
            EXPECT_DOUBLE_EQ(v, c.ok ? c.value : 9);
            EXPECT_DOUBLE_EQ(static_cast<double>(BTL::ToDoubleDef(c.text, 7.5)), c.ok ? c.value : 7.5);
            EXPECT_DOUBLE_EQ(static_cast<double>(BTL::ToDoubleDef(UnicodeString(c.text).c_str(), 7.5)),
                             c.ok ? c.value : 7.5);
        }
        EXPECT_THROW(BTL::ToDouble(UnicodeString(u"abc")), EConvertError);
        EXPECT_DOUBLE_EQ(static_cast<double>(BTL::ToDouble(UnicodeString(u"1,25"))), 1.25);
        // The result follows the setting: "1,5" stays as it is under a comma and becomes "1.5"
        // under a point. The next two calls replace just the first separator found and leave the
        // later one.
        EXPECT_EQ(BTL::AdaptDecimalSeparator(u"1,5"), UnicodeString(u"1") + UnicodeString(sep) + u"5");
        EXPECT_EQ(BTL::SetDecimalSeparator(u"1.5,0", u'#'), u"1#5,0");
        EXPECT_EQ(BTL::SetSqlDecimalSeparator(u"1,5,0"), u"1.5,0");
    });
}

TEST(Numbers, TimeOfDayAwareReader) {
    ScopedSeparator guard(u',');
    // A time is read as a fraction of a day, so 06:00 is 6 / 24 = 0.25. A text without a colon is
    // read as an ordinary number, and an hour of 25 raises the conversion error.
    EXPECT_DOUBLE_EQ(static_cast<double>(BTL::ToDoubleEx(u"06:00")), 0.25);
    EXPECT_DOUBLE_EQ(static_cast<double>(BTL::ToDoubleEx(u" 12:00 ")), 0.5);
    EXPECT_DOUBLE_EQ(static_cast<double>(BTL::ToDoubleEx(u"2.5")), 2.5);
    EXPECT_THROW(BTL::ToDoubleEx(u"25:00"), EConvertError);
}

TEST(Numbers, WritingIntegers) {
    ScopedSeparator guard(u',');  // thousands separator "."
    EXPECT_EQ(BTL::FormatInt(u"000000000", 42), u"000000042");
    // The comma in the pattern only asks for grouping; the character written is the thousands
    // separator in force, here a point.
    EXPECT_EQ(BTL::FormatInt64(u"#,##0", 1234567), u"1.234.567");
    EXPECT_EQ(BTL::FormatInt64(u"0", INT64_MIN), u"-9223372036854775808");
    struct Fill {
        int n, max;
        const char16_t* text;
    };
    // The width is the number of digits in max: 100 has three, so 7 becomes "007". The minus sign
    // comes on top of that width, longer numbers are not cut, and a max of zero or below means no
    // padding.
    const Fill fills[] = {{7, 100, u"007"},       {-7, 100, u"-007"}, {1234, 99, u"1234"},
                          {5, 0, u"5"},           {5, -3, u"5"},      {3, 99999999, u"00000003"},
                          {12, 16777217, u"00000012"}};
    for (const Fill& f : fills) EXPECT_EQ(BTL::FillNumberLeftW(f.n, f.max), f.text) << f.max;
    // The length of the placeholder sets the padding. Without a placeholder in the text the number
    // is appended unpadded.
    EXPECT_EQ(BTL::InsertNumber(u"Test ###", u"###", 5), u"Test 005");
    EXPECT_EQ(BTL::InsertNumber(u"Test", u"###", 5), u"Test5");
}

TEST(Numbers, NormalisingNumberTexts) {
    UnderBothSeparators([](char16_t sep) {
        // Puts the separator in force in place of each point, so one table of expected texts
        // serves both runs.
        auto s = [sep](const char16_t* t) {
            std::u16string r(t);
            for (auto& c : r)
                if (c == u'.') c = sep;
            return UnicodeString(r);
        };
        struct Case {
            const char16_t* in;
            const char16_t* out;  // "." = the separator in force
            int precision, digits;
        };
        // Precision and digits describe the trimmed text: "007.500" becomes 7.5 with precision 2
        // and one decimal. A minus sign adds one to the precision, so -0.5 has 3. A text without a
        // separator keeps its leading zeros.
        const Case cases[] = {{u"007.500", u"7.5", 2, 1}, {u",5", u"0.5", 2, 1}, {u"5.", u"5.0", 2, 1},
                              {u"0.0", u"0.0", 2, 1},     {u"-0.50", u"-0.5", 3, 1}, {u"007", u"007", 3, 0},
                              {u"3,2500", u"3.25", 3, 2}, {u" 1.5 ", u"1.5", 2, 1}};
        for (const Case& c : cases) {
            EXPECT_EQ(BTL::TrimFloat(c.in), s(c.out)) << UnicodeString(c.in);
            int p = 0, d = 0;
            BTL::GetFloatFormat(c.in, p, d);
            EXPECT_EQ(p, c.precision) << UnicodeString(c.in);
            EXPECT_EQ(d, c.digits) << UnicodeString(c.in);
        }
        // GetPrefix returns just the first character of "<=", while ClearPrefix removes the whole
        // prefix, a minus sign included. A leading decimal separator belongs to the number and is
        // no prefix.
        EXPECT_EQ(BTL::GetPrefix(u"<=5"), u'<');
        EXPECT_EQ(BTL::GetPrefix(u" 5"), 0);
        EXPECT_EQ(BTL::GetPrefix(s(u".5")), 0);
        EXPECT_EQ(BTL::GetPrefix(u""), 0);
        EXPECT_EQ(BTL::ClearPrefix(u"<=5"), u"5");
        EXPECT_EQ(BTL::ClearPrefix(u"-5"), u"5");
        EXPECT_EQ(BTL::ClearPrefix(s(u">.5")), s(u".5"));
    });
}

}  // namespace
