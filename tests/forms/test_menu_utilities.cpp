/*
 * Checks the helpers that tidy and fill menus: separators, access keys, check marks, visibility,
 * and items built from a string list. Most tests build a small menu from captions, run a helper on
 * its root and compare the result as one string joined with "|", either of the visible items or of
 * all. The helpers change the items in place, so within a test later steps start from what earlier
 * ones left. The last test runs the same kind of changes over a list of items and their parent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "baselib/forms/BTL_CU_MenuItem.h"
#include "baselib/forms/Btl_cmenuitems.h"

namespace {

// A root item with one child per caption; a leading "!" makes the child hidden.
struct Menu {
    TMenuItem root{nullptr};
    explicit Menu(std::initializer_list<const char16_t*> captions) {
        for (const char16_t* c : captions) {
            auto* item = new TMenuItem(nullptr);
            bool hidden = c[0] == u'!';
            // The marker is skipped and does not become part of the caption.
            item->SetCaption(hidden ? c + 1 : c);
            item->SetVisible(!hidden);
            root.Add(item);
        }
    }
    std::u16string Shown() const {
        std::u16string s;
        // The bar depends on whether something was already written, not on the index, so hidden
        // items leave no stray bar.
        for (int i = 0; i < root.Count(); ++i)
            if (root.Items(i)->GetVisible()) s += (s.empty() ? u"" : u"|") + root.Items(i)->GetCaption().str();
        return s;
    }
    std::u16string Captions() const {
        std::u16string s;
        // Hidden items are included, because they receive access keys too.
        for (int i = 0; i < root.Count(); ++i) s += (i ? u"|" : u"") + root.Items(i)->GetCaption().str();
        return s;
    }
};

TEST(MenuUtilities, SeparatorsAreTidied) {
    struct Case {
        Menu* menu;
        std::u16string shown;
    };
    Menu a{u"-", u"Open", u"-", u"-", u"Close", u"-"};
    Menu b{u"!Open", u"-", u"Close"};
    Menu c{u"Open", u"-", u"!Close", u"-"};
    Menu d{u"!Open", u"-"};
    // A separator stays only between two visible items, and a run of them shrinks to one. In the
    // third menu "Close" is hidden, so nothing visible follows "Open" and both separators go.
    for (auto [menu, shown] : {Case{&a, u"Open|-|Close"}, Case{&b, u"Close"}, Case{&c, u"Open"}, Case{&d, u""}}) {
        BTL::RethinkMenuSeparators(&menu->root);
        EXPECT_EQ(menu->Shown(), shown);
    }
    Menu e{u"Open", u"-", u"!Save", u"-", u"Close"};
    // Judges one separator at a time: after item 1 the next visible entry is another separator, so
    // it is hidden; item 3 has "Close" behind it and is shown.
    BTL::ShowEnableMenuSeparator(e.root.Items(1));
    EXPECT_FALSE(e.root.Items(1)->GetVisible());
    EXPECT_FALSE(e.root.Items(1)->GetEnabled());
    BTL::ShowEnableMenuSeparator(e.root.Items(3));
    EXPECT_TRUE(e.root.Items(3)->GetVisible());
}

TEST(MenuUtilities, AccessKeysAvoidTakenAndUnwantedCharacters) {
    struct Case {
        Menu* menu;
        std::u16string after;
    };
    Menu a{u"Save", u"Settings", u"&Close"};
    Menu b{u"gray", u"yes"};
    Menu c{u"A && B", u"-", u"!Bild", u"gjy_"};
    Menu d{u"&save", u"Sum"};
    // "Settings" can't have S, taken by "Save", and gets E. The letters g, j, y and the underscore
    // are passed over, so "gray" gets R and "gjy_" nothing. Case does not matter: "&save" also
    // blocks the S of "Sum".
    for (auto [menu, after] : {Case{&a, u"&Save|S&ettings|&Close"}, Case{&b, u"g&ray|y&es"},
                               Case{&c, u"A && B|-|&Bild|gjy_"}, Case{&d, u"&save|S&um"}}) {
        BTL::InsertShortCuts(&menu->root);
        EXPECT_EQ(menu->Captions(), after);
    }
    BTL::InsertShortCuts(nullptr);
}

TEST(MenuUtilities, CheckingFillingAndShowing) {
    Menu m{u"Metric", u"M&etric", u"metric", u"-"};
    // Ampersands are ignored in the comparison but case is not, so "M&etric" matches and "metric"
    // doesn't.
    BTL::CheckMenuItem(&m.root, u"&Metric");
    EXPECT_TRUE(m.root.Items(0)->GetChecked());
    EXPECT_TRUE(m.root.Items(1)->GetChecked());
    EXPECT_FALSE(m.root.Items(2)->GetChecked());
    EXPECT_EQ(BTL::GetCheckedMenuItem(&m.root), u"Metric");
    BTL::MarkMenuItems(&m.root, false);
    EXPECT_EQ(BTL::GetCheckedMenuItem(&m.root), u"");
    BTL::MarkMenuItems(&m.root, true);
    EXPECT_FALSE(m.root.Items(3)->GetChecked());

    Menu s{u"Open", u""};
    BTL::ShowEnableMenuItems(&s.root, true);
    EXPECT_EQ(s.Shown(), u"Open");
    EXPECT_FALSE(s.root.Items(1)->GetEnabled());
    BTL::ShowEnableMenuItem(&s.root);
    EXPECT_TRUE(s.root.GetVisible());
    BTL::ShowEnableMenuItems(&s.root, false);
    // The parent follows its children: with none visible it is hidden. The Ex form below also
    // shows it when it has a click handler of its own.
    BTL::ShowEnableMenuItem(&s.root);
    EXPECT_FALSE(s.root.GetVisible());
    s.root.OnClick = TNotifyEvent([](TObject*) {});
    BTL::ShowEnableMenuItemEx(&s.root);
    EXPECT_TRUE(s.root.GetVisible());

    TStringList units;
    units.Add(u"&Metrisch");
    units.Add(u"Zoll");
    int clicks = 0;
    // Replaces the four old items with one per string, drops the ampersand from the caption, and
    // gives each the handler, radio style and group 3.
    BTL::SetMenuItems(&m.root, &units, TNotifyEvent([&](TObject*) { ++clicks; }), true, 3);
    ASSERT_EQ(m.root.Count(), 2);
    EXPECT_EQ(m.root.Items(0)->GetCaption(), u"Metrisch");
    EXPECT_TRUE(m.root.Items(1)->GetRadioItem());
    EXPECT_EQ(m.root.Items(1)->GetGroupIndex(), 3);
    m.root.Items(1)->Click();
    EXPECT_EQ(clicks, 1);
    TStringList none;
    BTL::SetMenuItems(&m.root, &none, TNotifyEvent(), false, 0);
    EXPECT_EQ(m.root.Count(), 0);
}

TEST(MenuItemList, CloseItemsLoseShortCutsAndHideWithTheirParents) {
    Menu file{u"Close", u"Exit"};
    file.root.Items(0)->SetShortCut(0x1073);
    BTL::CMenuItems items;
    items.push_back(file.root.Items(0));
    items.push_back(file.root.Items(1));
    items.ClearShortCutForAll();
    items.HideAndDisableForAll();
    items.HideAndDisableParentForAll();
    EXPECT_EQ(file.root.Items(0)->GetShortCut(), 0);
    EXPECT_FALSE(file.root.Items(1)->GetVisible());
    EXPECT_FALSE(file.root.GetEnabled());
    int clicks = 0;
    items.SetOnClickForAll(TNotifyEvent([&](TObject*) { ++clicks; }));
    // The item was disabled above and has to be enabled again for the click to count.
    file.root.Items(0)->SetEnabled(true);
    file.root.Items(0)->Click();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
