/*
 * Shows message boxes through the BTL functions and CMsgBoxExRep and compares caption, text and
 * flags with what was expected. A RecorderScope catches the boxes in r.rec->boxes, in the order of
 * the calls, so one test can show several and read them afterwards. The help button test works
 * with a ScriptScope instead, whose script presses the buttons of the form.
 */
#include <gtest/gtest.h>

#include "ScriptScope.h"
#include "baselib/forms/BTL_MessageBox.h"
#include "baselib/forms/Btl_msgboxex.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/ResourceStrings.h"
#include "support/MessageBoxRecorder.h"

namespace {

using testing_support::RecorderScope;

TEST(MessageBoxes, CaptionIsTheApplicationTitleOrTheSystemDefault) {
    RecorderScope r;
    Application->SetTitle(u"TORVANEX");
    EXPECT_EQ(BTL::MessageBoxW(u"a", 48), IDYES);
    BTL::MessageBoxW(u"b", u"Hilfe", 0);
    {
        NoApplication none;
        BTL::MessageBoxW(u"c", 16);
        BTL::MessageBoxW(u"d", u"Hilfe", 16);
        CMsgBoxExRep::MessageBox1(u"e", 0);
    }
    CMsgBoxExRep::MessageBox1(u"f", 0);
    // Boxes a and f take the title, c and e fall back to Error while NoApplication lives, and b
    // and d keep their own caption in both states. Box f also proves that the end of the scope
    // brings the application back.
    const char16_t* captions[] = {u"TORVANEX", u"Hilfe", u"Error", u"Hilfe", u"Error", u"TORVANEX"};
    ASSERT_EQ(r.rec->boxes.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(r.rec->boxes[i].caption, UnicodeString(captions[i])) << i;
    EXPECT_EQ(r.rec->boxes[0].flags, 48u);
}

TEST(MessageBoxes, EscapesApplyToTheFormatOfTheLibraryFormsOnly) {
    RecorderScope r;
    struct Case {
        int (*show)();
        const char16_t* shown;
    };
    RegisterResourceString(4711, u"Zeile\\nzwei %d");
    // The escape is expanded in the format but not in an argument, so the path C:\n.txt stays
    // whole. Neighbouring rows expect different texts, so a call that shows nothing fails on the
    // box left by the row before.
    const Case cases[] = {
        {[] { return BTL::MessageBox1(u"a\\nb 100%", 0); }, u"a\\nb 100%"},
        {[] { return BTL::MessageBox1_VA(u"a\\nb 100%%", 0); }, u"a\nb 100%"},
        {[] { return BTL::MessageBox1_VA(u"Datei %s\\t(%d)", 0, u"C:\\n.txt", 3); }, u"Datei C:\\n.txt\t(3)"},
        {[] { return BTL::LoadMessageBox1(4711, 0); }, u"Zeile\\nzwei %d"},
        {[] { return BTL::LoadMessageBox1_VA(4711, 0, 2); }, u"Zeile\nzwei 2"},
        {[] { return CMsgBoxExRep::MessageBox1_VA(u"a\\nb %s", 0, u"x"); }, u"a\\nb x"},
    };
    for (const auto& c : cases) {
        c.show();
        ASSERT_FALSE(r.rec->boxes.empty());
        EXPECT_EQ(r.rec->boxes.back().text, UnicodeString(c.shown));
    }
}

TEST(MessageBoxes, AFormatThatDoesNotFitItsArgumentsIsRefused) {
    RecorderScope r;
    EXPECT_THROW(BTL::MessageBox1_VA(u"%s und %s", 0, u"eins"), EConvertError);
    EXPECT_THROW(BTL::MessageBox1_VA(u"%d", 0, u"eins"), EConvertError);
    EXPECT_THROW(CMsgBoxExRep::MessageBox1_VA(u"%s", 0, 5), EConvertError);
    EXPECT_THROW(BTL::MessageBox1_VA(u"50%", 0), EConvertError);
    EXPECT_TRUE(r.rec->boxes.empty());
    EXPECT_EQ(BTL::FormatChecked(u"%-5s|%05d|%x|%.2f|%c", {u"ab", 42, 255u, 1.5, u'Z'}, 0), u"ab   |00042|ff|1.50|Z");
}

TEST(MessageBoxes, LongTextsAreCutAtTheBuffer) {
    RecorderScope r;
    UnicodeString longText = UnicodeString::StringOfChar(u'x', 5000);
    BTL::MessageBox1_VA(u"%s", 0, longText);
    CMsgBoxExRep::MessageBox1_VA(u"%s", 0, longText);
    // 1023 characters are the longest text that CMsgBoxExRep shows whole, so this one tests the
    // limit itself.
    UnicodeString fits = UnicodeString::StringOfChar(u'y', 1023);
    CMsgBoxExRep::MessageBox1_VA(u"%s", 0, fits);
    ASSERT_EQ(r.rec->boxes.size(), 3u);
    EXPECT_EQ(r.rec->boxes[0].text.Length(), 4095);
    EXPECT_EQ(r.rec->boxes[1].text.Length(), 1023);
    EXPECT_EQ(r.rec->boxes[2].text, fits);
}

TEST(MessageBoxes, MessageDlgAddsTheHelpButtonForAHelpContext) {
    // Both steps press Help, but the second dialog has help context 0 and so no such button. That
    // step is recorded as a failure and the dialog answers mrCancel.
    ScriptScope s(ui::ScriptDriver::Parse(R"({"steps": [
        {"form": "TMessageForm", "do": [{"press": "Help"}]},
        {"form": "TMessageForm", "do": [{"press": "Help"}]}]})"));
    EXPECT_EQ(CMsgBoxExRep::MessageDlg(u"?", mtInformation, {mbOK}, 17), mrHelp);
    EXPECT_EQ(CMsgBoxExRep::MessageDlg(u"?", mtInformation, {mbOK}, 0), mrCancel);
    auto failures = s.driver->Failures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("has no control Help"), std::string::npos);
    try {
        CMsgBoxExRep::ThrowMessage(u"Schluss", 12);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, u"Schluss");
        EXPECT_EQ(e.HelpContext, 12);
    }
}

}  // namespace
