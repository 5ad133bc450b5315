/*
 * String functions of the platform layer are checked against fixed results: case mapping,
 * comparison in locale order, replacing, quoting, the string builder and the format settings. The
 * names ending in Text compare without case, those ending in Str with it, and both have to agree
 * on where accents sort. The last test changes settings shared by the whole process, so it has to
 * end with the reset.
 */
#include <gtest/gtest.h>

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/StringBuilder.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/International.h"

namespace {

TEST(TextFunctions, CaseAndComparison) {
    EXPECT_EQ(AnsiUpperCase(UnicodeString(u"stra\u00DFe \u00E4")), u"STRA\u00DFE \u00C4");
    EXPECT_EQ(AnsiUpperCase(AnsiString("\xE4\xFF")), AnsiString("\xC4\x9F"));  // ä, ÿ in code page 1252
    EXPECT_EQ(AnsiLowerCase(AnsiString("\xC4X")), AnsiString("\xE4x"));
    EXPECT_EQ(UpperCase(u"\u00E4a"), u"\u00E4A");
    EXPECT_EQ(AnsiCompareText(u"\u00C4bc", u"\u00E4BC"), 0);
    // Case only breaks ties: "a" comes before "A", yet "A" still comes before "b". Comparing by
    // character code would put "A" (65) before "a" (97).
    EXPECT_LT(AnsiCompareStr(u"a", u"A"), 0);
    EXPECT_LT(AnsiCompareStr(u"A", u"b"), 0);
    EXPECT_GT(AnsiCompareStr(u"b", u"A"), 0);
    EXPECT_TRUE(SameText(u"Abc", u"aBC"));
    EXPECT_FALSE(SameText(u"\u00C4", u"\u00E4"));  // ASCII only
    EXPECT_TRUE(AnsiSameText(u"\u00C4", u"\u00E4"));
    EXPECT_EQ(Trim(UnicodeString(u"\t x \r\n")), u"x");
}

// Names in the order the user's locale lists them: an accented letter beside its base letter,
// never after "Z"; the plain letter before the accented one, and only then lower before upper case.
TEST(TextFunctions, LocaleOrderOfNames) {
    const char16_t* const ordered[] = {
        u"a",       u"A",       u"\u00E4",         u"\u00C4",     u"Arzt",   u"\u00C4rzte",
        u"Bauhof",  u"Lodz",    u"\u0141\u00F3d\u017A", u"Mueller",   u"Muller", u"M\u00FCller",
        u"\u00D6l", u"Ost",    u"Strasse",         u"Stra\u00DFe", u"Zahnarzt",
    };
    const size_t n = std::size(ordered);
    // Each pair is compared both ways, not just neighbours, so an order that contradicts itself
    // further apart also shows.
    for (size_t i = 0; i < n; ++i) {
        EXPECT_EQ(AnsiCompareStr(ordered[i], ordered[i]), 0);
        for (size_t j = i + 1; j < n; ++j) {
            EXPECT_LT(AnsiCompareStr(ordered[i], ordered[j]), 0) << i << " " << j;
            EXPECT_GT(AnsiCompareStr(ordered[j], ordered[i]), 0) << j << " " << i;
        }
    }
    // Without case: the same order, and texts that differ only in case are equal.
    EXPECT_LT(AnsiCompareText(u"\u00E4rzte", u"Zahnarzt"), 0);
    EXPECT_LT(AnsiCompareText(u"Muller", u"m\u00FCller"), 0);
    EXPECT_EQ(AnsiCompareText(u"M\u00FCller", u"M\u00DCLLER"), 0);
    EXPECT_NE(AnsiCompareText(u"Strasse", u"STRA\u00DFE"), 0);
}

TEST(TextFunctions, StringReplaceTable) {
    struct Case {
        const char16_t* s;
        const char16_t* from;
        const char16_t* to;
        TReplaceFlags flags;
        const char16_t* result;
    };
    // The search goes on behind each match and doesn't look at replaced text again: "aaa" matches
    // "aa" once at 0, leaving one "a", hence "ba". An empty search text changes nothing.
    const Case cases[] = {
        {u"aaa", u"aa", u"b", rfReplaceAll, u"ba"},
        {u"a.b.c", u".", u"--", rfReplaceAll, u"a--b--c"},
        {u"a.b.c", u".", u"-", 0, u"a-b.c"},
        {u"Abc aBC", u"abc", u"x", rfReplaceAll | rfIgnoreCase, u"x x"},
        {u"Abc", u"abc", u"x", rfReplaceAll, u"Abc"},
        {u"abc", u"", u"x", rfReplaceAll, u"abc"},
    };
    for (const Case& c : cases) EXPECT_EQ(StringReplace(c.s, c.from, c.to, c.flags), c.result) << UnicodeString(c.s);
}

TEST(TextFunctions, QuotingRoundTrip) {
    EXPECT_EQ(QuotedStr(u"O'Brien"), u"'O''Brien'");
    EXPECT_EQ(AnsiQuotedStr(u"1,5 |in|", u'|'), u"|1,5 ||in|||");
    // The doubled mark inside stands for one literal mark. The quoted part fills indexes 0 to 5,
    // so pos ends at 6, on the "r" of "rest".
    UnicodeString q(u"|a||b|rest");
    size_t pos = 0;
    EXPECT_EQ(AnsiExtractQuotedStr(q, pos, u'|'), u"a|b");
    EXPECT_EQ(pos, 6u);
    pos = 0;
    // A missing closing mark isn't an error: the text up to the end is taken.
    EXPECT_EQ(AnsiExtractQuotedStr(u"|open", pos, u'|'), u"open");
}

TEST(TextFunctions, StringBuilder) {
    TStringBuilder b(4);
    b.Append(u"ab").Append(u'c').Append(UnicodeString(u"de"));
    EXPECT_EQ(b.ToString(), u"abcde");
    EXPECT_EQ(b.Length(), 5);
    EXPECT_EQ(b.Chars(4), u'e');
    // Valid indexes run from 0 to Length() - 1, so 5 is the first one out of range.
    EXPECT_THROW(b.Chars(5), ERangeError);
    b.Clear();
    EXPECT_EQ(b.ToString(), u"");
}

TEST(TextFunctions, FormatSettingsFollowTheRegionalSettings) {
    RegionalSettings r = DefaultRegionalSettings();
    r.decimalSeparator = u'.';
    SetRegionalSettings(r);
    EXPECT_EQ(GetFormatSettings().DecimalSeparator, u'.');
    SetDecimalSeparatorSetting(u';');
    EXPECT_EQ(GetFormatSettings().DecimalSeparator, u';');
    EXPECT_EQ(GetRegionalSettings().decimalSeparator, u'.') << "the process's change stays in the process";
    // The reset drops both the regional change and the process's own separator, so the comma is
    // back for whatever runs next.
    ResetRegionalSettings();
    EXPECT_EQ(GetFormatSettings().DecimalSeparator, u',');
    EXPECT_EQ(GetFormatSettings().ShortDateFormat, u"dd.MM.yyyy");
}

}  // namespace
