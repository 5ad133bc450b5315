// The button strip beside an edit and the library's edit component: layout, names and tab
// orders of the buttons, their clicks and keys, and the edit's own properties.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "ScriptScope.h"
#include "baselib/forms/BTL_AControlButtons.h"
#include "baselib/forms/CTL_Edit.h"
#include "baselib/system/PASO_CReader.h"
#include "baselib/system/Vs_utilities.h"
#include "platform/vcl/FormReader.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Palette.h"
#include "platform/vcl/Themes.h"
#include "platform/vcl/TypInfo.h"
#include "platform/vcl/WindowMessages.h"
#include "platform/win/ShellDrop.h"
#include "support/TempFolder.h"

namespace {

using BTL::AControlButtons;

// An edit named Edit1 on a form, with its strip of buttons.
struct Strip {
    // Owns the edit, which in turn owns its buttons, so the pointers below are valid as long as
    // the form lives.
    TForm form;
    TCTL_Edit* edit;
    AControlButtons* strip;
    // Filled in the order the events run; a wrong sender shows up as an entry of its own and fails
    // the comparison.
    std::vector<std::string> calls;
    // The default bounds give an edit 25 wide and 21 high at 10,40, so with a border the first
    // button lands at 10 + 25 + 1 = 36. Name, parent and bounds are set before the buttons are
    // chosen, because the buttons take all three from the edit.
    explicit Strip(TControlButtons chosen = {}, TRect bounds = TRect{10, 40, 35, 61}) {
        edit = new TCTL_Edit(&form);
        edit->SetName(u"Edit1");
        edit->SetParent(&form);
        edit->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        strip = edit->getControlButtons();
        if (!chosen.Empty()) edit->setVisibleButtons(chosen);
    }
    // Null for a button that is not among the visible ones.
    TCTL_BitBtn* Button(EControlButton b) const { return strip->buttons[b]; }
    // Every member's event records its name and checks that the sender is the edit.
    void RecordEvents() {
        // The closures keep this, so a Strip must stay where it was built once its events are
        // recorded.
        auto record = [this](const char* name) {
            return FPtr_ControlButtonClick([this, name](TObject* sender) {
                calls.push_back(sender == edit ? name : "wrong sender");
            });
        };
        // The check button has no event of its own; its clicks can be seen through OnButtonClick
        // alone.
        strip->OnEllipsisClick = record("ellipsis");
        strip->OnOpenClick = record("open");
        strip->OnCalculateClick = record("calculate");
        strip->OnOptionsClick = record("options");
        strip->OnClearClick = record("clear");
        strip->OnRefreshClick = record("refresh");
    }
};

// Light and dark master styles over the system's VCL style; every test ends light.
class EditButtons : public testing::Test {
protected:
    // Runs once for the whole suite. Both masters name the same VCL style, "Windows", and differ
    // in being light or dark, so switching between them changes the icon strips without changing
    // the VCL style beneath.
    static void SetUpTestSuite() {
        VclStyles::RegisterMasterStyle(u"Buttons Light", u"Windows", u"VCLStyle", VclStyles::Light);
        VclStyles::RegisterMasterStyle(u"Buttons Dark", u"Windows", u"VCLStyle", VclStyles::Dark);
    }
    void SetUp() override { ASSERT_TRUE(VclStyles::SetMasterStyle(u"Buttons Light")); }
    // The master style is shared by the whole process, so a test that switched it would otherwise
    // change the icons of the tests after it.
    void TearDown() override { VclStyles::SetMasterStyle(u"Buttons Light"); }
};

TEST_F(EditButtons, LayoutBesideTheEditInBothBorderStyles) {
    struct Case {
        TBorderStyle border;
        int left, top, width, height;
        // The expected corner of the first button. The gap to the edit is 1 with a border and 2
        // without: 10 + 25 + 2 = 37. Without a border a low edit shifts the button up by half the
        // difference in height, so 15 against 21 gives 40 - 3 = 37.
        int firstX, y;
    };
    const Case cases[] = {
        {bsSingle, 10, 40, 25, 21, 36, 40},  // right edge + 1, top
        {bsSingle, 10, 40, 25, 15, 36, 40},  // low edits with a border keep the top
        {bsNone, 10, 40, 25, 15, 37, 37},    // (15 - 21) / 2 = -3
        {bsNone, 10, 40, 25, 16, 37, 38},    // -5 / 2 truncates to -2
        {bsNone, 10, 40, 25, 20, 37, 40},    // -1 / 2 truncates to 0
        {bsNone, 10, 40, 25, 21, 37, 40},
        {bsNone, 10, 40, 25, 30, 37, 40},    // higher edits are not centred on
        {bsSingle, 0, 0, 100, 21, 101, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "border " << c.border << " at " << c.left << "," << c.top << " size "
                                        << c.width << "x" << c.height);
        // A new strip for each case, with border and bounds set before the buttons exist, so the
        // first placing already has to be right.
        Strip s;
        s.edit->SetBorderStyle(c.border);
        s.edit->SetBounds(c.left, c.top, c.width, c.height);
        s.edit->setVisibleButtons({kCB_Ellipsis, kCB_Refresh});
        const TCTL_BitBtn* first = s.Button(kCB_Ellipsis);
        const TCTL_BitBtn* second = s.Button(kCB_Refresh);
        ASSERT_TRUE(first && second);
        // The size stays 21 by 21 whatever the height of the edit, as the cases from 15 to 30
        // show.
        EXPECT_EQ(first->BoundsRect(), Bounds(c.firstX, c.y, 21, 21));
        EXPECT_EQ(second->BoundsRect(), Bounds(c.firstX + 21, c.y, 21, 21)) << "the next in enumeration order, no gap";
        EXPECT_EQ(first->GetParent(), &s.form);
    }
}

TEST_F(EditButtons, ButtonsAreNamedByTheirNumberAndMadeInEnumerationOrder) {
    // The set is written out of order on purpose: a set has no order, so names and places can come
    // from the enumeration alone.
    Strip s({kCB_Refresh, kCB_Clear, kCB_Check, kCB_Ellipsis, kCB_Open, kCB_Options, kCB_Calculate});
    struct Row {
        EControlButton button;
        const char16_t* name;
        const char16_t* caption;
        // None stands for the button that shows a caption instead of an icon.
        BTL::EIcon icon;
    };
    const Row rows[] = {
        {kCB_Ellipsis, u"Edit1_B0", u"...", BTL::EIcon::None},   {kCB_Clear, u"Edit1_B1", u"", BTL::EIcon::Clear},
        {kCB_Open, u"Edit1_B2", u"", BTL::EIcon::Open},          {kCB_Calculate, u"Edit1_B3", u"", BTL::EIcon::Calculate},
        {kCB_Options, u"Edit1_B4", u"", BTL::EIcon::Options},    {kCB_Check, u"Edit1_B5", u"", BTL::EIcon::Check},
        {kCB_Refresh, u"Edit1_B6", u"", BTL::EIcon::Refresh},
    };
    // Left edge 10 + width 25 + 1; each further button adds its own width of 21.
    int x = 36;
    for (const Row& r : rows) {
        TCTL_BitBtn* b = s.Button(r.button);
        ASSERT_NE(b, nullptr) << r.button;
        EXPECT_EQ(b->GetName(), r.name);
        // Owner and parent differ: the edit owns the button, which makes it findable by name
        // there, while the form that holds the edit also displays the button.
        EXPECT_EQ(b->GetOwner(), s.edit);
        EXPECT_EQ(b->GetCaption(), r.caption);
        EXPECT_EQ(b->getIcon(), r.icon);
        EXPECT_EQ(b->getKind2(), EBitBtnKind::Icon);
        EXPECT_EQ(b->GetTag(), r.button);
        EXPECT_EQ(b->GetSpacing(), 0);
        EXPECT_EQ(b->GetLeft(), x) << UnicodeString(r.name);
        // An icon comes as a strip of two pictures; the caption button keeps the default count of
        // 1.
        EXPECT_EQ(b->GetNumGlyphs(), r.icon == BTL::EIcon::None ? 1 : 2) << UnicodeString(r.name);
        x += 21;
    }
}

TEST_F(EditButtons, TabOrdersFollowTheEditUnlessItTakesNoTab) {
    Strip s({kCB_Ellipsis, kCB_Clear, kCB_Refresh});
    s.edit->SetTabOrder(3);
    // The buttons were made before the edit got its tab order, so they have to be numbered again:
    // 3 + 1, 3 + 2, 3 + 3.
    s.strip->SetButtonTabOrders();
    EXPECT_EQ(s.Button(kCB_Ellipsis)->GetTabOrder(), 4);
    EXPECT_EQ(s.Button(kCB_Clear)->GetTabOrder(), 5);
    EXPECT_EQ(s.Button(kCB_Refresh)->GetTabOrder(), 6);

    s.edit->SetTabOrder(10);
    s.edit->SetTabStop(false);
    s.strip->SetButtonTabOrders();
    // Following the edit would have given 11.
    EXPECT_EQ(s.Button(kCB_Ellipsis)->GetTabOrder(), 4) << "an edit without tab stop leaves them";
}

TEST_F(EditButtons, WhileTheFormLoadsNothingIsPlacedUntilTheEditIsLoaded) {
    Strip s;
    s.edit->SetTabOrder(2);
    // Stands for a form being read from its file, when the edit's final bounds and tab order are
    // not known yet.
    s.form.BeginLoading();
    s.edit->setVisibleButtons({kCB_Open, kCB_Options});
    ASSERT_NE(s.Button(kCB_Open), nullptr) << "the buttons are made at once";
    EXPECT_NE(s.Button(kCB_Open)->GetLeft(), 36) << "but not placed while loading";
    s.edit->SetBounds(100, 5, 50, 21);
    // The end of loading places the buttons by the bounds set in between: 100 + 50 + 1 = 151, then
    // 151 + 21 = 172. The tab orders follow from the edit's 2.
    s.form.EndLoading();
    EXPECT_EQ(s.Button(kCB_Open)->BoundsRect(), Bounds(151, 5, 21, 21));
    EXPECT_EQ(s.Button(kCB_Options)->BoundsRect(), Bounds(172, 5, 21, 21));
    EXPECT_EQ(s.Button(kCB_Open)->GetTabOrder(), 3);
    EXPECT_EQ(s.Button(kCB_Options)->GetTabOrder(), 4);
}

TEST_F(EditButtons, TheButtonsFollowTheEditsBoundsVisibilityAndEnabledState) {
    Strip s({kCB_Clear, kCB_Open});
    // 20 + 80 + 1 = 101, and the second button 21 further on. No call to the strip is needed: the
    // edit passes its changes on.
    s.edit->SetBounds(20, 60, 80, 21);
    EXPECT_EQ(s.Button(kCB_Clear)->BoundsRect(), Bounds(101, 60, 21, 21));
    EXPECT_EQ(s.Button(kCB_Open)->BoundsRect(), Bounds(122, 60, 21, 21));
    // Moving keeps the width of 80, so the first button goes to 0 + 80 + 1 = 81.
    s.edit->SetLeft(0);
    EXPECT_EQ(s.Button(kCB_Clear)->GetLeft(), 81);

    s.edit->Hide();
    EXPECT_FALSE(s.Button(kCB_Clear)->GetVisible());
    EXPECT_FALSE(s.Button(kCB_Open)->GetVisible());
    s.edit->Show();
    EXPECT_TRUE(s.Button(kCB_Open)->GetVisible());
    s.edit->SetEnabled(false);
    EXPECT_FALSE(s.Button(kCB_Clear)->GetEnabled());
    EXPECT_FALSE(s.Button(kCB_Open)->GetEnabled());
    s.edit->SetEnabled(true);
    EXPECT_TRUE(s.Button(kCB_Clear)->GetEnabled());

    auto* panel = new TPanel(&s.form);
    panel->SetParent(&s.form);
    s.edit->SetParent(panel);
    // A new parent alone does not move the buttons; the change of bounds places them and brings
    // them into the panel.
    s.edit->SetTop(7);
    EXPECT_EQ(s.Button(kCB_Clear)->GetParent(), panel) << "placing takes the edit's parent";
}

TEST_F(EditButtons, AnEditMovedByItsAnchorsTakesItsButtonsAlong) {
    TForm form;
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(0, 0, 200, 50);
    auto* edit = new TCTL_Edit(&form);
    edit->SetName(u"Edit1");
    edit->SetParent(panel);
    edit->SetBounds(10, 10, 100, 21);
    edit->SetAnchors({akLeft, akTop, akRight});
    edit->setVisibleButtons({kCB_Ellipsis});
    TCTL_BitBtn* button = edit->getControlButtons()->buttons[kCB_Ellipsis];
    ASSERT_EQ(button->GetLeft(), 111);
    // The panel grows by 50 and the right anchor widens the edit from 100 to 150. The test never
    // sets the edit's bounds itself, so this covers the resize that comes from the parent: 10 +
    // 150 + 1 = 161.
    panel->SetWidth(250);
    EXPECT_EQ(edit->GetWidth(), 150);
    EXPECT_EQ(button->GetLeft(), 161) << "the button keeps to the edit's right edge";
}

TEST_F(EditButtons, ARemovedButtonIsFreedAndComesBackAsANewOne) {
    Strip s({kCB_Clear, kCB_Refresh});
    const int controls = s.form.ControlCount();
    ASSERT_EQ(s.edit->FindComponent(u"Edit1_B1"), s.Button(kCB_Clear));
    // The new set is compared with the buttons that exist: Clear is freed and its slot set to
    // null, while Refresh stays and moves up.
    s.edit->setVisibleButtons({kCB_Refresh});
    EXPECT_EQ(s.Button(kCB_Clear), nullptr);
    EXPECT_EQ(s.edit->FindComponent(u"Edit1_B1"), nullptr) << "freed, so its owner lost it";
    EXPECT_EQ(s.form.ControlCount(), controls - 1);
    EXPECT_EQ(s.Button(kCB_Refresh)->GetLeft(), 36) << "the others close up";

    // The old button must really be gone by now, since the new one takes the same name under the
    // same owner. Enumeration order puts it back in front, and Refresh moves to 36 + 21 = 57.
    s.edit->setVisibleButtons({kCB_Clear, kCB_Refresh});
    TCTL_BitBtn* again = s.Button(kCB_Clear);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetName(), u"Edit1_B1");
    EXPECT_EQ(s.edit->FindComponent(u"Edit1_B1"), again);
    EXPECT_EQ(again->GetLeft(), 36);
    EXPECT_EQ(s.Button(kCB_Refresh)->GetLeft(), 57);
    EXPECT_EQ(s.form.ControlCount(), controls);

    // An empty set leaves the edit owning no components at all.
    s.edit->setVisibleButtons({});
    EXPECT_EQ(s.edit->ComponentCount(), 0);
}

TEST_F(EditButtons, AButtonFreedWithItsParentIsForgotten) {
    Strip s;
    auto* panel = new TPanel(&s.form);
    panel->SetParent(&s.form);
    auto* other = new TCTL_Edit(&s.form);
    other->SetParent(panel);
    other->setVisibleButtons({kCB_Clear});
    TCTL_Edit::CButtons* strip = other->getControlButtons();
    ASSERT_NE(strip->buttons[kCB_Clear], nullptr);
    // Changing the parent does not place the buttons, which sets up the case: the edit owns a
    // button whose parent is about to go.
    other->SetParent(&s.form);  // the edit leaves the panel, its button stays there
    delete panel;
    // The strip must hear of the button's destruction although it did not cause it, or the slot
    // would keep a dangling pointer.
    EXPECT_EQ(strip->buttons[kCB_Clear], nullptr);
    other->SetEnabled(false);  // would touch the freed button
    // The same set as before, yet the lost button is made again. A shortcut that skips an
    // unchanged set would break this.
    other->setVisibleButtons({kCB_Clear});
    EXPECT_NE(strip->buttons[kCB_Clear], nullptr);
}

TEST_F(EditButtons, KeysReachTheirButtonsOnlyWhenTheStripIsAskedAndTheEditTakesInput) {
    struct Case {
        WORD key;
        TShiftState shift;
        TControlButtons chosen;
        // A read-only edit keeps its keys: neither the event nor the default runs, and the key
        // stays unconsumed.
        bool readOnly;
        bool assigned;       // the members' events
        // Consumed means that KeyDown sets the key to 0, which tells the caller not to handle it
        // further.
        bool consumed;
        const char* called;  // the event that ran, "" for none
        const char16_t* textAfter;
    };
    // F2 goes to the ellipsis, F4 to open, F5 to options and Delete to clear, provided that button
    // is in the strip. An assigned event replaces the default, so Delete with an event leaves
    // "abc" standing.
    const Case cases[] = {
        {VK_F2, {}, {kCB_Ellipsis}, false, true, true, "ellipsis", u"abc"},
        {VK_F2, {ssCtrl}, {kCB_Ellipsis}, false, true, true, "ellipsis", u"abc"},  // shift ignored
        {VK_F4, {}, {kCB_Open}, false, true, true, "open", u"abc"},
        {VK_F5, {}, {kCB_Options}, false, true, true, "options", u"abc"},
        {VK_DELETE, {}, {kCB_Clear}, false, true, true, "clear", u"abc"},
        {VK_DELETE, {}, {kCB_Clear}, false, false, true, "", u""},  // the default clears
        {VK_DELETE, {}, {kCB_Clear}, true, false, false, "", u"abc"},
        {VK_F2, {}, {kCB_Ellipsis}, true, true, false, "", u"abc"},
        {VK_DELETE, {}, {kCB_Open}, false, false, false, "", u"abc"},  // no clear button
        {VK_F4, {}, {kCB_Ellipsis, kCB_Clear}, false, true, false, "", u"abc"},
        {VK_F1, {}, {kCB_Ellipsis, kCB_Clear, kCB_Open, kCB_Options}, false, true, false, "", u"abc"},
        {VK_RETURN, {}, {kCB_Ellipsis}, false, true, false, "", u"abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " read-only " << c.readOnly);
        Strip s(c.chosen);
        s.edit->SetText(u"abc");
        s.edit->SetReadOnly(c.readOnly);
        if (c.assigned) s.RecordEvents();
        // KeyDown changes its argument, so it gets a copy and the case keeps the key for the
        // comparison.
        WORD key = c.key;
        s.strip->KeyDown(key, c.shift);
        EXPECT_EQ(key, c.consumed ? 0 : c.key);
        EXPECT_EQ(s.calls, std::string(c.called).empty() ? std::vector<std::string>{}
                                                         : std::vector<std::string>{c.called});
        EXPECT_EQ(s.edit->GetText(), c.textAfter);
    }
}

TEST_F(EditButtons, AKeyForADisabledButtonIsLeftToTheEdit) {
    Strip s({kCB_Clear});
    s.edit->SetText(u"abc");
    // The edit itself stays enabled; the state of the single button decides whether the key is
    // taken.
    s.Button(kCB_Clear)->SetEnabled(false);
    WORD key = VK_DELETE;
    s.strip->KeyDown(key, {});
    EXPECT_EQ(key, VK_DELETE);
    EXPECT_EQ(s.edit->GetText(), u"abc");
}

TEST_F(EditButtons, TheEditDoesNotHandItsKeysToTheStrip) {
    Strip s({kCB_Ellipsis, kCB_Clear});
    s.edit->SetText(u"abc");
    s.RecordEvents();
    std::vector<WORD> seen;
    // The handler leaves the key as it is, so what it records is what reached the edit.
    s.edit->OnKeyDown = TKeyEvent([&](TObject*, WORD& key, TShiftState) { seen.push_back(key); });
    // PressKey goes to the focused control, so the form has to be shown and the edit focused
    // first. This takes the real route through the form instead of calling the strip.
    s.form.Show();
    s.edit->SetFocus();
    s.form.PressKey(VK_F2, {});
    s.form.PressKey(VK_DELETE, {});
    EXPECT_TRUE(s.calls.empty());
    EXPECT_EQ(s.edit->GetText(), u"abc");
    EXPECT_EQ(seen, (std::vector<WORD>{VK_F2, VK_DELETE})) << "the keys stay the edit's own";
}

TEST_F(EditButtons, ClicksRunTheMembersEventOrItsDefault) {
    struct Case {
        EControlButton button;
        bool assigned;
        const char* called;
        const char16_t* textAfter;
    };
    // Check reports nothing even with the events assigned, since it has none of its own. Without
    // events, clear empties the text, while ellipsis and refresh leave it alone.
    const Case cases[] = {
        {kCB_Ellipsis, true, "ellipsis", u"abc"},   {kCB_Clear, true, "clear", u"abc"},
        {kCB_Open, true, "open", u"abc"},           {kCB_Calculate, true, "calculate", u"abc"},
        {kCB_Options, true, "options", u"abc"},     {kCB_Check, true, "", u"abc"},
        {kCB_Refresh, true, "refresh", u"abc"},     {kCB_Clear, false, "", u""},
        {kCB_Ellipsis, false, "", u"abc"},          {kCB_Refresh, false, "", u"abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << " assigned " << c.assigned);
        Strip s({c.button});
        s.edit->SetText(u"abc");
        if (c.assigned) s.RecordEvents();
        s.Button(c.button)->Click();
        EXPECT_EQ(s.calls, std::string(c.called).empty() ? std::vector<std::string>{}
                                                         : std::vector<std::string>{c.called});
        EXPECT_EQ(s.edit->GetText(), c.textAfter);
    }
}

// A strip whose refresh default can be seen.
class CountingButtons : public AControlButtons {
public:
    using AControlButtons::AControlButtons;
    int refreshes = 0;
    // Runs on a refresh click as long as OnRefreshClick is unassigned.
    void DoRefresh() override { ++refreshes; }
};

TEST_F(EditButtons, TheRefreshDefaultIsTheStripsOwn) {
    TForm form;
    // A plain TEdit: the strip does not need the library's own edit. The strip stands on the stack
    // after the form and so is destroyed before the edit it refers to.
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetName(u"Plain");
    CountingButtons strip(edit);
    strip.setVisibleButtons({kCB_Refresh});
    strip.buttons[kCB_Refresh]->Click();
    EXPECT_EQ(strip.refreshes, 1);
    strip.OnRefreshClick = FPtr_ControlButtonClick([](TObject*) {});
    strip.buttons[kCB_Refresh]->Click();
    EXPECT_EQ(strip.refreshes, 1) << "an assigned event replaces the default";
    // F5 belongs to the options button, not to refresh, so a strip with refresh alone leaves it to
    // the caller.
    WORD key = VK_F5;
    strip.KeyDown(key, {});
    EXPECT_EQ(key, VK_F5) << "no options button";
}

TEST_F(EditButtons, OnButtonClickSeesEveryButtonAndCanKeepTheDefaultFromRunning) {
    Strip s({kCB_Clear, kCB_Check, kCB_Open});
    s.edit->SetText(u"abc");
    std::vector<EControlButton> seen;
    // The handler reads this when it is called, so changing it later switches the same handler
    // from suppressing to allowing.
    bool allow = false;
    // Called before the member's event and the default; what it leaves in doDefault decides
    // whether either of them runs.
    s.edit->setOnButtonClick(FPtr_ControlButtonClickEx([&](TObject* sender, EControlButton button, bool& doDefault) {
        EXPECT_EQ(sender, s.edit);
        EXPECT_TRUE(doDefault) << "true when the handler is called";
        seen.push_back(button);
        doDefault = allow;
    }));
    s.strip->OnClearClick = FPtr_ControlButtonClick([&](TObject*) { s.calls.push_back("clear"); });
    s.Button(kCB_Clear)->Click();
    EXPECT_TRUE(s.calls.empty()) << "the member's event is suppressed";
    // Without the member's event the default clear is next in line, so this click tests whether
    // that is held back too.
    s.strip->OnClearClick = nullptr;
    s.Button(kCB_Clear)->Click();
    EXPECT_EQ(s.edit->GetText(), u"abc") << "and so is the default clear";
    s.Button(kCB_Check)->Click();
    WORD key = VK_F4;
    // The key takes the same way as a click, which is why open appears as the fourth entry in
    // seen.
    s.strip->KeyDown(key, {});
    EXPECT_EQ(key, 0) << "a suppressed action still consumes its key";
    EXPECT_EQ(seen, (std::vector<EControlButton>{kCB_Clear, kCB_Clear, kCB_Check, kCB_Open}));

    // No event is assigned to clear any more, so the allowed click ends in the default and empties
    // the text.
    allow = true;
    s.Button(kCB_Clear)->Click();
    EXPECT_EQ(s.edit->GetText(), u"");
}

TEST_F(EditButtons, ADisabledEditIgnoresClicksButItsKeyboardRoutesStillRun) {
    Strip s({kCB_Clear, kCB_Ellipsis});
    s.edit->SetText(u"abc");
    s.RecordEvents();
    bool handlerRan = false;
    // Leaves doDefault true, so what follows is not held back by the handler.
    s.strip->OnButtonClick = FPtr_ControlButtonClickEx([&](TObject*, EControlButton, bool&) { handlerRan = true; });
    s.edit->SetEnabled(false);
    // DoButtonClick looks at the edit's enabled state before anything else: not even OnButtonClick
    // hears of the click.
    s.strip->DoButtonClick(s.Button(kCB_Clear));
    s.strip->DoButtonClick(s.Button(kCB_Ellipsis));
    EXPECT_FALSE(handlerRan);
    EXPECT_TRUE(s.calls.empty());
    EXPECT_THROW(s.Button(kCB_Clear)->DriverAction("press", u""), EInvalidOperation) << "nobody can press it";
    // The method for the single button has no such check. It still goes through OnButtonClick
    // first and then to the member's event.
    s.strip->DoEllipsisClick();
    EXPECT_EQ(s.calls, std::vector<std::string>{"ellipsis"});
    EXPECT_TRUE(handlerRan);
}

TEST_F(EditButtons, HintsFromTheCatalogueReachButtonsMadeAfterwards) {
    Strip s({kCB_Clear});
    s.strip->SetDefaultDbHints();
    EXPECT_TRUE(s.strip->hints[kCB_Clear].IsEmpty()) << "no catalogue loaded";
    {
        // Loaded just for this block. The hints are read while it exists, and the strip still has
        // them after the catalogue is gone.
        Catalogue catalogue;
        s.strip->SetDefaultDbHints();
    }
    EXPECT_EQ(s.strip->hints[kCB_Ellipsis], u"Auswahl");
    EXPECT_EQ(s.strip->hints[kCB_Clear], u"Leeren");
    EXPECT_EQ(s.strip->hints[kCB_Open], u"Laden");
    EXPECT_EQ(s.strip->hints[kCB_Refresh], u"Aktualisieren");
    EXPECT_TRUE(s.Button(kCB_Clear)->GetHint().IsEmpty()) << "existing buttons keep theirs";
    EXPECT_FALSE(s.Button(kCB_Clear)->GetShowHint());
    // Clear exists already and is not made again, so it keeps its empty hint; the four new buttons
    // take theirs from the strip's hints while they are made.
    s.edit->setVisibleButtons({kCB_Clear, kCB_Ellipsis, kCB_Open, kCB_Refresh, kCB_Options});
    EXPECT_EQ(s.Button(kCB_Ellipsis)->GetHint(), u"Auswahl");
    EXPECT_TRUE(s.Button(kCB_Ellipsis)->GetShowHint());
    EXPECT_TRUE(s.Button(kCB_Options)->GetHint().IsEmpty()) << "the catalogue has no options hint";
    EXPECT_FALSE(s.Button(kCB_Options)->GetShowHint());

    // Unlike the catalogue's hints, setHint reaches a button that already exists, and at once.
    s.strip->setHint(kCB_Options, u"");
    EXPECT_TRUE(s.Button(kCB_Options)->GetShowHint()) << "setHint shows even an empty hint";
    s.strip->setHint(kCB_Clear, u"Leeren");
    EXPECT_EQ(s.Button(kCB_Clear)->GetHint(), u"Leeren");
    EXPECT_TRUE(s.Button(kCB_Clear)->GetShowHint());
}

TEST_F(EditButtons, AnotherVclStyleRemakesTheWindowsSoTheButtonsTakeTheirDarkStrip) {
    testing_support::TempFolder folder;
    // Loaded styles stay for the whole process, so a repeated run must not load the same one
    // twice.
    if (!TStyleManager::Style(u"Buttons Night")) {
        std::ofstream(folder / "Night.vsf") << "[VCLStyle]\nName=Buttons Night\n[Colors]\nclBtnFace=$00303030\n";
        TStyleManager::LoadFromFile(u"C:\\Night.vsf");
    }
    VclStyles::RegisterMasterStyle(u"Buttons Night Master", u"Buttons Night", u"VCLStyle", VclStyles::Dark);
    Strip s({kCB_Refresh});
    // The buttons need real windows here, because it is the remaking of a window that loads the
    // other strip.
    s.form.Show();
    TBitmap light, dark;
    BTL::LoadIconFromResource(&light, BTL::EIcon::Refresh, false);
    BTL::LoadIconFromResource(&dark, BTL::EIcon::Refresh, true);
    // This master also brings another VCL style, so the windows are remade without the test asking
    // for it. A change between the masters over "Windows" does not do that.
    ASSERT_TRUE(VclStyles::SetMasterStyle(u"Buttons Night Master"));
    EXPECT_EQ(s.Button(kCB_Refresh)->GetGlyph()->Dib(), dark.Dib());
    // The way back remakes the windows as well and must bring the light strip again.
    ASSERT_TRUE(VclStyles::SetMasterStyle(u"Buttons Light"));
    EXPECT_EQ(s.Button(kCB_Refresh)->GetGlyph()->Dib(), light.Dib());
    s.form.Hide();
}

// --- the edit component ---------------------------------------------------------------

TEST_F(EditButtons, ANewEditIsAPlainStringEditWithoutButtons) {
    TForm form;
    auto* edit = new TCTL_Edit(&form);
    EXPECT_EQ(edit->getValueType(), kEVT_String);
    EXPECT_TRUE(edit->getVisibleButtons().Empty());
    EXPECT_EQ(edit->ComponentCount(), 0);
    // Prepare is where a validator would be made; the string type needs none and leaves it null.
    edit->getExtension()->Prepare();
    EXPECT_EQ(edit->getExtension()->validator, nullptr);
    EXPECT_EQ(edit->getAlignment(), taLeftJustify);
    EXPECT_FALSE(edit->getRequired());
    edit->setRequiredText(u"Pflichtfeld");
    EXPECT_EQ(edit->getRequiredText(), u"Pflichtfeld") << "kept, though nothing reads it";
}

TEST_F(EditButtons, TheTextAsANumber) {
    struct Case {
        const char16_t* text;
        int intValue;
        double floatValue;
    };
    // The whole text has to be a number: "12abc" gives 0, not 12. Both point and comma pass as
    // decimal separator, a fraction is no integer, and 99999999999 is too large for a 32-bit int,
    // so it gives 0 there but its full value as a double.
    const Case cases[] = {
        {u"42", 42, 42.0}, {u"-7", -7, -7.0}, {u"12abc", 0, 0.0}, {u"abc", 0, 0.0},
        {u"", 0, 0.0},     {u"3.5", 0, 3.5},  {u"3,5", 0, 3.5},   {u"99999999999", 0, 99999999999.0},
    };
    TForm form;
    auto* edit = new TCTL_Edit(&form);
    for (const Case& c : cases) {
        edit->SetText(c.text);
        EXPECT_EQ(edit->getIntValue(), c.intValue) << UnicodeString(c.text);
        EXPECT_DOUBLE_EQ(edit->getFloatValue(), c.floatValue) << UnicodeString(c.text);
    }
    edit->setIntValue(-5);
    EXPECT_EQ(edit->GetText(), u"-5");
    edit->setFloatValue(0.25);
    // Compares the number and not the text, which leaves the choice of decimal separator open.
    EXPECT_DOUBLE_EQ(edit->getFloatValue(), 0.25) << edit->GetText();
}

TEST_F(EditButtons, ThePublishedPropertiesReachTheExtensionAndTheStrip) {
    TForm form;
    auto* edit = new TCTL_Edit(&form);
    edit->SetName(u"Edit1");
    edit->SetParent(&form);
    // Sets the properties by name through the type information, the way a form file does, so a
    // setter that is not published would fail here.
    SetOrdProp(edit, u"ValueType", kEVT_Int);
    SetFloatProp(edit, u"MaxValue", 10);
    // A set property travels as its bits, one for each member.
    SetOrdProp(edit, u"VisibleButtons", TControlButtons{kCB_Clear, kCB_Open}.Bits());
    EXPECT_EQ(edit->getExtension()->valueType, kEVT_Int);
    EXPECT_EQ(edit->getExtension()->maxValue, 10);
    // The integer type has made a validator, without a call to Prepare in the test.
    EXPECT_NE(edit->getExtension()->validator, nullptr);
    EXPECT_NE(edit->FindComponent(u"Edit1_B1"), nullptr);
    EXPECT_NE(edit->FindComponent(u"Edit1_B2"), nullptr);
    SetOrdProp(edit, u"IntValue", 7);
    EXPECT_EQ(edit->GetText(), u"7");

    int clicks = 0;
    SetMethodProp(edit, u"OnEllipsisButtonClick", FPtr_ControlButtonClick([&](TObject*) { ++clicks; }).ToMethod());
    // The event was assigned before its button existed. It is kept by the strip and not by the
    // button, so the later button still finds it.
    edit->setVisibleButtons({kCB_Ellipsis});
    edit->getControlButtons()->buttons[kCB_Ellipsis]->Click();
    EXPECT_EQ(clicks, 1);
    // An event property that was never assigned reads back as a null handler.
    EXPECT_TRUE(GetMethodProp(edit, u"OnButtonClick").Handler == nullptr);
}

TEST_F(EditButtons, TheValueTypeValidatesWhatIsTyped) {
    TForm form;
    auto* edit = new TCTL_Edit(&form);
    edit->SetParent(&form);
    edit->setValueType(kEVT_Int);
    edit->setMinValue(1);
    edit->setMaxValue(10);
    form.Show();
    edit->SetFocus();
    // Key 0 stands for no particular key; the call just has to come before the typing, as a key
    // message would.
    WORD key = 0;
    edit->KeyDown(key, {});
    edit->DriverAction("type", u"5x");
    EXPECT_EQ(edit->GetText(), u"") << "a text that is no number is taken back";
    // The range is not applied while typing: 50 stands although the maximum is 10, since a number
    // may pass through such values before it is complete.
    edit->KeyDown(key, {});
    edit->DriverAction("type", u"50");
    EXPECT_EQ(edit->GetText(), u"50");
    // Takes the focus away, and leaving is the moment the value is limited: 50 becomes 10.
    form.SetActiveControl(nullptr);
    EXPECT_EQ(edit->GetText(), u"10") << "leaving the edit brings the number into its range";
}

TEST_F(EditButtons, AlignmentComesThroughTheWindowParameters) {
    TForm form;
    auto* edit = new TCTL_Edit(&form);
    // Counted from here, so window creations before the change do not matter.
    const int made = edit->RecreateCount();
    edit->setAlignment(taRightJustify);
    EXPECT_EQ(edit->RecreateCount(), made + 1);
    TCreateParams params;
    edit->CreateParams(params);
    // Right alignment brings the multiline style along, and left alignment must drop both again.
    EXPECT_EQ(params.Style & (ES_RIGHT | ES_MULTILINE), ES_RIGHT | ES_MULTILINE);
    edit->setAlignment(taLeftJustify);
    // Fresh parameters, so no style bit from the first call can pass for one of the second.
    TCreateParams plain;
    edit->CreateParams(plain);
    EXPECT_EQ(plain.Style & (ES_RIGHT | ES_CENTER | ES_MULTILINE), 0u);
}

TEST_F(EditButtons, AttributedTextShowsWhenTheEditLosesTheFocus) {
    TForm form;
    auto* edit = new TCTL_Edit(&form);
    edit->SetParent(&form);
    auto* other = new TEdit(&form);
    other->SetParent(&form);
    form.Show();
    edit->SetText(u"#sbok");
    edit->SetFocus();
    edit->setTextHasAttributes(true);
    SendMessageW(edit->GetHandle(), WM_PAINT, 0, 0);
    // No drawing surface exists yet, so the attributed painting has not run for this window.
    EXPECT_EQ(WindowSurface(edit->GetHandle()), nullptr) << "the focused edit paints its raw text as usual";

    // The test sends no paint message after this; the loss of focus alone has to cause the
    // drawing.
    other->SetFocus();
    TCanvas* surface = WindowSurface(edit->GetHandle());
    ASSERT_NE(surface, nullptr) << "losing the focus repaints";
    ASSERT_FALSE(surface->Ops().empty());
    EXPECT_EQ(surface->Ops().back().text, u"ok");
    EXPECT_TRUE(surface->Ops().back().fontStyle.Contains(fsBold));
}

TEST_F(EditButtons, DroppedFilesReachTheEditThroughItsMessages) {
    TForm form;
    auto* edit = new TCTL_Edit(&form);
    edit->SetParent(&form);
    std::vector<int> counts;
    edit->setBeforeDropFiles(FPtr_DropFilesEvent([&](TObject*, TStrings* files) { counts.push_back(files->Count()); }));
    edit->setAfterDropFiles(FPtr_DropFilesEvent([&](TObject*, TStrings* files) { counts.push_back(files->Count()); }));
    EXPECT_EQ(shell::DropFiles(edit->GetHandle(), {u"C:\\x.txt"}), nullptr) << "no drops before it accepts them";
    // Accepting several files switches on accepting files in general, which the next line reads
    // back.
    edit->setDragAcceptMultiFiles(true);
    EXPECT_TRUE(edit->getDragAcceptFiles());
    HDROP drop = shell::DropFiles(edit->GetHandle(), {u"C:\\Mess daten\\a.zrq"});
    ASSERT_NE(drop, nullptr);
    // The message carries the drop handle in its first parameter. The edit reads the files from it
    // and must release it afterwards, which the check on the open drop confirms.
    SendMessageW(edit->GetHandle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    EXPECT_EQ(edit->GetText(), u"\"C:\\Mess daten\\a.zrq\"");
    EXPECT_FALSE(shell::DropIsOpen(drop));
    // One entry from each handler, both given the single dropped file.
    EXPECT_EQ(counts, (std::vector<int>{1, 1}));
}

TEST_F(EditButtons, TheEditRegistersOnItsPalettePage) {
    Ctl_edit::Register();
    const std::vector<TClass> page = PaletteClasses(u"zrq_btl");
    EXPECT_NE(std::find(page.begin(), page.end(), TCTL_Edit::StaticClass()), page.end());
    // Registration also makes the class known by name, which is what lets a form file create it.
    EXPECT_EQ(GetClass(u"TCTL_Edit"), TCTL_Edit::StaticClass());
}

// Its class name is the name of the resource the reader loads, so the two have to match.
class TButtonsForm : public TForm {
    ZENTA_CLASS(TButtonsForm, TForm)
public:
    explicit TButtonsForm(TComponent* owner = nullptr) : TForm(owner) {}
};

TEST_F(EditButtons, ButtonsChosenInAFormFileAppearPlacedOnceTheFormIsRead) {
    // The reader creates Edit1 by its class name, so the class must be registered before the form
    // is read.
    Ctl_edit::Register();
    // TabOrder stands after VisibleButtons, so the buttons are made before the edit knows its tab
    // order. Placing and numbering must wait for the end of loading, or they would use a value
    // that is not final.
    RegisterResource(MainInstance(), u"TButtonsForm", RT_RCDATA,
                     "object ButtonsForm: TButtonsForm\n"
                     "  object Edit1: TCTL_Edit\n"
                     "    Left = 10\n"
                     "    Top = 40\n"
                     "    Width = 25\n"
                     "    VisibleButtons = [kCB_Ellipsis, kCB_Refresh]\n"
                     "    TabOrder = 2\n"
                     "  end\n"
                     "end\n");
    TButtonsForm form;
    PASO::CReader reader(TButtonsForm::StaticClass());
    reader.ReadComponentRes(&form);
    auto* edit = dynamic_cast<TCTL_Edit*>(form.FindComponent(u"Edit1"));
    ASSERT_NE(edit, nullptr);
    TCTL_BitBtn* ellipsis = edit->getControlButtons()->buttons[kCB_Ellipsis];
    TCTL_BitBtn* refresh = edit->getControlButtons()->buttons[kCB_Refresh];
    ASSERT_TRUE(ellipsis && refresh);
    EXPECT_EQ(ellipsis->GetName(), u"Edit1_B0");
    // 10 + 25 + 1 = 36 and 36 + 21 = 57, the same places as for buttons chosen in code.
    EXPECT_EQ(ellipsis->BoundsRect(), Bounds(36, 40, 21, 21));
    EXPECT_EQ(refresh->BoundsRect(), Bounds(57, 40, 21, 21));
    EXPECT_EQ(ellipsis->GetTabOrder(), 3);
    EXPECT_EQ(refresh->GetTabOrder(), 4);
    EXPECT_EQ(ellipsis->GetParent(), &form);
}

// --- the drivers ------------------------------------------------------------------------

class TDLG_Field : public TForm {
    ZENTA_CLASS(TDLG_Field, TForm)
public:
    explicit TDLG_Field(TComponent* owner = nullptr) : TForm(owner) {
        SetCaption(u"Feld");
        fEdit = new TCTL_Edit(this);
        fEdit->SetName(u"fEdit");
        fEdit->SetParent(this);
        fEdit->setVisibleButtons({kCB_Ellipsis, kCB_Clear});
        fEdit->setOnEllipsisButtonClick(FPtr_ControlButtonClick([this](TObject*) { fEdit->SetText(u"gewählt"); }));
        auto* ok = new TButton(this);
        ok->SetName(u"fBtn_Ok");
        ok->SetParent(this);
        ok->SetCaption(u"OK");
        ok->SetModalResult(mrOk);
    }
    TCTL_Edit* fEdit;
};

TEST_F(EditButtons, AScriptPressesTheEditsButtonsByName) {
    ScriptScope script;
    // The steps run in this order during ShowModal: B1 clears "alt", "x" is set, B0 overwrites it,
    // OK closes. A wrong order or a press that does nothing would leave another text at the end.
    script.driver->ExpectForm(u"TDLG_Field", {{"press", u"fEdit_B1", u""},
                                              {"set", u"fEdit", u"x"},
                                              {"press", u"fEdit_B0", u""},
                                              {"press", u"fBtn_Ok", u""}});
    TDLG_Field form;
    form.fEdit->SetText(u"alt");
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(form.fEdit->GetText(), u"gewählt");
    EXPECT_TRUE(script.driver->Failures().empty());

    const auto buttons = form.DriverView().Buttons();
    // The two buttons of the strip and the OK button: the driver sees buttons that belong to the
    // edit like those of the form.
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0], std::make_pair(UnicodeString(u"fEdit_B0"), UnicodeString(u"...")));
    EXPECT_EQ(buttons[1], std::make_pair(UnicodeString(u"fEdit_B1"), UnicodeString(u"Clear"))) << "named by its icon";
    const auto lines = form.DriverView().Describe();
    EXPECT_NE(std::find(lines.begin(), lines.end(), UnicodeString(u"<Clear>")), lines.end());

    form.fEdit->SetEnabled(false);
    // Only OK is left.
    EXPECT_EQ(form.DriverView().Buttons().size(), 1u) << "the buttons of a disabled edit cannot be pressed";
}

// An edit whose owner hands its keys to the strip, as the strip lets an owner decide.
class TKeyedEdit : public TCTL_Edit {
    ZENTA_CLASS(TKeyedEdit, TCTL_Edit)
public:
    explicit TKeyedEdit(TComponent* owner = nullptr) : TCTL_Edit(owner) {}
    void KeyDown(WORD& key, TShiftState shift) override {
        // The strip goes first and sets a key it uses to 0. Passing such a key on would let the
        // edit handle it a second time.
        getControlButtons()->KeyDown(key, shift);
        if (key != 0) TCTL_Edit::KeyDown(key, shift);
    }
};

class TDLG_Keyed : public TForm {
    ZENTA_CLASS(TDLG_Keyed, TForm)
public:
    explicit TDLG_Keyed(TComponent* owner = nullptr) : TForm(owner) {
        fEdit = new TKeyedEdit(this);
        fEdit->SetName(u"fEdit");
        fEdit->SetParent(this);
        fEdit->setVisibleButtons({kCB_Clear, kCB_Options});
        // Clear gets no event, so Delete ends in the default that empties the text.
        fEdit->getControlButtons()->OnOptionsClick = FPtr_ControlButtonClick([this](TObject*) { ++options; });
        auto* ok = new TButton(this);
        ok->SetName(u"fBtn_Ok");
        ok->SetParent(this);
        ok->SetModalResult(mrOk);
        // The script's keys go to the active control, so the edit has to be it when the dialog
        // opens.
        SetActiveControl(fEdit);
    }
    TKeyedEdit* fEdit;
    int options = 0;
};

TEST_F(EditButtons, AScriptsKeysReachTheStripOfAnEditThatPassesThemOn) {
    ScriptScope script;
    // F5 runs the options event once, and Delete clears "alt". Both must be consumed by the strip
    // before OK is pressed.
    script.driver->ExpectForm(u"TDLG_Keyed", {{"key", u"F5", u""}, {"key", u"Delete", u""}, {"press", u"fBtn_Ok", u""}});
    TDLG_Keyed form;
    form.fEdit->SetText(u"alt");
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(form.options, 1);
    EXPECT_EQ(form.fEdit->GetText(), u"");
    EXPECT_TRUE(script.driver->Failures().empty());
}

// --- the icon button ------------------------------------------------------------------------

TEST_F(EditButtons, AnIconButtonLoadsItsStripAndKeepsItForNone) {
    TCTL_BitBtn button(nullptr);
    EXPECT_EQ(button.getKind2(), EBitBtnKind::Custom);
    button.SetKind(bkOK);
    // Choosing an icon overrides the standard kind set before: the kind goes to custom and the
    // second kind to icon.
    button.setIcon(BTL::EIcon::Clear);
    EXPECT_EQ(button.GetKind(), bkCustom);
    EXPECT_EQ(button.getKind2(), EBitBtnKind::Icon);
    EXPECT_EQ(button.GetNumGlyphs(), 2);
    // Two pictures of 24 by 24 side by side.
    EXPECT_EQ(button.GetGlyph()->GetWidth(), 48);
    EXPECT_EQ(button.GetGlyph()->GetHeight(), 24);
    TBitmap light;
    BTL::LoadIconFromResource(&light, BTL::EIcon::Clear, false);
    EXPECT_EQ(button.GetGlyph()->Dib(), light.Dib());
    button.setIcon(BTL::EIcon::None);
    EXPECT_EQ(button.GetGlyph()->Dib(), light.Dib()) << "None leaves the glyph";
    EXPECT_EQ(button.getKind2(), EBitBtnKind::Icon);

    TCTL_BitBtn kind(nullptr);
    kind.SetKind(bkCancel);
    // Choosing the icon kind without an icon is allowed: the glyph stays empty until an icon is
    // set.
    kind.setKind2(EBitBtnKind::Icon);
    EXPECT_EQ(kind.GetKind(), bkCustom) << "the icon kind makes the button custom";
    EXPECT_TRUE(kind.GetGlyph()->Empty()) << "no icon yet: nothing loaded";
}

TEST_F(EditButtons, ANewWindowUnderADarkStyleLoadsTheDarkStripOnce) {
    TCTL_BitBtn button(nullptr);
    button.setIcon(BTL::EIcon::Refresh);
    TBitmap light, dark;
    BTL::LoadIconFromResource(&light, BTL::EIcon::Refresh, false);
    BTL::LoadIconFromResource(&dark, BTL::EIcon::Refresh, true);
    // If the two strips were equal, the comparisons below would prove nothing.
    ASSERT_NE(light.Dib(), dark.Dib());
    button.RecreateWnd();
    EXPECT_EQ(button.GetGlyph()->Dib(), light.Dib()) << "the same style: nothing to reload";

    ASSERT_TRUE(VclStyles::SetMasterStyle(u"Buttons Dark"));
    EXPECT_EQ(button.GetGlyph()->Dib(), light.Dib()) << "the glyph changes with the window";
    // The new window finds a style other than the one its glyph was loaded for and loads the dark
    // strip; the button then holds the new style's id.
    button.RecreateWnd();
    EXPECT_EQ(button.GetGlyph()->Dib(), dark.Dib());
    EXPECT_EQ(button.getStyleId(), VclStyles::GetMasterStyleID());
    // Empties the glyph as a marker: a reload under the same style would fill it again.
    button.GetGlyph()->SetSize(0, 0);
    button.RecreateWnd();
    EXPECT_TRUE(button.GetGlyph()->Empty()) << "recreated under the same style: not reloaded";

    TCTL_BitBtn plain(nullptr);
    // A width of 3 fits no icon strip, so any loading would show in it.
    plain.GetGlyph()->SetSize(3, 3);
    plain.RecreateWnd();
    EXPECT_EQ(plain.GetGlyph()->GetWidth(), 3) << "a button without icon keeps its own glyph";
}

}  // namespace
