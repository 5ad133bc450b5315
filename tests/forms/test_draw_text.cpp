/*
 * Runs attributed text, in which # starts a code and a backslash takes the next character
 * literally, through the plain-text conversion, the canvas drawing and the label control. TCanvas
 * records what is drawn as a list of operations with text, rectangle and font, so the tests
 * compare those records instead of pixels. Order matters in them: a run is drawn with the
 * attributes set before it, and the label's newest paint is at the end of the list.
 */
#include <gtest/gtest.h>

#include "baselib/forms/BTL_DrawText.h"
#include "baselib/forms/Ctl_label.h"
#include "platform/vcl/ExtCtrls.h"

namespace {

TEST(AttributedText, PlainTextAsItReads) {
    struct Case {
        const char16_t* text;
        const char16_t* plain;
    };
    // A code at the very end has nothing to act on and loses just its mark: "a#r" reads "ar",
    // while in "#crrot#r." the same reset vanishes whole and leaves "rot.".
    const Case cases[] = {
        {u"", u""},           {u"abc", u"abc"},       {u"a#r", u"ar"},         {u"a##", u"a"},
        {u"x\\", u"x"},       {u"\\#a", u"#a"},        {u"\\\\a", u"\\a"},      {u"#q1ab", u"ab"},
        {u"#y0ab", u"ab"},    {u"#yxab", u"ab"},       {u"#y5ab", u"ab"},       {u"#y2abcd", u"abcd"},
        {u"a##b", u"a#b"},    {u"#sb#sifett", u"fett"}, {u"#crrot#r.", u"rot."}, {u"#Yp=3", u"p=3"},
    };
    for (const auto& c : cases) EXPECT_EQ(BTL::GetPlainText(c.text), UnicodeString(c.plain)) << UnicodeString(c.text);
    EXPECT_TRUE(BTL::StrHasAttributes(u"ein # allein"));
    EXPECT_FALSE(BTL::StrHasAttributes(u"schlicht"));
}

TEST(AttributedText, DrawsStylesColoursAndSymbolRunsInPlace) {
    TCanvas canvas;
    canvas.Font()->SetHeight(-10);  // 5 pixels a character, lines of 12
    // The measured width is 15, so the text starts at 100 - 15 = 85, and (20 - 12) / 2 = 4 centres
    // the line. With the last argument false a background fill comes first.
    BTL::DrawTextW(&canvas, Bounds(0, 0, 100, 20), u"a#sb#cbB#rc", taRightJustify, false);
    const auto& ops = canvas.Ops();
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_EQ(ops[0].kind, TCanvasOp::FillRect);
    // Placed by the width measured before the styles apply: 3 characters of 5.
    EXPECT_EQ(ops[1].rect, Bounds(85, 4, 5, 12));
    EXPECT_EQ(ops[2].text, u"B");
    EXPECT_EQ(ops[2].fontColor, clBlue);
    EXPECT_TRUE(ops[2].fontStyle.Contains(fsBold));
    EXPECT_EQ(ops[2].rect, Bounds(90, 4, 6, 12));
    EXPECT_EQ(ops[3].text, u"c");
    EXPECT_EQ(ops[3].fontStyle, TFontStyles{});
    // The bold B takes 6 pixels instead of 5, so c starts at 96 and ends at 101, one pixel beyond
    // the bounds.
    EXPECT_EQ(ops[3].rect.Left, 96);
    // The colours and styles of the runs do not stay behind in the canvas font.
    EXPECT_EQ(canvas.Font()->GetColor(), clWindowText);
}

TEST(AttributedText, ColourCodesFollowTheTableAndAnUnknownCodeKeepsTheColour) {
    struct Case {
        char16_t code;
        // TColor holds blue in the high byte and red in the low one: 0xFF0000 is blue.
        TColor color;
    };
    // The colour a text drawn after "#c" and the code gets, the canvas font starting in maroon.
    const Case cases[] = {
        {u'1', 0xC0C0C0}, {u'2', 0x808080}, {u'3', 0x808080}, {u'b', 0xFF0000}, {u'c', 0xFFFF00},
        {u'g', 0x008000}, {u'k', 0x000000}, {u'l', 0x00FF00}, {u'm', 0x800080}, {u'n', 0x800000},
        {u'o', 0x008080}, {u'p', 0xFF00FF}, {u'r', 0x0000FF}, {u't', 0x808000}, {u'w', 0xFFFFFF},
        {u'y', 0x00FFFF},
        // Only the low 8 bits of the code count: U+0162 reads as "b".
        {u'\u0162', 0xFF0000},
        // Codes outside the table, upper case included, leave the colour as it was.
        {u'x', clMaroon}, {u'B', clMaroon}, {u'0', clMaroon}, {u'#', clMaroon}, {u'\u0100', clMaroon},
    };
    for (const auto& c : cases) {
        TCanvas canvas;
        canvas.Font()->SetColor(clMaroon);
        UnicodeString text = UnicodeString(u"#c") + UnicodeString(std::u16string(1, c.code)) + u"z";
        BTL::DrawTextW(&canvas, Bounds(0, 0, 100, 20), text, taLeftJustify, true);
        ASSERT_EQ(canvas.Ops().size(), 1u) << static_cast<int>(c.code);
        EXPECT_EQ(canvas.Ops()[0].text, u"z");
        EXPECT_EQ(canvas.Ops()[0].fontColor, c.color) << static_cast<int>(c.code);
    }
    // An unknown code between two known ones keeps the colour the first one set.
    TCanvas canvas;
    BTL::DrawTextW(&canvas, Bounds(0, 0, 100, 20), u"#cra#cqb#cgc", taLeftJustify, true);
    ASSERT_EQ(canvas.Ops().size(), 3u);
    EXPECT_EQ(canvas.Ops()[1].text, u"b");
    EXPECT_EQ(canvas.Ops()[1].fontColor, clRed);
    EXPECT_EQ(canvas.Ops()[2].fontColor, clGreen);
}

TEST(AttributedText, TheCustomLabelPaintsAttributesWhenAsked) {
    TPanel panel(nullptr);
    auto* label = new TCTL_Label(nullptr);
    // The label has no owner; its parent frees it.
    label->SetParent(&panel);
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 60, 14);
    label->SetCaption(u"#sbok");
    ASSERT_FALSE(label->Canvas()->Ops().empty());
    EXPECT_EQ(label->Canvas()->Ops().back().text, u"#sbok");
    label->SetTextHasAttributes(true);
    const auto& ops = label->Canvas()->Ops();
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.back().text, u"ok");
    EXPECT_TRUE(ops.back().fontStyle.Contains(fsBold));
    EXPECT_EQ(GetPropValue(label, u"TextHasAttributes"), u"True");
}

}  // namespace
