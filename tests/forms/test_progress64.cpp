/*
 * Checks progress reporting with 64-bit ranges at three levels: the dialog itself, the private
 * wrappers that own a form, and the AProgressInfo sinks that code reports to without knowing where
 * the progress goes. The dialog keeps the exact 64-bit position and scales it down for a bar that
 * takes an int. A sink may ignore everything, show the shared dialog, or write to a memory block
 * that another process reads. The last kind is tested with a forked worker, and two pipes keep
 * worker and watcher in step.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "Cancelled.h"
#include "ScriptScope.h"
#include "baselib/forms/BTL_ProgressInfo.h"
#include "baselib/forms/BTL_SharedProgressInfo.h"
#include "baselib/forms/U_btl_progress64dlg.h"

namespace {

TEST(Progress64Dialog, MapsSixtyFourBitRangesOntoTheBarWithoutOverflow) {
    struct Case {
        int64_t max;
        int64_t position;
        int64_t scale;
        int barMax;
        int bar;
    };
    // A scale of 0 means that the range fits the bar and is used unchanged. Otherwise the scale is
    // max * 1000 / 2147483647 and the bar shows position * 1000 / scale. For 5000000000 the scale
    // is 2328, and the position 2500000000 lands on 1073883161. The full position would give
    // 2147766323, which is above the bar's end and has to be cut.
    const Case cases[] = {
        {2147483647, 2147483647, 0, 2147483647, 2147483647},
        {2147483648LL, 0, 1000, 2147483647, 0},
        {2147483648LL, 2147483648LL, 1000, 2147483647, 2147483647},
        // Rounded down: the maximum maps above the bar's end and is shown at the end.
        {5000000000LL, 5000000000LL, 2328, 2147483647, 2147483647},
        // Half the range a little above the middle of the bar.
        {5000000000LL, 2500000000LL, 2328, 2147483647, 1073883161},
        // Products of these with 1000 leave 64 bits.
        {INT64_MAX, INT64_MAX / 2, 4294967298000LL, 2147483647, 1073741823},
        {INT64_MAX, INT64_MAX, 4294967298000LL, 2147483647, 2147483647},
        {1000, 250, 0, 1000, 250},
    };
    TProgress64DLG dlg(nullptr);
    for (const auto& c : cases) {
        // The maximum comes first, because the scale that the position is mapped with is derived
        // from it.
        dlg.setMax(c.max);
        dlg.SetProgressBarPosition(c.position);
        EXPECT_EQ(dlg.getBarScale(), c.scale) << c.max;
        EXPECT_EQ(dlg.fProgressBar->GetMax(), c.barMax) << c.max;
        EXPECT_EQ(dlg.fProgressBar->GetPosition(), c.bar) << c.max << " " << c.position;
        // The position is kept apart from the bar. Computing it back from the bar would lose the
        // digits that the scale rounds away.
        EXPECT_EQ(dlg.getPosition(), c.position);
    }
}

TEST(Progress64Dialog, CountingModeNotifiesEveryNthStep) {
    TProgress64DLG dlg(nullptr);
    int maxEvents = 0;
    dlg.OnMaxPosition = FPtr_ControlButtonClick([&](TObject*) { ++maxEvents; });
    dlg.Prepare(50, true, true, u"Zählen", u"a", u"", nullptr, 0);
    // A short range: every step moves the bar.
    EXPECT_TRUE(dlg.IncPositionModulo(10));
    EXPECT_EQ(dlg.fProgressBar->GetPosition(), 1);
    dlg.Prepare(1000, true, true, u"Zählen", u"a", u"", nullptr, 0);
    int answeredTrue = 0;
    // In a long range the call counts and answers true at 10, 20 and 30, which tells the caller
    // when to refresh its texts. The bar itself is not moved, so it still stands at 0 after 30
    // steps.
    for (int i = 0; i < 30; ++i) answeredTrue += dlg.IncPositionModulo(10) ? 1 : 0;
    EXPECT_EQ(answeredTrue, 3);
    EXPECT_EQ(dlg.getPosition(), 30);
    EXPECT_EQ(dlg.fProgressBar->GetPosition(), 0);
    dlg.setPosition(1000);
    dlg.IncPosition(1);
    // One event comes from setting the position to the maximum, the other from the step made
    // beyond it.
    EXPECT_EQ(maxEvents, 2);
}

TEST(Progress64Dialog, ACancelledPhaseDoesNotThrowFromTheNextPrepare) {
    ScriptScope s;
    TProgress64DLG dlg(nullptr);
    dlg.Prepare(10, true, true, u"Kopieren", u"a", u"", nullptr, 0);
    dlg.Start(0);
    dlg.UserCancelClick();
    EXPECT_TRUE(Cancelled([&] { dlg.IncPosition(1); }));
    dlg.Stop();
    EXPECT_FALSE(Cancelled([&] { dlg.Prepare(10, true, true, u"Kopieren", u"a", u"", nullptr, 0); }));
    EXPECT_FALSE(dlg.getUserCancel());
    // A cancel that falls between Prepare and Start is dropped by Start, so the first step of the
    // new phase does not raise. The argument 20 also replaces the maximum of 10 that Prepare had
    // set.
    dlg.UserCancelClick();
    EXPECT_FALSE(Cancelled([&] { dlg.Start(20); }));
    EXPECT_EQ(dlg.getMax(), 20);
    EXPECT_FALSE(Cancelled([&] { dlg.IncPosition(1); }));
    dlg.Stop();
    EXPECT_TRUE(s.driver->Failures().empty());
}

TEST(Progress64Dialog, CaptionCloseBoxAndPanels) {
    TProgress64DLG dlg(nullptr);
    EXPECT_EQ(dlg.GetClientWidth(), 394);
    // The application is shared by the tests, so its title is saved here and put back as soon as
    // the caption has been read.
    UnicodeString savedTitle = Application->GetTitle();
    Application->SetTitle(u"Prüfprogramm");
    // An empty caption is replaced by the application's title. Without Cancel the close box goes
    // too, which leaves the user no way to cancel from the form.
    dlg.Prepare(5, true, false, u"", u"a", u"", u"Zeile 1\r\nZeile 2", 0);
    EXPECT_EQ(dlg.GetCaption(), u"Prüfprogramm");
    Application->SetTitle(savedTitle);
    EXPECT_FALSE(dlg.HasCloseBox());
    EXPECT_FALSE(dlg.fPanel5->GetVisible());
    EXPECT_TRUE(dlg.fPanel4->GetVisible());
    EXPECT_EQ(dlg.getLines()->GetCount(), 2);
    // The design's 162 less the second text (18) and the buttons (43); the design keeps 7
    // pixels between the lines box and the buttons.
    EXPECT_EQ(dlg.GetClientHeight(), 101);
    dlg.Prepare(5, true, true, u"Kopieren", u"a", u"", u"", 0);
    EXPECT_TRUE(dlg.HasCloseBox());
    EXPECT_EQ(dlg.GetCaption(), u"Kopieren");
    EXPECT_FALSE(dlg.fPanel4->GetVisible());
    // Of the design's 162 the second text takes 18 and the lines box 48, which leaves 96. The
    // buttons take the lowest 43 and so start at 53.
    EXPECT_EQ(dlg.GetClientHeight(), 96);
    EXPECT_EQ(dlg.fPanel5->GetTop(), 53);
    EXPECT_EQ(dlg.fBtn_Cancel->GetLeft(), 197 - 37);
    dlg.setText(3, u"x");
    EXPECT_EQ(dlg.getText(3), u"");
    // The cast makes the argument exactly the type that %lld reads, as a 64-bit integer may be a
    // plain long on some platforms.
    dlg.SetText_VA(1, "%lld Bytes", static_cast<long long>(5000000000LL));
    EXPECT_EQ(dlg.getText1(), u"5000000000 Bytes");
}

TEST(Progress64Dialog, APrivateDialogAnswersDefaultsWithoutItsForm) {
    BTL::CProgress64Dialog later(false);
    // Without a form the maximum answers the largest int, but the position answers the largest
    // 64-bit value.
    EXPECT_EQ(later.getMax(), 2147483647);
    EXPECT_EQ(later.getPosition(), INT64_MAX);
    EXPECT_FALSE(later.IncPositionModulo(3));
    EXPECT_FALSE(later.getUserCancel());
    BTL::CProgress64Dialog now;
    now.Prepare(7, true, true, u"a", u"b", u"", nullptr, 0);
    EXPECT_EQ(now.getMax(), 7);
    EXPECT_EQ(now.getPosition(), 0);
}

// Both private dialogs forward every operation to their own form, whichever style of accessor
// names the form has.
template <class T>
class PrivateProgressDialog : public ::testing::Test {};
using PrivateDialogs = ::testing::Types<BTL::CProgressDialog, BTL::CProgress64Dialog>;
TYPED_TEST_SUITE(PrivateProgressDialog, PrivateDialogs);

TYPED_TEST(PrivateProgressDialog, EveryOperationReachesItsOwnForm) {
    TypeParam dialog;
    // The second argument is false, so the cancel further down is recorded and can be read without
    // an exception.
    dialog.Prepare(50, false, true, u"Titel", u"eins", u"zwei", nullptr, 300);
    EXPECT_EQ(dialog.getText1(), u"eins");
    EXPECT_EQ(dialog.getText2(), u"zwei");
    dialog.setMax(40);
    EXPECT_EQ(dialog.getMax(), 40);
    dialog.setPosition(10);
    dialog.IncPosition(5);
    EXPECT_EQ(dialog.getPosition(), 15);
    dialog.setText1(u"A");
    dialog.SetText_VA(2, "%d von %d", 3, 4);
    EXPECT_EQ(dialog.getText1(), u"A");
    EXPECT_EQ(dialog.getText2(), u"3 von 4");
    dialog.setText2(u"B");
    EXPECT_EQ(dialog.getText2(), u"B");
    dialog.setWidth(444);
    EXPECT_EQ(dialog.getWidth(), 444);
    dialog.UserCancelClick();
    EXPECT_TRUE(dialog.getUserCancel());
    dialog.setUserCancel(false);
    EXPECT_FALSE(dialog.getUserCancel());
    EXPECT_EQ(dialog.get(), dialog.operator->()) << "the form is its own";
}

TEST(ProgressInfo, TheInvisibleSinkIgnoresEverything) {
    // The base class is itself the sink that does nothing: setters have no effect and getters
    // answer 0, false or an empty text.
    BTL::AProgressInfo sink;
    sink.setMax(10);
    sink.IncPosition();
    sink.SetProgressEndPosition();
    sink.setText(1, u"x");
    EXPECT_EQ(sink.getPosition(), 0);
    EXPECT_EQ(sink.getMax(), 0);
    EXPECT_EQ(sink.getText(1), u"");
    EXPECT_FALSE(sink.getUserCancel());
    EXPECT_EQ(BTL::AProgressInfo::Get(false), nullptr);
    BTL::AProgressInfo::SetInvisibleProgressInfo(&sink);
    EXPECT_EQ(BTL::AProgressInfo::Get(false), &sink);
    // The registered pointer refers to a local object and must be withdrawn before that object
    // goes out of scope, or later callers would get a dangling sink.
    BTL::AProgressInfo::SetInvisibleProgressInfo(nullptr);
}

TEST(ProgressInfo, TheDialogSinkIsSharedAndHandedOutWithoutTheLastCancel) {
    ScriptScope s;
    BTL::AProgressInfo* sink = BTL::AProgressInfo::Get(true);
    ASSERT_NE(sink, nullptr);
    sink->Prepare(100, true, true, u"Kopieren", u"Datei 1", u"", u"", 0);
    sink->Start(0);
    sink->setMessage(u"ignoriert");
    EXPECT_EQ(sink->getMessage(), u"");
    sink->setText(2, u"Ordner");
    EXPECT_EQ(sink->getText2(), u"Ordner");
    // Get(true) hands out a CProgressInfoDialog behind the base pointer; the cast is needed to
    // reach its dialog.
    static_cast<BTL::CProgressInfoDialog*>(sink)->Dialog()->UserCancelClick();
    EXPECT_TRUE(sink->getUserCancel());
    EXPECT_TRUE(Cancelled([&] { sink->IncPosition(); }));
    sink->Stop();
    // The second Get returns the same object but clears the mark, so a cancelled task does not
    // stop the next one. The maximum of 100 survives, as the end position shows.
    EXPECT_EQ(BTL::AProgressInfo::Get(true), sink);
    EXPECT_FALSE(sink->getUserCancel());
    sink->SetProgressEndPosition();
    EXPECT_EQ(sink->getPosition(), 100);
}

TEST(ProgressInfo, ADialogSinkWithoutOwnerFreesItsDialog) {
    // Under the sanitizer a dialog left behind shows as a leak.
    BTL::CProgressInfoDialog sink(nullptr);
    sink.setTextLines(u"a\r\nb");
    EXPECT_EQ(sink.Dialog()->getLines()->GetCount(), 2);
}

TEST(SharedProgressInfo, TheBlockKeepsItsLayoutAndCutsLongTexts) {
    BTL::CSharedProgressInfoData data;
    UnicodeString longText(std::u16string(150, u'x').c_str());
    data.setCaption(longText);
    EXPECT_EQ(data.getCaption().Length(), 100);
    // The caption holds 100 characters, and the one after them must be the terminator even when
    // the text was cut.
    EXPECT_EQ(data.caption[100], u'\0');
    data.setMessage(u"Fertig");
    EXPECT_EQ(data.getMessage(), u"Fertig");
    data.setCommandLine(UnicodeString(std::u16string(2000, u'c').c_str()));
    EXPECT_EQ(data.getCommandLine().Length(), 1024);
    // A shorter text leaves no rest of the longer one behind.
    data.setCaption(u"ab");
    EXPECT_EQ(data.caption[2], u'\0');
    EXPECT_EQ(data.caption[99], u'\0');
    auto* bytes = reinterpret_cast<const unsigned char*>(&data);
    // The message has to start at byte 840, since separate processes read the block by its
    // offsets. F followed by a zero byte shows 16-bit characters with the low byte first.
    EXPECT_EQ(bytes[840], 'F');
    EXPECT_EQ(bytes[841], 0);
}

TEST(SharedProgressInfo, AWorkerProcessWritesAndAWatcherReads) {
    const UnicodeString base = u"ZentaTestProgress_";
    {
        // No block exists for this process number, so Data() is null and the getters answer 0.
        BTL::CSharedProgressInfo early(true, base, 999999);
        EXPECT_EQ(early.Data(), nullptr);
        EXPECT_EQ(early.getPosition(), 0);
    }
    // The worker writes to ready once its block is filled, and the watcher writes to done when it
    // has finished reading. Without the second pipe the worker could end, and its block vanish, in
    // the middle of the checks.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int rc = 0;
        {
            // The process number 0 stands for the worker's own: the watcher finds the block under
            // the number that fork returned. The block around the object matters, because _exit
            // runs no destructors.
            BTL::CSharedProgressInfo worker(base, 0);
            worker.Prepare(5000000000LL, true, true, u"Kopieren", u"Datei 7", u"Ordner", u"", 0);
            worker.setPosition(1234567890123LL);
            worker.setMessage(u"läuft");
            char c = 1;
            if (write(ready[1], &c, 1) != 1) rc = 2;
            if (read(done[0], &c, 1) != 1) rc = 3;
        }
        // The child must not return into the test runner, which would go on with the remaining
        // tests a second time. The code tells the parent which pipe failed.
        _exit(rc);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    {
        BTL::CSharedProgressInfo watcher(true, base, static_cast<unsigned long>(child));
        ASSERT_NE(watcher.Data(), nullptr);
        EXPECT_EQ(watcher.Data()->processId, static_cast<uint32_t>(child));
        EXPECT_GT(watcher.Data()->creationTime, 40000.0);
        EXPECT_FALSE(watcher.Data()->getCommandLine().IsEmpty());
        EXPECT_EQ(watcher.getMax(), 5000000000LL);
        EXPECT_EQ(watcher.getPosition(), 1234567890123LL);
        EXPECT_EQ(watcher.getCaption(), u"Kopieren");
        EXPECT_EQ(watcher.getText1(), u"Datei 7");
        EXPECT_EQ(watcher.getText2(), u"Ordner");
        EXPECT_EQ(watcher.getMessage(), u"läuft");
        EXPECT_FALSE(watcher.getUserCancel());
        // The watcher's view is for reading: its setters leave the block alone.
        watcher.setPosition(1);
        EXPECT_EQ(watcher.getPosition(), 1234567890123LL);
        // A second writer under the same name shares the worker's block as it is.
        BTL::CSharedProgressInfo second(base, static_cast<unsigned long>(child));
        EXPECT_EQ(second.Data()->processId, static_cast<uint32_t>(child));
        EXPECT_EQ(second.getText1(), u"Datei 7");
    }
    // The worker is released after both views of its block have been closed.
    ASSERT_EQ(write(done[1], &c, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

}  // namespace
