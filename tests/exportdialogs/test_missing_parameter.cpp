// The missing-parameter dialog under the script driver: values entered in the editor placed on
// a value cell, the key filter of the editor above the grid, the rows a value is applied to,
// and the navigator with its count; what the working copy holds is read back by SQL.
#include <map>

#include "dialogs/U_VARNM_MissingParameter.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "importui/ScriptFixture.h"
#include "resultfilter/ResultFilterFixture.h"

namespace {

using importui_test::Scripted;
using VARN_M::CMissingParameter;
using VARN_M::CMissingParameterList;

const auto* gEnvironment = ::testing::AddGlobalTestEnvironment(new resultfilter_test::Environment);

CMissingParameter Entry(int objectType, int parameterType, const char16_t* no) {
    CMissingParameter p;
    p.objectDbNo = UnicodeString(no) + u"0";
    p.objectNo = no;
    p.objectName = UnicodeString(u"Object ") + no;
    p.objectType = objectType;
    p.facilityNo = u"1";
    p.facilityName = u"Werkstatt";
    p.parameterType = parameterType;
    return p;
}

class MissingParameter : public resultfilter_test::Fixture {
protected:
    static std::string Script(const std::string& actions, bool askedForEmptyRows = false) {
        std::string steps = R"({"steps": [{"form": "TDLG_MissingParameter", "do": [)" + actions + "]}";
        if (askedForEmptyRows) steps += R"(, {"messageBox": ")" + VARN_M::DialogText(700020163).ToUtf8() + R"(", "press": "Yes"})";
        return steps + "]}";
    }
    bool Run(TDLG_MissingParameter& form, CMissingParameterList& list) {
        // As the export hands them: the instrument's keys, each also under itself.
        VARN_M::TDefMap characteristics = {{u"B", u"B"}, {u"C", u"C"}, {u"gL/gG &lt;5s", u"gL/gG &lt;5s"}};
        VARN_M::TDefMap types = {{u"A", u"A"}, {u"B", u"B"}};
        return form.Execute(nullptr, list, {}, types, characteristics, {});
    }
    // The values of the working copy's rows by id, read through the dialog's own connection
    // (the dialog's transaction is not visible to another one); "-" for NULL.
    static std::map<int, std::string> Values(TDLG_MissingParameter& form) {
        TUniQuery q(nullptr);
        q.Connection = form.UniConnection;
        q.SQL()->Add(u"SELECT id, IFNULL(colValue, '-') AS v FROM tblRecordTable ORDER BY id");
        q.Open();
        std::map<int, std::string> out;
        for (q.First(); !q.Eof(); q.Next()) out[q.FieldByName(u"id")->AsInteger()] = q.FieldByName(u"v")->AsString().ToUtf8();
        return out;
    }
    static std::vector<std::string> ListValues(const CMissingParameterList& list) {
        std::vector<std::string> out;
        for (const CMissingParameter& p : list) out.push_back(p.value.ToUtf8());
        return out;
    }
};

TEST_F(MissingParameter, AValueCellGetsTheEditorOfItsTypeAndStoresWhatIsPosted) {
    CMissingParameterList list = {Entry(5, 2, u"F1"), Entry(5, 7, u"F2"), Entry(4, 4, u"Q1"), Entry(7, 0, u"E1")};
    Scripted s(Script(R"(
        {"press": "fcxGrid", "value": "1:fcxViewColumn_Value"}, {"type": "fcxMaskEditGrid", "value": "2,5"},
        {"key": "Return"},
        {"press": "fcxGrid", "value": "3:fcxViewColumn_Value"}, {"type": "fcxMaskEditGrid", "value": "30x"},
        {"key": "Escape"}, {"type": "fcxMaskEditGrid", "value": "300"},
        {"press": "fcxGrid", "value": "2:fcxViewColumn_Value"}, {"choose": "fcxLookupComboBox_Temp", "value": "gL/gG <5s"},
        {"press": "fcxGrid", "value": "4:fcxViewColumn_ObjectName"},
        {"press": "fB_Ok"})",
                      true));
    TDLG_MissingParameter form;
    bool ok = Run(form, list);
    s.ExpectFitted();
    ASSERT_TRUE(ok) << form.FailureMessage().ToUtf8();
    // Enter posted the cross section; Escape took the typed text back without a store, and
    // leaving the editor for the grid posted the next text into the row it was placed on.
    EXPECT_EQ(Values(form), (std::map<int, std::string>{{0, "2.5mm²"}, {1, "gL/gG <5s"}, {2, "300mA"}, {3, "-"}}));
    EXPECT_EQ(ListValues(list), (std::vector<std::string>{"2.5mm²", "gL/gG <5s", "300mA", ""}));
    EXPECT_FALSE(form.fcxMaskEditGrid->GetVisible()) << "a click outside the value column hides the editors";
    EXPECT_FALSE(form.fcxLookupComboBox_Temp->GetVisible());
    // The pick list is the characteristics table (its keys counted from 1 in the order of the
    // texts), shown in one list column with its caption; the choice's key is the row's.
    TcxLookupComboBox* pick = form.fcxLookupComboBox_Temp;
    EXPECT_EQ(pick->GetListSource(), form.DataSourceComboBox);
    EXPECT_EQ(pick->KeyFieldNames, u"k_ID");
    ASSERT_EQ(pick->ListColumns.size(), 1u);
    EXPECT_EQ(pick->ListColumns[0].Caption, VARN_M::DialogText(700020215));
    EXPECT_EQ(pick->ListColumns[0].FieldName, u"ColCharakteristic");
    EXPECT_EQ(pick->EditValue().AsInt64(), 3);
    EXPECT_EQ(pick->Describe(), u"fcxLookupComboBox_Temp (" + VARN_M::DialogText(700020215) + u"): 0 B | 1 C | 2 [gL/gG <5s]");
}

TEST_F(MissingParameter, ThePlacedEditorCoversTheCellAndShowsOnlyThatCellsValue) {
    CMissingParameterList list = {Entry(5, 8, u"F1"), Entry(5, 1, u"F2"), Entry(4, 5, u"Q1")};
    Scripted s(Script(R"(
        {"press": "fcxGrid", "value": "1:fcxViewColumn_Value"}, {"set": "fcxMaskEditGrid", "value": "16"},
        {"press": "fcxGrid", "value": "2:fcxViewColumn_Value"}, {"press": "fcxGrid", "value": "1:fcxViewColumn_Value"},
        {"press": "fB_Ok"})",
                      true));
    TDLG_MissingParameter form;
    ASSERT_TRUE(Run(form, list));
    s.ExpectFitted();
    TcxGridDBTableView* v = form.fcxGridDBDBTableView;
    ASSERT_TRUE(form.fcxMaskEditGrid->GetVisible());
    EXPECT_EQ(form.fcxMaskEditGrid->GetText(), u"16A") << "the cell's stored value";
    TRect cell = v->CellRect(0, form.fcxViewColumn_Value);
    EXPECT_EQ(form.fcxMaskEditGrid->GetLeft(), cell.Left + form.fcxGrid->GetLeft());
    EXPECT_EQ(form.fcxMaskEditGrid->GetTop(), cell.Top + form.fcxGrid->GetTop());
    EXPECT_EQ(form.fcxMaskEditGrid->GetWidth(), cell.Width());
    EXPECT_EQ(form.fcxMaskEditGrid->GetHeight(), cell.Height());
    int record = -1;
    TcxGridDBColumn* column = nullptr;
    ASSERT_TRUE(form.fcxGrid->CellUnder(*form.fcxMaskEditGrid, record, column));
    EXPECT_EQ(record, 0);
    EXPECT_EQ(column, form.fcxViewColumn_Value);
    EXPECT_NE(form.fcxGrid->Describe().ToUtf8().find("editing record 1, " + form.fcxViewColumn_Value->GetCaption().ToUtf8() +
                                                     ": fcxMaskEditGrid"),
              std::string::npos)
        << form.fcxGrid->Describe().ToUtf8();
    // Row 2 had no value: its visit left nothing behind in the editor or the row.
    EXPECT_EQ(Values(form), (std::map<int, std::string>{{0, "16A"}, {1, "-"}, {2, "-"}}));
}

TEST_F(MissingParameter, TheEditorAboveTheGridTakesOnlyADecimalNumberWhereTheTypeWantsOne) {
    struct Case {
        const char* type;  // item of the parameter type box
        const char* typed;
        const char16_t* shown;
    } const cases[] = {
        {"2", "1.5,.", u"1.5"},   {"2", ",1,5", u"1,5"},     {"2", ".", u""},        {"8", "1a6b", u"16"},
        {"4", "30mA", u"30"},     {"1", "3.5.", u"3.5"},     {"2", "12\b3", u"13"},  {"0", "NYM-J 3x1,5", u"NYM-J 3x1,5"},
    };
    for (const Case& c : cases) {
        CMissingParameterList list = {Entry(5, 2, u"F1")};
        Scripted s(Script(std::string(R"({"check": "fCB_AllDta"}, {"choose": "fcxParameterTyp", "value": ")") + c.type +
                          R"("}, {"type": "fcxMaskEdit", "value": ")" + c.typed + R"("}, {"press": "fB_Cancel"})"));
        TDLG_MissingParameter form;
        EXPECT_FALSE(Run(form, list));
        s.ExpectFitted();
        EXPECT_EQ(form.fcxMaskEdit->GetText(), UnicodeString(c.shown)) << c.type << " " << c.typed;
    }
    // The editor placed on a cell takes any text.
    CMissingParameterList list = {Entry(5, 2, u"F1")};
    Scripted s(Script(R"({"press": "fcxGrid", "value": "1:fcxViewColumn_Value"}, {"type": "fcxMaskEditGrid", "value": "ca. 2,5"},
                         {"key": "Return"}, {"press": "fB_Ok"})"));
    TDLG_MissingParameter form;
    ASSERT_TRUE(Run(form, list));
    s.ExpectFitted();
    EXPECT_EQ(ListValues(list), (std::vector<std::string>{"ca. 2.5mm²"}));
}

TEST_F(MissingParameter, EnterAppliesTheValueToTheSelectedRowsOfTheChosenTypeOnly) {
    CMissingParameterList list = {Entry(5, 0, u"F1"), Entry(5, 0, u"F2"), Entry(7, 0, u"E1"), Entry(5, 2, u"F3")};
    Scripted s(Script(R"(
        {"choose": "fcxGrid", "value": "1"}, {"select": "fcxGrid", "value": "3"}, {"select": "fcxGrid", "value": "4"},
        {"check": "fCB_Onlyselcted"}, {"choose": "fcxParameterTyp", "value": "0"},
        {"type": "fcxMaskEdit", "value": " NYM-J "}, {"key": "Return"},
        {"press": "fB_Ok"})",
                      true));
    TDLG_MissingParameter form;
    ASSERT_TRUE(Run(form, list));
    s.ExpectFitted();
    EXPECT_EQ(Values(form), (std::map<int, std::string>{{0, "NYM-J"}, {1, "-"}, {2, "NYM-J"}, {3, "-"}}));
    EXPECT_EQ(ListValues(list), (std::vector<std::string>{"NYM-J", "", "NYM-J", ""}));
    EXPECT_FALSE(form.fCB_AllDta->GetChecked()) << "the two row choices exclude each other";
    // The selection as the grid shows it: the focused record and the others chosen with it.
    std::string shown = form.fcxGrid->Describe().ToUtf8();
    EXPECT_NE(shown.find("\n  * 1 | Werkstatt | F1 "), std::string::npos) << shown;
    EXPECT_NE(shown.find("\n  * 1 | Werkstatt | E1 "), std::string::npos) << shown;
    EXPECT_NE(shown.find("\n  > 1 | Werkstatt | F3 "), std::string::npos) << shown;
}

TEST_F(MissingParameter, TheNavigatorMovesThroughTheRowsAndTheCountButtonCountsThem) {
    CMissingParameterList list = {Entry(5, 0, u"F1"), Entry(5, 1, u"F2"), Entry(5, 2, u"F3")};
    const std::string count = (VARN_M::DialogText(700020162) + u"3").ToUtf8();
    Scripted s(R"({"steps": [{"form": "TDLG_MissingParameter", "do": [{"press": "cxDBNavigator", "value": "last"},
                                {"press": "cxDBNavigator", "value": "prior"}, {"press": "fBtn_CountRecords"},
                                {"press": "fB_Cancel"}]},
                             {"messageBox": ")" + count + R"(", "press": "OK"}]})");
    TDLG_MissingParameter form;
    EXPECT_FALSE(Run(form, list));
    s.ExpectFitted();
    EXPECT_EQ(form.fcxGridDBDBTableView->FocusedRecordIndex(), 1);
    std::vector<TcxNavigatorButtonKind> shown;
    for (int k = 0; k < TcxDBNavigator::kButtonCount; ++k)
        if (form.cxDBNavigator->Buttons(static_cast<TcxNavigatorButtonKind>(k)).Visible)
            shown.push_back(static_cast<TcxNavigatorButtonKind>(k));
    EXPECT_EQ(shown, (std::vector<TcxNavigatorButtonKind>{nbFirst, nbPrior, nbNext, nbLast, nbRefresh, nbFilter}));
    form.SetClientWidth(700);
    EXPECT_EQ(form.GetClientWidth(), 845) << "the form keeps its smallest width";
}

}  // namespace
