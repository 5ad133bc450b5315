/*
 * Checks the text helpers for command lines, delimited substrings, quoting and escapes,
 * identifiers, shortcut marks and the removal of comments. Positions count from 1, and 0 means not
 * found. The readers take a position by reference and move it past what they have read, so calls
 * can be chained over one text. Several cases pin down what is left when input is empty, unclosed
 * or cut off.
 */
#include <gtest/gtest.h>

#include "baselib/strings/Btl_str_utilitiesw.h"

namespace {

TEST(Commands, ParametersAndPositions) {
    // A command counts only as a whole word: a letter after it spoils the match, a hyphen does
    // not. In "x/ab /a" the first hit fails and the later, proper one is not found.
    EXPECT_EQ(BTL::GetCommandPosition(u"/ab", u"/a"), 0);
    EXPECT_EQ(BTL::GetCommandPosition(u"/a", u"/a"), 1);
    EXPECT_EQ(BTL::GetCommandPosition(u"/a-b", u"/a"), 1);
    EXPECT_EQ(BTL::GetCommandPosition(u"x/ab /a", u"/a"), 0);
    EXPECT_EQ(BTL::GetCommandParameter(u"prog /n value rest", u"/n", u' ', u' ', 0), u"value");
    EXPECT_EQ(BTL::GetCommandParameter(u"prog /title (My App) /x", u"/title", u'(', u')', 0), u"My App");
    UnicodeString r(u"keep");
    // When the command is absent the result variable keeps its old text.
    EXPECT_FALSE(BTL::GetCommandParameter2(r, u"prog", u"/x", u'(', u')', 0));
    EXPECT_EQ(r, u"keep");
    UnicodeString s(u"prog /title (My App) /x");
    EXPECT_EQ(BTL::CutCommandParameter(s, u"/title", u'(', u')', 0), u"My App");
    // The blanks on both sides of the cut stay, hence the two in a row.
    EXPECT_EQ(s, u"prog  /x");
    s = u"prog /v () x";
    UnicodeString p(u"old");
    // Empty brackets are a parameter that was found: the answer is true and p is overwritten with
    // nothing.
    EXPECT_TRUE(BTL::CutCommand(s, p, u"/v", u'(', u')', 0));
    EXPECT_EQ(p, u"");
    EXPECT_EQ(s, u"prog  x");
    s = u"prog /v x";
    EXPECT_TRUE(BTL::CutCommand(s, u"/v"));
    EXPECT_EQ(s, u"prog  x");
    EXPECT_FALSE(BTL::CutCommand(s, u"/v"));
}

TEST(Commands, SubStringReader) {
    UnicodeString s(u"run(a(b)c) rest");
    // Position 4 is the outer bracket. The inner pair is counted and stays in the result, and
    // reading ends at 11, just behind the closing bracket at 10.
    int pos = 4;
    EXPECT_EQ(BTL::GetSubString(s, pos, false, u'(', u')', u'\\'), u"a(b)c");
    EXPECT_EQ(pos, 11);
    pos = 1;
    // With the same character at both ends nesting is impossible, so an escape is the way to get
    // it into the text; the escape character itself is removed.
    EXPECT_EQ(BTL::GetSubString(u"say |a\\|b|", pos, false, u'|', u'|', u'\\'), u"a|b");
    pos = 1;
    // An unclosed text and an empty pair both give an empty result. The position tells them apart:
    // past the end here, 3 for "()x" below.
    EXPECT_EQ(BTL::GetSubString(u"(abc", pos, false, u'(', u')', 0), u"");
    EXPECT_GT(pos, 4);
    pos = 1;
    EXPECT_EQ(BTL::GetSubString(u"()x", pos, false, u'(', u')', 0), u"");
    EXPECT_EQ(pos, 3);
    pos = 1;
    EXPECT_EQ(BTL::GetSubString(u"(a\\", pos, false, u'(', u')', u'\\'), u"");  // escape at the end
    EXPECT_EQ(BTL::GetSubString(u"(a\\\\b)", false, u'(', u')', u'\\'), u"a\\b");
    EXPECT_EQ(BTL::GetSubString(u"  (x)", true, u'(', u')', 0), u"x");
}

TEST(Commands, QuotesAndEscapes) {
    EXPECT_FALSE(BTL::IsQuotedStr(u"\"", u'"'));
    EXPECT_TRUE(BTL::IsQuotedStr(u"\"\"", u'"'));
    EXPECT_EQ(BTL::ExtractQuotedStr(u"\"", u'"'), u"");
    // A missing opening quote is tolerated, and doubled quotes inside stay doubled.
    EXPECT_EQ(BTL::ExtractQuotedStr(u"ab\"", u'"'), u"ab");
    EXPECT_EQ(BTL::ExtractQuotedStr(u"\"a\"\"b\"", u'"'), u"a\"\"b");
    EXPECT_EQ(BTL::InsertEscapeSequences(u"\t\\"), u"\\t\\\\");
    EXPECT_EQ(BTL::ApplyEscapeSequences2(u"\\\""), u"\"");
    EXPECT_EQ(BTL::InsertEscapeSequences2(u"it's \"x\""), u"it\\'s \\\"x\\\"");
    // The round trip is exact, also for a backslash before n, r or t.
    const char16_t* texts[] = {u"C:\\temp\\new", u"a\tb\r\nc", u"\\\\n", u"\\", u"it's \"q\"\\t", u""};
    for (const char16_t* t : texts) {
        EXPECT_EQ(BTL::ApplyEscapeSequences(BTL::InsertEscapeSequences(t)), t) << UnicodeString(t);
        EXPECT_EQ(BTL::ApplyEscapeSequences2(BTL::InsertEscapeSequences2(t)), t) << UnicodeString(t);
    }
    // An unknown sequence such as \x and a backslash at the end are kept as they stand.
    EXPECT_EQ(BTL::ApplyEscapeSequences(u"a\\nb\\x\\"), u"a\nb\\x\\");
}

TEST(Commands, IdentifiersAndMarkers) {
    EXPECT_EQ(BTL::TransformToValidIdent(u"1st value", u'_'), u"_st_value");
    EXPECT_EQ(BTL::TransformToValidIdent(u"1st value", 0), u"stvalue");
    EXPECT_EQ(BTL::TransformToValidIdent(u"12a", 0), u"2a");  // only one leading character goes
    // If no valid character remains, the given name is used with a running number, which grows by
    // one from call to call. The digits start at position 6, behind the five letters of "Field".
    UnicodeString first = BTL::TransformToValidIdent(u"#!?", 0, u"Field");
    UnicodeString second = BTL::TransformToValidIdent(u"#!?", 0, u"Field");
    ASSERT_TRUE(first.StartsWith(u"Field"));
    EXPECT_EQ(second.SubString(6, 10).ToInt(), first.SubString(6, 10).ToInt() + 1);
    EXPECT_EQ(BTL::TransformToValidIdent(u"ok", 0, u"Field"), u"ok");
    EXPECT_EQ(BTL::ClearShortCut(u"&Save && E&xit", u'&'), u"Save && Exit");
    EXPECT_EQ(BTL::ClearShortCut(u"End&", u'&'), u"End");
    EXPECT_EQ(BTL::ShortCutPos(u"&Save && E&xit", u'&'), 1);
    // The doubled mark at 6 and 7 is a literal character, so the shortcut is the single one at 9.
    // A mark at the end has no letter to point to and gives 0.
    EXPECT_EQ(BTL::ShortCutPos(u"Save && &Exit", u'&'), 9);
    EXPECT_EQ(BTL::ShortCutPos(u"End&", u'&'), 0);
    EXPECT_EQ(BTL::DeleteSubStrings(u"f(x) + g(y(z))", u'(', u')'), u"f() + g()");
    EXPECT_EQ(BTL::DeleteSubStrings(u"a|b|c", u'|', u'|'), u"a|");
    EXPECT_EQ(BTL::DelDelimitedSubStrings(u"a /* x */ b '/*' c", u"/*", u"*/", u"'"), u"a  b '/*' c");
    EXPECT_EQ(BTL::DelDelimitedSubStrings(u"a /* '*/' */b", u"/*", u"*/", u"'"), u"a b");
    // Comments nest, so the inner end does not close the outer one.
    EXPECT_EQ(BTL::DelDelimitedSubStrings(u"a/*/*x*/*/b", u"/*", u"*/", u""), u"ab");
}

}  // namespace
