/*
 * Checks the conversions between raw bytes and text, the parsing of version numbers, and resource
 * texts used as printf patterns. Bytes travel as hex digits, as an escaped wide string or as
 * UTF-8, and the tests run these both ways, in the end with all 256 byte values. Much of the rest
 * concerns limits: odd digit counts, short buffers, incomplete escapes and arguments that do not
 * suit their pattern.
 */
#include <gtest/gtest.h>

#include <string>

#include "baselib/strings/Btl_str_utilitiesa.h"
#include "baselib/strings/Btl_str_utilitiesw.h"
#include "platform/vcl/ResourceStrings.h"
#include "platform/vcl/Exceptions.h"

namespace {

// Goes through std::string, which carries its length, so a zero byte does not cut the data short.
AnsiString Bytes(std::initializer_list<unsigned char> b) {
    std::string s;
    for (unsigned char c : b) s += static_cast<char>(c);
    return AnsiString(s);
}

TEST(Binary, Hex) {
    AnsiString data = Bytes({0x00, 0xAB, 0x10});
    EXPECT_EQ(BTL::BinaryDataToHexW(data), u"00ab10");
    EXPECT_EQ(BTL::HexToBinaryData(UnicodeString(u"00AB10")), data);
    // The buffer starts with ones so that bytes left alone can be told from bytes written as zero.
    unsigned char buf[4] = {1, 1, 1, 1};
    // The result is not the number of bytes written: "abc" fills one byte and answers 3, and the
    // lone "c" leaves buf[1] as it was.
    EXPECT_EQ(BTL::HexToBinaryData(u"abc", buf, 4), 3);
    EXPECT_EQ(buf[0], 0xAB);
    EXPECT_EQ(buf[1], 1);
    unsigned char one[2] = {0, 0x55};
    EXPECT_EQ(BTL::HexToBinaryData(u"abcdef", one, 1), 2);
    EXPECT_EQ(one[0], 0xAB);
    EXPECT_EQ(one[1], 0x55);  // never past the buffer
    EXPECT_EQ(BTL::HexToBinaryData(UnicodeString(u"12345")).Length(), 2);
    EXPECT_EQ(BTL::HexToBinaryData(UnicodeString(u"zz")), Bytes({0x00}));
    EXPECT_EQ(BTL::BinaryDataToHexW(nullptr, 0), u"");
}

TEST(Binary, EscapedForm) {
    // The mark 0x01 announces an escaped byte, followed by the byte plus 0x21: 0x00 becomes "!"
    // and 0x0A becomes "+". The mark itself is escaped in the same way, as 0x01 and a quote. 0x41
    // and 0xFF pass unchanged.
    AnsiString data = Bytes({0x00, 0x0A, 0x41, 0xFF});
    UnicodeString text = BTL::BinaryDataToStringW(data);
    EXPECT_EQ(text, UnicodeString(u"\x01!\x01+A\u00FF"));
    EXPECT_EQ(BTL::StringToBinaryDataW(text), data);
    EXPECT_EQ(BTL::BinaryDataToStringW(Bytes({0x01})), UnicodeString(u"\x01\""));
    EXPECT_EQ(BTL::StringToBinaryData(UnicodeString(u"\x01\"")), Bytes({0x01}));
    EXPECT_EQ(BTL::BinaryDataToUTF8(Bytes({0xE9})), std::string("\xC3\xA9"));
    EXPECT_EQ(BTL::UTF8ToBinaryData("\xC3\xA9"), Bytes({0xE9}));
    EXPECT_EQ(BTL::BinaryDataToStringW(AnsiString()), u"");
    EXPECT_EQ(BTL::StringToBinaryDataW(u""), AnsiString());
    // A mark at the very end has no byte to announce, so it raises instead of being dropped.
    EXPECT_THROW(BTL::StringToBinaryDataW(UnicodeString(u"A\x01")), ERangeError);
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    EXPECT_EQ(BTL::StringToBinaryDataW(BTL::BinaryDataToStringW(AnsiString(all))).str(), all);
    EXPECT_EQ(BTL::UTF8ToBinaryData(BTL::BinaryDataToUTF8(AnsiString(all))).str(), all);
}

TEST(Binary, VersionNumbers) {
    struct Case {
        const char16_t* text;
        bool ok;
        unsigned a, b, c, d;
    };
    // Parts that are not given become 0. A fifth part is refused but the first four are still
    // delivered, and "1.x" keeps its 1. An empty part ends the parsing without an error, so the 3
    // in "1..3" is lost, while letters after a digit are skipped.
    const Case cases[] = {{u"", true, 0, 0, 0, 0},          {u"1", true, 1, 0, 0, 0},
                          {u"1.2", true, 1, 2, 0, 0},       {u" 1.2.3.4 ", true, 1, 2, 3, 4},
                          {u"1.2.3.4.5", false, 1, 2, 3, 4}, {u"1.x", false, 1, 0, 0, 0},
                          {u"1..3", true, 1, 0, 0, 0},      {u"1a.2", true, 1, 2, 0, 0}};
    for (const Case& c : cases) {
        // Starting at 9 shows that the function writes all four numbers, also when it answers
        // false.
        unsigned a = 9, b = 9, r = 9, d = 9;
        EXPECT_EQ(BTL::VersionStrToVersionNos(c.text, a, b, r, d), c.ok) << UnicodeString(c.text);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
        EXPECT_EQ(r, c.c);
        EXPECT_EQ(d, c.d);
    }
    // The form with three outputs accepts a fourth part and drops it.
    unsigned a = 0, b = 0, r = 0;
    EXPECT_TRUE(BTL::VersionStrToVersionNos(u"4.5.6.7", a, b, r));
    EXPECT_EQ(r, 6u);
}

// Resource texts as printf patterns: filled whole (no fixed buffer), and a pattern that does not
// fit its arguments raises instead of reading past them.
TEST(Binary, ResourceFormats) {
    RegisterResourceString(91001, u"%d von %d Werten, %s");
    RegisterResourceString(91002, u"%-6s|%5.1f|%c|%x|100%%");
    RegisterResourceString(91003, u"%s");
    RegisterResourceString(91004, u"%d %s");
    RegisterResourceString(91005, u"Gr\u00f6\u00dfe %s");
    std::string longText(5000, 'x');
    struct Case {
        UnicodeString got;
        UnicodeString expected;
    };
    const Case cases[] = {
        {BTL::LoadSPrintf(91001, 3, 12, u"fertig"), u"3 von 12 Werten, fertig"},
        {BTL::LoadSPrintf(91002, u"ab", 2.5, u'Z', 255), u"ab    |  2.5|Z|ff|100%"},
        {BTL::LoadSPrintf(91003, longText.c_str()), UnicodeString(longText.c_str())},
        {BTL::LoadSPrintf(91999, 1, 2), u""},  // no text for the id
        {UnicodeString(BTL::LoadSPrintfA(91001, 1, 2, AnsiString("ok"))), u"1 von 2 Werten, ok"},
        {UnicodeString(BTL::LoadSPrintfA(91005, "\xe4")), u"Gr\u00f6\u00dfe \u00e4"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
    // The narrow text has one byte for each umlaut. The literal is split because the hex escape
    // would otherwise take the following "e" as a further digit.
    EXPECT_EQ(BTL::LoadSPrintfA(91005, "x").str(), "Gr\xf6\xdf" "e x");

    EXPECT_THROW(BTL::LoadSPrintf(91004, 7), EConvertError);         // too few arguments
    EXPECT_THROW(BTL::LoadSPrintf(91004, u"x", u"y"), EConvertError);  // a text for %d
    EXPECT_THROW(BTL::LoadSPrintfA(91003, 5), EConvertError);         // a number for %s
}

}  // namespace
