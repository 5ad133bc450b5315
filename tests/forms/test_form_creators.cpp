/*
 * Checks form creators, hourglass guards and the wait splash together, because they act on the
 * same process-wide state: the screen cursor, the disable counter and the one open splash. The
 * test forms count their construction and destruction in globals, and their constructor notes
 * which cursor and splash are up at that moment. A creator works through the caller's pointer,
 * which is null until CreateForm and null again after Free. Guards and creators often sit in inner
 * blocks so that the checks behind the block see what their destructors restored.
 */
#include <gtest/gtest.h>

#include "ScriptScope.h"
#include "Catalogue.h"
#include "baselib/forms/BTL_FormCreator.h"
#include "baselib/forms/BTL_HourGlassCursor.h"
#include "baselib/forms/U_btl_waitfordatasplashdlg.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// The counters run on from test to test, so a test that reads them sets both to 0 first.
int gMade = 0;
int gFreed = 0;
TCursor gCursorWhileMaking = 0;
bool gSplashWhileMaking = false;

class TDLG_Made : public TForm {
    ZENTA_CLASS(TDLG_Made, TForm)
public:
    // The cursor and the splash have to be noted here: by the time CreateForm returns, the creator
    // has taken both down again.
    explicit TDLG_Made(TComponent* owner = nullptr) : TForm(owner) {
        ++gMade;
        gCursorWhileMaking = Screen->GetCursor();
        gSplashWhileMaking = BTL::CWaitSplash::OpenSplash() != nullptr;
        auto* ok = new TButton(this);
        ok->SetName(u"fBtn_Ok");
        ok->SetParent(this);
        ok->SetModalResult(mrOk);
        // A default button with mrOk gives a modal run something to press, so ShowModal can return
        // without a user.
        ok->SetDefault(true);
    }
    ~TDLG_Made() override { ++gFreed; }
};

// Adds nothing to its base; it exists to give the registration test a class with an ancestor below
// TForm.
class TDLG_Derived : public TDLG_Made {
    ZENTA_CLASS(TDLG_Derived, TDLG_Made)
public:
    explicit TDLG_Derived(TComponent* owner = nullptr) : TDLG_Made(owner) {}
};

class TDLG_Failing : public TForm {
    ZENTA_CLASS(TDLG_Failing, TForm)
public:
    // The exception comes from the constructor body, so the TForm part is already built and is
    // destroyed during unwinding.
    explicit TDLG_Failing(TComponent* owner = nullptr) : TForm(owner) { throw EInvalidOperation(u"kaputt"); }
};

TEST(FormCreators, MakeTheFormOnceWithTheHourglassAndSplashAndFreeWhatTheyOwn) {
    gMade = gFreed = 0;
    Screen->SetCursor(crDefault);
    {
        TDLG_Made* form = nullptr;
        BTL::GAuto_FormCreator<TDLG_Made> creator(form, true, false);
        // Constructing the creator makes no form yet.
        EXPECT_EQ(form, nullptr);
        creator.CreateForm();
        ASSERT_NE(form, nullptr);
        // The splash shows its own hourglass and keeps the cursor guards away meanwhile.
        EXPECT_TRUE(gSplashWhileMaking);
        EXPECT_EQ(gCursorWhileMaking, crDefault);
        EXPECT_EQ(Screen->GetCursor(), crDefault);
        EXPECT_EQ(BTL::CWaitSplash::OpenSplash(), nullptr);
        // The host has no main form: the creator owns the form.
        EXPECT_TRUE(creator.Owns());
        // No component owns the form, so it would leak if the creator did not free it.
        EXPECT_EQ(form->GetOwner(), nullptr);
        TDLG_Made* first = form;
        // A second call keeps the existing form; neither the pointer nor the count moves.
        creator.CreateForm();
        EXPECT_EQ(form, first);
        EXPECT_EQ(gMade, 1);
        creator.Free();
        EXPECT_EQ(form, nullptr);
        EXPECT_EQ(gFreed, 1);
        // Freeing with a null pointer does nothing, which the final count of 2 freed forms
        // confirms.
        creator.Free();
        // Without the splash nothing holds the hourglass guard back, so this time the constructor
        // sees crHourGlass instead of crDefault.
        creator.CreateForm(false);
        EXPECT_FALSE(gSplashWhileMaking);
        EXPECT_EQ(gCursorWhileMaking, crHourGlass);
    }
    EXPECT_EQ(gMade, 2);
    // The second form was not freed by hand; the creator's destructor did it at the end of the
    // block.
    EXPECT_EQ(gFreed, 2);
}

TEST(FormCreators, AFormPointerOwnsItsFormAndShowsItModally) {
    gMade = gFreed = 0;
    {
        BTL::GAuto_FormPtr<TDLG_Made> dialog;
        // Asking for the pointer does not make the form, ShowModal does, and the arrow below then
        // reaches that same form.
        EXPECT_EQ(dialog.get(), nullptr);
        EXPECT_EQ(dialog.ShowModal(nullptr), mrOk);  // the default driver presses Ok
        EXPECT_EQ(gMade, 1);
        dialog->SetCaption(u"x");
        EXPECT_EQ(gMade, 1);
    }
    EXPECT_EQ(gFreed, 1);
}

TEST(FormCreators, ShowModalHidesTheParentMeanwhileAndNeedsAForm) {
    TForm parent(nullptr);
    parent.Show();
    // Starts as true so that the test fails if OnShow never runs.
    bool parentVisibleDuring = true;
    TDLG_Made* form = nullptr;
    BTL::GAuto_FormCreator<TDLG_Made> creator(form);
    creator.CreateForm();
    form->OnShow = TNotifyEvent([&](TObject*) { parentVisibleDuring = parent.GetVisible(); });
    EXPECT_EQ(creator.ShowModal(&parent), mrOk);
    EXPECT_FALSE(parentVisibleDuring);
    EXPECT_TRUE(parent.GetVisible());
    EXPECT_TRUE(parent.GetEnabled());

    TComponent* notAForm = nullptr;
    // Stores a component that is not a form. ShowModal still creates it, but with nothing to show
    // it returns 0.
    struct Plain : BTL::AAuto_FormCreator {
        explicit Plain(TComponent*& v) : AAuto_FormCreator(v, false, true) {}
        void DoCreateForm(bool) override { Set(new TComponent(nullptr)); }
    } plain(notAForm);
    EXPECT_EQ(plain.ShowModal(nullptr), 0);
    EXPECT_NE(notAForm, nullptr);
}

TEST(FormCreators, AFailingConstructorLeavesNothingBehind) {
    Screen->SetCursor(crDefault);
    TDLG_Failing* form = nullptr;
    BTL::GAuto_FormCreator<TDLG_Failing> creator(form, true, false);
    // The exception reaches the caller, yet the cursor and the splash put up for the construction
    // must be gone and the pointer must still be null.
    EXPECT_THROW(creator.CreateForm(), EInvalidOperation);
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(Screen->GetCursor(), crDefault);
    EXPECT_EQ(BTL::CWaitSplash::OpenSplash(), nullptr);
}

TEST(FormCreators, RegisterTheirFormClassAndItsAncestorsByName) {
    TDLG_Derived* form = nullptr;
    BTL::GAuto_FormCreator<TDLG_Derived> creator(form);
    TStringList list;
    BTL::GetClasses(&list);
    EXPECT_GE(list.IndexOf(u"TDLG_Derived"), 0);
    EXPECT_GE(list.IndexOf(u"TDLG_Made"), 0);
    // The walk up the ancestors stops before TForm, which is not listed.
    EXPECT_LT(list.IndexOf(u"TForm"), 0);
    EXPECT_EQ(form, nullptr);  // registered, never made
}

TEST(HourGlass, OnlyTheOutermostGuardChangesTheCursor) {
    Screen->SetCursor(crDefault);
    {
        BTL::CHourGlassCursor outer;
        EXPECT_TRUE(outer.Active());
        {
            BTL::CHourGlassCursor inner;
            EXPECT_FALSE(inner.Active());
            // A guard with a different cursor is not held back by the outer one. It becomes
            // active, and its end brings back crHourGlass, not crDefault.
            BTL::CHourGlassCursorSQLWait other;
            EXPECT_TRUE(other.Active());
            EXPECT_EQ(Screen->GetCursor(), crSQLWait);
        }
        EXPECT_EQ(Screen->GetCursor(), crHourGlass);
        BTL::CHourGlassCursor off(false);
        EXPECT_FALSE(off.Active());
    }
    EXPECT_EQ(Screen->GetCursor(), crDefault);
}

TEST(HourGlass, TheDisableCounterAndItsTokens) {
    ASSERT_EQ(BTL::AHourGlassCursor::Disabled(), 0);
    // An Enable too many must leave the counter at 0; below that, the next Disable would have no
    // effect.
    BTL::AHourGlassCursor::Enable();
    EXPECT_EQ(BTL::AHourGlassCursor::Disabled(), 0);
    int token = -1;
    BTL::AHourGlassCursor::Disable(token);
    // The token is already in use, so the second call with it does not count again and the counter
    // stands at 1.
    BTL::AHourGlassCursor::Disable(token);
    EXPECT_EQ(BTL::AHourGlassCursor::Disabled(), 1);
    {
        BTL::CHourGlassCursor guard;
        EXPECT_FALSE(guard.Active());
    }
    BTL::AHourGlassCursor::Disable();
    BTL::AHourGlassCursor::Disable();
    // Giving the token back also undoes the two plain Disable calls made after it, and the token
    // returns to -1, its unused value.
    BTL::AHourGlassCursor::Enable(token);
    EXPECT_EQ(BTL::AHourGlassCursor::Disabled(), 0);
    EXPECT_EQ(token, -1);
}

TEST(WaitSplash, OneAtATimeWithTheCatalogueText) {
    Catalogue catalogue;
    ASSERT_EQ(BTL::CWaitSplash::OpenSplash(), nullptr);
    {
        BTL::CWaitForDataSplash none(false);
        EXPECT_EQ(none.Splash(), nullptr);
    }
    {
        BTL::CWaitSplash outer(false, true);
        ASSERT_NE(outer.Splash(), nullptr);
        EXPECT_TRUE(outer.Splash()->GetVisible());
        EXPECT_EQ(outer.Splash()->fLabel->GetCaption(), u"Einen Moment");
        // The open splash holds the counter at 1, which keeps ordinary hourglass guards inactive.
        EXPECT_EQ(BTL::AHourGlassCursor::Disabled(), 1);
        {
            Screen->SetCursor(crDefault);
            // A splash is already open, so this one opens none and shows the hourglass instead,
            // despite the counter. Its end restores the cursor and leaves the outer splash open.
            BTL::CWaitForDataSplashEx inner(true);
            EXPECT_EQ(inner.Splash(), nullptr);
            EXPECT_EQ(Screen->GetCursor(), crHourGlass);
        }
        EXPECT_EQ(Screen->GetCursor(), crDefault);
        EXPECT_EQ(BTL::CWaitSplash::OpenSplash(), outer.Splash());
    }
    EXPECT_EQ(BTL::CWaitSplash::OpenSplash(), nullptr);
    EXPECT_EQ(BTL::AHourGlassCursor::Disabled(), 0);
    BTL::CWaitSplash text(u"Bitte warten", true);
    EXPECT_EQ(text.Splash()->fLabel->GetCaption(), u"Bitte warten");
}

TEST(WaitSplash, LayoutOfTheSplashWithTheFontModel) {
    TWaitForDataSplashDLG splash(u"Warten", nullptr);
    splash.Show();
    EXPECT_EQ(splash.GetWidth(), 379);
    EXPECT_EQ(splash.GetHeight(), 69);
    // Each half is rounded down on its own: 960 - 189 = 771 and 540 - 34 = 506. Centring with
    // (1920 - 379) / 2 would give 770, one pixel off.
    EXPECT_EQ(splash.GetLeft(), 1920 / 2 - 379 / 2);
    EXPECT_EQ(splash.GetTop(), 1080 / 2 - 69 / 2);
    EXPECT_EQ(splash.fLabel->BoundsRect(), Bounds(0, 0, 379, 69));
    splash.fLabel->Repaint();
    const auto& ops = splash.fLabel->Canvas()->Ops();
    // The white background comes first, then the text. "Warten" has 6 characters, so it is 60 wide
    // and starts at (379 - 60) / 2 = 159 and (69 - 23) / 2 = 23.
    ASSERT_EQ(ops.size(), 2u);
    // Arial of height 19: characters of 10 pixels, lines of 23.
    EXPECT_EQ(ops[1].rect, Bounds((379 - 60) / 2, (69 - 23) / 2, 60, 23));
    EXPECT_EQ(ops[0].brushColor, clWhite);
    splash.Hide();
}

}  // namespace
