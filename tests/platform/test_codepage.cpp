#include <gtest/gtest.h>

#include "platform/win/CodePage.h"
#include "platform/win/International.h"
#include "platform/win/Kernel32.h"
#include "support/TempFolder.h"

namespace {

struct AnsiCase {
    std::string bytes;
    std::u16string text;
};

TEST(CodePage, Windows1252BothWays) {
    const AnsiCase cases[] = {
        {"abc", u"abc"},
        {"\x80", u"\u20AC"},              // euro sign
        {"\x8A\x9A", u"\u0160\u0161"},    // S and s with caron
        {"\xE4\xF6\xFC\xDF", u"\u00E4\u00F6\u00FC\u00DF"},
        {"\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},  // holes keep their value
        {"\xFF", u"\u00FF"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codepage::ToUtf16(c.bytes, CP_WINDOWS_1252), c.text);
        EXPECT_EQ(codepage::FromUtf16(c.text, CP_WINDOWS_1252), c.bytes);
    }
}

// Every character of the basic plane through each single-byte code page: the round trip of one
// character is what the two conversions make of it, the one-pass conversion from UTF-8 agrees
// with the two steps, and every byte comes back as itself.
TEST(CodePage, EveryCharacterThroughEachSingleByteCodePage) {
    std::u16string all;
    for (char32_t c = 0; c < 0x10000; ++c)
        if (c < 0xD800 || c >= 0xE000) all += static_cast<char16_t>(c);
    const std::string allUtf8 = codepage::Utf16ToUtf8(all);
    for (const UINT cp : {CP_WINDOWS_1252, CP_ISO_8859_1, CP_US_ASCII}) {
        EXPECT_TRUE(codepage::IsSingleByte(cp)) << cp;
        const std::string bytes = codepage::FromUtf16(all, cp);
        ASSERT_EQ(bytes.size(), all.size()) << cp;
        const std::u16string back = codepage::ToUtf16(bytes, cp);
        size_t differ = 0;
        for (size_t i = 0; i < all.size(); ++i)
            if (codepage::RoundTrip(all[i], cp) != back[i]) ++differ;
        EXPECT_EQ(differ, 0u) << cp;
        EXPECT_EQ(codepage::Utf8ToAnsi(allUtf8, cp), bytes) << cp;
        std::string everyByte;
        for (int b = 0; b < 256; ++b)
            everyByte += static_cast<char>(b);
        if (cp != CP_US_ASCII) {
            EXPECT_EQ(codepage::FromUtf16(codepage::ToUtf16(everyByte, cp), cp), everyByte) << cp;
        }
    }
    EXPECT_FALSE(codepage::IsSingleByte(CP_UTF8));
    EXPECT_EQ(codepage::RoundTrip(u'\u2126', CP_UTF8), u'\u2126');
    EXPECT_EQ(codepage::RoundTrip(u'\u2126', CP_WINDOWS_1252), u'?');
    EXPECT_EQ(codepage::RoundTrip(u'\u0178', CP_WINDOWS_1252), u'\u0178');  // Y with diaeresis, byte 9F
    EXPECT_EQ(codepage::RoundTrip(u'\u0080', CP_WINDOWS_1252), u'?');       // its place holds the euro sign
}

TEST(CodePage, UnmappableBecomesDefaultAndIsReported) {
    bool used = false;
    EXPECT_EQ(codepage::FromUtf16(u"a\u4E2Db", CP_WINDOWS_1252, '?', &used), "a?b");
    EXPECT_TRUE(used);
    // A surrogate pair is one character and gets one replacement.
    EXPECT_EQ(codepage::FromUtf16(u"x\U0001F600y", CP_WINDOWS_1252), "x?y");
    EXPECT_EQ(codepage::FromUtf16(u"\u20AC", CP_ISO_8859_1), "?");
    codepage::FromUtf16(u"plain", CP_WINDOWS_1252, '?', &used);
    EXPECT_FALSE(used);
}

TEST(CodePage, Utf8RoundTripAndMalformedInput) {
    std::u16string text = u"Gr\u00FC\u00DFe \u20AC \U0001F600";
    EXPECT_EQ(codepage::Utf8ToUtf16(codepage::Utf16ToUtf8(text)), text);
    EXPECT_EQ(codepage::Utf16ToUtf8(u"\u00E4"), "\xC3\xA4");
    const std::pair<std::string, std::u16string> bad[] = {
        {"\xC3", u"\uFFFD"},             // cut sequence
        {"\xC0\xAF", u"\uFFFD\uFFFD"},   // overlong form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
        {"a\xFF" "b", u"a\uFFFDb"},
    };
    for (const auto& [in, out] : bad) EXPECT_EQ(codepage::Utf8ToUtf16(in), out) << in;
    EXPECT_EQ(codepage::Utf16ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

// The check that copies a document's text: every sequence at every place of a step of sixteen
// bytes and across its end, between plain ASCII; the copy must be the text up to the first bad
// byte, and a NUL before it is told apart.
TEST(CodePage, CopyCheckedUtf8FindsTheFirstBadByteAndNulAtEveryPlace) {
    struct Case {
        const char* what;
        std::string sequence;
        bool wellFormed;
    };
    const Case cases[] = {
        {"two bytes", "\xC3\xA4", true},
        {"three bytes", "\xE2\x82\xAC", true},
        {"four bytes", "\xF0\x9F\x98\x80", true},
        {"a continuation byte alone", "\x80", false},
        {"a lead byte without its continuation", "\xC3" "a", false},
        {"three bytes cut after two", "\xE2\x82" "a", false},
        {"an overlong form", "\xC0\xAF", false},
        {"an encoded surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"a byte no sequence starts with", "\xFF", false},
    };
    constexpr size_t kLength = 64;
    for (const Case& c : cases) {
        for (size_t at = 0; at + c.sequence.size() <= kLength; ++at) {
            std::string text(kLength, 'a');
            text.replace(at, c.sequence.size(), c.sequence);
            std::string out(kLength, '\xEE');
            size_t nul = 0;
            const size_t bad = codepage::CopyCheckedUtf8(text, out.data(), &nul);
            EXPECT_EQ(bad, c.wellFormed ? std::string_view::npos : at) << c.what << " at " << at;
            EXPECT_EQ(nul, std::string_view::npos) << c.what << " at " << at;
            const size_t copied = c.wellFormed ? kLength : at;
            EXPECT_EQ(out.substr(0, copied), text.substr(0, copied)) << c.what << " at " << at;
            // A NUL before the sequence is found too, and the sequence still decides.
            if (at == 0) continue;
            text[at - 1] = '\0';
            EXPECT_EQ(codepage::CopyCheckedUtf8(text, out.data(), &nul), bad) << c.what << " at " << at;
            EXPECT_EQ(nul, at - 1) << c.what << " at " << at;
        }
    }
    // A sequence cut by the end of the text, whatever its place in a step.
    for (size_t length = 1; length <= 40; ++length) {
        std::string text(length - 1, 'a');
        text += '\xE2';
        std::string out(length, '\0');
        EXPECT_EQ(codepage::CopyCheckedUtf8(text, out.data(), nullptr), length - 1) << length;
        text.back() = 'b';
        size_t nul = 0;
        EXPECT_EQ(codepage::CopyCheckedUtf8(text, out.data(), &nul), std::string_view::npos) << length;
        EXPECT_EQ(out, text) << length;
        EXPECT_EQ(nul, std::string_view::npos) << length;
    }
}

TEST(CodePage, AnsiCodePageFollowsRegionalSettings) {
    testing_support::TempFolder tmp;  // the settings live in the registry of this drive C:
    RegionalSettings s = DefaultRegionalSettings();
    s.ansiCodePage = CP_ISO_8859_1;
    SetRegionalSettings(s);
    EXPECT_EQ(codepage::ToUtf16("\x80", CP_ACP), u"\u0080");
    ResetRegionalSettings();
    EXPECT_EQ(codepage::ToUtf16("\x80", CP_ACP), u"\u20AC");
    EXPECT_EQ(GetACP(), 1252u);
}

TEST(CodePage, Win32CallsAskForSizeThenConvert) {
    const char* src = "\x80uro";
    int n = MultiByteToWideChar(CP_ACP, 0, src, -1, nullptr, 0);
    ASSERT_EQ(n, 5);  // with the terminator
    char16_t buf[5];
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, src, -1, buf, 5), 5);
    EXPECT_EQ(std::u16string(buf), u"\u20ACuro");
    char small[2];
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, buf, -1, small, 2, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    BOOL used = FALSE;
    char out[8];
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u4E2D", 1, out, 8, "#", &used), 1);
    EXPECT_EQ(out[0], '#');
    EXPECT_TRUE(used);
}

}  // namespace
