/*
 * Checks the UTL text helpers in their narrow and char16_t overloads: number reading, digit tests,
 * comparisons, searches and word extraction. Each test feeds literals straight to the functions
 * and shares no fixture. Many helpers report success by their return value and write results
 * through reference arguments, and some of these are checked after a failed call too.
 */
#include <gtest/gtest.h>

#include <memory>

#include "baselib/strings/Utl_str_utilitiesa.h"
#include "baselib/strings/Utl_str_utilitiesw.h"

namespace {

TEST(Utl, NumberReadersBothWidths) {
    long v = 0;
    EXPECT_TRUE(UTL::GetLong("42", v));
    EXPECT_EQ(v, 42);
    EXPECT_TRUE(UTL::GetLong(u" -42", v));
    EXPECT_EQ(v, -42);
    v = 0;
    EXPECT_FALSE(UTL::GetLong("42 ", v));
    EXPECT_EQ(v, 42);  // the value read so far is kept
    EXPECT_FALSE(UTL::GetLong("", v));
    // The cast selects the narrow overload; a bare nullptr would fit both widths and not compile.
    EXPECT_FALSE(UTL::GetLong(static_cast<const char*>(nullptr), v));
    EXPECT_FALSE(UTL::GetLong(u"4\u00B2", v));
    double d = 0;
    EXPECT_TRUE(UTL::GetDouble("1.5", d));
    EXPECT_DOUBLE_EQ(d, 1.5);
    EXPECT_FALSE(UTL::GetDouble(u"1,5", d));
    EXPECT_EQ(UTL::ToInt("12abc"), 12);
    EXPECT_EQ(UTL::ToInt(u"abc"), 0);
    // The comparison is exact, so the expected value goes through float as well: 0.1f widened
    // differs from 0.1L.
    EXPECT_EQ(UTL::ToFloat("0.1"), static_cast<long double>(0.1f));
    EXPECT_EQ(UTL::ToFloat(static_cast<const char16_t*>(nullptr)), 0);
}

TEST(Utl, DigitStringsAndComparisons) {
    EXPECT_TRUE(UTL::IsDigitString("+", true, false));
    EXPECT_TRUE(UTL::IsDigitString(u" 12 ", false, true));
    EXPECT_FALSE(UTL::IsDigitString(" 12", false, false));
    EXPECT_FALSE(UTL::IsDigitString(u"1a", true, true));
    EXPECT_TRUE(UTL::IsDigitString("   ", true, true));
    EXPECT_FALSE(UTL::IsDigitString("", true, true));
    const char* null = nullptr;
    EXPECT_TRUE(UTL::IsEqual(null, null));
    EXPECT_TRUE(UTL::IsLess(null, null));
    EXPECT_FALSE(UTL::IsLess("a", null));
    EXPECT_TRUE(UTL::IsIEqual("ABC", "abd", 2));
    EXPECT_FALSE(UTL::IsIEqual(u"ABC", u"abd", 3));
    EXPECT_TRUE(UTL::IsEqual("abc", "abd", 2));
    EXPECT_FALSE(UTL::IsEqual(u"abc", u"ab"));
    EXPECT_TRUE(UTL::IsLess("ab", "abc"));
    EXPECT_TRUE(UTL::IsLess("a", "\xE4"));  // unsigned codes
    EXPECT_FALSE(UTL::IsLess(u"abc", u"abd", 2));
}

TEST(Utl, FindingAndWords) {
    // The search starts at index 3, but the answer counts from the start of the text: 5, not 2.
    EXPECT_EQ(UTL::find_first_of('c', "abcabc", 3), 5);
    EXPECT_EQ(UTL::find_first_not_of(u'a', u"aaa", 0), -1);
    EXPECT_EQ(UTL::find_first_of2('x', 'b', "abc", 0), 1);
    EXPECT_EQ(UTL::find_first_of(u'a', u"abc", 3), -1);
    EXPECT_EQ(UTL::find_first_of('a', static_cast<const char*>(nullptr), 0), -1);
    int pos = 0, len = 0;
    EXPECT_TRUE(UTL::FindSQLParam("x = :a", pos, len));
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(len, 2);
    // A colon followed by digits counts as a parameter too, so this time matches at 2 with length
    // 3.
    EXPECT_TRUE(UTL::FindSQLParam(u"12:30", pos, len));
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(len, 3);
    EXPECT_FALSE(UTL::FindSQLParam("a::b", pos, len));
    std::unique_ptr<char[]> dup(UTL::strnewdup("ab", 10));
    EXPECT_STREQ(dup.get(), "ab");
    std::unique_ptr<char[]> empty(UTL::strnewdup(static_cast<const char*>(nullptr), 0));
    EXPECT_EQ(empty[0], '\0');
    unsigned p = 0, l = 0;
    EXPECT_TRUE(UTL::GetWord("  _x1 y", p, l));
    EXPECT_EQ(p, 2u);
    EXPECT_EQ(l, 3u);
    // The widths differ on the underscore: the narrow word begins with it, the wide one begins at
    // x.
    EXPECT_TRUE(UTL::GetWord(u"  _x1 y", p, l));
    EXPECT_EQ(p, 3u);
    EXPECT_EQ(l, 2u);
    EXPECT_FALSE(UTL::GetWord("12 ", p, l));
    EXPECT_EQ(p, 3u);
    EXPECT_EQ(l, 0u);
    // The span runs from the first word to the last one found: "alpha, beta" is 5 + 2 + 4 = 11
    // characters.
    EXPECT_EQ(UTL::GetWords("alpha, beta gamma", 2, p, l), 2);
    EXPECT_EQ(p, 0u);
    EXPECT_EQ(l, 11u);
    EXPECT_EQ(UTL::GetWords(u"alpha", 3, p, l), 1);
    EXPECT_EQ(UTL::GetWords(u"", 3, p, l), 0);
}

}  // namespace
