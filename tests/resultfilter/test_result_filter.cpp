// The result filter dialog under the script driver: what it shows, what it hands back after OK,
// Cancel and its failures, and the working copy of the template it runs on.
#include <fstream>

#include "ResultFilterFixture.h"
#include "baselib/config/Btl_language.h"
#include "dialogs/U_VARNM_ResultFilter.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "importui/ScriptFixture.h"
#include "instrument/VARN_M_StdMeasuring.h"
#include "platform/vcl/DateTimeFormat.h"
#include "platform/vcl/Icons.h"
#include "platform/win/ShellIcons.h"

namespace {

using importui_test::Scripted;
using VARN_M::CEI_TRI_ResultWithParameter;
using Rows = std::vector<CEI_TRI_ResultWithParameter>;

// One binding of the add-in for the whole program (both files of it).
const auto* gEnvironment = ::testing::AddGlobalTestEnvironment(new resultfilter_test::Environment);

// Drives the dialog directly through Execute, without the writer. Execute rewrites the caller's
// rows in place, so the tests keep a copy or the expected texts from before the call.
class ResultFilter : public resultfilter_test::Fixture {
protected:
    // Four distinct rows without a circuit. Scripts address them as 1 to 4, while the index in the
    // vector runs from 0 to 3.
    Rows FourRows() {
        return {Row("RISO", 0, "0,55", "MOhm"), Row("RLO", 0, "0,3", "Ohm"), Row("ZS", 0, "0,8", "Ohm"),
                Row("IK", 0, "280", "A")};
    }
    static std::string Script(const std::string& actions) {
        return R"({"steps": [{"form": "TDLG_ResultFilter", "do": [)" + actions + "]}]}";
    }
};

// Reduces rows to their record pointers. Comparing these lists checks for the same objects in the
// same order, not merely for equal contents.
std::vector<ZVRO::AwCEI_TRI_Result*> Records(const Rows& rows) {
    std::vector<ZVRO::AwCEI_TRI_Result*> out;
    for (const auto& r : rows) out.push_back(r.Result);
    return out;
}

}  // namespace

// Plays different ways of ticking and checks which rows survive OK. The kept lists hold indices
// from 0, the scripts row numbers from 1: unticking "2" and "3" leaves {0, 3}.
TEST_F(ResultFilter, OkHandsBackTheTickedRowsInTheCallersOrder) {
    struct Case {
        const char* name;
        std::string actions;
        std::vector<int> kept;
    };
    // A click target is written as row:column, with the column given by name or by number. A click
    // in the tick column toggles the row, so one click drops row 3 and a second brings it back. A
    // click in the value column changes nothing.
    const Case cases[] = {
        {"no change", "", {0, 1, 2, 3}},
        {"two unticked", R"({"uncheck": "fcxGrid", "value": "2"}, {"uncheck": "fcxGrid", "value": "3"},)", {0, 3}},
        {"all unticked", R"({"press": "fBt_DeselctAll"},)", {}},
        {"all unticked, one ticked again", R"({"press": "fBt_DeselctAll"}, {"check": "fcxGrid", "value": "4"},)", {3}},
        {"one unticked, then all ticked", R"({"uncheck": "fcxGrid", "value": "1"}, {"press": "fBt_SelectAll"},)",
         {0, 1, 2, 3}},
        {"a click in the value column", R"({"press": "fcxGrid", "value": "3:fcxViewColResultValue"},)", {0, 1, 2, 3}},
        {"a click on the check box of row 3", R"({"press": "fcxGrid", "value": "3:fcxViewColDoImport"},)", {0, 1, 3}},
        {"two clicks on it", R"({"press": "fcxGrid", "value": "3:1"}, {"press": "fcxGrid", "value": "3:1"},)",
         {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        // The untouched copy is needed because kept refers to positions before Execute removes
        // rows.
        Rows input = FourRows();
        Rows rows = input;
        Scripted s(Script(c.actions + R"({"press": "fB_Ok"})"));
        TDLG_ResultFilter form;
        EXPECT_TRUE(form.Execute(rows)) << c.name << ": " << form.FailureMessage().ToUtf8();
        s.ExpectFitted();
        std::vector<ZVRO::AwCEI_TRI_Result*> expected;
        for (int k : c.kept) expected.push_back(input[static_cast<size_t>(k)].Result);
        EXPECT_EQ(Records(rows), expected) << c.name;
        EXPECT_TRUE(form.FailureMessage().IsEmpty()) << c.name;
        // With every row unticked there is no first element on either side to compare. Otherwise
        // this checks that a row's parameter stayed with its result, which matters once earlier
        // rows have gone.
        if (!rows.empty()) {
            EXPECT_EQ(rows[0].Parameter, input[static_cast<size_t>(c.kept[0])].Parameter) << c.name;
        }
    }
}

// Cancel empties the rows although three were still ticked. The empty failure message is what
// tells a cancel from a failure, since Execute answers false for both.
TEST_F(ResultFilter, CancelAnswersFalseWithNoRowAndNoFailure) {
    Rows rows = FourRows();
    Scripted s(Script(R"({"uncheck": "fcxGrid", "value": "1"}, {"press": "fB_Cancel"})"));
    TDLG_ResultFilter form;
    EXPECT_FALSE(form.Execute(rows));
    s.ExpectFitted();
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(form.FailureMessage().IsEmpty());
}

// The first row has a circuit and shows its name and number; the second has none and shows the
// texts of its parameter. Number 81006 has a standard text that replaces "RISO", while 99999 has
// none, so "Own name" remains.
TEST_F(ResultFilter, RowsShowTheirPartOrParameterTextsAndTheStandardMeasuringText) {
    ZVRO::AwCEI_Circuit* circuit = ZVRO::AwCEI_Circuit::Create(*db);
    circuit->SetF_NO("7");
    circuit->SetF_DSGN("Kitchen");
    UnicodeString stdText = VARN_M::GetStdMeasuringText(81006);
    // The two checks secure what the expected table relies on: one number with a standard text and
    // one without.
    ASSERT_FALSE(stdText.IsEmpty());
    ASSERT_TRUE(VARN_M::GetStdMeasuringText(99999).IsEmpty());
    Rows rows = {Row("RISO", 81006, "0,55", "MOhm", circuit), Row("Own name", 99999, "<0,01", "MOhm")};
    // Dates and times are formatted with the same functions and settings as the running program,
    // so the comparison holds under any regional format.
    std::vector<std::vector<UnicodeString>> expected = {
        {u"[x]", DateToStr(rows[0].Result->GetF_DATE()) + u" " + TimeToStr(rows[0].Result->GetF_TIME()), u"1", u"1",
         u"Kitchen", u"7", stdText, u"0,55", u"MOhm"},
        {u"[x]", DateToStr(rows[1].Result->GetF_DATE()) + u" " + TimeToStr(rows[1].Result->GetF_TIME()), u"2", u"2",
         u"Parent 2", u"P2", u"Own name", u"<0,01", u"MOhm"}};
    Scripted s(Script(R"({"press": "fB_Ok"})"));
    TDLG_ResultFilter form;
    ASSERT_TRUE(form.Execute(rows));
    s.ExpectFitted();
    // The form has closed but the object still lives, so its grid can be read after Execute.
    TcxGridDBTableView* v = form.fcxGridDBDBTableView;
    ASSERT_EQ(v->RecordCount(), 2);
    ASSERT_EQ(v->ColumnCount(), 9);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 9; ++c)
            EXPECT_EQ(v->DisplayText(r, v->Columns(c)), expected[static_cast<size_t>(r)][static_cast<size_t>(c)])
                << "row " << r << " column " << v->Columns(c)->GetName().ToUtf8();
    // The captions use consecutive text ids in column order, 700020222 to 700020230, so moving a
    // column means moving its text as well.
    for (int c = 0; c < 9; ++c) EXPECT_EQ(v->Columns(c)->GetCaption(), VARN_M::DialogText(700020222 + c));
    // The grid's data set has the key too, but no column shows it.
    EXPECT_NE(form.UniQueryGrid->FindField(u"k_id"), nullptr);
    for (int c = 0; c < 9; ++c) EXPECT_NE(v->Columns(c)->GetFieldName().CompareIC(u"k_id"), 0);
}

TEST_F(ResultFilter, AMissingOrBrokenTemplateFailsWithoutShowingTheForm) {
    struct Case {
        const char* schema;  // null: no template at all
        const char* reason;
    };
    // Without a template the message names the file. With one that lacks the table, the database's
    // own error text has to come through.
    const Case cases[] = {{nullptr, "database.db"},
                          {"CREATE TABLE tblOther (k INTEGER);", "no such table: tblResults"}};
    for (const Case& c : cases) {
        AddInFolderWithTemplate(c.schema);
        Rows rows = FourRows();
        // An empty script expects no form, so the failure must come before the dialog is shown.
        Scripted s(R"({"steps": []})");
        TDLG_ResultFilter form;
        EXPECT_FALSE(form.Execute(rows));
        s.ExpectFitted();  // no form appeared
        // The rows are cleared on failure too, so a caller that overlooks the answer finds nothing
        // to store.
        EXPECT_TRUE(rows.empty());
        EXPECT_NE(form.FailureMessage().ToUtf8().find(c.reason), std::string::npos) << form.FailureMessage().ToUtf8();
    }
}

// The first run leaves a working copy with five rows behind, the second fills in four. Had the old
// copy been kept, the grid would show more than four records.
TEST_F(ResultFilter, AWorkingCopyLeftByAnEarlierRunIsReplaced) {
    {
        Rows rows = {Row("Old", 0, "1", "A"), Row("Old", 0, "2", "A"), Row("Old", 0, "3", "A"),
                     Row("Old", 0, "4", "A"), Row("Old", 0, "5", "A")};
        Scripted s(Script(R"({"press": "fBt_DeselctAll"}, {"press": "fB_Ok"})"));
        TDLG_ResultFilter form;
        ASSERT_TRUE(form.Execute(rows));
    }
    // Makes sure the copy really outlives the first form; without it the second run would have
    // nothing to replace and would prove nothing.
    ASSERT_TRUE(std::filesystem::exists(drivemap::ToHost(TDLG_ResultFilter::WorkingCopyPath().c_str())));
    Rows input = FourRows();
    Rows rows = input;
    Scripted s(Script(R"({"press": "fB_Ok"})"));
    TDLG_ResultFilter form;
    ASSERT_TRUE(form.Execute(rows));
    s.ExpectFitted();
    EXPECT_EQ(form.fcxGridDBDBTableView->RecordCount(), 4);
    EXPECT_EQ(Records(rows), Records(input));
}

TEST_F(ResultFilter, TheCountButtonTellsTheNumberOfRows) {
    Rows rows = FourRows();
    // The row number is simply appended to the dialog text, so the expected box ends in "4" for
    // the four rows.
    std::string text = (VARN_M::DialogText(700020231) + u"4").ToUtf8();
    // The box opens while the form is still working through its actions, yet it is listed as a
    // step of its own after the form. The form then carries on with OK.
    Scripted s(R"({"steps": [{"form": "TDLG_ResultFilter", "do": [{"press": "fBtn_CountRecords"}, {"press": "fB_Ok"}]},
                             {"messageBox": ")" + text + R"(", "press": "OK"}]})");
    TDLG_ResultFilter form;
    EXPECT_TRUE(form.Execute(rows));
    s.ExpectFitted();
    EXPECT_EQ(rows.size(), 4u);
}

// English maps to locale 1033 and German to 1031. French shows the fallback, which is German as
// well.
TEST_F(ResultFilter, TheGridLocaleFollowsTheUserInterfaceLanguage) {
    struct Case {
        const char16_t* language;
        int locale;
    };
    const Case cases[] = {{u"en_GB", 1033}, {u"de", 1031}, {u"fr", 1031}};
    for (const Case& c : cases) {
        // The language must be written before the form is built, because the locale is read here
        // without any call to Execute.
        BTL::WriteLanguage(c.language, UnicodeString());
        TDLG_ResultFilter form;
        EXPECT_EQ(form.cxLocalizer->GetLocale(), c.locale) << UnicodeString(c.language).ToUtf8();
        EXPECT_TRUE(form.cxLocalizer->GetActive());
    }
}

TEST_F(ResultFilter, TheFormWearsTheAddInsIcon) {
    TDLG_ResultFilter form;
    // The handle is only worth asking about if the form has an icon at all, so this check stops
    // the test first.
    ASSERT_FALSE(form.GetIcon()->Empty());
    shell::IconInfo info;
    ASSERT_TRUE(shell::GetIconInfo(form.GetIcon()->GetHandle(), info));
    EXPECT_EQ(info.file, u"res:ADDINICON");
}
