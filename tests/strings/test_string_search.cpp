/*
 * Tests the search through a string list together with its find dialog, without a real user. The
 * fixture installs a ScriptDriver; a test queues the dialog answers and messages it expects, then
 * calls Execute or Repeat and compares the line returned. Lines count from 0, and -1 stands for a
 * miss or a cancelled dialog. Expectations must be queued before the call that uses them, and
 * RemainingSteps shows whether they were used up. TearDown turns the failures the script recorded
 * into test failures and puts the previous driver back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "baselib/strings/BTL_STR_CStringSearchInStrings.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/ui/ScriptDriver.h"
#include "platform/ui/UiDriver.h"
#include "platform/vcl/Exceptions.h"
#include "baselib/forms/U_BTL_FindDLG.h"
#include "support/TempFolder.h"

namespace {

using ui::FormAction;

// One dialog answer: the text typed, the options, the direction and whether it is confirmed.
struct Ask {
    const char16_t* text = nullptr;  // null keeps the text the dialog shows
    bool entireWord = false;
    bool matchCase = false;
    bool forward = true;
    bool confirm = true;
};

// The press comes last because it ends the dialog. A null text adds no "set" action, so the
// dialog's own entry is what gets searched. The options are set even for a cancelled dialog, which
// lets a test show that they are discarded. Index 1 of the radio group means forward, 0 backward.
std::vector<FormAction> Answer(const Ask& a) {
    std::vector<FormAction> actions;
    if (a.text) actions.push_back({"set", u"fEdit", a.text});
    actions.push_back({"set", u"fCB_EntireWord", a.entireWord ? u"true" : u"false"});
    actions.push_back({"set", u"fCB_MatchCase", a.matchCase ? u"true" : u"false"});
    actions.push_back({"choose", u"fRG_UpDown", a.forward ? u"1" : u"0"});
    actions.push_back({"press", a.confirm ? u"fBtn_Ok" : u"fBtn_Cancel", u""});
    return actions;
}

class StringSearch : public ::testing::Test {
protected:
    void SetUp() override {
        auto d = std::make_unique<ui::ScriptDriver>();
        // The raw pointer is taken before ownership moves to Install. It stays valid only as long
        // as somebody holds the driver.
        script_ = d.get();
        previous_ = ui::Install(std::move(d));
    }
    void TearDown() override {
        // The failures must be read before the previous driver is put back: the Install below
        // hands out the script driver as its result, which is dropped there, and script_ then
        // points to nothing.
        std::vector<std::string> failures = script_->Failures();
        EXPECT_TRUE(failures.empty()) << (failures.empty() ? "" : failures[0]);
        ui::Install(std::move(previous_));
        ZRQ_IDS::Shutdown();
    }
    // Writes body as the message catalogue and loads it. The temporary folder takes the place of
    // drive C:, so the file is found under C:\ids.ini. The unnamed stream is destroyed at the end
    // of its statement, which closes the file before Startup reads it.
    void LoadCatalogue(const char* body) {
        std::ofstream(folder_ / "ids.ini") << body;
        ASSERT_NE(ZRQ_IDS::Startup(u"C:\\ids.ini"), nullptr);
    }
    void Lines(const std::vector<const char16_t*>& lines) {
        for (const char16_t* l : lines) list_.Add(l);
    }

    testing_support::TempFolder folder_;
    ui::ScriptDriver* script_ = nullptr;
    std::unique_ptr<ui::Driver> previous_;
    TStringList list_;
};

// A run of searches on one list: each step is a new search through the dialog or a repeated
// one, with the line expected and whether the miss message comes.
TEST_F(StringSearch, SearchesWrapAndRepeat) {
    struct Step {
        bool execute;
        Ask ask;
        int expected;
    };
    // The steps of a case share one search object, so the line expected from each depends on the
    // steps before it.
    struct Case {
        const char* name;
        std::vector<const char16_t*> lines;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"parts, ignoring case: a new search starts at the last hit, and wraps from the last line",
         {u"alpha", u"beta", u"alphabet"},
         {{true, {u"ALPHA"}, 0}, {false, {}, 2}, {true, {}, 0}, {false, {}, 2}}},
        {"whole lines only: the repeat misses, and after the miss starts at line 0 again",
         {u"alpha", u"beta", u"alphabet"},
         {{true, {u"alpha", true}, 0}, {false, {}, -1}, {false, {}, 0}}},
        {"backward from line 0 begins at the last line; a repeat on line 0 tests the last line",
         {u"alpha", u"beta", u"alphabet"},
         {{true, {u"alpha", false, false, false}, 2}, {false, {}, 0}, {false, {}, 2}}},
        {"match case tells Alpha from alpha",
         {u"alpha", u"Alpha", u"ALPHA"},
         {{true, {u"Alpha", false, true}, 1}, {false, {}, -1}, {false, {}, 1}}},
        {"the only hit on the last line is found again after the wrap",
         {u"x", u"y", u"zz"},
         {{true, {u"z"}, 2}, {false, {}, 2}}},
        {"a single line", {u"one"}, {{true, {u"ONE", true}, 0}, {false, {}, 0}}},
        {"an empty list reports the miss", {}, {{true, {u"a"}, -1}, {false, {}, -1}}},
        {"a text found nowhere: one message per search",
         {u"a", u"b"},
         {{true, {u"q"}, -1}, {false, {}, -1}, {true, {}, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list_.Clear();
        Lines(c.lines);
        // A new object for each case, so no last hit or dialog entry carries over from the case
        // before.
        BTL::CStringSearchInStrings search(&list_);
        for (const Step& s : c.steps) {
            // Only Execute is given a dialog; a Repeat after it has to reuse the text and options
            // of the last one.
            if (s.execute) script_->ExpectForm(u"TFindDLG", Answer(s.ask));
            if (s.expected < 0) script_->ExpectMessage(u"");
            int got = s.execute ? search.Execute() : search.Repeat();
            EXPECT_EQ(got, s.expected);
            EXPECT_EQ(search.getLastFound(), s.expected);
            EXPECT_EQ(search.getCurrent(), -1);
            // Checked after each step, so a dialog or message that fails to appear is reported at
            // the step that lacks it.
            EXPECT_EQ(script_->RemainingSteps(), 0u);
        }
    }
}

TEST_F(StringSearch, RepeatWithoutADialogAsksFirst) {
    Lines({u"a", u"b"});
    BTL::CStringSearchInStrings search(&list_);
    script_->ExpectForm(u"TFindDLG", Answer({u"B"}));
    EXPECT_EQ(search.Repeat(), 1);
    ASSERT_NE(search.getDialog(), nullptr);
    EXPECT_EQ(search.getFindText().str(), u"B");
}

TEST_F(StringSearch, CancelChangesNothing) {
    Lines({u"a", u"b", u"c"});
    BTL::CStringSearchInStrings search(&list_);
    script_->ExpectForm(u"TFindDLG", Answer({u"b", true, true}));
    EXPECT_EQ(search.Execute(), 1);
    script_->ExpectForm(u"TFindDLG", Answer({u"c", false, false, false, false}));
    EXPECT_EQ(search.Execute(), -1);
    EXPECT_EQ(search.getFindText().str(), u"b");
    EXPECT_TRUE(search.getEntireWord());
    EXPECT_TRUE(search.getMatchCase());
    EXPECT_TRUE(search.getForward());
    EXPECT_EQ(search.getLastFound(), 1);
    EXPECT_EQ(script_->RemainingSteps(), 0u);
}

// The dialog lives on between searches and shows the last text; with an empty text its search
// button is disabled, so the default button does not confirm it.
TEST_F(StringSearch, TheDialogKeepsItsEntries) {
    Lines({u"eins", u"zwei"});
    BTL::CStringSearchInStrings search(&list_);
    script_->ExpectForm(u"TFindDLG", Answer({u"ZWEI"}));
    EXPECT_EQ(search.Execute(), 1);
    script_->ExpectForm(u"TFindDLG", {{"press", u"fBtn_Ok", u""}});
    EXPECT_EQ(search.Execute(), 1);
    EXPECT_EQ(search.getDialog()->getFindText().str(), u"ZWEI");

    // A dialog of its own, apart from the search object, to watch how the button follows the text:
    // disabled when empty, enabled as soon as there is one.
    TFindDLG dialog;
    EXPECT_FALSE(dialog.fBtn_Ok->GetEnabled());
    EXPECT_TRUE(dialog.getForward());
    dialog.setFindText(u"x");
    EXPECT_TRUE(dialog.fBtn_Ok->GetEnabled());
    dialog.setFindText(u"");
    EXPECT_FALSE(dialog.fBtn_Ok->GetEnabled());
    dialog.setForward(false);
    EXPECT_EQ(dialog.fRG_UpDown->GetItemIndex(), 0);
    EXPECT_FALSE(dialog.getForward());
    // The default driver takes over for the two calls below. The script driver is kept in a local
    // variable and put back afterwards, because TearDown still reads its failures through script_.
    std::unique_ptr<ui::Driver> script = ui::Install(std::make_unique<ui::DefaultDriver>());
    EXPECT_FALSE(dialog.Execute());  // the disabled search button is no default: cancelled
    dialog.setFindText(u"y");
    EXPECT_TRUE(dialog.Execute());
    ui::Install(std::move(script));
}

TEST_F(StringSearch, TheMissMessageShowsTheTextSearched) {
    LoadCatalogue("[ids_BTL]\nkIDS_NotFound=\"%s\" was not found.\n");
    Lines({u"alpha"});
    BTL::CStringSearchInStrings search(&list_);
    script_->ExpectForm(u"TFindDLG", Answer({u"Gamma"}));
    // Without match case the message shows the search text in upper case, so "Gamma" appears as
    // "GAMMA"; with match case it appears as typed.
    script_->ExpectMessage(u"\"GAMMA\" was not found.");
    EXPECT_EQ(search.Execute(), -1);
    script_->ExpectForm(u"TFindDLG", Answer({u"Gamma", false, true}));
    script_->ExpectMessage(u"\"Gamma\" was not found.");
    EXPECT_EQ(search.Execute(), -1);
    EXPECT_EQ(script_->RemainingSteps(), 0u);
}

// A translation whose placeholder does not fit the one text argument is refused, never
// formatted with what is not there.
TEST_F(StringSearch, AMissMessageWithAWrongPlaceholderIsRefused) {
    LoadCatalogue("[ids_BTL]\nkIDS_NotFound=%s und %s fehlen.\n");
    Lines({u"alpha"});
    BTL::CStringSearchInStrings search(&list_);
    script_->ExpectForm(u"TFindDLG", Answer({u"x"}));
    // The second %s has no argument. The error leaves Execute before a message is shown, so only
    // the dialog is scripted.
    EXPECT_THROW(search.Execute(), EConvertError);
    EXPECT_EQ(script_->RemainingSteps(), 0u);
}

}  // namespace
