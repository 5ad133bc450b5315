/*
 * Checks the string value types and the RTF converter by building small values, converting or
 * streaming them, and comparing the exact text that comes out. Narrow classes hold one byte per
 * character, while the UTF-16 class exchanges UTF-8 with streams and std::string. Number texts
 * depend on the decimal separator in force, so those checks run in a lambda that
 * UnderBothSeparators calls with the separator. The stream tests put several values into one
 * stream and take them out in the same order, so each read must stop exactly where the next value
 * starts.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "baselib/strings/BTL_CRTF2Plain.h"
#include "baselib/strings/BTL_STR_AStrVariant.h"
#include "baselib/strings/BTL_STR_CAnsiString.h"
#include "baselib/strings/BTL_STR_CUnicodeString.h"
#include "baselib/strings/UTL_STR_String.h"
#include "baselib/strings/Utl_str_simplestring.h"
#include "platform/vcl/DateTimeFormat.h"
#include "platform/vcl/Exceptions.h"
#include "support/Separators.h"

using testing_support::ScopedSeparator;
using testing_support::UnderBothSeparators;

namespace {

TEST(AStrVariant, TextsAndConversions) {
    EXPECT_EQ(BTL::CAStrVariant(true).Text(), AnsiString("1"));
    // An unsigned char is taken as a number, so 65 gives "65" and not "A".
    EXPECT_EQ(BTL::CAStrVariant(static_cast<unsigned char>(65)).Text(), AnsiString("65"));
    EXPECT_EQ(BTL::CAStrVariant(-5000000000LL).Text(), AnsiString("-5000000000"));
    EXPECT_EQ(BTL::CAStrVariant(static_cast<short>(-7)).Text(), AnsiString("-7"));
    // Integer conversion is lenient: it skips leading blanks, ignores what follows the digits,
    // gives 0 without digits and stops at the int64_t limit. The conversion to double below throws
    // EConvertError for "abc" instead.
    EXPECT_EQ(static_cast<int64_t>(BTL::CAStrVariant("  42abc")), 42);
    EXPECT_EQ(static_cast<int64_t>(BTL::CAStrVariant("abc")), 0);
    EXPECT_EQ(static_cast<int64_t>(BTL::CAStrVariant("-99999999999999999999")), INT64_MIN);
    EXPECT_EQ(BTL::CAStrVariant(u"\u00E4").Text(), AnsiString("\xE4"));
    UnderBothSeparators([](char16_t sep) {
        // Point and comma are both read whichever separator is set; only the text produced from a
        // double follows the setting. A text with both, such as "1.234,5", is refused, so there is
        // no digit grouping.
        EXPECT_DOUBLE_EQ(static_cast<double>(BTL::CAStrVariant("2,5")), 2.5);
        EXPECT_DOUBLE_EQ(static_cast<double>(BTL::CAStrVariant(" 1.5 ")), 1.5);
        EXPECT_THROW(static_cast<void>(static_cast<double>(BTL::CAStrVariant("abc"))), EConvertError);
        EXPECT_THROW(static_cast<void>(static_cast<double>(BTL::CAStrVariant("1.234,5"))), EConvertError);
        EXPECT_EQ(static_cast<float>(BTL::CAStrVariant("0.1")), 0.1f);
        EXPECT_EQ(BTL::CAStrVariant(2.5).Text(), AnsiString(sep == u'.' ? "2.5" : "2,5"));
    });
    TDateTime day = EncodeDate(2024, 3, 5);
    EXPECT_EQ(BTL::CAStrVariant(day).Text(), AnsiString("05.03.2024"));
    EXPECT_EQ(static_cast<TDateTime>(BTL::CAStrVariant(day)).Val, day.Val);
    // A TDateTime counts days, so 0.5 is noon on day zero: only the time is written, just as a
    // whole day gives only the date.
    EXPECT_EQ(BTL::CAStrVariant(TDateTime(0.5)).Text(), AnsiString("12:00:00"));
}

TEST(StringClasses, InterfaceOfBothWidths) {
    BTL::CUnicodeString u(u"abcdef");
    EXPECT_EQ(u.SubString(2, 3).vcl_str(), u"cde");
    EXPECT_EQ(u.SubString(6, 1).vcl_str(), u"");
    // A negative start is moved to 0 and the count stays 2, so the result is "ab" and not
    // shortened by the missing positions.
    EXPECT_EQ(u.SubString(-3, 2).vcl_str(), u"ab");
    EXPECT_EQ(u.find_first_of(u'c', 0), 2);
    EXPECT_EQ(u.find_first_of(u'a', 1), -1);
    EXPECT_EQ(u.find_first_not_of(u'a', 0), 1);
    EXPECT_EQ(u.find_first_of2(u'x', u'e', 0), 4);
    BTL::CAnsiString a("  AbC\t");
    EXPECT_EQ(a.Trim().vcl_str(), AnsiString("AbC"));
    EXPECT_EQ(a.Trim().LowerCase().vcl_str(), AnsiString("abc"));
    EXPECT_EQ(BTL::CAnsiString("abcdef", 3).vcl_str(), AnsiString("abc"));
    EXPECT_EQ(BTL::CAnsiString("ab", 9).size(), 2);
    EXPECT_EQ(BTL::CAnsiString().c_str()[0], '\0');
    // The std::string is decoded as UTF-8, so two bytes become one character.
    EXPECT_EQ(BTL::CUnicodeString(std::string("\xC3\xA4")).vcl_str(), u"\u00E4");
}

TEST(StringClasses, LengthPrefixedStreamForm) {
    std::ostringstream out;
    BTL::CAnsiString("abc").Write(out);
    BTL::CAnsiString().Write(out);
    BTL::CUnicodeString(u"\u00E4").Write(out);
    // Each value is a count, one blank and then the bytes, with nothing after them: "3 abc", "0 "
    // and "2 " plus two bytes. The wide class counts UTF-8 bytes, not characters, which is why one
    // letter has the count 2.
    EXPECT_EQ(out.str(), "3 abc0 2 \xC3\xA4");
    std::istringstream in(out.str());
    // Both start with "old" so that reading the empty value must visibly replace it.
    BTL::CAnsiString a("old"), b("old");
    BTL::CUnicodeString u;
    a.Read(in);
    b.Read(in);
    u.Read(in);
    EXPECT_EQ(a.vcl_str(), AnsiString("abc"));
    EXPECT_EQ(b.vcl_str(), AnsiString(""));
    EXPECT_EQ(u.vcl_str(), u"\u00E4");
    // No count, an absurd count, a cut stream: nothing read on the strength of it.
    for (const char* bad : {"x abc", "999999999999 abc", "100000000 abc", "5 ab"}) {
        std::istringstream s(bad);
        BTL::CAnsiString v("keep");
        // The old value is replaced only after a complete read. "5 ab" promises five bytes and
        // delivers two, so the stream fails and "keep" stays.
        v.Read(s);
        EXPECT_EQ(v.vcl_str(), AnsiString("keep")) << bad;
        EXPECT_TRUE(s.fail()) << bad;
    }
    // The explicit length 6 carries the NUL into the stream; all four counted bytes are there, but
    // the value ends at the NUL.
    std::istringstream nul(std::string("4 ab\0c", 6));
    BTL::CAnsiString n;
    n.Read(nul);
    EXPECT_EQ(n.vcl_str(), AnsiString("ab"));
}

TEST(StringClasses, WordExtractionNeverOverruns) {
    std::string longWord(300, 'x');
    std::istringstream in("  first " + longWord + " last");
    BTL::CAnsiString w;
    in >> w;
    EXPECT_EQ(w.vcl_str(), AnsiString("first"));
    in >> w;
    // One extraction takes at most 255 characters and leaves the rest in the stream, so the 300
    // letters arrive as 255 and then 45.
    EXPECT_EQ(w.size(), 255);
    in >> w;
    EXPECT_EQ(w.size(), 45);
    in >> w;
    EXPECT_EQ(w.vcl_str(), AnsiString("last"));
    std::istringstream utf("\xC3\xA4x y");
    BTL::CUnicodeString u;
    utf >> u;
    EXPECT_EQ(u.vcl_str(), u"\u00E4x");
    std::ostringstream out;
    out << BTL::CAnsiString(AnsiString(std::string("ab\0c", 4))) << '|' << BTL::CUnicodeString(u"\u00E4");
    EXPECT_EQ(out.str(), "ab|\xC3\xA4");
}

TEST(UtlStrings, CStringAndPrintf) {
    EXPECT_EQ(UTL::IntToString(42).size(), 2u);  // no trailing NUL
    EXPECT_EQ(UTL::IntToString(42), "42");
    EXPECT_EQ(UTL::FloatToString(1000000.0f), "1e+06");
    EXPECT_EQ(UTL::FloatToString(2.5f), "2.5");
    EXPECT_EQ(UTL::CString(std::string("abcdef"), 2), "cdef");
    // The second argument is a length for a char pointer but a start position for a std::string,
    // so the same 2 gives "ab" here and "cdef" above.
    EXPECT_EQ(UTL::CString("abcdef", 2), "ab");
    // A start past the end gives an empty text, where the matching std::string constructor would
    // throw.
    EXPECT_EQ(UTL::CString(std::string("ab"), 5), "");
    std::string big(5000, 'y');
    UTL::CString printed = UTL::SPrintf("%s-%d", big.c_str(), 7);
    // 5000 letters plus "-7" make 5002.
    EXPECT_EQ(printed.size(), 5002u);  // grown, never cut or overrun
    EXPECT_EQ(printed.substr(4998), "yy-7");
    UTL::CString c(" 12 ");
    long v = 0;
    EXPECT_FALSE(c.GetLong(v));
    EXPECT_TRUE(c.Trim().GetLong(v));
    EXPECT_EQ(v, 12);
    EXPECT_FALSE(UTL::CString().GetLong(v));
    EXPECT_FALSE(UTL::CString().IsDigitString(true, true));
    EXPECT_TRUE(c.IsDigitString(false, true));
    EXPECT_EQ(UTL::CString("\xE4x").UpperCase(), "\xC4X");
    UTL::CString d("a");
    d += AnsiString("b");
    EXPECT_TRUE(d == AnsiString("ab"));
    EXPECT_TRUE(d < AnsiString("b"));
    EXPECT_EQ(AnsiString(d + AnsiString("c")), AnsiString("abc"));
}

TEST(UtlStrings, SimpleString) {
    // Here the second argument is a start position for a char pointer too, unlike in CString.
    EXPECT_EQ(UTL::CSimpleString("abcdef", 2), "cdef");
    EXPECT_EQ(UTL::CSimpleString("abc", 5).length(), 0);
    EXPECT_EQ(UTL::CSimpleString(-12), "-12");
    EXPECT_EQ(UTL::CSimpleString(18446744073709551615ULL), "18446744073709551615");
    UnderBothSeparators([](char16_t sep) {
        EXPECT_EQ(UTL::CSimpleString(2.5), sep == u'.' ? "2.5" : "2,5");
        EXPECT_DOUBLE_EQ(static_cast<double>(UTL::CSimpleString("2,5").ToDoubleDef(0)), 2.5);
    });
    UTL::CSimpleString s(u"\u00E4b");
    // The literal is split because a hex escape runs on over following hex digits and would
    // swallow the b.
    EXPECT_EQ(s, "\xE4" "b");
    EXPECT_EQ(s, UnicodeString(u"\u00E4b"));
    UTL::CSimpleString t = s;
    t += "c";
    t += u"d";
    EXPECT_EQ(t, "\xE4" "bcd");
    // Appending to the copy t must not show in s.
    EXPECT_EQ(s.length(), 2);
    UTL::CSimpleString& self = t;
    t = self;
    EXPECT_EQ(t.length(), 4);
    // The source lies in the buffer being replaced, so the text has to be copied before that
    // buffer is given up or overwritten.
    t._assign(t, 1);  // from its own text
    EXPECT_EQ(t, "bcd");
    UTL::CSimpleString e;
    EXPECT_EQ(e, "");
    EXPECT_TRUE(e < "a");
    EXPECT_EQ(e.c_str()[0], '\0');
    long v = 0;
    EXPECT_TRUE(UTL::CSimpleString(" 7").GetLong(v));
    EXPECT_EQ(UTL::CSimpleString("x").ToIntDef(3), 3);
    UTL::CSimpleString moved(std::move(t));
    EXPECT_EQ(moved, "bcd");
    EXPECT_EQ(UnicodeString(moved), u"bcd");
}

TEST(Rtf, ToPlainText) {
    struct Case {
        const char16_t* rtf;
        const char16_t* lineBreak;
        const char16_t* plain;
    };
    // Text without a lower-case \rtf and a digit after the brace is not converted, only its line
    // breaks are replaced. In RTF, nested groups are dropped with their text, so "{\b bold} text"
    // leaves " text". One blank after a control word belongs to it, raw line breaks vanish, and
    // \'fc is a hex character code. A \par directly before the closing brace adds no break, but
    // one at the end of an unclosed text does.
    const Case cases[] = {
        {u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello\\par World}", u"\r\n", u"Hello\r\nWorld"},
        {u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello\\par World}", u"", u"HelloWorld"},
        {u"{\\rtf1 {\\b bold} text}", u"", u" text"},
        {u"{\\rtf1 M\\'fcller}", u"", u"M\u00FCller"},
        {u"{\\rtf1 a\\{b\\}c\\\\d}", u"", u"a{b}c\\d"},
        {u"{\\rtf1 \\par}", u"\r\n", u""},
        {u"{\\rtf", u"\n", u"{\\rtf"},
        {u"{\\RTF1 x}", u"", u"{\\RTF1 x}"},
        {u"a\r\nb", u"\n", u"a\nb"},
        {u"a\r\nb", u"\r\n", u"a\r\nb"},
        {u"{\\rtf1 end\\par", u"|", u"end|"},
        {u"{\\rtf1 x\\'f", u"", u"x"},
        {u"{\\rtf1 x\\'zz y}", u"", u"x y"},
        {u"{\\rtf1 a\r\nb\\", u"", u"ab\\"},
    };
    for (const Case& c : cases) {
        BTL::CRTF2Plain conv(c.rtf, c.lineBreak);
        EXPECT_EQ(conv.Convert(), c.plain) << UnicodeString(c.rtf);
    }
    // The digit after \rtf decides whether the text counts as RTF.
    EXPECT_FALSE(BTL::CRTF2Plain(u"{\\rtf", u"").IsRtf());
    EXPECT_TRUE(BTL::CRTF2Plain(u"{\\rtf1", u"").IsRtf());
}

}  // namespace
