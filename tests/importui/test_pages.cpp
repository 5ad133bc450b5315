/*
 * Tests three small pages by what they answer and what their controls hold afterwards: the
 * information page, the question for a new test and the import introduction. The tests with case
 * tables create a new script and a new form for each row, so no state passes between rows. The
 * last test does the opposite and uses one form twice, to see that its buttons are switched over.
 */
#include <gtest/gtest.h>

#include "ScriptFixture.h"
#include "host/AddInHostFixture.h"
#include "dialogs/U_VARNM_ImportInfo.h"
#include "dialogs/U_VARNM_Msg.h"
#include "dialogs/U_VARNM_ShowInfo.h"
#include "addin/VARN_M_Ci18n.h"

using importui_test::Scripted;

class InfoPage : public AddInHostFixture {};
class NewTestQuestion : public AddInHostFixture {};

TEST_F(InfoPage, ShowsTheTitleLineBeforeTheMessages) {
    struct Case {
        std::vector<UnicodeString> lines;
    };
    // With no messages the memo still holds the title line, so the count is 1; with two messages
    // it is 3.
    for (const Case& c : {Case{{}}, Case{{u"Facility \"1\" created", u"Report \"2\" created"}}}) {
        Scripted s(R"({"steps": [{"form": "TDLG_Info", "do": [{"press": "fB_Ok"}]}]})");
        TDLG_Info form;
        form.Execute(c.lines);
        s.ExpectFitted();
        TStrings* lines = form.fMemo->GetLines();
        ASSERT_EQ(lines->Count(), static_cast<int>(c.lines.size()) + 1);
        EXPECT_EQ(lines->Strings(0), VARN_M::Text(300030050));
        // The comparison above would also hold if both texts were empty, so the title is checked
        // for content too.
        EXPECT_FALSE(lines->Strings(0).IsEmpty());
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(lines->Strings(static_cast<int>(i) + 1), c.lines[i]);
    }
}

TEST_F(NewTestQuestion, AnswersTheButtonPressedOrMinusOne) {
    struct Case {
        const char* script;
        int answer;
    };
    const Case cases[] = {
        {R"({"steps": [{"form": "TDLG_Msg", "do": [{"press": "fB_NewTest"}]}]})", 0},
        {R"({"steps": [{"form": "TDLG_Msg", "do": [{"press": "fB_OldTest"}]}]})", 1},
        // A form closed without a button (the script has nothing for it).
        {R"({"steps": []})", -1},
    };
    for (const Case& c : cases) {
        // ExpectFitted is not called, because the last row deliberately shows a form for which the
        // script has no step.
        Scripted s(c.script);
        TDLG_Msg form;
        EXPECT_EQ(form.Execute(), c.answer) << c.script;
    }
}

class ImportInfoPage : public AddInHostFixture {};

TEST_F(ImportInfoPage, TheCheckBoxSwitchesThePageOffOnlyWhenTheUserGoesOn) {
    struct Case {
        const char* script;
        bool answer;
        bool show;  // after the call, from true
    };
    // The check box alone changes nothing: with OK it turns show to false, with Cancel show stays
    // true.
    const Case cases[] = {
        {R"({"steps": [{"form": "TDLG_ImportInfo", "do": [{"press": "fcxBtn_OK"}]}]})", true, true},
        {R"({"steps": [{"form": "TDLG_ImportInfo", "do": [{"check": "fCB_DontShowAgain"}, {"press": "fcxBtn_OK"}]}]})", true, false},
        {R"({"steps": [{"form": "TDLG_ImportInfo", "do": [{"check": "fCB_DontShowAgain"}, {"press": "fcxBtn_Cancel"}]}]})", false, true},
    };
    for (const Case& c : cases) {
        Scripted s(c.script);
        TDLG_ImportInfo form;
        bool show = true;
        EXPECT_EQ(form.Execute(u"Intro", show), c.answer) << c.script;
        s.ExpectFitted();
        EXPECT_EQ(show, c.show) << c.script;
        EXPECT_EQ(form.fRE_Info->GetText(), UnicodeString(u"Intro"));
    }
}

TEST_F(ImportInfoPage, QuestionAndClosingPageShowTheirOwnButtons) {
    Scripted s(R"({"steps": [{"form": "TDLG_ImportInfo", "do": [{"press": "fcxBtn_OK"}]},
                              {"form": "TDLG_ImportInfo", "do": [{"press": "fcxBtn_Finish"}]}]})");
    // The same form serves as question and as closing page, so ShowFinish has to hide OK and
    // Cancel, which the question used, and bring back the Finish button that was hidden for it.
    TDLG_ImportInfo form;
    EXPECT_TRUE(form.ExecuteQuestion(u"Go on?"));
    EXPECT_FALSE(form.fCB_DontShowAgain->GetVisible());
    EXPECT_FALSE(form.fcxBtn_Finish->GetVisible());
    form.ShowFinish(u"Done");
    s.ExpectFitted();
    EXPECT_FALSE(form.fcxBtn_OK->GetVisible());
    EXPECT_FALSE(form.fcxBtn_Cancel->GetVisible());
    EXPECT_TRUE(form.fcxBtn_Finish->GetVisible());
}
