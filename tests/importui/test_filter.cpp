/*
 * Checks how the installation list TDLG_Filter turns a list of installations into the user's
 * choice, and the minimum size it shares with TDLG_MFilter. The tests that run the dialog first
 * install a script that plays the user, then call Execute, whose last argument is true for the
 * import mode and false for the selection mode. The form is a local variable, so the state of its
 * check list can still be read after Execute has returned. The input list is examined as well,
 * because Execute numbers its entries.
 */
#include <gtest/gtest.h>

#include "ScriptFixture.h"
#include "host/AddInHostFixture.h"
#include "dialogs/U_VARNM_Filter.h"
#include "dialogs/U_VARNM_MaschineFilter.h"

using importui_test::Scripted;

class Filter : public AddInHostFixture {};
using VARN_M::CFilterObject;
using VARN_M::CFilterObjects;

namespace {

// Customer 7 has two installations and customer 8 has one. Each row gives customer id, customer
// text, installation id and installation text.
CFilterObjects ThreeInstallations() {
    CFilterObjects list;
    const char* names[3][4] = {{"7", "Customer A", "12", "Hall 2"}, {"7", "Customer A", "13", "Hall 3"},
                               {"8", "Customer B", "20", "Shop"}};
    for (auto& n : names) {
        CFilterObject o;
        o.Customer.id = n[0];
        o.Customer.txt = n[1];
        o.Installation.id = n[2];
        o.Installation.txt = n[3];
        list.Add(o);
    }
    return list;
}

}  // namespace

TEST_F(Filter, ItemTextNamesCustomerAndBuildingWithTheirIds) {
    CFilterObjects list = ThreeInstallations();
    // The blank at the end belongs to the expected text.
    EXPECT_EQ(TDLG_Filter::ItemText(list[0]), UnicodeString(u"Customer A (ID: 7) - Hall 2 (ID: 12) "));
}

TEST_F(Filter, ImportModeGreysWrittenInstallationsAndReturnsOnlyNewChoices) {
    CFilterObjects input = ThreeInstallations();
    // An entry marked Done is shown checked and greyed, yet it must not come back in the choice.
    input[1].Done = true;
    CFilterObjects chosen;
    Scripted s(R"({"steps": [{"form": "TDLG_Filter", "do": [
        {"check": "fCLB_Anlage", "value": "2"}, {"press": "fcxBtn_OK"}]}]})");
    TDLG_Filter form;
    ASSERT_TRUE(form.Execute(input, chosen, true));
    s.ExpectFitted();
    EXPECT_TRUE(form.fCLB_Anlage->Checked(1));
    EXPECT_FALSE(form.fCLB_Anlage->ItemEnabled(1));
    ASSERT_EQ(chosen.Count(), 1);
    EXPECT_EQ(chosen[0].Installation.txt, AnsiString("Shop"));
    // Index is the position in the input list: Shop is entry 0 of the choice but keeps 2.
    EXPECT_EQ(chosen[0].Index, 2);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(input[k].Index, k);
}

TEST_F(Filter, AGreyedEntryCannotBeUncheckedByTheUser) {
    CFilterObjects input = ThreeInstallations();
    input[0].Done = true;
    CFilterObjects chosen;
    Scripted s(R"({"steps": [{"form": "TDLG_Filter", "do": [
        {"uncheck": "fCLB_Anlage", "value": "0"}, {"press": "fcxBtn_Cancel"}]}]})");
    TDLG_Filter form;
    EXPECT_FALSE(form.Execute(input, chosen, true));
    // The check state decides the test: the scripted uncheck must have had no effect on the greyed
    // entry.
    EXPECT_TRUE(form.fCLB_Anlage->Checked(0));
    EXPECT_EQ(chosen.Count(), 0);
}

TEST_F(Filter, EmptyChoiceIsRefusedUntilSomethingIsChecked) {
    CFilterObjects input = ThreeInstallations();
    input[0].Done = true;
    CFilterObjects chosen;
    // fcxB_DeselectAll also clears the greyed entry, which a single uncheck cannot do. Nothing is
    // then checked, and OK brings the message instead of closing the form.
    Scripted s(R"({"steps": [
        {"form": "TDLG_Filter", "do": [{"press": "fcxB_DeselectAll"}, {"press": "fcxBtn_OK"}]},
        {"messageBox": "300001101", "press": "OK"}]})");
    TDLG_Filter form;
    // After the refusal the form stays open; the script has no more steps, so the driver cancels.
    EXPECT_FALSE(form.Execute(input, chosen, true));
    EXPECT_FALSE(form.fCLB_Anlage->Checked(0));
    EXPECT_EQ(chosen.Count(), 0);
}

TEST_F(Filter, SelectionModeLeadsWithTheEntryWithoutInstallationAndChecksTheFirst) {
    struct Case {
        bool flag;
        int entries;
        std::vector<bool> checked;
    };
    // With the flag set, the extra entry takes position 0 and moves the installations down by one,
    // so positions 0 and 1 start checked. Without it only position 0 does. Pressing OK at once
    // returns this initial state.
    for (const Case& c : {Case{true, 4, {true, true, false, false}}, Case{false, 3, {true, false, false}}}) {
        CFilterObjects input = ThreeInstallations();
        input.WithoutInstallation = c.flag;
        CFilterObjects chosen;
        Scripted s(R"({"steps": [{"form": "TDLG_Filter", "do": [{"press": "fcxBtn_OK"}]}]})");
        TDLG_Filter form;
        ASSERT_TRUE(form.Execute(input, chosen, false));
        s.ExpectFitted();
        ASSERT_EQ(form.fCLB_Anlage->GetItems()->Count(), c.entries);
        for (int i = 0; i < c.entries; ++i) EXPECT_EQ(form.fCLB_Anlage->Checked(i), c.checked[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(chosen.WithoutInstallation, c.flag ? 1 : 0);
        // The extra entry is reported through WithoutInstallation and not as an element, so the
        // count is 1 in both cases.
        ASSERT_EQ(chosen.Count(), 1);
        EXPECT_EQ(chosen[0].Installation.id, AnsiString("12"));
        for (int k = 0; k < 3; ++k) EXPECT_EQ(input[k].Index, k);
    }
}

// Both choice pages can be made smaller down to the size that still shows their buttons, and no
// further; larger sizes are taken as given.
TEST_F(Filter, BothChoicePagesKeepTheirMinimumSize) {
    struct Size {
        int width, height;
    };
    // Width and height are limited independently: 289 x 500 becomes 290 x 500, and 600 x 209
    // becomes 600 x 210.
    const struct {
        Size asked, got;
    } resizes[] = {
        {{100, 100}, {290, 210}},
        {{289, 500}, {290, 500}},
        {{600, 209}, {600, 210}},
        {{290, 210}, {290, 210}},
        {{700, 480}, {700, 480}},
    };
    TDLG_Filter installations;
    TDLG_MFilter machines;
    for (TForm* form : {static_cast<TForm*>(&installations), static_cast<TForm*>(&machines)}) {
        SCOPED_TRACE(form->GetName().ToUtf8());
        EXPECT_GT(form->GetWidth(), 290);
        for (const auto& r : resizes) {
            form->SetBounds(form->GetLeft(), form->GetTop(), r.asked.width, r.asked.height);
            EXPECT_EQ(form->GetWidth(), r.got.width) << r.asked.width << " x " << r.asked.height;
            EXPECT_EQ(form->GetHeight(), r.got.height) << r.asked.width << " x " << r.asked.height;
        }
        // The limit also holds when the size is set through the client area.
        form->SetClientHeight(10);
        EXPECT_EQ(form->GetHeight(), 210);
    }
}
