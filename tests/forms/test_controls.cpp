/*
 * Checks the control collections and the parent-chain helpers on small forms built in code, then
 * the choice of help viewer. The control tests build a tree through owner and parent, change it
 * with one library call and read the effect back from the controls. The help test works on the
 * process-wide Application and on recorded shell starts and help requests, so it restores the help
 * file, clears its handler and counts requests from the number found before.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "baselib/forms/BTL_CU_Utilities.h"
#include "baselib/forms/BTL_Controls.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/DriveMap.h"
#include "platform/win/Shell.h"
#include "support/ClassAssociation.h"

namespace {

// The form owns the panel, the buttons and the edit, so the raw pointers live as long as it does.
// By parent the two buttons sit in the panel, one level deeper than the edit, which lets the tests
// tell owner, parent and nesting apart.
struct Layout {
    TForm form{nullptr};
    TPanel* panel;
    TButton* ok;
    TButton* help;
    TEdit* edit;
    Layout() {
        form.SetName(u"fForm");
        panel = new TPanel(&form);
        panel->SetName(u"fPanel");
        panel->SetParent(&form);
        ok = new TButton(&form);
        ok->SetName(u"fBtn_Ok");
        ok->SetParent(panel);
        help = new TButton(&form);
        help->SetName(u"fBtn_Help");
        help->SetParent(panel);
        edit = new TEdit(&form);
        edit->SetName(u"fEdit");
        edit->SetParent(&form);
    }
};

TEST(ControlCollection, GathersChildrenByClassAndSwitchesThemTogether) {
    Layout l;
    TButton foreign(nullptr);  // another owner: not found
    foreign.SetParent(l.panel);
    BTL::CControls buttons;
    buttons.AddChildrenOf(l.panel, TButton::StaticClass());
    ASSERT_EQ(buttons.getCount(), 2u);
    EXPECT_EQ(buttons.FindFirstByName(u"fBtn_Help"), l.help);
    // The lookup by name is case-sensitive, and -1 means no match.
    EXPECT_EQ(buttons.FirstIndexOfByName(u"fbtn_help"), -1);
    buttons.setEnabled(false);
    EXPECT_FALSE(l.ok->GetEnabled());
    EXPECT_FALSE(l.help->GetEnabled());
    buttons.AssignIndexToControlTags();
    EXPECT_EQ(l.help->GetTag(), 1);
    buttons.SendToBack();  // in order: the last sent goes first
    EXPECT_EQ(l.panel->Controls(0), l.help);
    BTL::CControls parents;
    // Both buttons sit in the same panel, and it is added once per button: duplicates stay.
    parents.AddParentsOf(buttons);
    EXPECT_EQ(parents.getCount(), 2u);
    EXPECT_EQ(parents[1], l.panel);
    BTL::CControls withNull;
    withNull.push_back(nullptr);
    withNull.push_back(new TButton(nullptr));
    // A null entry is passed over, and the collection ends empty, so it keeps no pointer to the
    // freed button.
    withNull.DeleteControls();
    EXPECT_EQ(withNull.getCount(), 0u);
    foreign.SetParent(nullptr);
}

TEST(ControlUtilities, ParentChainQueries) {
    Layout l;
    EXPECT_TRUE(BTL::IsRoot(l.ok, l.ok));
    EXPECT_TRUE(BTL::IsRoot(nullptr, nullptr));
    EXPECT_FALSE(BTL::IsRoot(nullptr, l.ok));
    EXPECT_TRUE(BTL::IsRoot(l.ok, &l.form));
    EXPECT_FALSE(BTL::IsRoot(l.panel, l.ok));
    EXPECT_EQ(BTL::FindParentOf(l.ok, TForm::StaticClass()), &l.form);
    // The search starts above the given control, so a form is not found as its own parent.
    EXPECT_EQ(BTL::FindParentOf(&l.form, TForm::StaticClass()), nullptr);
    // Reaches the buttons two levels below the form; the class filter spares the edit.
    BTL::DisableControls(&l.form, TButton::StaticClass());
    EXPECT_FALSE(l.ok->GetEnabled());
    EXPECT_TRUE(l.edit->GetEnabled());
    BTL::EnableControlsOf(l.panel, true);
    EXPECT_TRUE(l.ok->GetEnabled());
    // Deleting also takes the buttons off their owner's list. l.ok and l.help dangle from here on.
    BTL::DeleteChildren(l.panel);
    EXPECT_EQ(l.panel->ControlCount(), 0);
    EXPECT_EQ(l.form.FindComponent(u"fBtn_Ok"), nullptr);
}

TEST(ControlUtilities, AControlOnAHiddenPageIsVisibleAndCanBeShown) {
    TForm form(nullptr);
    auto* pages = new TPageControl(&form);
    pages->SetParent(&form);
    auto* first = new TTabSheet(&form);
    first->SetPageControl(pages);
    auto* second = new TTabSheet(&form);
    second->SetPageControl(pages);
    pages->SetActivePage(first);
    auto* edit = new TEdit(&form);
    edit->SetParent(second);
    form.SetVisible(false);
    EXPECT_FALSE(BTL::IsControlRecursiveVisible(edit));  // the form is hidden
    TPanel top(nullptr);
    // The parentless panel replaces the hidden form at the top of the chain. What is still hidden
    // is the inactive page, and that does not count.
    pages->SetParent(&top);
    EXPECT_FALSE(second->GetVisible());
    EXPECT_TRUE(BTL::IsControlRecursiveVisible(edit));
    BTL::ShowControlRecursive(edit);
    EXPECT_EQ(pages->GetActivePage(), second);
    EXPECT_FALSE(BTL::IsControlRecursiveVisible(nullptr));
    // top is destroyed before form and would take the pages with it, so they move back first.
    pages->SetParent(&form);
}

TEST(ControlUtilities, HelpGoesByTheKindOfTheHelpFile) {
    UnicodeString saved = Application->GetHelpFile();
    int handled = 0;
    Application->OnHelp = THelpEvent([&](uint16_t, intptr_t, bool& callHelp) {
        ++handled;
        callHelp = false;
    });
    // The help file and a browser associated with its type.
    const std::u16string helpFile = u"C:\\Help Files\\Tool.html", browser = u"C:\\Tools\\browser.exe";
    for (const auto& f : {helpFile, browser}) {
        std::filesystem::create_directories(std::filesystem::path(drivemap::ToHost(f)).parent_path());
        std::ofstream(drivemap::ToHost(f)) << "x";
    }
    testing_support::Associate(u".html", u"htmlfile", u"\"" + browser + u"\" %1");
    Application->SetHelpFile(helpFile);
    BTL::ExecHelp(nullptr, 12);
    auto starts = shell::Recorded();
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts.back().parameters, u"file:///C:/Help%20Files/Tool.html?contextid=12");
    // Context 0 means none: the address then ends at the file name.
    BTL::ExecHelp(nullptr, 0);
    EXPECT_EQ(shell::Recorded().back().parameters, u"file:///C:/Help%20Files/Tool.html");
    EXPECT_EQ(shell::Recorded().back().file, browser);
    testing_support::Forget(u".html", u"htmlfile");

    // A classic help file goes to the platform's engine, past the application's handler.
    Application->SetHelpFile(u"C:\\Help\\tool.hlp");
    size_t before = Application->HelpRequests().size();
    TButton button(nullptr);
    button.SetHelpContext(7);
    // With context 0 the control's own help context is used, here 7.
    BTL::ExecHelp(&button, 0);
    BTL::ExecHelpFinder();
    ASSERT_EQ(Application->HelpRequests().size(), before + 2);
    EXPECT_EQ(Application->HelpRequests()[before].data, 7);
    EXPECT_EQ(Application->HelpRequests()[before + 1].command, 11);
    EXPECT_EQ(handled, 0);
    EXPECT_TRUE(static_cast<bool>(Application->OnHelp));
    // Any other file: the application's own handler.
    Application->SetHelpFile(u"C:\\Help\\tool.htm");
    BTL::ExecHelp(nullptr, 5);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(Application->HelpRequests().size(), before + 2);
    // The handler refers to the local counter and must be gone before the test returns.
    Application->OnHelp = THelpEvent();
    Application->SetHelpFile(saved);
}

}  // namespace
