// Event handlers of a component tree saved, cleared and restored, on the add-in's settings dialog
// and on a form of buttons whose handlers count their clicks.
#include <gtest/gtest.h>

#include <memory>

#include "baselib/system/PROP_CPropList.h"
#include "baselib/system/PROP_Event.h"
#include "dialogs/U_VARNM_Settings.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

// A component whose one event can be read but not written.
class TLockedEvents : public TComponent {
    ZENTA_CLASS(TLockedEvents, TComponent)
public:
    explicit TLockedEvents(TComponent* owner = nullptr) : TComponent(owner) {}
    TNotifyEvent OnFixed;
};

namespace {

using namespace PROP;

// The lambda runs while the program's static objects are set up, so the class has its property
// list before a test body asks for it. The bool only gives the call a place at namespace scope.
const bool kLockedProps = [] {
    TPropInfo p;
    p.Name = u"OnFixed";
    p.Kind = tkMethod;
    p.TypeName = u"TNotifyEvent";
    // Only a getter is given. Reading the event therefore works, while writing it, as clearing
    // does, ends in EPropertyError.
    p.GetMethod = [](TObject* o) { return static_cast<TLockedEvents*>(o)->OnFixed.ToMethod(); };
    std::vector<TPropInfo> props;
    props.push_back(std::move(p));
    RegisterProperties(TLockedEvents::StaticClass(), std::move(props));
    return true;
}();

// A form with three buttons that count their clicks, one of them inside a panel of a frame.
struct ClickForm {
    // Members are initialised in the order they are declared, and each one below passes an earlier
    // one as its owner. Moving a line above its owner would hand over an uninitialised pointer.
    TForm* form = new TForm(Application);
    TFrame* frame = new TFrame(form);
    TPanel* panel = new TPanel(frame);
    // The third button belongs to the panel, which belongs to the frame, which belongs to the
    // form. A walk that looks only at the form's direct components misses it.
    TButton* buttons[3] = {new TButton(form), new TButton(form), new TButton(panel)};
    TTimer* timer = new TTimer(form);
    TComponent* plain = new TComponent(form);
    int clicks[3] = {0, 0, 0};
    int shown = 0;
    explicit ClickForm(const char16_t* name = u"ClickForm") {
        form->SetName(name);
        frame->SetName(u"Frame1");
        frame->SetParent(form);
        panel->SetName(u"Panel1");
        panel->SetParent(frame);
        const char16_t* names[] = {u"Button1", u"Button2", u"Button3"};
        for (int i = 0; i < 3; ++i) {
            buttons[i]->SetName(names[i]);
            // The two branches have different pointer types, so one is cast to the common base.
            // Buttons 0 and 1 go on the form, button 2 on the panel.
            buttons[i]->SetParent(i < 2 ? static_cast<TWinControl*>(form) : panel);
            // The handler captures this, so a click counts in the ClickForm that made the handler,
            // whichever component runs it. The object must stay where it is while its handlers are
            // in use.
            buttons[i]->OnClick = [this, i](TObject*) { ++clicks[i]; };
        }
        timer->SetName(u"Timer1");
        plain->SetName(u"Plain");
        form->OnShow = [this](TObject*) { ++shown; };
    }
    // The form owns the other components directly or through the frame and panel, so deleting it
    // frees the whole tree.
    ~ClickForm() { delete form; }
    // With all handlers in place, one round raises Total() by 4. OnShow is called directly instead
    // of showing the form, and tests also do this after clearing, so calling an unassigned event
    // must have no effect.
    void ClickAll() {
        for (TButton* b : buttons) b->Click();
        form->OnShow(form);
    }
    int Total() const { return clicks[0] + clicks[1] + clicks[2] + shown; }
};

// Every event of the tree, in the order the saved list keeps them.
std::vector<std::pair<TComponent*, UnicodeString>> EventsOf(TComponent* root) {
    // Builds the expected list without using CEvents, so the two can be checked against each
    // other.
    std::vector<std::pair<TComponent*, UnicodeString>> out;
    std::vector<TComponent*> order{root};
    // The vector grows inside the loop, so the size is read again on each pass, and an index is
    // used because insert can invalidate iterators.
    for (size_t i = 0; i < order.size(); ++i) {
        TComponent* c = order[i];
        std::vector<TComponent*> owned;
        for (int k = 0; k < c->ComponentCount(); ++k) owned.push_back(c->Components(k));
        // Owned components go directly behind their owner, which gives a depth-first order. For
        // ClickForm, the form is followed by Frame1, Panel1, Button3, Button1, Button2, Timer1 and
        // Plain.
        order.insert(order.begin() + static_cast<long>(i) + 1, owned.begin(), owned.end());
    }
    for (TComponent* c : order)
        for (const TPropInfo* p : GetPropList(c->ClassType()))
            if (p->Kind == tkMethod) out.push_back({c, p->Name});
    return out;
}

// Reads the live properties on each call, so counts taken before and after a clear can be
// compared.
int AssignedHandlers(TComponent* root) {
    int n = 0;
    for (const auto& [c, name] : EventsOf(root)) n += GetMethodProp(c, name).Assigned() ? 1 : 0;
    return n;
}

TEST(SavedEvents, TheSettingsDialogsHandlersAreSavedClearedAndRestored) {
    std::unique_ptr<TDLG_Settings> dialog(new TDLG_Settings(nullptr));
    CEvents events(dialog.get());
    auto expected = EventsOf(dialog.get());
    // The loop below indexes both lists with the same i, so a difference in size has to stop the
    // test here.
    ASSERT_EQ(events.getEvents().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events.getEvents()[i].mComponent, expected[i].first);
        EXPECT_EQ(events.getEvents()[i].mProperty->Name, expected[i].second);
    }
    EXPECT_EQ(events.getEvents().front().mComponent, dialog.get()) << "the form's own events first";
    // Taken before clearing, because it is the baseline for the count after restoring.
    int assigned = AssignedHandlers(dialog.get());
    EXPECT_GE(assigned, 10) << "the dialog wires its buttons, edits, pages and keys";
    TMethod ok = dialog->fcxBtn_OK->OnClick.ToMethod();
    ASSERT_TRUE(ok.Assigned());

    events.ClearMethodProp();
    EXPECT_EQ(AssignedHandlers(dialog.get()), 0);
    EXPECT_FALSE(dialog->fcxBtn_OK->OnClick);
    EXPECT_FALSE(dialog->OnKeyDown);
    events.SetMethodProp();
    EXPECT_EQ(AssignedHandlers(dialog.get()), assigned);
    EXPECT_TRUE(dialog->fcxBtn_OK->OnClick.ToMethod() == ok) << "the very handler, not a copy";
    // Events that had no handler are in the list too, so this also checks that they are still
    // empty after the restore.
    for (const CEvent& e : events.getEvents()) EXPECT_TRUE(GetMethodProp(e.mComponent, e.mProperty) == e.mMethod);
}

TEST(SavedEvents, ClickHandlersStopAndComeBack) {
    ClickForm f;
    CEvents events(f.form);
    // The copy is made before the clear and does the restoring later, which shows that it carries
    // the saved handlers itself.
    CEvents copy(events);
    events.ClearMethodProp();
    f.ClickAll();
    EXPECT_EQ(f.Total(), 0);
    copy.SetMethodProp();
    f.ClickAll();
    EXPECT_EQ(f.clicks[0], 1);
    EXPECT_EQ(f.clicks[1], 1);
    EXPECT_EQ(f.clicks[2], 1);
    EXPECT_EQ(f.shown, 1);
    // A component without events adds nothing; a timer adds its one event.
    int plainEvents = 0, timerEvents = 0;
    for (const CEvent& e : events.getEvents()) {
        plainEvents += e.mComponent == f.plain ? 1 : 0;
        timerEvents += e.mComponent == f.timer ? 1 : 0;
    }
    EXPECT_EQ(plainEvents, 0);
    EXPECT_EQ(timerEvents, 1);
    events.Clear();
    EXPECT_TRUE(events.getEvents().empty());
    // The button owns no components, so the new list holds just its own events, as many as its
    // class's method properties.
    events.SetEvents(f.buttons[0]);
    EXPECT_EQ(events.getEvents().size(), static_cast<size_t>(CPropList(f.buttons[0], tkMethods).GetCount()));
}

TEST(SavedEvents, TheGuardClearsAtEveryDepthForItsLifetime) {
    ClickForm f;
    {
        // The inner block sets the guard's lifetime: the constructor clears, and the destructor at
        // the closing brace restores.
        CClearEvents guard(f.form);
        EXPECT_EQ(AssignedHandlers(f.form), 0);
        f.ClickAll();
        EXPECT_EQ(f.Total(), 0);
        // What is assigned meanwhile is overwritten by the saved handler.
        f.buttons[1]->OnClick = [&f](TObject*) { f.clicks[1] += 100; };
    }
    f.ClickAll();
    EXPECT_EQ(f.clicks[0], 1);
    // If the handler assigned inside the block had survived, this would be 100.
    EXPECT_EQ(f.clicks[1], 1);
    EXPECT_EQ(f.clicks[2], 1);
    EXPECT_EQ(f.shown, 1);
}

TEST(SavedEvents, ClearingWithAndWithoutDescending) {
    ClickForm f;
    // Without descending, only the form's own events are cleared, so this round counts three
    // clicks and no show.
    ClearEvents(f.form, false);
    f.ClickAll();
    EXPECT_EQ(f.shown, 0);
    EXPECT_EQ(f.clicks[0] + f.clicks[1] + f.clicks[2], 3) << "the buttons keep theirs";
    // Starting at the frame reaches Button3 through the panel but leaves the form's direct buttons
    // alone. The next round takes clicks[0] to 2 while clicks[2] stays at 1.
    ClearEvents(f.frame, true);
    f.ClickAll();
    EXPECT_EQ(f.clicks[2], 1) << "the button in the frame's panel is cleared";
    EXPECT_EQ(f.clicks[0], 2);
    ClearEvents(f.form, true);
    EXPECT_EQ(AssignedHandlers(f.form), 0);
}

TEST(SavedEvents, HandlersGoToOtherComponents) {
    ClickForm f;
    TButton other(nullptr);
    // The event keeps the handler it read here, so it can be given to other components and put
    // back after a clear.
    CEvent click(f.buttons[0], GetPropInfo(f.buttons[0], u"OnClick"));
    click.SetMethodProp(&other);
    other.Click();
    EXPECT_EQ(f.clicks[0], 1);
    // Any component with an OnClick takes it; a plain component has none.
    TCheckBox box(nullptr);
    click.SetMethodProp(&box);
    box.Click();
    EXPECT_EQ(f.clicks[0], 2);
    TComponent none(nullptr);
    EXPECT_THROW(click.SetMethodProp(&none), EPropertyError);
    CEvent shown(f.form, GetPropInfo(f.form, u"OnShow"));
    // A button has no OnShow, so the form's handler finds no property to go to.
    EXPECT_THROW(shown.SetMethodProp(&other), EPropertyError);
    click.ClearMethodProp();
    f.buttons[0]->Click();
    EXPECT_EQ(f.clicks[0], 2);
    click.SetMethodProp();
    f.buttons[0]->Click();
    EXPECT_EQ(f.clicks[0], 3);

    CEvents all(f.buttons[1]);
    // Both are TButtons, so the saved events have matching properties. The click handler that came
    // from Button1 is replaced, and the click now counts for Button2.
    all.SetMethodProp(&other);
    other.Click();
    EXPECT_EQ(f.clicks[1], 1);
}

TEST(SavedEvents, CopyEventsGivesTheDestinationTheSourcesHandlers) {
    ClickForm source;
    // Both forms are owned by Application, and components of one owner may not share a name. The
    // differing names also show that the two roots need not match by name.
    ClickForm destination(u"OtherForm");
    // With the destination's own handlers gone, whatever runs after the copy must have come from
    // the source.
    ClearEvents(destination.form, true);
    delete destination.buttons[1];  // the source's Button2 has no counterpart
    // ClickAll would dereference this null pointer, so the destination's buttons are clicked one
    // at a time below.
    destination.buttons[1] = nullptr;
    CopyEvents(destination.form, source.form);
    destination.buttons[0]->Click();
    destination.buttons[2]->Click();
    destination.form->OnShow(destination.form);
    EXPECT_EQ(source.clicks[0], 1);
    EXPECT_EQ(source.clicks[2], 1) << "found through the frame and the panel by name";
    EXPECT_EQ(source.shown, 1);
    // The copied handlers still point to the source, so the clicks were counted there.
    EXPECT_EQ(destination.Total(), 0);
    EXPECT_TRUE(source.buttons[1]->OnClick) << "the source keeps its handlers";
}

TEST(SavedEvents, AGuardThatCannotClearPutsBackWhatItCleared) {
    ClickForm f;
    // Created last, it comes last among the form's components, so the other handlers are already
    // cleared when the guard fails on it. The form owns and frees it.
    new TLockedEvents(f.form);
    TMethod first = f.buttons[0]->OnClick.ToMethod();
    // An object whose constructor throws never has its destructor run, so the constructor itself
    // must put the handlers back before the exception leaves it.
    EXPECT_THROW(CClearEvents guard(f.form), EPropertyError);
    EXPECT_TRUE(f.buttons[0]->OnClick.ToMethod() == first);
    EXPECT_TRUE(f.form->OnShow);
    f.ClickAll();
    EXPECT_EQ(f.Total(), 4);
}

}  // namespace
