// Values stored for the property documents read back unchanged through the real ini functions,
// in files of the ANSI code page and in UTF-16 files; plain values keep their plain form.
#include <gtest/gtest.h>

#include <string_view>

#include "baselib/config/BTL_INI_WIN_IniFile.h"
#include "baselib/system/PROP_IniValue.h"
#include "platform/vcl/SysUtils.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

namespace {

using testing_support::ReadBytes;

// The position of an entry gives its key, so the first is stored under k0 and a new one can be
// added anywhere. The entries cover blanks and quotes that ini reading strips, line breaks that
// would end the entry early, texts that look like ini syntax or references, and characters outside
// the ANSI code page.
const char16_t* const kHardValues[] = {
    u" leading blank",
    u"trailing blank ",
    u"\ttabs\t",
    u"\"quoted\"",
    u"'single'",
    u"\"",
    u"\"\"",
    u"'mixed\"",
    u"two\r\nlines",
    u"cr\ronly",
    u"lf\nonly",
    u"\n",
    u"key=value=more",
    u";not a comment",
    u"[Section]",
    u"[a,b]",
    u"&#65; is no reference of ours",
    u"&#",
    u"a & b # c",
    u"&&#38;",
    u"\u0416\u0443\u043A \u2013 \u20AC",  // Cyrillic, a dash and the euro sign
    u"\U0001F600 face",
    u"tab\tinside",
    u"",
};

// The parameter picks the encoding of the file: true for UTF-16, false for the ANSI code page.
class IniValues : public ::testing::TestWithParam<bool> {
protected:
    testing_support::TempFolder tmp;
    UnicodeString File() const { return u"C:\\values.ini"; }
};

TEST_P(IniValues, EveryValueReadsBackAsWritten) {
    bool unicode = GetParam();
    BTL::CWIN_IniFile ini(File(), u"S");
    if (unicode) {
        // The file must exist as UTF-16 before the first write, since the ini functions keep the
        // encoding they find and would otherwise create an ANSI file.
        ASSERT_TRUE(ini.CreateNewUnicodeIniFile());
    }
    int i = 0;
    for (const char16_t* v : kHardValues) ini.WriteString(u"k" + IntToStr(i++), PROP::EncodeIniValue(v, unicode, true));
    // The second object reads the file, so the written values have to be out before it is opened.
    ini.Flush();
    BTL::CWIN_IniFile reader(File(), u"S");
    i = 0;
    for (const char16_t* v : kHardValues) {
        // The default equals none of the hard values, so a lost key fails the comparison instead
        // of passing for a stored text.
        UnicodeString read = reader.ReadString(u"k" + IntToStr(i++), u"<missing>");
        EXPECT_EQ(PROP::DecodeIniValue(read), UnicodeString(v)) << "value " << i - 1;
    }
    // The file kept one line per key: no value broke it apart.
    TStringList keys;
    reader.ReadKeys(u"S", &keys);
    EXPECT_EQ(keys.Count(), i);
}

INSTANTIATE_TEST_SUITE_P(AnsiAndUnicode, IniValues, ::testing::Values(false, true));

TEST(IniValueForm, PlainValuesAreStoredAsTheyStand) {
    for (bool references : {false, true}) {
        // A fresh folder for each round keeps the first round's file from hiding a difference in
        // the second.
        testing_support::TempFolder tmp;
        {
            BTL::CWIN_IniFile ini(u"C:\\plain.ini", u"Label1");
            ini.WriteString(u"Caption", PROP::EncodeIniValue(u"&Save as...", false, references));
            ini.WriteString(u"Hint", PROP::EncodeIniValue(u"C:\\temp\\new (1)", false, references));
            ini.WriteString(u"Lines", PROP::EncodeIniValue(u"[a,\"b c\"]", false, references));
            ini.WriteString(u"Text", PROP::EncodeIniValue(u" x", false, references));
            ini.WriteString(u"Filter", PROP::EncodeIniValue(u"\u00C4rger\u00DF", false, references));
            ini.Flush();
        }
        EXPECT_EQ(ReadBytes(tmp / "plain.ini"),
                  "[Label1]\r\nCaption=&Save as...\r\nHint=C:\\temp\\new (1)\r\nLines=[a,\"b c\"]\r\nText=\" x\"\r\n"
                  "Filter=\xC4rger\xDF\r\n")
            << references;
    }
}

TEST(IniValueForm, StoredReferencesAndLineBreaks) {
    using namespace std::string_view_literals;
    const struct {
        // A view with its own length carries the zero inside "ab\0cd" as far as the encoder; a
        // plain pointer would already end there.
        std::u16string_view value;
        bool unicode;
        const char16_t* stored;
    } cases[] = {
        {u"a\r\nb", false, u"a&#13;&#10;b"},
        {u"&#1;", false, u"&#38;#1;"},
        {u"\u0416", false, u"&#1046;"},
        {u"\u0416", true, u"\u0416"},
        {u"\U0001F600", false, u"&#128512;"},
        {u" \n", false, u"\" &#10;\""},
        {u"\"x\"", true, u"\"\"x\"\""},
        // A value ends at a zero, as for the ini functions; a lone surrogate is left to the
        // file's encoding, since no reference may name it.
        {u"ab\0cd"sv, false, u"ab"},
        {u"\xD800x", false, u"\xD800x"},
        {u"x\xDC00", true, u"x\xDC00"},
    };
    for (const auto& c : cases) EXPECT_EQ(PROP::EncodeIniValue(UnicodeString(c.value), c.unicode, true), UnicodeString(c.stored));
    // Without references in the file only the quotes protect a value.
    EXPECT_EQ(PROP::EncodeIniValue(u" AT&#38;T", false, false), u"\" AT&#38;T\"");
    EXPECT_FALSE(PROP::NeedsReferences(u" AT&T \"x\" \u00E4", false));
    EXPECT_TRUE(PROP::NeedsReferences(u"AT&#38;T", false));
    // A line break needs a reference in UTF-16 too, because it would end the entry in either
    // encoding.
    EXPECT_TRUE(PROP::NeedsReferences(u"a\nb", true));
    EXPECT_TRUE(PROP::NeedsReferences(u"\u0416", false));
    EXPECT_FALSE(PROP::NeedsReferences(u"\u0416", true));
}

TEST(IniValueForm, HandWrittenTextsThatAreNoReferenceStayAsTheyStand) {
    // The limits are tested from both sides: 55296 to 57343 are the surrogates and stay text,
    // while 55295 and 57344 resolve. Decoding makes one pass, so the ampersand won from "&#38;#9;"
    // does not start a new reference and "&#9;" remains.
    const struct {
        const char16_t* stored;
        const char16_t* read;
    } cases[] = {
        {u"&#65;", u"A"},
        {u"&#65", u"&#65"},
        {u"&#;", u"&#;"},
        {u"&#x41;", u"&#x41;"},
        {u"&#99999999;", u"&#99999999;"},
        {u"&#1114112;", u"&#1114112;"},
        {u"&#1114111;", u"\U0010FFFF"},
        {u"&#0;", u"&#0;"},
        {u"a&#00;b", u"a&#00;b"},
        {u"&#55296;", u"&#55296;"},
        {u"&#57343;", u"&#57343;"},
        {u"&#55295;&#57344;", u"\uD7FF\uE000"},
        {u"R&#38;D &#38;#9;", u"R&D &#9;"},
    };
    for (const auto& c : cases) EXPECT_EQ(PROP::DecodeIniValue(c.stored), UnicodeString(c.read)) << UnicodeString(c.stored);
}

}  // namespace
