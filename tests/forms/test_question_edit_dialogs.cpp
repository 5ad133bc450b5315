/*
 * Runs the question dialog and the text input dialog with captions from a small catalogue that the
 * fixture writes to a file. Execute is modal, so each test first queues the script's actions with
 * ExpectForm, then calls Execute and checks the answer and the state left in the controls. Dialogs
 * are reused from case to case, which also shows that nothing of one call remains in the next.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ScriptScope.h"
#include "baselib/forms/U_BTL_DLG_EditString.h"
#include "baselib/forms/U_btl_questiondlg.h"
#include "platform/ids/IDS_PROC.h"
#include "support/TempFolder.h"

namespace {

class CatalogueDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // The temporary stream is closed at the end of the statement, so the file is complete when
        // Startup reads it. The dialogs take their captions in the constructor and must therefore
        // be created after this.
        std::ofstream(folder_ / "ids.ini") << "[ids_ZV]\nIDS_YES=&Ja\nIDS_NO=&Nein\nIDS_CANCEL=Abbruch\nIDS_OK=Gut\n"
                                              "[ids_TEST]\nkQ=Datei ersetzen?\nkD=Die alte Datei geht verloren.\n";
        ZRQ_IDS::Startup(u"C:\\ids.ini");
    }
    void TearDown() override {
        // Script steps that could not be carried out are reported here for each test of the
        // fixture, with the first failure as the message.
        EXPECT_TRUE(script_.driver->Failures().empty())
            << (script_.driver->Failures().empty() ? "" : script_.driver->Failures()[0]);
        ZRQ_IDS::Shutdown();
    }
    testing_support::TempFolder folder_;
    ScriptScope script_;
};

TEST_F(CatalogueDialogs, TheQuestionAnswersTheButtonPressed) {
    TDLG_QuestionMsg dlg(nullptr);
    EXPECT_EQ(dlg.GetCaption(), Application->GetTitle());
    EXPECT_EQ(dlg.fBtn_Yes->GetCaption(), u"&Ja");
    EXPECT_EQ(dlg.fBtn_Cancel->GetCaption(), u"Abbruch");
    EXPECT_TRUE(dlg.fLabel->GetFont()->GetStyle().Contains(fsBold));
    struct Case {
        ui::FormAction action;
        const char16_t* detail;
        int result;
    };
    // Return answers Yes and Escape answers No. Closing the window counts as Cancel, so it can be
    // told apart from a No.
    const Case cases[] = {
        {{"press", u"fBtn_Yes", u""}, u"kD", mrYes},
        {{"press", u"fBtn_No", u""}, u"", mrNo},
        {{"press", u"fBtn_Cancel", u""}, u"kD", mrCancel},
        {{"key", u"Return", u""}, u"", mrYes},
        {{"key", u"Escape", u""}, u"", mrNo},
        {{"close", u"", u""}, u"kD", mrCancel},
    };
    for (const auto& c : cases) {
        script_.driver->ExpectForm(u"TDLG_QuestionMsg", {c.action});
        EXPECT_EQ(dlg.Execute(u"ids_TEST", u"kQ", c.detail), c.result) << c.action.verb << " " << c.action.control;
        EXPECT_EQ(dlg.fLabel->GetCaption(), u"Datei ersetzen?");
        EXPECT_EQ(dlg.fMemo->GetVisible(), UnicodeString(c.detail) != u"");
        // A call without detail must also empty the memo, or the line of the case before would
        // remain.
        EXPECT_EQ(dlg.fMemo->GetLines()->GetCount(), UnicodeString(c.detail) != u"" ? 1 : 0);
    }
    // Unknown keys show what the catalogue answers for them.
    script_.driver->ExpectForm(u"TDLG_QuestionMsg", {{"press", u"fBtn_No", u""}});
    dlg.Execute(u"ids_TEST", u"kMissing", u"");
    EXPECT_EQ(dlg.fLabel->GetCaption(), u"[ids_TEST::kMissing]");
}

TEST_F(CatalogueDialogs, TheEditStringDialogEnablesOkByItsRules) {
    TDLG_EditString dlg(nullptr);
    EXPECT_EQ(dlg.fBtn_Ok->GetCaption(), u"Gut");
    // The catalogue file has no entry for this caption, so it does not come from there.
    EXPECT_EQ(dlg.fBtn_Help->GetCaption(), u"Hilfe");
    struct Case {
        bool allowEmpty, allowUnchanged, caseSensitive;
        const char16_t* original;
        const char16_t* typed;
        bool okEnabled;
    };
    // Ok needs a text unless empty is allowed, and a change unless unchanged is allowed. From abc
    // to ABC counts as a change when case matters and as none when it does not.
    const Case cases[] = {
        {false, true, true, u"", u"", false},
        {false, true, true, u"", u"a", true},
        {false, true, true, u"abc", u"", false},
        {true, true, true, u"abc", u"", true},
        {false, false, true, u"abc", u"abc", false},
        {false, false, true, u"abc", u"ABC", true},
        {false, false, false, u"abc", u"ABC", false},
        {false, false, false, u"abc", u"abd", true},
    };
    for (const auto& c : cases) {
        dlg.fAllowEmpty = c.allowEmpty;
        dlg.fAllowUnchanged = c.allowUnchanged;
        dlg.fCaseSensitive = c.caseSensitive;
        UnicodeString text = c.original;
        bool enabledAtShow = false;
        // The script types and then cancels, so the state of Ok after the call is the one that the
        // typed text produced.
        script_.driver->ExpectForm(u"TDLG_EditString", {{"set", u"fEdit", c.typed}, {"press", u"fBtn_Cancel", u""}});
        dlg.OnActivate = TNotifyEvent([&](TObject*) { enabledAtShow = dlg.fBtn_Ok->GetEnabled(); });
        EXPECT_FALSE(dlg.Execute(text));
        EXPECT_EQ(text, c.original);  // cancelled: unchanged
        EXPECT_EQ(dlg.fBtn_Ok->GetEnabled(), c.okEnabled) << UnicodeString(c.original) << "/" << UnicodeString(c.typed);
    }
    dlg.fAllowEmpty = false;
    dlg.fAllowUnchanged = true;
    UnicodeString text = u"alt";
    script_.driver->ExpectForm(u"TDLG_EditString", {{"set", u"fEdit", u"neu"}, {"press", u"fBtn_Ok", u""}});
    EXPECT_TRUE(dlg.Execute(u"Umbenennen", text, u"Neuer Name:"));
    EXPECT_EQ(text, u"neu");
    EXPECT_EQ(dlg.GetCaption(), u"Umbenennen");
    EXPECT_EQ(dlg.fLabel->GetCaption(), u"");  // the prompt is gone after the call
    // The narrow overload must bring back letters outside ASCII, which a plain byte copy of the
    // wide text would lose.
    AnsiString narrow = "alt";
    script_.driver->ExpectForm(u"TDLG_EditString", {{"set", u"fEdit", u"Größe"}, {"press", u"fBtn_Ok", u""}});
    EXPECT_TRUE(dlg.Execute(narrow));
    EXPECT_EQ(UnicodeString(narrow), u"Größe");
}

TEST_F(CatalogueDialogs, TheEditStringLayoutFollowsPromptAndHelp) {
    TDLG_EditString dlg(nullptr);
    struct Case {
        int helpContext;
        const char16_t* prompt;
        bool helpShown;
        int okLeft, cancelLeft;
        int height;
    };
    // A prompt adds 28 to the height, from 118 to 146. A help context adds the Help button, and Ok
    // and Cancel each move 88 to the left. The last row repeats the first to show that both
    // changes are undone.
    const Case cases[] = {
        {0, u"", false, 93, 181, 38 + 41 + 39},
        {0, u"Name:", false, 93, 181, 28 + 38 + 41 + 39},
        {12, u"Name:", true, 5, 93, 28 + 38 + 41 + 39},
        {0, u"", false, 93, 181, 38 + 41 + 39},
    };
    for (const auto& c : cases) {
        dlg.SetHelpContext(c.helpContext);
        UnicodeString text = u"x";
        script_.driver->ExpectForm(u"TDLG_EditString", {{"press", u"fBtn_Cancel", u""}});
        dlg.Execute(u"Edit", text, c.prompt);
        EXPECT_EQ(dlg.fBtn_Help->GetVisible(), c.helpShown);
        EXPECT_EQ(dlg.fBtn_Ok->GetLeft(), c.okLeft);
        EXPECT_EQ(dlg.fBtn_Cancel->GetLeft(), c.cancelLeft);
        EXPECT_EQ(dlg.GetHeight(), c.height);
        // Minimum and maximum are equal, which fixes the height for the user. They must follow
        // each new layout, as old limits would hold the form at its former height.
        EXPECT_EQ(dlg.GetConstraints().MaxHeight, c.height);
        EXPECT_EQ(dlg.GetConstraints().MinHeight, c.height);
    }
}

}  // namespace
