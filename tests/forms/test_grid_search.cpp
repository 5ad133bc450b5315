/*
 * Tests the search for a text in the cells of a grid and the find dialog that asks for that text.
 * A script stands in for the user: the expected dialogs and messages are queued first, then the
 * search runs and uses them up. The order matters, because the dialog opens and closes inside the
 * search call. Each test then looks at the grid's current cell, which is where the search reports
 * its match. The message texts come from a small ids.ini, loaded before any search or dialog needs
 * it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ScriptScope.h"
#include "baselib/forms/BTL_GridCellSearch.h"
#include "baselib/forms/Btl_mc_classutilities.h"
#include "baselib/forms/U_BTL_FindDLG.h"
#include "platform/ids/IDS_PROC.h"
#include "support/TempFolder.h"

namespace {

struct Ask {
    const char16_t* text;
    bool entireWord = false;
    bool matchCase = false;
    bool forward = true;
};

// The button press must come last: OK stays disabled while the edit is empty. Item 1 of the radio
// group means forward, item 0 upward.
std::vector<ui::FormAction> Answer(const Ask& a) {
    return {{"set", u"fEdit", a.text},
            {"set", u"fCB_EntireWord", a.entireWord ? u"true" : u"false"},
            {"set", u"fCB_MatchCase", a.matchCase ? u"true" : u"false"},
            {"choose", u"fRG_UpDown", a.forward ? u"1" : u"0"},
            {"press", u"fBtn_Ok", u""}};
}

// A 4 x 4 grid with one fixed row and column; cells "r<row>c<col>" unless given.
struct Grid {
    TStringGrid grid{nullptr};
    Grid() {
        grid.SetColCount(4);
        grid.SetRowCount(4);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                grid.SetCell(c, r, UnicodeString(("r" + std::to_string(r) + "c" + std::to_string(c)).c_str()));
    }
};

class GridSearch : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(folder_ / "ids.ini") << "[ids_BTL]\nkIDS_NotFound=\"%s\" nicht gefunden\n";
        ZRQ_IDS::Startup(u"C:\\ids.ini");
    }
    void TearDown() override {
        // Steps that did not fit the script are collected by the driver, so they turn into a test
        // failure only through this check.
        EXPECT_TRUE(script_.driver->Failures().empty());
        ZRQ_IDS::Shutdown();
    }
    testing_support::TempFolder folder_;
    ScriptScope script_;
};

TEST_F(GridSearch, FindsAndWrapsOverTheNonFixedCells) {
    struct Case {
        const char* name;
        Ask ask;
        std::vector<std::pair<int, const char16_t*>> cells;  // (col + 10 * row, text)
        int startCol, startRow;
        int foundCol, foundRow;  // -1: not found
    };
    // Where a fixed start is moved, (0, 0) becomes (1, 1). The match lies in just that cell, and
    // since the starting cell is not tested, nothing is found.
    const Case cases[] = {
        {"the next row's first cell after the row's last", {u"x"}, {{21, u"x"}}, 3, 1, 1, 2},
        {"from the last cell forward to the first", {u"x"}, {{11, u"x"}}, 3, 3, 1, 1},
        {"the only match in the current cell is not tested", {u"x"}, {{22, u"x"}}, 2, 2, -1, -1},
        {"case ignored", {u"Ab"}, {{23, u"xaBy"}}, 1, 1, 3, 2},
        {"case kept", {u"Ab", false, true}, {{23, u"xaBy"}, {31, u"Ab"}}, 1, 1, 1, 3},
        {"whole word refuses a longer cell", {u"ab", true}, {{12, u"abc"}, {33, u"AB"}}, 1, 1, 3, 3},
        {"a fixed start is moved onto the grid", {u"x"}, {{11, u"x"}}, 0, 0, -1, -1},
        {"fixed cells are never visited", {u"r0c"}, {}, 1, 1, -1, -1},
        {"upward from the first cell to the last", {u"x", false, false, false}, {{33, u"x"}}, 1, 1, 3, 3},
        {"upward to the previous row's last cell", {u"x", false, false, false}, {{13, u"x"}}, 1, 2, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid g;
        // Splits the packed position: 21 is column 1, row 2.
        for (auto [at, text] : c.cells) g.grid.SetCell(at % 10, at / 10, text);
        g.grid.SetCol(c.startCol);
        g.grid.SetRow(c.startRow);
        BTL::CGridCellSearch search(&g.grid);
        script_.driver->ExpectForm(u"TFindDLG", Answer(c.ask));
        if (c.foundCol < 0) script_.driver->ExpectMessage(u"nicht gefunden");
        EXPECT_EQ(search.Execute(), c.foundCol >= 0);
        // Without a match the current cell stays where it was, except that a start in the fixed
        // row or column is lifted to 1.
        int col = c.foundCol >= 0 ? c.foundCol : std::max(c.startCol, 1);
        int row = c.foundCol >= 0 ? c.foundRow : std::max(c.startRow, 1);
        EXPECT_EQ(g.grid.GetCol(), col);
        EXPECT_EQ(g.grid.GetRow(), row);
        // Nothing left over means that the dialog, and the message if one was expected, really
        // appeared.
        EXPECT_EQ(script_.driver->RemainingSteps(), 0u);
    }
}

TEST_F(GridSearch, RepeatTestsTheCellRightAfterTheLastMatch) {
    Grid g;
    g.grid.SetCell(1, 1, u"x");
    g.grid.SetCell(2, 1, u"x");
    g.grid.SetCell(1, 3, u"x");
    BTL::CGridCellSearch search(&g.grid);
    script_.driver->ExpectForm(u"TFindDLG", Answer({u"x"}));
    EXPECT_TRUE(search.Repeat());  // without a dialog: asks first
    // The search starts at (1, 1) and passes over the match in that cell, so the first hit is (2,
    // 1).
    EXPECT_EQ(g.grid.GetCol(), 2);
    EXPECT_EQ(g.grid.GetRow(), 1);
    // No dialog is queued here: from now on the text given the first time is used again.
    EXPECT_TRUE(search.Repeat());
    EXPECT_EQ(g.grid.GetCol(), 1);
    EXPECT_EQ(g.grid.GetRow(), 3);
    // The walk ends at the cell where the search began, (1,1): its match is not found again.
    script_.driver->ExpectMessage(u"\"X\" nicht gefunden");
    // The text was entered as a small x but is reported as X, so with case ignored the search
    // works with the text in capitals.
    EXPECT_FALSE(search.Repeat());
    EXPECT_EQ(g.grid.GetCol(), 1);
    // Although nothing was found, the current cell has moved from the last match to the end of the
    // walk.
    EXPECT_EQ(g.grid.GetRow(), 1);
    // A cell moved by the user becomes the new start.
    g.grid.SetCol(3);
    g.grid.SetRow(2);
    EXPECT_TRUE(search.Repeat());
    EXPECT_EQ(g.grid.GetRow(), 3);
    EXPECT_TRUE(search.Repeat());
    // From the new start (3, 2) the walk wraps past the last cell and reaches (1, 1), which now
    // counts as a match because it is no longer the start.
    EXPECT_EQ(g.grid.GetRow(), 1);
    EXPECT_EQ(g.grid.GetCol(), 1);
    EXPECT_EQ(script_.driver->RemainingSteps(), 0u);
}

TEST_F(GridSearch, ACancelledDialogSearchesNothing) {
    Grid g;
    BTL::CGridCellSearch search(&g.grid);
    // A cell with this text exists, so an unmoved current cell shows that cancelling stopped the
    // search, not a lack of matches.
    script_.driver->ExpectForm(u"TFindDLG", {{"set", u"fEdit", u"r1c2"}, {"press", u"fBtn_Cancel", u""}});
    EXPECT_FALSE(search.Execute());
    EXPECT_EQ(g.grid.GetCol(), 1);
    EXPECT_EQ(g.grid.GetRow(), 1);
}

TEST(FindDialog, EnableRulesCaptionsAndDirection) {
    testing_support::TempFolder folder;
    std::ofstream(folder / "ids.ini") << "[ids_ZV]\nIDS_FIND=&Finden\nIDS_CANCEL=Abbruch\nIDS_HELP=Hi&lfe\n";
    // Must run before the dialog is created, since its captions are already expected right after
    // construction.
    ZRQ_IDS::Startup(u"C:\\ids.ini");
    {
        TFindDLG dlg(nullptr);
        EXPECT_EQ(dlg.fBtn_Ok->GetCaption(), u"&Finden");
        EXPECT_EQ(dlg.fBtn_Help->GetCaption(), u"Hi&lfe");
        EXPECT_FALSE(dlg.fBtn_Ok->GetEnabled());
        dlg.fEdit->SetText(u"a");
        EXPECT_TRUE(dlg.fBtn_Ok->GetEnabled());
        dlg.fEdit->SetText(u"");
        EXPECT_FALSE(dlg.fBtn_Ok->GetEnabled());
        EXPECT_TRUE(dlg.getForward());
        dlg.setForward(false);
        // The direction is kept in the radio group itself, so setForward is visible there at once.
        EXPECT_EQ(dlg.fRG_UpDown->GetItemIndex(), 0);
        // The help button follows the form's help context.
        dlg.SetHelpContext(0);
        dlg.UpdateControls();
        EXPECT_FALSE(dlg.fBtn_Help->GetEnabled());
        dlg.SetHelpContext(300);
        // The button's state is worked out in UpdateControls, so the test calls it after each
        // change of the help context.
        dlg.UpdateControls();
        EXPECT_TRUE(dlg.fBtn_Help->GetEnabled());
        dlg.setInfoCaption(u"Messwerte");
        ScriptScope s;
        s.driver->ExpectForm(u"TFindDLG", {{"press", u"fBtn_Cancel", u""}});
        EXPECT_FALSE(dlg.Execute());
        // The info caption appears in brackets behind the dialog's title; it is checked after
        // Execute has run.
        EXPECT_EQ(dlg.GetCaption(), u"Suchen [Messwerte]");
    }
    ZRQ_IDS::Shutdown();
    // The unit's creator registered the form class by name.
    TStringList classes;
    BTL::GetClasses(&classes);
    EXPECT_GE(classes.IndexOf(u"TFindDLG"), 0);
    EXPECT_GE(classes.IndexOf(u"TProgress64DLG"), 0);
}

}  // namespace
