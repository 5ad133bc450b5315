// Shortcut texts of menu items as the menus unit writes and reads them.
#include <gtest/gtest.h>

#include "platform/vcl/Menus.h"

namespace {

TEST(ShortCutText, NamesAndModifiersBothWays) {
    // A shortcut is a key code combined with modifier flags; letters and digits use their
    // character code, as in scCtrl | 'S'. Shift is written before Ctrl.
    const struct {
        TShortCut shortCut;
        const char16_t* text;
    } cases[] = {
        {scCtrl | 'S', u"Ctrl+S"},
        {scShift | scCtrl | 'O', u"Shift+Ctrl+O"},
        {scAlt | 0x73, u"Alt+F4"},
        {0x7B, u"F12"},
        {0x2E, u"Del"},
        {scShift | 0x2D, u"Shift+Ins"},
        {scCtrl | '0', u"Ctrl+0"},
        {0x0D, u"Enter"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortCutToText(c.shortCut), UnicodeString(c.text));
        EXPECT_EQ(TextToShortCut(c.text), c.shortCut) << UnicodeString(c.text);
    }
}

TEST(ShortCutText, ReadingIgnoresCaseAndModifierOrder) {
    EXPECT_EQ(TextToShortCut(u"ctrl+shift+s"), scShift | scCtrl | 'S');
    EXPECT_EQ(TextToShortCut(u"ALT+del"), scAlt | 0x2E);
}

TEST(ShortCutText, TextsThatNameNoKeyGiveNone) {
    // One unknown part voids the whole text: "Hyper+S" does not fall back to a plain S.
    for (const char16_t* text : {u"", u"Ctrl+", u"Ctrl+Strg", u"Hyper+S", u"F13", u"Ctrl S", u"-"})
        EXPECT_EQ(TextToShortCut(text), 0) << UnicodeString(text);
    EXPECT_EQ(ShortCutToText(0), u"");
    // Code 0x07 has no key name, so no dangling "Ctrl+" is written.
    EXPECT_EQ(ShortCutToText(scCtrl | 0x07), u"");
}

}  // namespace
