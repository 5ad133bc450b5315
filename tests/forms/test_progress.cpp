/*
 * Runs the progress dialogs through their phases: Prepare sets range, texts and panels, Start
 * shows the form, steps move the bar, and Stop sets it to its maximum and hides the form. A cancel
 * from a script or a click leaves a mark, which a later checking step turns into an exception;
 * Cancelled() tells whether that happened. TProgressDLG keeps the mark after raising it, while
 * TDLG_PROGRESSBAR clears it. The dialogs share the top position, the hourglass counter and the
 * timer clock, so the tests put these back before they end.
 */
#include <gtest/gtest.h>

#include "Catalogue.h"
#include "Cancelled.h"
#include "ScriptScope.h"
#include "baselib/forms/BTL_HourGlassCursor.h"
#include "baselib/forms/U_btl_progressdlg.h"
#include "dialogs/U_VARNM_PROGRESSBAR.h"
#include "platform/vcl/Timers.h"

namespace {

TEST(ProgressDialog, TheDesignLessTheLinesBox) {
    TProgressDLG dlg(nullptr);
    EXPECT_EQ(dlg.GetClientWidth(), 382);
    EXPECT_EQ(dlg.GetClientHeight(), 107);
    EXPECT_FALSE(dlg.fPanel4->GetVisible());
    EXPECT_EQ(dlg.fPanel5->GetTop(), 64);
    EXPECT_EQ(dlg.fProgressBar->BoundsRect(), Bounds(8, 7, 350, 16));
    EXPECT_EQ(dlg.fMemo->GetColor(), clBtnFace);
    EXPECT_EQ(dlg.fMemo->BoundsRect(), Bounds(8, 0, 366, 55));
}

TEST(ProgressDialog, PrepareShowsThePanelsItsTextsNeedAndPlacesTheButtons) {
    TProgressDLG dlg(nullptr);
    struct Case {
        int max;
        const char16_t* text1;
        const char16_t* text2;
        bool lines;
        bool showCancel;
        int clientHeight;
        int buttonsTop;
    };
    // The client height is the sum of the visible panels: 46 for bar and first text, 18 for the
    // second text, 55 for the lines and 43 for the buttons. The fourth row shows them together, 46
    // + 18 + 55 + 43 = 162, with the buttons at 162 - 43 = 119. One dialog serves the whole table,
    // so Prepare must also hide what an earlier row had shown.
    const Case cases[] = {
        {100, u"Schritt 1", u"", false, true, 89, 46},
        {100, u"Schritt 1", u"COM3", false, true, 107, 64},
        {0, u"", u"", false, true, 43, 0},
        {5, u"a", u"b", true, true, 162, 119},
        {5, u"a", u"", false, false, 46, 0},
    };
    TStringList lines;
    lines.Add(u"Zeile");
    for (const auto& c : cases) {
        dlg.Prepare(c.max, true, c.showCancel, u"Lesen", c.text1, c.text2, c.lines ? &lines : nullptr, 0);
        EXPECT_EQ(dlg.GetClientHeight(), c.clientHeight) << c.max << " " << UnicodeString(c.text2);
        // A hidden button panel has no expected position; the 0 in the last row is just a filler.
        if (dlg.fPanel5->GetVisible()) {
            EXPECT_EQ(dlg.fPanel5->GetTop(), c.buttonsTop);
        }
        EXPECT_EQ(dlg.fPanel1->GetVisible(), c.max != 0);
        EXPECT_EQ(dlg.fPanel5->GetVisible(), c.showCancel);
    }
    EXPECT_EQ(dlg.GetCaption(), u"Lesen");
    dlg.Prepare(100, true, true, u"Lesen", u"a", u"", nullptr, 0);
    // A single button is centred at 191, half of the client width of 382. Two buttons are centred
    // at a quarter and at three quarters, 95 and 285. Each change of visibility has to place both
    // again, as the return of Ok to the middle shows.
    EXPECT_EQ(dlg.fBtn_Cancel->GetLeft(), 191 - 37);
    dlg.SetShowOk(true);
    EXPECT_EQ(dlg.fBtn_Ok->GetLeft(), 95 - 37);
    EXPECT_EQ(dlg.fBtn_Cancel->GetLeft(), 3 * 95 - 37);
    dlg.SetShowCancel(false);
    EXPECT_EQ(dlg.fBtn_Ok->GetLeft(), 191 - 37);
    dlg.SetShowText2(true);
    EXPECT_EQ(dlg.fPanel3->GetTop(), 46);
    EXPECT_EQ(dlg.GetClientHeight(), 107);
    // The height of a hidden lines box is stored without changing the form. It counts once the box
    // is shown: 107 + 80 = 187.
    dlg.SetLinesHeight(80);
    EXPECT_EQ(dlg.GetClientHeight(), 107);
    dlg.SetShowLines(true);
    EXPECT_EQ(dlg.GetClientHeight(), 187);
    dlg.Prepare(100, true, true, u"Lesen", u"a", u"", nullptr, 500);
    EXPECT_EQ(dlg.GetWidth(), 500);
    // The bar grows by as much as the form does: 500 - 388 = 112, so 350 becomes 462.
    EXPECT_EQ(dlg.fProgressBar->GetWidth(), 350 + 500 - 388);
}

TEST(ProgressDialog, SetTopPlacesLaterDialogsBelowIt) {
    TProgressDLG dlg(nullptr);
    // The top is static and outlives the dialog. Setting it back to 0 below restores vertical
    // centring, both for the second half of this test and for the tests that follow.
    TProgressDLG::SetTop(200);
    dlg.Prepare(10, true, true, u"a", u"b", u"", nullptr, 0);
    dlg.Start(0);
    EXPECT_EQ(dlg.GetTop(), 200);
    EXPECT_EQ(dlg.GetLeft(), 960 - 388 / 2);
    dlg.Stop();
    TProgressDLG::SetTop(0);
    dlg.Prepare(10, true, true, u"a", u"b", u"", nullptr, 0);
    dlg.Start(0);
    EXPECT_EQ(dlg.GetTop(), 540 - dlg.GetHeight() / 2);
    dlg.Stop();
}

TEST(ProgressDialog, AScriptedCancelIsThrownAtTheNextStep) {
    Catalogue catalogue;
    ScriptScope s(ui::ScriptDriver::Parse(
        R"({"steps": [{"progress": "TProgressDLG", "at": 3, "do": [{"press": "fBtn_Cancel"}]}]})"));
    TProgressDLG dlg(nullptr);
    int userCancels = 0;
    // The handler receives the dialog as sender, not the button that was pressed.
    dlg.OnUserCancel = FPtr_ControlButtonClick([&](TObject* sender) {
        EXPECT_EQ(sender, &dlg);
        ++userCancels;
    });
    dlg.Prepare(10, true, true, u"Lesen", u"a", u"", nullptr, 0);
    dlg.Start(0);
    EXPECT_EQ(dlg.fBtn_Cancel->GetCaption(), u"Abbruch");
    // Start disables the hourglass cursor once and Stop must take that back, or the counter would
    // stay above 0 for the rest of the program.
    EXPECT_EQ(BTL::AHourGlassCursor::Disabled(), 1);
    EXPECT_FALSE(Cancelled([&] { dlg.IncPosition(1); }));
    EXPECT_FALSE(Cancelled([&] { dlg.IncPosition(1); }));
    // The third step brings the bar to 3, where the script presses Cancel, and the same step
    // raises. The position has already moved by then, so it reads 3 and not 2.
    EXPECT_TRUE(Cancelled([&] { dlg.IncPosition(1); }));
    EXPECT_EQ(dlg.GetPosition(), 3);
    EXPECT_EQ(userCancels, 1);
    // Raising does not use up the mark: a second check raises again. It goes away with the next
    // Prepare.
    EXPECT_TRUE(Cancelled([&] { dlg.ThrowIfUserCancel(); }));
    dlg.Stop();
    EXPECT_EQ(dlg.GetPosition(), 10);
    EXPECT_FALSE(dlg.GetVisible());
    EXPECT_EQ(BTL::AHourGlassCursor::Disabled(), 0);
    EXPECT_TRUE(s.driver->Failures().empty());
    // The next phase starts without the mark.
    dlg.Prepare(10, true, true, u"Lesen", u"a", u"", nullptr, 0);
    EXPECT_FALSE(dlg.GetUserCancel());
}

TEST(ProgressDialog, WithoutThrowOnCancelTheMarkIsOnlyRecorded) {
    TProgressDLG dlg(nullptr);
    // The second argument is false, so a cancel is recorded for the caller to ask about and the
    // steps do not raise.
    dlg.Prepare(10, false, true, u"a", u"b", u"", nullptr, 0);
    dlg.Start(0);
    dlg.SetShowOk(true);
    dlg.fBtn_Ok->Click();  // Ok cancels like Cancel
    EXPECT_FALSE(Cancelled([&] { dlg.IncPosition(1); }));
    EXPECT_TRUE(dlg.GetUserCancel());
    dlg.Stop();
    int maxEvents = 0;
    dlg.OnMaxPosition = FPtr_ControlButtonClick([&](TObject*) { ++maxEvents; });
    dlg.Prepare(2, true, true, u"a", u"b", u"", nullptr, 0);
    dlg.Start(0);
    dlg.IncPosition(1);
    dlg.IncPosition(1);
    dlg.IncPosition(1);
    EXPECT_EQ(dlg.GetPosition(), 2);
    // The second step reaches the maximum of 2 and the third is held there. Both raise the event,
    // so a handler must cope with being called more than once in a phase.
    EXPECT_EQ(maxEvents, 2);
    // The dialog has texts 1 and 2. Another index is ignored when writing and gives an empty text
    // when reading.
    dlg.SetText(3, u"x");
    EXPECT_EQ(dlg.GetText(3), u"");
    dlg.SetText_VA(2, u"Port %s, %d Bytes", u"COM3", 512);
    EXPECT_EQ(dlg.GetText2(), u"Port COM3, 512 Bytes");
    dlg.Stop();
}

// Time in milliseconds as the timers see it during the test. It stands still until the test moves
// it, so ticks do not depend on the speed of the machine.
uint64_t gNow = 0;
uint64_t Clock() { return gNow; }

TEST(ProgressDialog, TheTimerAdvancesTheBarTowardsItsTarget) {
    vcltimers::Clock old = vcltimers::SetClock(&Clock);
    gNow = 10000;
    {
        // The dialog lives in an inner block so that its timer is gone before the old clock is put
        // back.
        TProgressDLG dlg(nullptr);
        int ticks = 0;
        dlg.OnTimer = FPtr_ControlButtonClick([&](TObject*) { ++ticks; });
        dlg.Prepare(60, true, true, u"a", u"b", u"", nullptr, 0);
        dlg.Start(0);
        // 60000 ms at 1000 ms a tick are 60 ticks, and a distance of 60 gives a step of 1 for
        // each. Five ticks therefore leave the bar at 5.
        dlg.SetPositionDelayed(60, 60000, 1000);
        EXPECT_TRUE(dlg.fTimer->GetEnabled());
        for (int i = 0; i < 5; ++i) {
            gNow += 1000;
            Application->ProcessMessages();
        }
        EXPECT_EQ(dlg.GetPosition(), 5);
        EXPECT_EQ(ticks, 5);
        // A target at or below the bar is set at once.
        dlg.SetPositionDelayed(2, 60000, 1000);
        EXPECT_EQ(dlg.GetPosition(), 2);
        // A distance shorter than the ticks gives steps of 0: the bar waits, the event runs.
        dlg.SetPositionDelayed(10, 60000, 1000);
        gNow += 1000;
        Application->ProcessMessages();
        EXPECT_EQ(dlg.GetPosition(), 2);
        EXPECT_EQ(ticks, 6);
        EXPECT_TRUE(dlg.fTimer->GetEnabled());
        // An interval of 0 would divide by zero: the position is set at once.
        dlg.SetPositionDelayed(20, 1000, 0);
        EXPECT_EQ(dlg.GetPosition(), 20);
        EXPECT_FALSE(dlg.fTimer->GetEnabled());
        // Nor is there a whole tick when the interval is longer than the duration.
        dlg.SetPositionDelayed(30, 500, 1000);
        EXPECT_EQ(dlg.GetPosition(), 30);
        EXPECT_FALSE(dlg.fTimer->GetEnabled());
        dlg.UserCancelClick();
        EXPECT_FALSE(dlg.fTimer->GetEnabled());
        dlg.Stop();
    }
    vcltimers::SetClock(old);
}

TEST(ProgressDialog, APrivateDialogAnswersDefaultsWithoutItsForm) {
    // With false the form is not created yet. The getters then answer fixed values, and Start and
    // ThrowIfUserCancel do nothing, so callers need not test for the form first.
    BTL::CProgressDialog later(false);
    EXPECT_EQ(later.getMax(), 2147483647);
    EXPECT_EQ(later.getPosition(), 2147483647);
    EXPECT_EQ(later.getWidth(), 0);
    EXPECT_FALSE(later.getUserCancel());
    later.Start(5);
    later.ThrowIfUserCancel();
    BTL::CProgressDialog now;
    now.Prepare(5, true, true, u"a", u"b", u"", nullptr, 0);
    EXPECT_EQ(now.getMax(), 5);
    now.setUserCancel(true);
    EXPECT_TRUE(Cancelled([&] { now.ThrowIfUserCancel(); }));
}

TEST(AddInProgressForm, PhasesSetTheirTextsMaximaAndSecondLine) {
    TDLG_PROGRESSBAR form(nullptr);
    EXPECT_EQ(form.GetClientWidth(), 362);
    EXPECT_EQ(form.fProgressBar->BoundsRect(), Bounds(8, 12, 339, 12));
    EXPECT_EQ(form.fBtn_Cancel->GetCaption(), ProgressBarText(300030115));
    form.PrepareDetection();
    EXPECT_EQ(form.GetCaption(), u"KELDRIX ZENTA");
    EXPECT_EQ(form.GetText1(), ProgressBarText(300010040));
    EXPECT_EQ(form.GetMax(), 20);
    EXPECT_TRUE(form.fPanel3->GetVisible());
    // A single space as second text keeps its panel open without visible words.
    EXPECT_EQ(form.GetText2(), u" ");
    EXPECT_EQ(form.FLabel3->GetCaption(), u"");
    form.PrepareConnection(1000);
    EXPECT_FALSE(form.fPanel3->GetVisible());
    EXPECT_TRUE(form.GetThrowOnCancel());
    form.PrepareDatabaseImport(7);
    EXPECT_EQ(form.GetHeight(), 140);
    // Here the second line is open although its text is empty, as the details arrive later through
    // SetDetailText. The height therefore stays put when they do.
    EXPECT_TRUE(form.fPanel3->GetVisible());
    EXPECT_EQ(form.GetText2(), u"");
    EXPECT_EQ(form.GetMax(), 7);
    form.StartPhase();
    form.SetDetailText(u"Anlage 1");
    EXPECT_EQ(form.GetText2(), u"Anlage 1");
    // The library's button texts do not replace the add-in's.
    EXPECT_EQ(form.fBtn_Cancel->GetCaption(), ProgressBarText(300030115));
    form.StopPhase();
    EXPECT_EQ(form.GetPosition(), 7);
    EXPECT_FALSE(form.GetVisible());
}

TEST(AddInProgressForm, StepsBelowThreeQuartersStopThere) {
    TDLG_PROGRESSBAR form(nullptr);
    // The limit is three quarters of the maximum in whole numbers: 3 gives 9 / 4 = 2, and 1 gives
    // 0, so that bar never moves. The loop runs past the maximum to show that further steps are
    // held back, and the check comes before StopPhase, which would fill the bar.
    for (auto [max, stop] : {std::pair{1000, 750}, std::pair{3, 2}, std::pair{1, 0}}) {
        form.PrepareConnection(max);
        form.StartPhase();
        for (int i = 0; i < max + 5; ++i) form.StepBelowThreeQuarters();
        EXPECT_EQ(form.GetPosition(), stop) << max;
        form.StopPhase();
    }
}

TEST(AddInProgressForm, CancelReachesOnlyTheCheckingSteps) {
    ScriptScope s(ui::ScriptDriver::Parse(
        R"({"steps": [{"progress": "TDLG_PROGRESSBAR", "at": 2, "do": [{"press": "fBtn_Cancel"}]}]})"));
    TDLG_PROGRESSBAR form(nullptr);
    form.PrepareConnection(10);
    form.StartPhase();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Cancelled([&] { form.StepWithoutCancel(); }));
    EXPECT_TRUE(form.GetUserCancel());
    EXPECT_FALSE(Cancelled([&] { form.SetPositionNow(6); }));
    EXPECT_FALSE(Cancelled([&] { form.SetDetailText(u"x"); }));
    form.StopPhase();
    EXPECT_TRUE(s.driver->Failures().empty());
    // The next phase keeps the cancel for the task's next checking step, which handles it.
    form.PrepareSequencesUpload();
    form.StartPhase();
    EXPECT_TRUE(form.GetUserCancel());
    // Raising clears the mark here, so one cancel ends one task and the next step passes.
    EXPECT_TRUE(Cancelled([&] { form.StepAndCheckCancel(); }));
    EXPECT_FALSE(Cancelled([&] { form.StepAndCheckCancel(); }));
    form.fBtn_Cancel->Click();
    EXPECT_FALSE(form.fTimer->GetEnabled());
    EXPECT_TRUE(Cancelled([&] { form.StepBelowThreeQuarters(); }));
    EXPECT_FALSE(Cancelled([&] { form.StepBelowThreeQuarters(); }));
    // Four steps were made in this phase, two of which raised. A step counts even when it raises.
    EXPECT_EQ(form.GetPosition(), 4);
    form.fBtn_Cancel->Click();
    // TakeUserCancel answers the mark and clears it in one call, for callers that handle a cancel
    // without an exception.
    EXPECT_TRUE(form.TakeUserCancel());
    EXPECT_FALSE(form.TakeUserCancel());
    EXPECT_FALSE(Cancelled([&] { form.StepAndCheckCancel(); }));
    form.StopPhase();
    // While the abort of a transfer is awaited there is no bar and no Cancel, and nothing raises.
    form.fBtn_Cancel->Click();
    form.PrepareAbort();
    form.StartPhase();
    EXPECT_FALSE(form.GetShowCancel());
    EXPECT_EQ(form.GetText1(), ProgressBarText(300010042));
    EXPECT_FALSE(Cancelled([&] { form.StepAndCheckCancel(); }));
    form.StopPhase();
}

}  // namespace
