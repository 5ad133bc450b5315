// A rich edit given a rich-text document shows the document's text.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/vcl/RichText.h"
#include "platform/vcl/StdCtrls.h"
#include "support/TempFolder.h"

namespace {

TEST(RichText, TheDocumentsTextWithoutItsFormatting) {
    struct Case {
        const char16_t* rtf;
        const char16_t* text;
    } const cases[] = {
        {u"{\\rtf1\\ansi Plain\\par Second}", u"Plain\nSecond"},
        {u"{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fswiss Tahoma;}}\\f0\\fs20 Pr\\'fcfung\\par}", u"Prüfung\n"},
        {u"{\\rtf1{\\colortbl;\\red0\\green0\\blue0;}{\\*\\generator Writer;}{\\b bold} text}", u"bold text"},
        {u"{\\rtf1 a\\tab b\\line c\\bullet}", u"a\tb\nc\u2022"},
        {u"{\\rtf1 \\{braces\\} and \\\\}", u"{braces} and \\"},
        {u"{\\rtf1 \\u937?\\u916\\'3f 10\\u8201?k}", u"\u03A9\u0394 10\u2009k"},
        {u"{\\rtf1\\ansi\\ansicpg1252 \\'84Anf\\'fchrung\\'93\\'85}", u"\u201EAnführung\u201C\u2026"},
        // Numbers of control words as the format reads them: a hyphen without digits is no number
        // and stays text, a number too long for 32 bits is cut to that range, \u takes 16 bits of it.
        {u"{\\rtf1 \\b- x}", u"- x"},
        {u"{\\rtf1 \\b-}", u"-"},
        {u"{\\rtf1 \\fs99999999999 x}", u"x"},
        {u"{\\rtf1 \\fs-99999999999999999999999 x}", u"x"},
        {u"{\\rtf1 \\ansicpg99999999999 \\'41}", u"A"},
        {u"{\\rtf1 \\u-3913?}", u"\uF0B7"},
        {u"{\\rtf1 \\u65601? x}", u"A x"},
        {u"{\\rtf1 \\u99999999999?}", u"\uFFFF"},
        {u"{\\rtf1 \\par-1 a}", u"\na"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(IsRichText(c.rtf));
        EXPECT_EQ(RichTextToPlain(c.rtf), UnicodeString(c.text)) << UnicodeString(c.rtf);
    }
    EXPECT_FALSE(IsRichText(u"plain {\\rtf1 later}"));
}

TEST(RichText, ARichEditReadsTheDocumentAndAPlainOneShowsItAsItStands) {
    testing_support::TempFolder tmp;
    std::ofstream(tmp / "notes.rtf", std::ios::binary) << "{\\rtf1\\ansi\\ansicpg1252 Gr\\'fc\\'dfe\\par zwei}";
    TRichEdit edit;
    edit.GetLines()->LoadFromFile(u"C:\\notes.rtf");
    EXPECT_EQ(edit.GetText(), u"Grüße\r\nzwei") << edit.GetText();
    EXPECT_EQ(edit.GetLines()->Count(), 2);
    TRichEdit plain;
    plain.SetPlainText(true);
    plain.GetLines()->LoadFromFile(u"C:\\notes.rtf");
    EXPECT_TRUE(IsRichText(plain.GetText()));
    // A memo is no rich edit: it shows what it is given.
    TMemo memo;
    memo.GetLines()->LoadFromFile(u"C:\\notes.rtf");
    EXPECT_TRUE(IsRichText(memo.GetText()));
}

}  // namespace
