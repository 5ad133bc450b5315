/*
 * Runs the form extension on plain forms: captions, temporary hiding, help and close controls,
 * grid fonts and web links. Caption parts and menu items take effect as soon as they are set,
 * whereas the help button's state and the fonts wait for UpdateControls. Font size, resize factor,
 * the application's help file and the application ini are shared by the whole process, so the
 * tests that change them set them back at their end.
 */
#include <gtest/gtest.h>

#include "ScriptScope.h"
#include "baselib/config/BTL_ApplicationIni.h"
#include "baselib/forms/BTL_FormExtension.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Shell.h"

namespace {

struct ExtendedForm {
    TForm form{nullptr};
    BTL::CFormExtension ext{&form};
    // The caption is set after the extension was constructed, so the extension must pick up the
    // original caption later than in its constructor.
    ExtendedForm() { form.SetCaption(u"Find"); }
};

TEST(FormExtension, TheCaptionLineCarriesItsBracketedParts) {
    struct Case {
        const char16_t* info;
        const char16_t* ext2;
        const char16_t* db;
        const char16_t* user;
        const char16_t* caption;
    };
    // Database and user share one bracket that needs both: "Main" without a user and "Admin"
    // without a database each add nothing. An empty part leaves no empty brackets behind.
    const Case cases[] = {
        {u"Customers", u"2024", u"Main", u"Admin", u"Find [Customers] [2024] [Main, Admin]"},
        {u"", u"", u"Main", u"", u"Find"},
        {u"", u"2024", u"", u"Admin", u"Find [2024]"},
        {u"Customers", u"", u"", u"", u"Find [Customers]"},
    };
    for (const auto& c : cases) {
        ExtendedForm f;
        f.ext.SetInfoCaption(c.info);
        // The empty first argument must not wipe the info caption set just before; the first row
        // still expects [Customers].
        f.ext.ExtendCaption2(u"", c.ext2);
        f.ext.SetDbAndUserCaption(c.db, c.user);
        EXPECT_EQ(f.form.GetCaption(), c.caption);
        f.ext.ClearCaptionExtensions();
        EXPECT_EQ(f.form.GetCaption(), u"Find");
    }
    ExtendedForm f;
    f.ext.ExtendCaption3(u"a", u"b", u"c");
    EXPECT_EQ(f.form.GetCaption(), u"Find [a] [b] [c]");
    f.form.SetCaption(u"changed by hand");
    f.ext.setOriginalCaption(u"Find");  // the same original: the caption is not touched
    EXPECT_EQ(f.form.GetCaption(), u"changed by hand");
    // A different original rebuilds the whole line, so the hand-made caption is lost and the three
    // parts come back behind the new text.
    f.ext.setOriginalCaption(u"Suchen");
    EXPECT_EQ(f.form.GetCaption(), u"Suchen [a] [b] [c]");
    // With no original caption there is nothing to extend, and the form does not end up with a
    // lone bracket.
    TForm untitled(nullptr);
    BTL::CFormExtension none(&untitled);
    none.SetInfoCaption(u"x");
    EXPECT_EQ(untitled.GetCaption(), u"");
}

TEST(FormExtension, NestedHidingShowsOnceAndGivesTheFocusBack) {
    ScriptScope s;
    ExtendedForm f;
    auto* edit = new TEdit(&f.form);
    edit->SetParent(&f.form);
    f.form.Show();
    f.form.SetActiveControl(edit);
    f.ext.BeginHideTemp();
    // Two begins need two ends: the first end leaves the form hidden, the second shows it and
    // returns the focus to the edit.
    f.ext.BeginHideTemp();
    EXPECT_FALSE(f.form.GetVisible());
    f.ext.EndHideTemp();
    EXPECT_FALSE(f.form.GetVisible());
    f.ext.EndHideTemp();
    EXPECT_TRUE(f.form.GetVisible());
    EXPECT_EQ(f.form.GetActiveControl(), edit);
    f.ext.EndHideTemp();  // unmatched: the counter stays at 0
    // If the unmatched end had pushed the counter to -1, this begin would merely bring it to 0 and
    // the form would stay visible.
    f.ext.BeginHideTemp();
    EXPECT_FALSE(f.form.GetVisible());
    f.ext.EndHideTemp();
    EXPECT_TRUE(f.form.GetVisible());
    // Hidden before the outer begin: the matching end shows it.
    f.form.Hide();
    f.ext.BeginHideTemp();
    f.ext.EndHideTemp();
    EXPECT_TRUE(f.form.GetVisible());
    f.form.Hide();
}

TEST(FormExtension, HelpAndCloseWiring) {
    ExtendedForm f;
    auto* help = new TButton(&f.form);
    help->SetParent(&f.form);
    auto* close = new TButton(&f.form);
    close->SetParent(&f.form);
    int ownClicks = 0;
    close->OnClick = TNotifyEvent([&](TObject*) { ++ownClicks; });
    f.ext.setHelpControl(help);
    f.ext.AddCloseControl(close);
    // A help context of 0 means there is no help to offer, so UpdateControls disables the button.
    f.form.SetHelpContext(0);
    f.ext.UpdateControls();
    EXPECT_FALSE(help->GetEnabled());

    f.form.SetHelpContext(5000);
    auto* pages = new TPageControl(&f.form);
    pages->SetParent(&f.form);
    for (int i = 0; i < 3; ++i) (new TTabSheet(&f.form))->SetPageControl(pages);
    // The page at index 2 adds 200 to the form's 5000, so the click asks for 5200. The button
    // itself keeps 5000; the page is added when help is requested.
    pages->SetActivePageIndex(2);
    f.ext.setHelpPageControl(pages);
    f.ext.UpdateControls();
    EXPECT_TRUE(help->GetEnabled());
    EXPECT_EQ(help->GetHelpContext(), 5000);
    UnicodeString saved = Application->GetHelpFile();
    Application->SetHelpFile(u"C:\\Help\\tool.hlp");
    size_t before = Application->HelpRequests().size();
    help->Click();
    ASSERT_EQ(Application->HelpRequests().size(), before + 1);
    EXPECT_EQ(Application->HelpRequests().back().data, 5200);
    Application->SetHelpFile(saved);

    // A close control loses its own handler; a close menu item keeps one it has.
    f.form.Show();
    close->Click();
    EXPECT_EQ(ownClicks, 0);
    EXPECT_FALSE(f.form.GetVisible());
    // Two top menus with one close item each, so that hiding an item can also be seen on its
    // parent.
    TMainMenu menu(&f.form);
    auto* file = new TMenuItem(nullptr);
    menu.GetItems()->Add(file);
    auto* own = new TMenuItem(nullptr);
    own->OnClick = TNotifyEvent([&](TObject*) { ++ownClicks; });
    file->Add(own);
    auto* other = new TMenuItem(nullptr);
    menu.GetItems()->Add(other);
    auto* plain = new TMenuItem(nullptr);
    other->Add(plain);
    f.ext.AddCloseMenuItem(own);
    f.ext.AddCloseMenuItem(plain);
    own->Click();
    EXPECT_EQ(ownClicks, 1);
    // One close item stays active. The other is hidden and loses its shortcut, and its menu goes
    // too because nothing visible is left in it; the chosen item gets the close shortcut.
    f.ext.ActivateCloseMenu(plain);
    EXPECT_FALSE(own->GetVisible());
    EXPECT_FALSE(file->GetVisible());
    EXPECT_EQ(own->GetShortCut(), 0);
    EXPECT_TRUE(plain->GetVisible());
    EXPECT_TRUE(other->GetVisible());
    EXPECT_EQ(plain->GetShortCut(), BTL::CFormExtension::kCloseShortCut);
}

TEST(FormExtension, TheClassWideFontSizeReachesTheGridsOnce) {
    ExtendedForm f;
    auto* grid = new TDBGrid(&f.form);
    grid->SetParent(&f.form);
    grid->AddColumn();
    grid->AddColumn();
    // The size belongs to the class and would carry over to forms in later tests, so it is kept
    // for restoring.
    int savedSize = BTL::CFormExtension::GetFontSize();
    BTL::CFormExtension::SetFontSize(10);
    f.ext.UpdateControls();
    EXPECT_EQ(grid->GetFont()->GetSize(), 10);
    EXPECT_EQ(grid->GetTitleFont()->GetSize(), 10);
    // Column titles have fonts of their own, so setting the grid's title font would not be enough.
    EXPECT_EQ(grid->Columns(1)->GetTitle()->GetFont()->GetSize(), 10);
    EXPECT_EQ(grid->RefreshCount(), 1);
    f.ext.UpdateControls();
    // The size is already applied, so a repeated update must not refresh the grid again.
    EXPECT_EQ(grid->RefreshCount(), 1);
    BTL::CFormExtension::SetResizeFactor(1200);
    f.ext.UpdateControls();
    // The form takes over the class-wide factor during UpdateControls and remembers which one it
    // applied.
    EXPECT_EQ(f.ext.getAppliedResizeFactor(), 1200);
    BTL::CFormExtension::SetResizeFactor(1000);
    BTL::CFormExtension::SetFontSize(savedSize);
}

TEST(FormExtension, WebLinksFollowApplicationIni) {
    BTL::CApplicationIni app;
    // Home page and vendor get the same address on purpose: the vendor item is then hidden, though
    // it still receives its caption. No news address is set, so that item is hidden as well.
    app.HomePageURL = u"www.example.test";
    app.VendorURL = u"www.example.test";
    app.VendorEx = u"Hersteller";
    app.Extra = u"Handbuch";
    app.ExtraURL = u"www.example.test/manual";
    // The address of a local object is handed over and read again on a click, so it has to be
    // taken back before the object goes out of scope.
    BTL::CApplicationIni::Set(&app);
    ExtendedForm f;
    TMenuItem home(nullptr), news(nullptr), extra(nullptr), vendor(nullptr);
    f.ext.setHomePageMenuItem(&home);
    f.ext.setNewsMenuItem(&news);
    f.ext.setExtraURLMenuItem(&extra);
    f.ext.setVendorURLMenuItem(&vendor);
    EXPECT_TRUE(home.GetVisible());
    EXPECT_FALSE(news.GetVisible());
    EXPECT_FALSE(vendor.GetVisible());  // the same address as the home page
    EXPECT_EQ(vendor.GetCaption(), u"Hersteller...");
    EXPECT_EQ(extra.GetCaption(), u"Handbuch...");
    app.ExtraURL = u"www.example.test/manual2";  // the click reads the value anew
    extra.Click();
    EXPECT_EQ(shell::Recorded().back().file, u"http://www.example.test/manual2");
    f.ext.setNewsMenuItem(nullptr);
    BTL::CApplicationIni::Set(nullptr);
}

}  // namespace
