/*
 * Checks the functions that search, cut, build and replace parts of wide strings, and the tables
 * that say which characters form a word. Positions count from 1, and 0 means not found. Several
 * functions change the string passed to them as well as returning a result, so many checks reuse
 * one variable and depend on the order of the statements. Much of the input is borderline: empty
 * search texts, positions outside the string, missing delimiters.
 */
#include <gtest/gtest.h>

#include "baselib/strings/Btl_str_utilitiesw.h"
#include "baselib/strings/Utl_str_utilitiesa.h"
#include "baselib/strings/Utl_str_utilitiesw.h"

namespace {

TEST(WordTables, MembersOfBothWidths) {
    // "first" tells whether a character may begin a word, "rest" whether it may continue one.
    // Among these cases only the digit differs: it may continue a word but not begin it. The 8-bit
    // and the wide tables must agree on each code listed.
    struct Case {
        unsigned code;
        bool first, rest;
    };
    const Case cases[] = {{'_', true, true},  {'a', true, true},   {'Z', true, true},   {'5', false, true},
                          {' ', false, false}, {'-', false, false}, {'.', false, false}, {0xC0, true, true},
                          {0xFF, true, true},  {0xF7, false, false}, {0xBF, false, false}, {0x8E, true, true},
                          {0x9E, true, true},  {0x9F, true, true},  {0x80, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(UTL::GetWordCharsA()[c.code] != 0, c.first) << c.code;
        EXPECT_EQ(UTL::GetWordChars2A()[c.code] != 0, c.rest) << c.code;
        EXPECT_EQ(UTL::GetWordCharsW()[c.code] != 0, c.first) << c.code;
        EXPECT_EQ(UTL::GetWordChars2W()[c.code] != 0, c.rest) << c.code;
    }
    EXPECT_EQ(UTL::GetWordCharsA(), UTL::GetWordCharsA());
    EXPECT_FALSE(UTL::IsWordChar(UTL::GetWordChars2W(), u'\u03B1'));  // above 255
}

TEST(Substrings, Searching) {
    // Pos_N2 finds the first mark that is not doubled. In "a&&b&c" the pair at 2 and 3 is skipped
    // and 5 is returned; in "&&&x" the first two form a pair and the third stands alone.
    EXPECT_EQ(BTL::Pos_N2(u"Save && Exit", u'&'), 0);
    EXPECT_EQ(BTL::Pos_N2(u"&Save", u'&'), 1);
    EXPECT_EQ(BTL::Pos_N2(u"a&&b&c", u'&'), 5);
    EXPECT_EQ(BTL::Pos_N2(u"&&&x", u'&'), 3);
    // The last argument limits the search from the right, and -1 means no limit. The text occurs
    // at 2 and 5: a limit of 4 leaves out the one at 5 and gives 2, and a limit of 2 gives 0,
    // since that occurrence covers 2 and 3.
    EXPECT_EQ(BTL::RPos(u"abcabc", u"bc", -1), 5);
    EXPECT_EQ(BTL::RPos(u"abcabc", u"bc", 4), 2);
    EXPECT_EQ(BTL::RPos(u"abcabc", u"bc", 2), 0);
    EXPECT_EQ(BTL::RPos(u"abc", u"", -1), 0);
    EXPECT_EQ(BTL::RIPos(u"ABCabc", u"bC", 4), 2);
    // The result is the position where the ending starts, not a yes or no: ".txt" starts at 5. An
    // ending longer than the text gives 0.
    EXPECT_EQ(BTL::EndsWith(u"file.txt", u".TXT"), 0);
    EXPECT_EQ(BTL::IEndsWith(u"file.txt", u".TXT"), 5);
    EXPECT_EQ(BTL::EndsWith(u"abab", u"ab"), 3);
    EXPECT_EQ(BTL::EndsWith(u"ab", u"abab"), 0);
    EXPECT_EQ(BTL::CharRPos(u"a/b/c", u'/', -1), 4);
    EXPECT_EQ(BTL::CharRPos(u"a/b/c", u'/', 3), 2);
    // The last argument is the position to compare at. Position 0 is answered with false, while an
    // empty text matches even at 9, past the end of three characters.
    EXPECT_TRUE(BTL::BeginsWith(u"abc", u"bc", 2));
    EXPECT_FALSE(BTL::BeginsWith(u"abc", u"bc", 3));
    EXPECT_FALSE(BTL::BeginsWith(u"abc", u"bc", 0));
    EXPECT_TRUE(BTL::BeginsWith(u"abc", u"", 9));
    // A start of 0 works like a start at the first character, and one past the end finds nothing.
    EXPECT_EQ(BTL::Pos(u"abcabc", UnicodeString(u"bc"), 3), 5);
    EXPECT_EQ(BTL::Pos(u"abcabc", UnicodeString(u"bc"), 0), 2);
    EXPECT_EQ(BTL::Pos(u"abcabc", UnicodeString(u"bc"), 7), 0);
    // Ignoring case must not change the length of the text. If the sharp s were widened to two
    // letters, the result would be 9 instead of 8.
    EXPECT_EQ(BTL::PosIC(u"Stra\u00DFe \u00C4rger", u"\u00E4RG"), 8);
    EXPECT_EQ(BTL::CharPos(u"abc", u'c'), 3);
    EXPECT_EQ(BTL::CharPos(nullptr, u'c'), 0);
}

TEST(Substrings, Cutting) {
    UnicodeString s(u"key=value");
    EXPECT_EQ(BTL::ConsumeLeftSubString(s, u"=", true), u"key");
    EXPECT_EQ(s, u"value");
    s = u"key";
    // The flag decides what a missing delimiter means. With false nothing is cut and the result is
    // empty; with true the whole rest is returned and s is emptied, which is how the last item "c"
    // of the list below is obtained.
    EXPECT_EQ(BTL::ConsumeLeftSubString(s, u"=", false), u"");
    EXPECT_EQ(s, u"key");
    s = u"a::b";
    BTL::ConsumeLeftSubString(s, u"::", true);
    EXPECT_EQ(s, u"b");
    s = u"a,b,c";
    EXPECT_EQ(BTL::ConsumeLeftSubString(s, u",", true), u"a");
    EXPECT_EQ(BTL::ConsumeLeftSubString(s, u",", true), u"b");
    EXPECT_EQ(BTL::ConsumeLeftSubString(s, u",", true), u"c");
    EXPECT_TRUE(s.IsEmpty());
    UnicodeString l, r;
    // Only the first delimiter splits. Without one the whole text goes to the left part, and the
    // right part is cleared of its earlier content.
    BTL::GetSubStrings(u"a;b;c", u";", l, r);
    EXPECT_EQ(l, u"a");
    EXPECT_EQ(r, u"b;c");
    BTL::GetSubStrings(u"abc", u";", l, r);
    EXPECT_EQ(l, u"abc");
    EXPECT_EQ(r, u"");
    EXPECT_EQ(BTL::LeftSubStringUntil(u"abc", u'a'), u"");
    EXPECT_EQ(BTL::LeftSubStringUntil(u"abc", u'x'), u"abc");
    EXPECT_EQ(BTL::LeftSubString(u"abc", 2), u"ab");
    EXPECT_EQ(BTL::LeftSubString(u"abc", -1), u"");
    EXPECT_EQ(BTL::RightSubString(u"abc", 2), u"bc");
    EXPECT_EQ(BTL::RightSubString(u"abc", 9), u"abc");
    EXPECT_EQ(BTL::RightSubStringAt(u"abcdef", 3), u"cdef");
    EXPECT_EQ(BTL::RightSubStringAt(u"abcdef", 7), u"");
    EXPECT_EQ(BTL::RightSubStringAt(u"abcdef", 0), u"abcdef");
    s = u"abcdef";
    // Deletes from the given position to the end: 3 leaves "ab", 0 leaves nothing, and 9 lies past
    // the end and changes nothing. The calls after that go on with the same s, from "abcdef" to
    // "abcd", "bcd" and the empty string.
    EXPECT_EQ(BTL::DeleteRightAt(s, 3), u"ab");
    s = u"abcdef";
    EXPECT_EQ(BTL::DeleteRightAt(s, 0), u"");
    s = u"abcdef";
    EXPECT_EQ(BTL::DeleteRightAt(s, 9), u"abcdef");
    EXPECT_EQ(BTL::DeleteRight(s, 2), u"abcd");
    EXPECT_EQ(BTL::DeleteLeft(s, 1), u"bcd");
    EXPECT_EQ(BTL::DeleteRight(s, 10), u"");
    // Nesting is not counted: the text ends at the first closing mark, so the inner opening one is
    // part of the result.
    EXPECT_EQ(BTL::DelimSubString2(u"(a(b)c)", u'(', u')', 1), u"a(b");
    EXPECT_EQ(BTL::DelimSubString(u"x|ab|c|", u'|', 1), u"ab");
    // Both delimiters must be present, otherwise the result is empty. A start below 1, as in the
    // last call of this group, works like 1.
    EXPECT_EQ(BTL::DelimSubString(u"x|ab", u'|', 1), u"");
    EXPECT_EQ(BTL::DelimSubString(u"ab|", u'|', 1), u"");
    EXPECT_EQ(BTL::DelimSubString(u"|a|", u'|', -4), u"a");
    s = u"Hello world";
    // The limit counts the characters kept, without the appended mark, so the result is 8 long for
    // a limit of 5. The return value tells whether anything was cut.
    EXPECT_TRUE(BTL::ReduceLength(s, 5, u"..."));
    EXPECT_EQ(s, u"Hello...");
    EXPECT_FALSE(BTL::ReduceLength(s, 20, u"..."));
    EXPECT_EQ(BTL::ShrinkString(u"Hello world", 5, u"..."), u"Hello...");
    s = u"ab \t\r\n";
    BTL::TrimEnd(s);
    EXPECT_EQ(s, u"ab");
}

TEST(Substrings, MarkedWords) {
    UnicodeString t(u"Dear $name, you");
    int pos = 1;
    // The mark belongs to the word returned, and pos moves to the character after it: "$name"
    // covers 6 to 10, so pos becomes 11. A search without a result, like the one from 99 below,
    // leaves pos unchanged.
    EXPECT_EQ(BTL::GetWord(t, pos, u'$'), u"$name");
    EXPECT_EQ(pos, 11);
    EXPECT_EQ(BTL::GetWord(t, pos, u'$'), u"");
    EXPECT_EQ(BTL::GetWord(u"a $", u'$'), u"");
    // The character after the mark must be able to begin a word, so a digit there gives no result,
    // although digits may follow later as in "$x_1".
    EXPECT_EQ(BTL::GetWord(u"a $1x", u'$'), u"");
    EXPECT_EQ(BTL::GetWord(u"$x_1", u'$'), u"$x_1");
    // The Greek letter lies above 255 and is not a word character, so the word ends before it.
    EXPECT_EQ(BTL::GetWord(u"$ab\u03B1c", u'$'), u"$ab");
    pos = 99;
    EXPECT_EQ(BTL::GetWord(t, pos, u'$'), u"");
    EXPECT_EQ(pos, 99);
}

TEST(Substrings, BuildingAndReplacing) {
    UnicodeString s;
    // The separator is added only when the string already has content, so the first call gives "a"
    // without a leading comma.
    BTL::AddString(s, u"a", u", ");
    BTL::AddString(s, u"b", u", ");
    EXPECT_EQ(s, u"a, b");
    EXPECT_EQ(BTL::StrCatW(u"", u"b", u"-"), u"b");
    EXPECT_EQ(BTL::StrCatW(u"a", u"b", u"-"), u"a-b");
    // The left part is shortened until the whole fits: 8 characters, 3 for the mark and 9 for the
    // right part make 20. The right part is not cut, so in the third call the result is longer
    // than the limit of 5.
    EXPECT_EQ(BTL::ConcatenateStrings(u"C:\\Program Files\\Data", u"\\file.txt", 20, u"..."), u"C:\\Progr...\\file.txt");
    EXPECT_EQ(BTL::ConcatenateStrings(u"ab", u"cd", 20, u"..."), u"abcd");
    EXPECT_EQ(BTL::ConcatenateStrings(u"abcdef", u"\\long.txt", 5, u"..."), u"...\\long.txt");
    EXPECT_EQ(BTL::FillStringLeft(u"7", 3, u'0'), u"007");
    EXPECT_EQ(BTL::FillString(u"abcd", 3, u'0'), u"abcd");
    EXPECT_EQ(BTL::FillString(u"a", 3, u'.'), u"a..");
    EXPECT_EQ(BTL::ClearBlanks(u"  a b\tc  "), u"ab\tc");
    EXPECT_EQ(BTL::CharReplace(u"a.b.c", u'.', u','), u"a,b,c");
    EXPECT_EQ(BTL::DeleteChars(u"a.b.c", u'.'), u"abc");
    EXPECT_EQ(BTL::Exchange1stSubStr(u"aXbXc", u"X", u"Y", 0), u"aYbXc");
    // The last argument limits the length of the result: "aYbXc" is cut to its first 3 characters.
    // A 0 means no limit.
    EXPECT_EQ(BTL::Exchange1stSubStr(u"aXbXc", u"X", u"Y", 3), u"aYb");
    EXPECT_EQ(BTL::Exchange1stSubStrIC(u"aXbXc", u"x", u"Y", 0), u"aYbXc");
    // The search goes on behind the replaced part and does not look at the replacement again: the
    // first two letters become "b" and the third is left over. An empty search text changes
    // nothing.
    EXPECT_EQ(BTL::ExchangeAll(u"aaa", u"aa", u"b"), u"ba");
    EXPECT_EQ(BTL::ExchangeAll(u"a.b.c", u'.', u"--"), u"a--b--c");
    EXPECT_EQ(BTL::ExchangeAll(u"abc", u"", u"x"), u"abc");
    // The last argument lists quote characters, and text between them is left alone. A quote that
    // is not closed protects everything up to the end, as the next call shows.
    EXPECT_EQ(BTL::ExchangeAll(u"a = 'x=y'", u"=", u":=", u"'\""), u"a := 'x=y'");
    EXPECT_EQ(BTL::ExchangeAll(u"a=\"b=c", u"=", u":", u"'\""), u"a:\"b=c");
    EXPECT_EQ(BTL::ExchangeAll(u"a=b", u"", u":", u"'"), u"a=b");
    s = u"abcabc";
    EXPECT_EQ(BTL::Delete1stSubString(s, u"bc"), u"aabc");
}

}  // namespace
