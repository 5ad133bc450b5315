// The grid, its navigator and the query as its data set, on a small SQLite file.
#include <gtest/gtest.h>

#include "platform/dx/cxDBNavigator.h"
#include "platform/dx/cxGrid.h"
#include "platform/dx/cxLocalizer.h"
#include "platform/unidac/Uni.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "platform/win/DriveMap.h"
#include "support/TempFolder.h"

#include <fstream>

namespace {

// Five rows of a SQLite table run through connection, query and data source into a grid view with
// three columns. The form owns these components, and the tests act on the grid as a user would, by
// clicks or by driver actions.
class Grid : public ::testing::Test {
protected:
    void SetUp() override {
        connection = new TUniConnection(&form);
        connection->AutoCommit = true;
        connection->Database = UnicodeString(drivemap::ToWindows(folder / "grid.db").c_str());
        connection->Connect();
        // The tests rely on n being ten times k, and on the flag being set for rows 1, 3 and 4
        // only.
        connection->ExecSQL(u"CREATE TABLE t (k INTEGER PRIMARY KEY, flag BOOLEAN, name TEXT, n INTEGER);"
                            u"INSERT INTO t VALUES (1, 1, 'Kitchen', 10), (2, 0, 'Hall', 20), (3, 1, 'Cellar', 30),"
                            u"(4, 1, 'Attic', 40), (5, 0, 'Garage', 50);");
        query = new TUniQuery(&form);
        query->Connection = connection;
        query->SQL()->Add(u"SELECT * FROM t ORDER BY k");
        source = new TDataSource(&form);
        source->SetDataSet(query);
        source->SetAutoEdit(false);
        grid = new TcxGrid(&form);
        grid->SetName(u"fGrid");
        grid->SetParent(&form);
        // The width is 12 pixels of indicator plus 400 for the columns. With a header of 19
        // pixels, the three rows begin at y = 19, 38 and 57, so two of the five records are always
        // out of sight.
        grid->SetBounds(0, 0, 412, 19 + 3 * 19);  // header and three rows
        view = grid->CreateView(u"fView");
        view->SetDataSource(source);
        view->ShowIndicator = true;
        view->ColumnAutoWidth = true;
        flag = view->CreateColumn(u"fColFlag");
        // The letter case differs from the table's column on purpose, here and for NAME: fields
        // are found whatever the case.
        flag->SetFieldName(u"Flag");
        flag->SetWidth(100);
        flag->SetEditKind(ceCheckBox);
        name = view->CreateColumn(u"fColName");
        name->SetFieldName(u"NAME");
        name->SetCaption(u"Room");
        name->SetWidth(200);
        number = view->CreateColumn(u"fColNumber");
        number->SetFieldName(u"n");
        number->SetWidth(100);
        query->Open();
        form.SetVisible(true);  // a user acts on a shown form only
    }
    void TearDown() override { form.SetVisible(false); }

    // Members are destroyed in reverse order, so the form and the connection it owns are gone
    // before the folder with the open database file is removed.
    testing_support::TempFolder folder;
    TForm form;
    TUniConnection* connection = nullptr;
    TUniQuery* query = nullptr;
    TDataSource* source = nullptr;
    TcxGrid* grid = nullptr;
    TcxGridDBTableView* view = nullptr;
    TcxGridDBColumn *flag = nullptr, *name = nullptr, *number = nullptr;
};

}  // namespace

TEST_F(Grid, AutoWidthScalesTheDesignWidthsAndTheHitTestFindsEachPart) {
    // 400 pixels after the indicator for design widths 100 + 200 + 100.
    auto bounds = view->ColumnBounds();
    ASSERT_EQ(bounds.size(), 3u);
    // The design widths already add up to 400, so the scale is one here. The columns cover x from
    // 12 to 111, 112 to 311 and 312 to 411, each right edge belonging to the next column.
    EXPECT_EQ(bounds[0].second.Left, 12);
    EXPECT_EQ(bounds[0].second.Width(), 100);
    EXPECT_EQ(bounds[1].second.Width(), 200);
    EXPECT_EQ(bounds[2].second.Right, 412);

    struct Case {
        int x, y;
        TcxGridHitKind kind;
        int record;
        TcxGridDBColumn* column;
    };
    // The points lie on both sides of the borders: 111 and 112 between two columns, 37 and 38
    // between two rows. A header hit has a column but record -1, an indicator hit has a record but
    // no column.
    const Case cases[] = {
        {50, 5, ghtHeader, -1, flag},          {5, 25, ghtIndicator, 0, nullptr},  {50, 25, ghtRecordCell, 0, flag},
        {111, 37, ghtRecordCell, 0, flag},     {112, 38, ghtRecordCell, 1, name},  {311, 57, ghtRecordCell, 2, name},
        {312, 57, ghtRecordCell, 2, number},   {200, 500, ghtNone, -1, nullptr},   {-1, 30, ghtNone, -1, nullptr},
    };
    for (const Case& c : cases) {
        TcxGridHitTest hit = view->GetHitTest(c.x, c.y);
        EXPECT_EQ(hit.Kind, c.kind) << c.x << "," << c.y;
        EXPECT_EQ(hit.RecordIndex, c.record) << c.x << "," << c.y;
        EXPECT_EQ(hit.Column, c.column) << c.x << "," << c.y;
    }
    // Scrolled down by two records, the first visible row is the third record.
    view->SetTopRecordIndex(2);
    EXPECT_EQ(view->GetHitTest(50, 25).RecordIndex, 2);
    // A record scrolled out of view has an empty rectangle, so code that clicks a cell must bring
    // it into view first.
    EXPECT_EQ(view->CellRect(0, flag), TRect{});
}

TEST_F(Grid, CellsShowTheDataSetAndACheckBoxColumnShowsItsState) {
    ASSERT_EQ(view->RecordCount(), 5);
    const char16_t* flags[] = {u"[x]", u"[ ]", u"[x]", u"[x]", u"[ ]"};
    const char16_t* names[] = {u"Kitchen", u"Hall", u"Cellar", u"Attic", u"Garage"};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(view->DisplayText(r, flag), UnicodeString(flags[r]));
        EXPECT_EQ(view->DisplayText(r, name), UnicodeString(names[r]));
    }
    // Value returns the field's own value and not the check box text. The upper case makes the
    // test independent of how the boolean is spelled.
    EXPECT_EQ(view->Value(1, flag).AsString().UpperCase(), UnicodeString(u"FALSE"));
    EXPECT_EQ(view->Value(3, number).AsInt64(), 40);
}

TEST_F(Grid, AClickFocusesTheRecordThenReportsTheCellAndTheButton) {
    std::vector<std::string> events;
    // Both handlers write to one list, so their order can be checked as well as their content.
    view->OnCellClick = TcxGridCellClickEvent([&](TObject*, const TcxGridHitTest& hit, TMouseButton, TShiftState, bool&) {
        events.push_back("cell " + std::to_string(hit.RecordIndex) + " " + hit.Column->GetName().ToUtf8());
    });
    view->OnMouseUp = TMouseEvent([&](TObject* sender, TMouseButton, TShiftState, int x, int y) {
        EXPECT_EQ(sender, view);
        events.push_back("up " + std::to_string(x) + "," + std::to_string(y) + " focused " +
                         std::to_string(view->FocusedRecordIndex()));
    });
    grid->DriverAction("press", u"3:Room");
    // The driver counts records from 1 and the view from 0, so record 3 is index 2. The click
    // lands in the middle of the cell: x is 112 + 100 = 212, and y is 57 + 9 = 66. By the time of
    // the mouse-up the focus has already moved.
    EXPECT_EQ(events, (std::vector<std::string>{"cell 2 fColName", "up 212,66 focused 2"}));
    EXPECT_EQ(query->RecNo(), 3);
    EXPECT_EQ(view->SelectedRecordCount(), 1);
    EXPECT_EQ(view->SelectedRecordIndex(0), 2);
    // A record below the visible rows is scrolled into view before the click.
    events.clear();
    grid->DriverAction("press", u"5:3");
    // With three visible rows the last record, index 4, is reached when index 2 is on top. The
    // column is given by its position here, the third being fColNumber.
    EXPECT_EQ(view->TopRecordIndex(), 2);
    EXPECT_EQ(events.front(), "cell 4 fColNumber");
    grid->DriverAction("choose", u"Hall");
    EXPECT_EQ(view->FocusedRecordIndex(), 1);
}

TEST_F(Grid, TheGridNeverEditsSoACheckWithoutTheFormsHandlerFails) {
    // The driver clicks the check box and then looks at its state. No handler changes the data
    // here, so the state stays as it was and the action fails.
    EXPECT_THROW(grid->DriverAction("check", u"2"), EInvalidOperation);
    EXPECT_EQ(view->DisplayText(1, flag), UnicodeString(u"[ ]"));
    // Already in the wanted state: nothing to click.
    int clicks = 0;
    view->OnMouseUp = TMouseEvent([&](TObject*, TMouseButton, TShiftState, int, int) { ++clicks; });
    grid->DriverAction("check", u"1");
    EXPECT_EQ(clicks, 0);
    // A handler that writes the flag makes the check succeed, and the refreshed data set shows it.
    view->OnMouseUp = TMouseEvent([&](TObject*, TMouseButton, TShiftState, int x, int y) {
        // The mouse event carries only a position, so the handler finds the record through the hit
        // test.
        TcxGridHitTest hit = view->GetHitTest(x, y);
        // The first digit of n is the key: record index 1 shows 20, which gives k = 2. The
        // expression 1 - flag turns 0 into 1.
        connection->ExecSQL(u"UPDATE t SET flag = 1 - flag WHERE k = " +
                            view->Value(hit.RecordIndex, number).AsString().SubString(1, 1));
        // The update went past the query, so without the refresh the view would still show the old
        // flag and the check would fail.
        query->Refresh();
    });
    grid->DriverAction("check", u"2");
    EXPECT_EQ(view->DisplayText(1, flag), UnicodeString(u"[x]"));
    EXPECT_EQ(view->FocusedRecordIndex(), 1);  // the refresh kept the row
    // In turn: a record beyond the fifth, a column without check boxes, a column that does not
    // exist, and an action the grid does not know.
    const char* bad[][2] = {{"check", "9"}, {"check", "2:Room"}, {"press", "2:nothing"}, {"type", "x"}};
    for (auto& b : bad) EXPECT_ANY_THROW(grid->DriverAction(b[0], UnicodeString::FromUtf8(b[1]))) << b[0] << " " << b[1];
}

TEST_F(Grid, NavigatorMovesRefreshesAndSwitchesTheFilterRow) {
    TcxDBNavigator nav(&form);
    nav.SetName(u"fNav");
    nav.SetDataSource(source);
    nav.SetFilterView(view);
    nav.Buttons(nbInsert).Visible = false;
    struct Step {
        const char16_t* button;
        int recNo;
    };
    // Each step starts where the one before it ended. Prior on the first record stays there, and
    // refresh keeps the position. A button may be named with or without its nb prefix.
    const Step steps[] = {{u"last", 5}, {u"prior", 4}, {u"nbFirst", 1}, {u"prior", 1}, {u"next", 2}, {u"refresh", 2}};
    for (const Step& s : steps) {
        nav.DriverAction("press", s.button);
        EXPECT_EQ(query->RecNo(), s.recNo) << UnicodeString(s.button).ToUtf8();
    }
    EXPECT_THROW(nav.DriverAction("press", u"insert"), EInvalidOperation);   // hidden
    EXPECT_THROW(nav.DriverAction("press", u"delete"), EInvalidOperation);   // edits
    EXPECT_THROW(nav.DriverAction("press", u"sideways"), EInvalidOperation); // no such button

    // The filter row: records whose cells contain the text, any letter case.
    EXPECT_THROW(grid->DriverAction("set", u"Room=a"), EInvalidOperation);
    nav.DriverAction("press", u"filter");
    // Attic is the only name containing these letters. It is index 0 of the filtered view but row
    // 3 of the data set, which is why DataRowOf is needed to get back to the data.
    grid->DriverAction("set", u"Room=AT");
    ASSERT_EQ(view->RecordCount(), 1);
    EXPECT_EQ(view->DataRowOf(0), 3);
    // An empty text takes the condition on Room away again. The records found next, Hall and
    // Garage, would not have met it.
    grid->DriverAction("set", u"Room=");
    grid->DriverAction("set", u"fColFlag=[ ]");
    ASSERT_EQ(view->RecordCount(), 2);
    EXPECT_EQ(view->DisplayText(1, name), UnicodeString(u"Garage"));
    // Switching the filter row off also lifts its condition, so all five records return.
    nav.DriverAction("press", u"filter");
    EXPECT_EQ(view->RecordCount(), 5);
}

TEST(Localizer, TextsComeFromTheSectionOfTheLocale) {
    testing_support::TempFolder folder;
    // The stream is a temporary that ends with this statement, so the file is written out and
    // closed before the localizer reads it.
    std::ofstream(folder / "loc.ini") << "[1031]\nNoDataToDisplay=<Keine Daten>\n[1033]\nNoDataToDisplay=<Nothing>\n";
    TcxLocalizer loc;
    loc.SetFileName(UnicodeString(drivemap::ToWindows(folder / "loc.ini").c_str()));
    loc.SetLocale(1031);
    EXPECT_EQ(TcxLocalizer::Translate(u"NoDataToDisplay", u"fallback"), UnicodeString(u"fallback"));  // not active
    loc.SetActive(true);
    EXPECT_EQ(TcxLocalizer::Translate(u"NoDataToDisplay", u"fallback"), UnicodeString(u"<Keine Daten>"));
    // A change of locale takes effect on an active localizer without activating it again.
    loc.SetLocale(1033);
    // The key is found whatever its letter case, and a key missing from the section gives the
    // caller's fallback.
    EXPECT_EQ(TcxLocalizer::Translate(u"nodatatodisplay", u"fallback"), UnicodeString(u"<Nothing>"));
    EXPECT_EQ(TcxLocalizer::Translate(u"Other", u"fallback"), UnicodeString(u"fallback"));
}

namespace {

std::vector<int> Selected(const TcxGridDBTableView& v) { return v.SelectedRecords(); }

TEST_F(Grid, ControlAndShiftClicksSelectSeveralRecordsWhereTheViewAllowsIt) {
    EXPECT_THROW(grid->DriverAction("select", u"2"), EInvalidOperation) << "a view of single records";
    view->MultiSelect = true;
    // The action choose is a plain click that selects one record, while select is a click with
    // Ctrl that adds a record or takes it out.
    grid->DriverAction("choose", u"Kitchen");
    grid->DriverAction("select", u"Cellar");
    EXPECT_EQ(Selected(*view), (std::vector<int>{0, 2}));
    EXPECT_EQ(view->FocusedRecordIndex(), 2);
    grid->DriverAction("select", u"Kitchen");
    EXPECT_EQ(Selected(*view), (std::vector<int>{2})) << "a second Ctrl click takes the record out";
    // Shift: from the record clicked last (Kitchen) to this one.
    view->MakeVisible(3);
    // The rectangle is empty for a record out of sight, so the record was made visible before
    // this. One pixel inwards from the corner lies surely inside the cell.
    TRect cell = view->CellRect(3, name);
    view->Click(cell.Left + 1, cell.Top + 1, mbLeft, TShiftState{ssShift});
    // The range starts at Kitchen although the last click took it out of the selection: that click
    // still set the starting point.
    EXPECT_EQ(Selected(*view), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(view->SelectedRecordIndex(3), 3);
    // Four records are selected, so 3 is the last valid position and 4 must raise the list error.
    EXPECT_THROW(view->SelectedRecordIndex(4), EListError);
    // Moving the data set another way leaves only the record it stands on selected.
    query->SetRecNo(5);
    // RecNo counts from 1, so record 5 is index 4 in the view.
    EXPECT_EQ(Selected(*view), (std::vector<int>{4}));
    // A plain click selects the one record.
    grid->DriverAction("select", u"Hall");
    grid->DriverAction("choose", u"Attic");
    EXPECT_EQ(Selected(*view), (std::vector<int>{3}));
}

}  // namespace
