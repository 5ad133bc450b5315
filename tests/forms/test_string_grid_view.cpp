/*
 * Checks the dialog that shows the cells of a string grid as separate views: which keys open it,
 * which rows it takes and what each view reports about its cell. The runs are modal and end with a
 * scripted Escape, so ExpectForm has to come before the call that opens the dialog. The views stay
 * in the dialog after it closes, and the tests read them there by position.
 */
#include <gtest/gtest.h>

#include "ScriptScope.h"
#include "baselib/forms/BTL_TestSupport.h"
#include "platform/vcl/TypInfo.h"

namespace {

// 3 columns, 8 rows, one fixed row; the cells hold "<row>.<col>".
struct Grid {
    TStringGrid grid{nullptr};
    // SetCell takes the column first, while the text and the view names put the row first:
    // SetCell(1, 2) writes the cell that held 2.1 and is shown as cell_2_1.
    Grid() {
        grid.SetColCount(3);
        grid.SetRowCount(8);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 3; ++c)
                grid.SetCell(c, r, UnicodeString((std::to_string(r) + "." + std::to_string(c)).c_str()));
    }
};

std::vector<std::u16string> ViewNames(const TBTL_StringGridViewDialog& dlg) {
    std::vector<std::u16string> names;
    for (int i = 0; i < dlg.CellViews().getComponentCount(); ++i)
        names.push_back(dlg.CellViews().getComponent(i)->GetName().str());
    return names;
}

TEST(StringGridView, OnlyCtrlF11AndCtrlShiftF11OpenTheView) {
    struct Case {
        WORD key;
        TShiftState shift;
        bool opens;
    };
    // Key 122 is F11 and 121 is F10. Shift may be added to Ctrl, but Alt may not.
    const Case cases[] = {
        {122, {ssCtrl}, true},   {122, {ssCtrl, ssShift}, true}, {122, {ssCtrl, ssAlt}, false},
        {122, {ssShift}, false}, {122, {}, false},               {121, {ssCtrl}, false},
    };
    for (const auto& c : cases) {
        Grid g;
        ScriptScope s;
        if (c.opens) s.driver->ExpectForm(u"TBTL_StringGridViewDialog", {{"key", u"Escape", u""}});
        WORD key = c.key;
        // The key is passed by reference: it becomes 0 when the call has used it and keeps its
        // value otherwise.
        BTL::ExecuteTestSupport(&g.grid, key, c.shift);
        EXPECT_EQ(key, c.opens ? 0 : c.key);
        EXPECT_TRUE(s.driver->Failures().empty()) << (s.driver->Failures().empty() ? "" : s.driver->Failures()[0]);
        EXPECT_EQ(s.driver->RemainingSteps(), 0u);
    }
}

TEST(StringGridView, TheRowsShown) {
    struct Case {
        int fixedRows, currentRow;
        bool currentOnly;
        std::u16string first, last;
        size_t views;
    };
    // Fixed rows are shown along with the current one: rows 0 and 5 with 3 columns make 6 views.
    // All 8 rows make 24. Without a fixed row only the current row remains, so row 4 gives
    // cell_4_0 to cell_4_2.
    const Case cases[] = {
        {1, 5, true, u"cell_0_0", u"cell_5_2", 6},
        {1, 5, false, u"cell_0_0", u"cell_7_2", 24},
        {0, 0, true, u"cell_0_0", u"cell_0_2", 3},
        {0, 4, true, u"cell_4_0", u"cell_4_2", 3},
    };
    for (const auto& c : cases) {
        Grid g;
        g.grid.SetFixedRows(c.fixedRows);
        g.grid.SetRow(c.currentRow);
        ScriptScope s;
        TBTL_StringGridViewDialog dlg(nullptr);
        s.driver->ExpectForm(u"TBTL_StringGridViewDialog", {{"key", u"Escape", u""}});
        dlg.Execute(&g.grid, c.currentOnly);
        auto names = ViewNames(dlg);
        ASSERT_EQ(names.size(), c.views);
        EXPECT_EQ(names.front(), c.first);
        EXPECT_EQ(names.back(), c.last);
        EXPECT_TRUE(s.driver->Failures().empty());
    }
}

TEST(StringGridView, CellViewsAndTheKeptSize) {
    Grid g;
    g.grid.SetCell(1, 2, u"");
    g.grid.SetCell(2, 2, u"12,5 mm");
    g.grid.SetRow(2);
    ScriptScope s;
    TBTL_StringGridViewDialog dlg(nullptr);
    s.driver->ExpectForm(u"TBTL_StringGridViewDialog", {{"key", u"Escape", u""}});
    dlg.Execute(&g.grid, true);
    auto names = ViewNames(dlg);
    ASSERT_EQ(names.size(), 6u);
    // Views 0 to 2 come from the fixed row and 3 to 5 from row 2. Index 4 is thus the emptied
    // cell, which is not skipped but gets a view 20 wide.
    EXPECT_EQ(names[3], u"cell_2_0");
    auto* empty = static_cast<TBTL_StringGridViewDialog::TCellView*>(dlg.CellViews().getComponent(4));
    EXPECT_EQ(empty->GetWidth(), 20);
    auto* number = static_cast<TBTL_StringGridViewDialog::TCellView*>(dlg.CellViews().getComponent(3));
    EXPECT_EQ(number->GetText(), u"2.0");
    EXPECT_EQ(GetOrdProp(number, u"IntValue"), 0);  // "2.0" is no integer
    auto* unit = static_cast<TBTL_StringGridViewDialog::TCellView*>(dlg.CellViews().getComponent(5));
    // The comma counts as the decimal mark, so 12,5 mm is 12.5 / 1000 = 0.0125.
    EXPECT_DOUBLE_EQ(GetFloatProp(unit, u"FloatValueWithUnit"), 0.0125);  // millimetres in metres
    // The properties accept a write without raising, but the view keeps the text of its cell.
    SetStrProp(unit, u"TextValue", u"anders");
    SetOrdProp(unit, u"IntValue", 3);
    EXPECT_EQ(unit->GetText(), u"12,5 mm");
    EXPECT_TRUE(unit->GetReadOnly());
    g.grid.SetCell(0, 3, u"42");
    s.driver->ExpectForm(u"TBTL_StringGridViewDialog", {{"key", u"Escape", u""}});
    dlg.Execute(&g.grid, false);  // the earlier views are freed, the new ones made
    EXPECT_EQ(dlg.CellViews().getComponentCount(), 24);
    // With all rows shown, index 9 is row 3, column 0, since 3 * 3 + 0 = 9; that cell was just set
    // to 42.
    EXPECT_EQ(GetOrdProp(dlg.CellViews().getComponent(9), u"IntValue"), 42);
    // A size the user gives the view is kept for the next one.
    s.driver->ExpectForm(u"TBTL_StringGridViewDialog", {{"key", u"Escape", u""}});
    // The size has to change while the dialog is showing, so the handler does it in the middle of
    // the modal run. The second dialog is a separate object and must open with 640 by 300.
    dlg.OnShow = TNotifyEvent([&](TObject*) { dlg.SetBounds(0, 0, 640, 300); });
    dlg.Execute(&g.grid, false);
    TBTL_StringGridViewDialog next(nullptr);
    s.driver->ExpectForm(u"TBTL_StringGridViewDialog", {{"key", u"Escape", u""}});
    next.Execute(&g.grid, true);
    EXPECT_EQ(next.GetWidth(), 640);
    EXPECT_EQ(next.GetHeight(), 300);
    EXPECT_TRUE(s.driver->Failures().empty()) << (s.driver->Failures().empty() ? "" : s.driver->Failures()[0]);
    // The kept size is static and would carry over into later tests, so both values are set to 500
    // here.
    TBTL_StringGridViewDialog::smWidth = TBTL_StringGridViewDialog::smHeight = 500;
}

}  // namespace
