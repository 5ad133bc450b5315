/*
 * Checks joining string lists to delimited texts and splitting them again, replacing substrings,
 * expanding parameter macros, and converting between texts and variants. Most behaviour is laid
 * down in tables, and the wide functions have 8-bit twins that are checked with bytes above 127.
 * Only the Ex pair uses a quote character and can restore its items; the plain joins lose the item
 * borders when an item holds the separator.
 */
#include <gtest/gtest.h>

#include <vector>

#include "baselib/strings/Btl_str_utilitiesa.h"
#include "baselib/strings/Btl_str_utilitiesw.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/StringList.h"
#include "support/Separators.h"
#include "support/TempFolder.h"

using testing_support::UnderBothSeparators;
using namespace System;

namespace {

// The settings changed by a test stay in a drive C: of its own.
class NumbersVariant : public ::testing::Test {
    testing_support::TempFolder folder_;
};

// Copies the list into a vector so that a whole list can be compared, and printed on failure, in
// one expectation.
std::vector<UnicodeString> Items(const TStrings& list) {
    std::vector<UnicodeString> r;
    for (int i = 0; i < list.Count(); ++i) r.push_back(list[i]);
    return r;
}

void Fill(TStrings& list, std::initializer_list<const char16_t*> items) {
    list.Clear();
    for (const char16_t* s : items) list.Add(s);
}

TEST(DelimitedText, JoinQuotesOnlyItemsHoldingTheDelimiter) {
    struct Case {
        std::initializer_list<const char16_t*> items;
        char16_t delim, quote;
        const char16_t* joined;
    };
    // An item is quoted only if it holds the delimiter, and only then are its own quotes doubled:
    // 1,5 |in| becomes |1,5 ||in|||. In x|y|z the quotes stay single, which still reads back
    // because a quote character counts only at the start of an item.
    const Case cases[] = {
        {{u"a", u"b;c", u"d"}, u';', u'|', u"a;|b;c|;d"},
        {{u"1,5 |in|"}, u',', u'|', u"|1,5 ||in|||"},
        {{u"x|y|z"}, u',', u'|', u"x|y|z"},
        {{}, u',', u'"', u""},
        {{u"", u""}, u',', u'"', u","},
    };
    for (const Case& c : cases) {
        TStringList list;
        Fill(list, c.items);
        EXPECT_EQ(BTL::GetDelimitedTextEx(&list, c.delim, c.quote), UnicodeString(c.joined));
        // Every joined text of items without blanks reads back as the items it came from.
        TStringList back;
        // Splitting must replace the old content, so this item may not show up in the result.
        back.Add(u"stale");
        BTL::SetDelimitedTextEx(&back, c.joined, c.delim, c.quote);
        if (list.Count() == 2 && list[0].IsEmpty()) continue;  // "," is one empty item: the end adds none
        EXPECT_EQ(Items(back), Items(list)) << UnicodeString(c.joined);
    }
}

TEST(DelimitedText, SplitTreatsBlanksAsSeparatorsAndKeepsEmptyItems) {
    struct Case {
        const char16_t* text;
        std::vector<UnicodeString> items;
    };
    // In the first text the blank ends a, the blank after the comma is skipped, the quotes protect
    // the comma in c,d, and the doubled comma gives an empty item. A delimiter at the very end
    // adds no further item, so "x," holds one. Text made only of blanks holds none.
    const Case cases[] = {
        {u"a b, |c,d|,,e", {u"a", u"b", u"c,d", u"", u"e"}},
        {u"   \t ", {}},
        {u"x,,y", {u"x", u"", u"y"}},
        {u"x,", {u"x"}},
        {u"|a||b|", {u"a|b"}},
        {u"|open to the end", {u"open to the end"}},
        {u",", {u""}},
    };
    for (const Case& c : cases) {
        TStringList list;
        BTL::SetDelimitedTextEx(&list, c.text, u',', u'|');
        EXPECT_EQ(Items(list), c.items) << UnicodeString(c.text);
    }
}

TEST(DelimitedText, SplitBracketsTheChangeInOneUpdate) {
    // Counts the ends of updates. Had the split added its items outside one common update, each
    // added item would report a change of its own.
    struct Counting : TStringList {
        int changes = 0;
        void SetUpdateState(bool updating) override {
            if (!updating) ++changes;
        }
    } list;
    BTL::SetDelimitedTextEx(&list, u"a,b,c", u',', u'"');
    EXPECT_EQ(list.changes, 1);
    // The count is back at zero, so each update that was begun has also been ended; otherwise the
    // list would stay silent from then on.
    EXPECT_EQ(list.UpdateCount(), 0);
}

TEST(DelimitedText, PlainJoinsAndNullLists) {
    TStringList list;
    Fill(list, {u"a b", u"c,d", u"\"e\""});
    // The plain joins accept a separator of any length and quote nothing, so the comma inside c,d
    // can no longer be told from a separator in the next check.
    EXPECT_EQ(BTL::GetDelimitedText(&list, u"; "), UnicodeString(u"a b; c,d; \"e\""));
    EXPECT_EQ(BTL::CommaText(&list), UnicodeString(u"a b,c,d,\"e\""));
    EXPECT_EQ(BTL::CommaText(&list, u"|"), UnicodeString(u"a b|c,d|\"e\""));
    Fill(list, {u"one"});
    EXPECT_EQ(BTL::GetDelimitedText(&list, u","), UnicodeString(u"one"));
    Fill(list, {u"x |y| z"});
    EXPECT_EQ(BTL::GetDelimitedTextEx(&list, u',', u'|'), UnicodeString(u"x |y| z"));
    // For a null list the plain joins return an empty text, while the functions below throw.
    EXPECT_EQ(BTL::GetDelimitedText(nullptr, u","), UnicodeString());
    EXPECT_EQ(BTL::CommaText(nullptr), UnicodeString());
    EXPECT_EQ(BTL::CommaTextA(nullptr), AnsiString());
    EXPECT_THROW(BTL::GetDelimitedTextEx(nullptr, u',', u'"'), EArgumentException);
    EXPECT_THROW(BTL::SetDelimitedTextEx(nullptr, u"a", u',', u'"'), EArgumentException);
    EXPECT_THROW(BTL::Exchange1stSubStrs(nullptr, u"a", u"b", 1), EArgumentException);
}

TEST(DelimitedText, LinesToCommaText) {
    struct Case {
        const char16_t* text;
        const char16_t* result;
    };
    // A single line comes back untouched, even with commas or a line break at its end. From two
    // lines on, a line holding a blank, a comma or a quote is quoted and its quotes are doubled.
    // The final line break in the third text adds no empty item.
    const Case cases[] = {
        {u"a, b", u"a, b"},
        {u"a b\r\nc", u"\"a b\",c"},
        {u"x\r\n\"q\"\r\n", u"x,\"\"\"q\"\"\""},
        {u"1,2\r\n3", u"\"1,2\",3"},
        {u"only\n", u"only\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(BTL::LinesToCommaText(c.text), UnicodeString(c.result)) << UnicodeString(c.text);
}

TEST(DelimitedText, EightBitTwinsKeepHighBytesInTheItems) {
    // 0xE4 is a-umlaut in code page 1252: a byte above 127 is part of an item, never a blank.
    TStringList list;
    BTL::SetDelimitedTextEx(&list, AnsiString("\xE4 b;'c;d'"), ';', '\'');
    // Three items, because the blank separates the first two just as the semicolon does.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0], UnicodeString(u"\u00E4"));
    EXPECT_EQ(list[2], UnicodeString(u"c;d"));
    EXPECT_EQ(BTL::GetDelimitedTextEx(&list, ';', '\''), AnsiString("\xE4;b;'c;d'"));
    // CommaTextA adds no quotes, so c;d appears as it is.
    EXPECT_EQ(BTL::CommaTextA(&list), AnsiString("\xE4,b,c;d"));
    EXPECT_EQ(BTL::CommaTextA(&list, AnsiString(" ")), AnsiString("\xE4 b c;d"));
    EXPECT_EQ(BTL::LinesToCommaText(AnsiString("a b\r\n\xE4")), AnsiString("\"a b\",\xE4"));
}

TEST(Substrings, Exchange1stSubStrsChangesEveryLine) {
    TStringList list;
    Fill(list, {u"aXbXc", u"none", u"XX"});
    BTL::Exchange1stSubStrs(&list, u"X", u"--", 0);
    // Only the first hit in each line is replaced, so XX keeps its second X; a maximum of 0 means
    // no limit.
    EXPECT_EQ(Items(list), (std::vector<UnicodeString>{u"a--bXc", u"none", u"--X"}));
    // The 8-bit form: the replacement passes through the code page, and max cuts each result.
    BTL::Exchange1stSubStrs(&list, AnsiString("X"), AnsiString("\xE4"), 5);
    EXPECT_EQ(Items(list), (std::vector<UnicodeString>{u"a--b\u00E4", u"none", u"--\u00E4"}));
}

TEST(Macros, ExpansionTable) {
    struct Case {
        const char16_t* text;
        const char16_t* macro;
        const char16_t* expansion;
        const char16_t* result;
    };
    // The macro's header names the formal parameters, and %name in the expansion takes the
    // matching actual one. For MAX(u,v) the letter a stands for u and b for v, so each %a turns
    // into u and each %b into v. Blanks around an actual parameter are dropped: MAX(1, 2) gives
    // 2-1.
    const Case cases[] = {
        {u"x=MAX(u,v);", u"MAX(a,b)", u"((%a)>(%b)?(%a):(%b))", u"x=((u)>(v)?(u):(v));"},
        {u"MAX(1, 2)+MAX(3,4)", u"MAX(a,b)", u"%b-%a", u"2-1+4-3"},
        {u"PI*PI", u"PI", u"3.14", u"3.14*3.14"},
        // More actual than formal parameters: the extra ones are dropped, missing ones stay.
        {u"F(1,2,3) F(9)", u"F(a,b)", u"[%a|%b]", u"[1|2] [9|%b]"},
        // Case matters for both the name and the parameters.
        {u"max(1,2) MAX(1,2)", u"MAX(a,b)", u"%a%A", u"max(1,2) 1%A"},
        // A call ends at the first ")": nested parentheses are not recognised.
        {u"SQ((1)) ", u"SQ(x)", u"%x*%x", u"(1*(1) "},
        // Faults that used to loop for ever: the expansion naming the macro, and an unclosed call.
        {u"R(1) R(2)", u"R(x)", u"R(%x)", u"R(1) R(2)"},
        {u"A(1) A(2", u"A(x)", u"<%x>", u"<1> A(2"},
        {u"A(", u"A(x)", u"<%x>", u"A("},
        {u"", u"A(x)", u"<%x>", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BTL::ApplyMacro(c.text, c.macro, c.expansion), UnicodeString(c.result)) << UnicodeString(c.text);
        // The same row must give the same result in the 8-bit twin. The texts are plain ASCII, so
        // converting them loses nothing.
        EXPECT_EQ(BTL::ApplyMacro(AnsiString(UnicodeString(c.text)), AnsiString(UnicodeString(c.macro)),
                                  AnsiString(UnicodeString(c.expansion))),
                  AnsiString(UnicodeString(c.result)))
            << UnicodeString(c.text);
    }
}

TEST(Macros, EightBitMacroKeepsHighBytes) {
    // High bytes stand in all three roles here: in the macro's name, in the actual parameter and
    // in the fixed text of the expansion.
    EXPECT_EQ(BTL::ApplyMacro(AnsiString("\xE4(\xF6)"), AnsiString("\xE4(p)"), AnsiString("[%p\xFC]")),
              AnsiString("[\xF6\xFC]"));
}

TEST_F(NumbersVariant, GetVariantReadsWholeIntegersFloatsAndTexts) {
    UnderBothSeparators([](char16_t sep) {
        struct Case {
            const char16_t* text;
            TVarType type;
            double value;
        };
        // The whole text must be a number, apart from blanks around it. Digits with an optional
        // sign give an integer; a decimal mark, an exponent or a size beyond 64 bits gives a
        // double. Everything else stays text, including 12 apples and a lone minus. Both decimal
        // marks are accepted under either separator.
        const Case cases[] = {
            {u"1.5", varDouble, 1.5},      {u"1,5", varDouble, 1.5},   {u".5", varDouble, 0.5},
            {u" 42 ", varInt64, 42},       {u"-7", varInt64, -7},      {u"+3", varInt64, 3},
            {u"1e3", varDouble, 1000},     {u"12 apples", varUString, 0}, {u"abc", varUString, 0},
            {u"", varUString, 0},          {u"-", varUString, 0},
            {u"99999999999999999999", varDouble, 1e20},
        };
        for (const Case& c : cases) {
            Variant v = BTL::GetVariant(UnicodeString(c.text));
            EXPECT_EQ(v.Type(), c.type) << UnicodeString(c.text) << " sep " << char(sep);
            // A text that is no number is handed back unchanged.
            if (c.type == varUString) EXPECT_EQ(v.AsString(), UnicodeString(c.text));
            else EXPECT_DOUBLE_EQ(v.AsDouble(), c.value) << UnicodeString(c.text);
            Variant a = BTL::GetVariant(AnsiString(UnicodeString(c.text)));
            // The 8-bit form differs only for texts, which keep their 8-bit type.
            EXPECT_EQ(a.Type(), c.type == varUString ? TVarType(varString) : c.type) << UnicodeString(c.text);
        }
        // Only a true integer path gets this right: a double has 53 bits of precision and would
        // round the value up by one.
        EXPECT_EQ(BTL::GetVariant(u"9223372036854775807").AsInt64(), INT64_MAX);
    });
}

TEST_F(NumbersVariant, GetStringWritesFloatsWithTheCurrentSeparator) {
    UnderBothSeparators([](char16_t sep) {
        UnicodeString half = UnicodeString(u"0") + UnicodeString(sep) + u"5";
        EXPECT_EQ(BTL::GetStringW(Variant(0.5)), half);
        // One half is exact in single precision too, so float and double give the same text.
        EXPECT_EQ(BTL::GetStringW(Variant(0.5f)), half);
        EXPECT_EQ(BTL::GetStringA(Variant(0.5)), AnsiString(half));
        // Floats are written with at most 15 significant digits.
        EXPECT_EQ(BTL::GetStringW(Variant(1.0 / 3.0)), UnicodeString(u"0") + UnicodeString(sep) + u"333333333333333");
        EXPECT_EQ(BTL::GetStringW(Variant(int64_t(-12))), UnicodeString(u"-12"));
        EXPECT_EQ(BTL::GetStringW(Variant(u"text")), UnicodeString(u"text"));
        EXPECT_EQ(BTL::GetStringW(Variant()), UnicodeString());
        EXPECT_EQ(BTL::GetStringA(Variant(AnsiString("\xE4"))), AnsiString("\xE4"));
    });
}

}  // namespace
