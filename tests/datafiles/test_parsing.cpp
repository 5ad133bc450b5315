// Value, unit and text helpers, and the model and list checks.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "instrument/VARN_M_ModelChecks.h"
#include "instrument/VARN_M_Parsing.h"
#include "platform/win/International.h"
#include "support/TempFolder.h"

namespace {

// Tests pick the decimal separator they assert.
class DecimalSeparator {
public:
    // Starts from the default settings and changes just the separator. The settings are global, so
    // the effect reaches all code that runs while the object lives.
    explicit DecimalSeparator(char16_t sep) {
        RegionalSettings s = DefaultRegionalSettings();
        s.decimalSeparator = sep;
        SetRegionalSettings(s);
    }
    // Goes back to the defaults, not to what was set before. When two of these objects overlap,
    // the first to be destroyed already ends the effect of both.
    ~DecimalSeparator() { ResetRegionalSettings(); }
};

TEST(Parsing, NumberExtraction) {
    // The number text gathers the number characters of the whole string, so "1.5 / 3" runs
    // together as "1.53", and a relation sign counts only at the start. The first number stops at
    // the first character that does not belong: "< 5 V" ends at the blank and leaves "<". It also
    // turns a comma into a point.
    struct Case {
        const char16_t* text;
        const char16_t* numberText;
        const char16_t* firstNumber;
    } cases[] = {
        {u"<0.25 MOhm", u"<0.25", u"<0.25"},
        {u"1.5 / 3", u"1.53", u"1.5"},
        {u"< 5 V", u"<5", u"<"},
        {u"12,5 V", u"12,5", u"12.5"},
        {u"U = -3,2e+1 V", u"-3,2+1", u"-3.2"},
        {u">999", u">999", u">999"},
        {u"abc", u"", u""},
        {u"", u"", u""},
        {u"x>5<", u"5", u">5<"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VARN_M::ExtractNumberText(c.text), UnicodeString(c.numberText)) << UnicodeString(c.text);
        EXPECT_EQ(VARN_M::ExtractFirstNumber(c.text), UnicodeString(c.firstNumber)) << UnicodeString(c.text);
    }
}

TEST(Parsing, SplitValueAndUnit) {
    // No blank is needed between value and unit ("0.1mA"), and an exponent stays with the value.
    // The entities for the relation signs are decoded. A "?" at the start of the unit is read as
    // Ohm, but only that one: "?/km ?" becomes "Ohm/km ?".
    struct Case {
        const char16_t* text;
        const char16_t* value;
        const char16_t* unit;
    } cases[] = {
        {u"&gt;999 MOhm", u">999", u"MOhm"}, {u"0.35 ?", u"0.35", u"Ohm"},   {u"&lt;0.1mA", u"<0.1", u"mA"},
        {u"1.5E-3 kOhm ", u"1.5E-3", u"kOhm"}, {u"230", u"230", u""},        {u"", u"", u""},
        {u"12,5 ?/km ?", u"12,5", u"Ohm/km ?"}, {u"--- V", u"---", u"V"},
    };
    for (const Case& c : cases) {
        auto [value, unit] = VARN_M::SplitValueAndUnit(c.text);
        EXPECT_EQ(value, UnicodeString(c.value)) << UnicodeString(c.text);
        EXPECT_EQ(unit, UnicodeString(c.unit)) << UnicodeString(c.text);
    }
}

TEST(Parsing, ScaleValueText) {
    DecimalSeparator dot(u'.');
    // The number is multiplied by the factor and then cut to the given decimals, with no trailing
    // zeros: 0.123456 times 0.001 is 0.000123456, which leaves 0.0001. A "---" anywhere makes the
    // result "---". Text without digits gives 0, but empty text stays empty.
    struct Case {
        const char16_t* text;
        double factor;
        bool dropRelation;
        int decimals;
        const char16_t* scaled;
    } cases[] = {
        {u"<0.5", 1000, false, 4, u"<500"},
        {u"<0.5", 1000, true, 4, u"500"},
        {u">0.5", 1, false, 4, u">0.5"},
        {u"1.99999", 1, false, 4, u"1.9999"},  // truncated, not rounded
        {u"-1.99999", 1, false, 4, u"-1.9999"},
        {u"0.57", 1, false, 4, u"0.57"},  // 0.57 * 10000 is 5699.999999999999 in binary
        {u"2.01", 1, false, 4, u"2.01"},
        {u"0.29", 1, false, 2, u"0.29"},
        {u"12,5", 1, false, 4, u"125"},  // a comma is no decimal point here
        {u"1.5E-3", 1000, false, 4, u"1.5"},
        {u"x --- y", 1, false, 4, u"---"},
        {u"", 1, false, 4, u""},
        {u"abc", 1, false, 4, u"0"},
        {u"0.123456", 0.001, false, 4, u"0.0001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VARN_M::ScaleValueText(c.text, c.factor, c.dropRelation, c.decimals), UnicodeString(c.scaled))
            << UnicodeString(c.text);
    // Takes over from the point while dot is still alive; the newer setting is the one in force.
    DecimalSeparator comma(u',');
    // The separator affects only the output. The input is still read with a point.
    EXPECT_EQ(VARN_M::ScaleValueText(u"<0.25", 1, false, 4), u"<0,25");
}

// A process whose C library runs in a German locale (a host may set it from the user's
// environment) stores the instrument's values as any other: they are written with a point.
TEST(Parsing, ScaleValueTextDoesNotFollowTheCLibrarysLocale) {
    testing_support::TempFolder locales;
    const std::string made = std::string("localedef -i de_DE -f UTF-8 ") + (locales / "de_DE.UTF-8") + " 2>/dev/null";
    // Without the locale there is nothing to test, so the test is skipped and does not fail.
    if (std::system(made.c_str()) != 0) GTEST_SKIP() << "this machine cannot make a German locale (localedef)";
    const char* before = std::getenv("LOCPATH");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv.
    const std::string kept = before ? before : "";
    setenv("LOCPATH", locales.path().c_str(), 1);
    // A null locale only queries. The answer is copied, since a later setlocale may overwrite the
    // buffer it points to.
    const std::string previous = setlocale(LC_NUMERIC, nullptr);
    const bool german = setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    // The regional settings say point while the C library says comma, so a result that followed
    // the library would show.
    DecimalSeparator dot(u'.');
    // Under the German locale a plain strtod would stop at the point and read "0.55" as 0.
    const UnicodeString small = VARN_M::ScaleValueText(u"0.55", 1, false, 4);
    const UnicodeString scaled = VARN_M::ScaleValueText(u"<1.5E-3", 1000, false, 4);
    // Locale and environment are restored before the first ASSERT, which would leave the test and
    // carry the German locale into the tests that follow.
    setlocale(LC_NUMERIC, previous.c_str());
    // An unset variable is not the same as an empty one, so it is removed again if it was not
    // there before.
    if (before) {
        setenv("LOCPATH", kept.c_str(), 1);
    } else {
        unsetenv("LOCPATH");
    }
    ASSERT_TRUE(german) << "the locale made was not taken";
    EXPECT_EQ(small, u"0.55");
    EXPECT_EQ(scaled, u"<1.5");
}

TEST(Parsing, UnitFactors) {
    // The factor comes from the prefixes on both sides: kA to mA is 1000 / 0.001 = 1000000, and
    // mOhm to kOhm is 0.001 / 1000 = 0.000001. With an empty unit or an empty target it is 1.
    struct Case {
        const char16_t* unit;
        const char16_t* target;
        double factor;
    } cases[] = {
        {u"kOhm", u"Ohm", 1000}, {u"mA", u"A", 0.001},  {u"kA", u"mA", 1000000}, {u"V", u"mV", 1},
        {u"", u"Ohm", 1},        {u"MOhm", u"", 1},      {u"GOhm", u"MOhm", 1000}, {u"mOhm", u"kOhm", 0.000001},
        {u"ohm", u"Ohm", 1},  // case-sensitive: "ohm" is no unit of the table
    };
    for (const Case& c : cases) {
        // Needs a variable of its own, because the function overwrites the unit passed to it.
        UnicodeString unit = c.unit;
        EXPECT_DOUBLE_EQ(VARN_M::GetUnitConversionFactor(unit, c.target), c.factor) << UnicodeString(c.unit);
        // The unit becomes the target in each case, even where the factor is 1 or the target is
        // empty.
        EXPECT_EQ(unit, UnicodeString(c.target));
    }
    EXPECT_EQ(VARN_M::GetUnitPrefixFactor(u"GA"), 1e9);
    EXPECT_EQ(VARN_M::GetUnitPrefixFactor(u""), 1);
}

TEST(Parsing, RoundHalfAwayFromZero) {
    // The result is a plain integer and is not scaled by the decimals: 2.45 with one decimal gives
    // 2, not 24 or 25. Halves move away from zero on both sides, so -0.5 becomes -1 where rounding
    // half up would give 0.
    struct Case {
        int decimals;
        double value;
        int64_t result;
    } cases[] = {{0, 2.5, 3}, {0, -2.5, -3}, {0, 2.4999, 2}, {0, -0.5, -1}, {1, 2.45, 2}, {0, 1e12 + 0.5, 1000000000001},
                 {0, 0.0, 0},
                 // Past what 64 bits hold the result stops at the nearer end; no number gives 0.
                 {0, 1e74, INT64_MAX}, {0, -1e300, INT64_MIN}, {0, 9.2e18, 9200000000000000000},
                 {0, std::numeric_limits<double>::infinity(), INT64_MAX}, {0, std::nan(""), 0}};
    for (const Case& c : cases) EXPECT_EQ(VARN_M::RoundHalfAwayFromZero(c.decimals, c.value), c.result) << c.value;
}

TEST(Parsing, Replacement) {
    // The last two columns are the results of replacing once and of replacing all. An empty old
    // text matches nothing, and the search is case-sensitive.
    struct Case {
        const char16_t* text;
        const char16_t* oldText;
        const char16_t* newText;
        const char16_t* first;
        const char16_t* all;
    } cases[] = {
        {u"mmÂ² and mmÂ²", u"mmÂ²", u"mm²", u"mm² and mmÂ²", u"mm² and mm²"},
        {u"&lt;&lt;5", u"&lt;", u"<", u"<&lt;5", u"<<5"},
        {u"I?N", u"I?N", u"IDN", u"IDN", u"IDN"},
        {u"abc", u"x", u"y", u"abc", u"abc"},
        {u"abc", u"", u"y", u"abc", u"abc"},
        {u"aab", u"ab", u"b", u"ab", u"b"},  // searched from the start again
        {u"Abc", u"a", u"b", u"Abc", u"Abc"},
        // The new text holds the old, where the repeated form would never end: each occurrence
        // of the text is replaced once, and what the replacements make is not read again.
        {u"a.a", u"a", u"aa", u"aa.a", u"aa.aa"},
        {u"aaa", u"aa", u"aab", u"aaba", u"aaba"},
        {u"abab", u"ab", u"bab", u"babab", u"babbab"},
        {u"xyx", u"x", u"x", u"xyx", u"xyx"},
        {u"", u"a", u"ba", u"", u""},
    };
    for (const Case& c : cases) {
        UnicodeString text = c.text;
        EXPECT_EQ(VARN_M::ReplaceFirst(text, c.oldText, c.newText), UnicodeString(c.first)) << text;
        // Both functions must agree on every row.
        EXPECT_EQ(VARN_M::ReplaceFirstMatch(text, c.oldText, c.newText), UnicodeString(c.first)) << text;
        EXPECT_EQ(VARN_M::ReplaceAll(text, c.oldText, c.newText), UnicodeString(c.all)) << text;
        // The input must come out unchanged; the result is a new string.
        EXPECT_EQ(text, UnicodeString(c.text));
    }
}

// The repeated form itself: the first occurrence, searched from the start, replaced until there
// is none; nothing when it has not ended within a thousand steps and 200 characters (some pairs
// rewrite without end, some only grow long).
std::optional<std::u16string> RepeatedReplacement(std::u16string text, const std::u16string& oldText,
                                                  const std::u16string& newText) {
    // An empty text is found at position 0 every time, so the loop below would never run out of
    // matches.
    if (oldText.empty()) return text;
    int steps = 0;
    // Each search starts from the beginning again, so a match formed by the replacement itself is
    // found too: with "ab" to "b", "aaab" goes to "aab", "ab" and "b".
    for (size_t at; (at = text.find(oldText)) != std::u16string::npos; text.replace(at, oldText.size(), newText))
        if (++steps > 1000 || text.size() > 200) return std::nullopt;
    return text;
}

// Every text the replacement makes is the one the repeated form makes, also where a replacement
// forms the old text anew with what stands before or after it.
TEST(Parsing, ReplaceAllGivesWhatTheRepeatedFormGives) {
    // In the first row the steps are "aaaa", "baaa", "bbaa", "bbba": each replacement leaves a new
    // pair for the next search.
    struct Case {
        const char16_t* text;
        const char16_t* oldText;
        const char16_t* newText;
    } cases[] = {
        {u"aaaa", u"aa", u"ba"},  // a left-to-right pass gives baba
        {u"aaab", u"ab", u"b"},     {u"abab", u"ab", u"ba"},      {u"aabb", u"ab", u""},
        {u"ababab", u"aba", u"a"},  {u"abcabc", u"abc", u"ab"},   {u"aaaaaa", u"aaa", u"a"},
        {u"xababy", u"ab", u"ba"},  {u"1*** | 2**\n", u"*", u""}, {u"&amp;lt;&lt;", u"&lt;", u"<"},
        {u"mm\u00C2\u00B2 mm\u00C2\u00C2\u00B2", u"\u00C2\u00B2", u"\u00B2"},
        {u"", u"a", u"b"},          {u"abc", u"", u"x"},          {u"", u"", u""},
        {u"aaaa", u"a", u""},       {u"xaabby", u"ab", u"a"},      {u"bbbb", u"bb", u"ab"},
    };
    for (const Case& c : cases) {
        const std::optional<std::u16string> repeated = RepeatedReplacement(c.text, c.oldText, c.newText);
        // Must hold before the optional is read below; the pairs listed here all come to an end.
        ASSERT_TRUE(repeated) << UnicodeString(c.text);
        EXPECT_EQ(VARN_M::ReplaceAll(c.text, c.oldText, c.newText), UnicodeString(*repeated))
            << UnicodeString(c.text) << " / " << UnicodeString(c.oldText) << " / " << UnicodeString(c.newText);
    }
    // And every text of up to eight letters a and b, for every old text of up to three and every
    // new one of up to three that does not hold the old one.
    std::vector<std::u16string> words{u""};
    // The list grows while it is being read: each word adds its two extensions at the end, so
    // words appear in order of length. The loop stops at the first word of eight letters, when the
    // list holds 1 + 2 + 4 + ... + 256 = 511 texts.
    for (size_t from = 0; words[from].size() < 8; ++from)
        for (char16_t letter : {u'a', u'b'}) words.push_back(words[from] + letter);
    int compared = 0;
    for (const std::u16string& o : words) {
        // An empty old text is already covered by the cases above. What remains are 2 + 4 + 8 = 14
        // old texts.
        if (o.empty() || o.size() > 3) continue;
        for (const std::u16string& n : words) {
            // If the new text holds the old one, the repeated form cannot end and there is nothing
            // to compare with.
            if (n.size() > 3 || n.find(o) != std::u16string::npos) continue;
            for (const std::u16string& text : words) {
                const std::optional<std::u16string> repeated = RepeatedReplacement(text, o, n);
                // Some pairs still rewrite for too long, although the new text does not hold the
                // old one; they are left out.
                if (!repeated) continue;
                ++compared;
                // Stops at the first difference, since one mistake could otherwise print thousands
                // of messages.
                ASSERT_EQ(VARN_M::ReplaceAll(text, o, n), UnicodeString(*repeated))
                    << UnicodeString(text) << " / " << UnicodeString(o) << " / " << UnicodeString(n);
            }
        }
    }
    // Guards against an empty success: if the skips above took out most of the combinations, the
    // loop would prove little. At most 14 * 15 * 511 = 107310 could be compared.
    EXPECT_GT(compared, 50000);
}

TEST(Parsing, LeadingFieldsAndReplyEnvelopes) {
    AnsiString status = "0;OK";
    // The field and its separator are removed from the variable passed in, so repeated calls walk
    // through the text.
    EXPECT_EQ(VARN_M::TakeLeadingField(status, ";"), "0");
    EXPECT_EQ(status, "OK");
    // Without a separator the whole rest is the field, and the variable ends up empty.
    EXPECT_EQ(VARN_M::TakeLeadingField(status, ";"), "OK");
    EXPECT_TRUE(status.IsEmpty());
    AnsiString two = "a;;b";
    EXPECT_EQ(VARN_M::TakeLeadingField(two, ";"), "a");
    // Two separators in a row hold an empty field. An empty result therefore does not mean the
    // end; only the emptied variable does.
    EXPECT_EQ(VARN_M::TakeLeadingField(two, ";"), "");
    EXPECT_EQ(two, "b");

    // Both tags must be present, in lower case, but their order does not matter:
    // "</reply>x<reply>" counts as an envelope and is cut down to its "<reply>". Text without an
    // envelope comes back as it was.
    struct Case {
        const char* text;
        bool envelope;
        const char* cut;
    } cases[] = {
        {"noise<reply><a/></reply>", true, "<reply><a/></reply>"},
        {"</reply>x<reply>", true, "<reply>"},
        {"<reply> only", false, "<reply> only"},
        {"", false, ""},
        {"<REPLY></REPLY>", false, "<REPLY></REPLY>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VARN_M::HasReplyEnvelope(c.text), c.envelope) << c.text;
        EXPECT_EQ(VARN_M::CutBeforeReply(c.text), c.cut) << c.text;
    }
}

TEST(Parsing, RcdTypeTag) {
    // The tag must stand at the very start of the text and is matched in any case. Its closing
    // bracket is dropped and may be missing, while text after it is kept: "[rcd-typ:A] rest" gives
    // "A rest".
    struct Case {
        const char16_t* text;
        const char* type;
    } cases[] = {
        {u"[RCD-TYP:B+ - MI]", "B+ - MI"}, {u"[rcd-typ:A] rest", "A rest"}, {u"[RCD-TYP:F", "F"},
        {u"RCD 30mA", ""},                   {u"x [RCD-TYP:A]", ""},         {u"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(VARN_M::ExtractRcdTypeTag(c.text), c.type) << UnicodeString(c.text);
}

TEST(Parsing, GuidTexts) {
    std::set<std::u16string> seen;
    for (int i = 0; i < 50; ++i) {
        UnicodeString g = VARN_M::CreateGuidText();
        // Must hold before the characters are read by position. UnicodeString counts from 1, so 38
        // is the last one.
        ASSERT_EQ(g.Length(), 38);
        EXPECT_EQ(g[1], u'{');
        EXPECT_EQ(g[38], u'}');
        // The groups of 8, 4, 4, 4 and 12 digits begin after the brace at 1, which puts the
        // hyphens at 10, 15, 20 and 25.
        for (int k : {10, 15, 20, 25}) EXPECT_EQ(g[k], u'-');
        for (int k = 2; k <= 37; ++k) {
            char16_t c = g[k];
            if (k == 10 || k == 15 || k == 20 || k == 25) continue;
            EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')) << g;
        }
        seen.insert(g.str());
    }
    // A set drops duplicates, so a single repeated text would make it smaller than 50.
    EXPECT_EQ(seen.size(), 50u);
}

TEST(Parsing, DateTimeTextsInBothLayouts) {
    const TDateTime expected(EncodeDate(2024, 3, 5).Val + EncodeTime(14, 7, 9, 0).Val);
    // Impossible dates and times are refused, not carried over: 30 February does not become 1
    // March. A date without a time is midnight of that day.
    struct Case {
        const char* text;
        double value;  // 0: does not read
    } cases[] = {
        {"2024-03-05 14:07:09", expected.Val}, {"05.03.2024 14:07:09", expected.Val},
        {"2024-02-30 10:00:00", 0},            {"31.04.2024 10:00:00", 0},
        {"05.03.2024 25:00:00", 0},            {"2024-xx-05 14:07:09", 0},
        {"05.03.2024", EncodeDate(2024, 3, 5).Val},
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(VARN_M::ParseDateTimeText(c.text).Val, c.value) << c.text;
}

TEST(Parsing, RtfToPlainText) {
    // Text that is not RTF passes through as it is. In RTF the font table is left out, \'fc and
    // \'df become single letters, and \par adds no line break, so two paragraphs join directly.
    struct Case {
        const char16_t* text;
        const char16_t* plain;
    } cases[] = {
        {u"", u""},
        {u"plain comment", u"plain comment"},
        {u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 First\\par Second\\par}", u"FirstSecond"},
        {u"{\\rtf1 Gr\\'fc\\'dfe}", u"Gr\u00fc\u00dfe"},
    };
    for (const Case& c : cases) EXPECT_EQ(VARN_M::RtfToPlainText(c.text), c.plain) << UnicodeString(c.text).ToUtf8();
}

TEST(ModelChecks, OrderNumbers) {
    // The three groups do not overlap, and T896A belongs to none of them. The variant letter may
    // be missing, as in T874 and T885, but the case must match: "t841c" is unknown.
    struct Case {
        const char* orderNumber;
        bool supported, compatible, t885;
    } cases[] = {
        {"T841C", true, false, false}, {"T852A", true, false, false}, {"T863A", false, true, false},
        {"T874", false, true, false},  {"T896A", false, false, false}, {"T885Y", false, false, true},
        {"T885", false, false, true},  {"", false, false, false},     {"t841c", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VARN_M::IsSupportedOrderNumber(c.orderNumber), c.supported) << c.orderNumber;
        EXPECT_EQ(VARN_M::IsCompatibleModel(c.orderNumber), c.compatible) << c.orderNumber;
        EXPECT_EQ(VARN_M::IsT885ModelGroup(c.orderNumber), c.t885) << c.orderNumber;
    }
}

TEST(ModelChecks, ValueLists) {
    // The lists compare whole entries exactly, so a blank inside or at the end, another letter
    // case or a different number makes a value unknown, and an empty text is not an entry.
    EXPECT_TRUE(VARN_M::IsRatedCurrentInList("16A"));
    EXPECT_FALSE(VARN_M::IsRatedCurrentInList("16 A"));
    EXPECT_FALSE(VARN_M::IsRatedCurrentInList("16a"));
    EXPECT_TRUE(VARN_M::IsRcdTypeInList("B+ - MI"));
    EXPECT_FALSE(VARN_M::IsRcdTypeInList("B+ - mi"));
    EXPECT_TRUE(VARN_M::IsCharacteristicInList("gL/gG <0.4s"));
    EXPECT_TRUE(VARN_M::IsCharacteristicInList("PKZM 6"));
    EXPECT_FALSE(VARN_M::IsCharacteristicInList("PKZM 16"));
    EXPECT_TRUE(VARN_M::IsRcdKindInList("G/R (VSK)"));
    EXPECT_FALSE(VARN_M::IsRcdKindInList(""));
    EXPECT_FALSE(VARN_M::IsRcdKindInList("RCD "));
}

}  // namespace
