/*
 * Pins down the string rules that callers rely on: positions that start at 1, edits that clamp or
 * do nothing when out of range, case mapping, number parsing, and conversion between UTF-16 and
 * the 8-bit code page. Each test builds its own strings, so the order of the tests does not
 * matter.
 */
#include <gtest/gtest.h>

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/UnicodeString.h"

namespace {

TEST(UnicodeString, PiecesUseOneBasedPositionsAndClamp) {
    UnicodeString s(u"Hello World");
    EXPECT_EQ(s.SubString(1, 5), u"Hello");
    EXPECT_EQ(s.SubString(7, 100), u"World");
    // Start 0 and length 3 cover positions 0, 1 and 2, of which 1 and 2 exist: He. In the same way
    // -2 and length 4 cover -2 to 1, which leaves H.
    EXPECT_EQ(s.SubString(0, 3), u"He");   // start below 1 counts from 1
    EXPECT_EQ(s.SubString(-2, 4), u"H");
    EXPECT_EQ(s.SubString(12, 1), u"");
    EXPECT_EQ(s.SubString(3, 0), u"");
    EXPECT_EQ(s.Pos(u"o"), 5);
    EXPECT_EQ(s.Pos(u"o", 6), 8);
    EXPECT_EQ(s.Pos(u"x"), 0);
    EXPECT_EQ(s.Pos(u""), 0);
    EXPECT_EQ(UnicodeString(u"C:\\a\\b.txt").LastDelimiter(u"\\:"), 5);
    EXPECT_EQ(UnicodeString(u"abc").LastDelimiter(u"\\"), 0);
    EXPECT_EQ(s[1], u'H');
    EXPECT_THROW(s[0], ERangeError);
    // The text has 11 characters, so 12 is the first position past its end.
    EXPECT_THROW(s[12], ERangeError);
    UnicodeString e;
    ASSERT_NE(e.c_str(), nullptr);
    EXPECT_EQ(e.c_str()[0], u'\0');
}

TEST(UnicodeString, EditsInPlace) {
    UnicodeString s(u"abcdef");
    s.Delete(2, 2);
    EXPECT_EQ(s, u"adef");
    s.Insert(u"XY", 2);
    EXPECT_EQ(s, u"aXYdef");
    s.Insert(u"!", 100);
    EXPECT_EQ(s, u"aXYdef!");
    s.Delete(0, 3);  // out of range: unchanged
    EXPECT_EQ(s, u"aXYdef!");
    s.SetLength(2);
    EXPECT_EQ(s, u"aX");
}

TEST(UnicodeString, CaseAndBlanks) {
    // The sharp s has no single capital character in this mapping and stays as it is.
    EXPECT_EQ(UnicodeString(u"stra\u00DFe \u00E4\u00F6\u00FC").UpperCase(), u"STRA\u00DFE \u00C4\u00D6\u00DC");
    EXPECT_EQ(UnicodeString(u"\u00C4BC \u0178").LowerCase(), u"\u00E4bc \u00FF");
    EXPECT_EQ(UnicodeString(u"\u0161\u017E").UpperCase(), u"\u0160\u017D");
    EXPECT_EQ(UnicodeString(u" \t x y \r\n").Trim(), u"x y");
    EXPECT_EQ(UnicodeString(u"  x ").TrimLeft(), u"x ");
    EXPECT_EQ(UnicodeString(u"  x ").TrimRight(), u"  x");
    EXPECT_EQ(UnicodeString(u"abc").CompareIC(u"ABC"), 0);
    // By code value B (0x42) comes before a (0x61); an alphabetical order would put it after.
    EXPECT_LT(UnicodeString(u"B").Compare(u"a"), 0);  // ordinal
}

struct IntCase {
    const char16_t* text;
    bool ok;
    int value;
};

TEST(UnicodeString, IntegerTextRules) {
    const IntCase cases[] = {
        {u"42", true, 42},          {u"-17", true, -17},        {u"+5", true, 5},
        {u"  12", true, 12},        {u"12 ", false, 0},         {u"", false, 0},
        {u"-", false, 0},           {u"$1F", true, 31},         {u"0x1f", true, 31},
        {u"x10", true, 16},         {u"X10", true, 16},         {u"-$10", true, -16},
        {u"2147483647", true, 2147483647}, {u"-2147483648", true, -2147483647 - 1},
        {u"2147483648", false, 0},  {u"$FFFFFFFF", true, -1},   {u"$100000000", false, 0},
        {u"1.5", false, 0},         {u"\t1", false, 0},         {u"$", false, 0},
    };
    for (const auto& c : cases) {
        UnicodeString t(c.text);
        // The fallback -999 is the value of no case, so a refused text cannot be mistaken for a
        // parsed one. Hexadecimal may fill all 32 bits, so $FFFFFFFF gives -1, while decimal
        // 2147483648 is refused.
        EXPECT_EQ(t.ToIntDef(-999), c.ok ? c.value : -999) << t;
        if (c.ok) {
            EXPECT_EQ(t.ToInt(), c.value) << t;
        } else {
            EXPECT_THROW(t.ToInt(), EConvertError) << t;
        }
    }
}

TEST(AnsiString, ConvertsThroughTheCodePage) {
    UnicodeString u(u"\u20AC 5 \u4E2D");
    AnsiString a(u);
    // The euro sign becomes the single byte 0x80; the Chinese character has no place in the code
    // page and turns into a question mark for good.
    EXPECT_EQ(a.str(), "\x80 5 ?");
    EXPECT_EQ(UnicodeString(a), u"\u20AC 5 ?");
    // The literals are split because b and c are hex digits and would otherwise be read as part of
    // the escape.
    EXPECT_EQ(AnsiString("\xE4" "bc").UpperCase().str(), "\xC4" "BC");
    EXPECT_EQ(AnsiString("  hi ").Trim(), "hi");
    EXPECT_EQ(AnsiString("abc").SubString(2, 5), "bc");
    EXPECT_EQ(AnsiString("a.b.c").LastDelimiter("."), 4);
    EXPECT_EQ(UnicodeString("\xFC"), u"\u00FC");  // 8-bit literals are taken as the code page
}

}  // namespace
