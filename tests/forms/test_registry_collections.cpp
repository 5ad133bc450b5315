/*
 * Exercises the class registry and the component collections: what a registered metaclass brings
 * in with it, how names are matched, and which components an owner tree yields under each way of
 * gathering. The registry tests register through free functions and read the shared registry back,
 * so they look for particular names there rather than for exact totals. The collection tests each
 * build the same small owner tree and compare the collections with its ownership order.
 */
#include <gtest/gtest.h>

#include <memory>

#include "baselib/forms/BTL_CU_Utilities.h"
#include "baselib/forms/BTL_ComponentList.h"
#include "baselib/forms/BTL_ComponentMap.h"
#include "baselib/forms/BTL_ComponentSet.h"
#include "baselib/forms/BTL_Components.h"
#include "baselib/forms/Btl_mc_classutilities.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// With TFormB below it this makes a chain of two steps under TForm: only TFormB is registered, and
// TFormA has to come in as its ancestor.
class TFormA : public TForm {
    ZENTA_CLASS(TFormA, TForm)
public:
    explicit TFormA(TComponent* owner = nullptr) : TForm(owner) {}
};
class TFormB : public TFormA {
    ZENTA_CLASS(TFormB, TFormA)
public:
    explicit TFormB(TComponent* owner = nullptr) : TFormA(owner) {}
};
class TFrameX : public TFrame {
    ZENTA_CLASS(TFrameX, TFrame)
public:
    explicit TFrameX(TComponent* owner = nullptr) : TFrame(owner) {}
};

TEST(ClassRegistry, FormClassesByModuleWithTheirAncestors) {
    BTL::RegisterFormClass(TFormB::StaticClass());
    // Registering the same class twice must leave one entry, which the count b checks below.
    // TForm, TButton and null are offered as well; none may raise, and TButton must not turn up
    // among the form classes of this module.
    BTL::RegisterFormClass(TFormB::StaticClass());
    BTL::RegisterFormClass(TForm::StaticClass());
    BTL::RegisterFormClass(TButton::StaticClass());
    BTL::RegisterFormClass(nullptr);
    TStringList modules;
    BTL::GetClassModules(&modules);
    ASSERT_GE(modules.Count(), 1);
    // The name of the test's own module is not known in advance, so each module is searched for
    // TFormB.
    UnicodeString module;
    for (int i = 0; i < modules.Count(); ++i) {
        TStringList classes;
        BTL::GetClasses(modules[i], &classes);
        if (classes.IndexOf(u"TFormB") >= 0) module = modules[i];
    }
    ASSERT_FALSE(module.IsEmpty());
    // The module name is matched without regard to case, the class name exactly: the upper-cased
    // module still finds TFormB, while tformb finds nothing.
    EXPECT_EQ(BTL::FindClass(module.UpperCase(), u"TFormB"), TFormB::StaticClass());
    EXPECT_EQ(BTL::FindClass(module, u"TFormA"), TFormA::StaticClass());
    EXPECT_EQ(BTL::FindClass(module, u"tformb"), nullptr);
    EXPECT_EQ(BTL::FindClass(module, u"TButton"), nullptr);
    TStringList classes;
    BTL::GetClasses(module, &classes);
    int b = 0;
    for (int i = 0; i < classes.Count(); ++i) b += classes[i] == u"TFormB";
    EXPECT_EQ(b, 1);
    // The list still holds the classes of the module here, so a count of 0 shows that GetClasses
    // empties its target even for an unknown module.
    BTL::GetClasses(u"nowhere.so", &classes);
    EXPECT_EQ(classes.Count(), 0);
    // Given a class instead of a module, the list runs from that class upwards and ends before
    // TForm, hence two lines. ClassOfLine leads from a line back to its metaclass.
    BTL::GetClasses(TFormB::StaticClass(), &classes);
    ASSERT_EQ(classes.Count(), 2);
    EXPECT_EQ(classes[0], u"TFormB");
    EXPECT_EQ(classes[1], u"TFormA");
    EXPECT_EQ(BTL::ClassOfLine(&classes, 1), TFormA::StaticClass());
}

TEST(ClassRegistry, ComponentClassesByExactName) {
    BTL::RegisterComponentClass(TButton::StaticClass());
    EXPECT_EQ(BTL::GetComponentClass(u"TButton"), TButton::StaticClass());
    EXPECT_EQ(BTL::GetComponentClass(u"tbutton"), nullptr);
    BTL::CClasses classes;
    // A different metaclass object that carries the same name. After both calls of Add the check
    // refuses the first and accepts this one, so the later entry under a name counts, and identity
    // is compared, not just the name.
    static const TMetaClass other("TButton", TObject::StaticClass(), nullptr);
    classes.Add(TButton::StaticClass(), false);
    classes.Add(&other, false);
    EXPECT_FALSE(classes.CheckClass(TButton::StaticClass()));
    EXPECT_TRUE(classes.CheckClass(&other));
    EXPECT_TRUE(classes.CheckClass(nullptr));
    EXPECT_TRUE(BTL::InheritsFrom(TButton::StaticClass(), u"TObject"));
    EXPECT_TRUE(BTL::InheritsFrom(TButton::StaticClass(), u"TWinControl"));
    EXPECT_FALSE(BTL::InheritsFrom(TButton::StaticClass(), u"twincontrol"));
    EXPECT_FALSE(BTL::InheritsFrom(static_cast<TClass>(nullptr), u"TObject"));
}

TEST(ClassRegistry, FramesEnterTheirPlatformAncestors) {
    // Only the frame class is registered, yet its whole chain up to TObject must be listed, unlike
    // the list of the form class above, which ends at TFormA.
    BTL::RegisterFrameClass(TFrameX::StaticClass());
    TStringList all;
    BTL::GetClasses(&all);
    for (const char16_t* name : {u"TFrameX", u"TFrame", u"TWinControl", u"TComponent", u"TObject"})
        EXPECT_GE(all.IndexOf(name), 0) << UnicodeString(name);
}

// The owner tree of the collection tests: Form1 owns Frame1 and Timer1, Frame1 owns Button1 and
// Button2, Timer1 owns another Button1. The repeated name tells paths from bare names. Only the
// form is held by a smart pointer; the others belong to their owners and go with them, so the raw
// pointers must not be deleted separately.
struct FormWithFrame {
    std::unique_ptr<TForm> form{new TForm(nullptr)};
    TFrame* frame;
    TButton* b1;
    TButton* b2;
    TTimer* timer;
    TButton* underTimer;
    FormWithFrame() {
        form->SetName(u"Form1");
        frame = new TFrame(form.get());
        frame->SetName(u"Frame1");
        b1 = new TButton(frame);
        b1->SetName(u"Button1");
        b2 = new TButton(frame);
        b2->SetName(u"Button2");
        timer = new TTimer(form.get());
        timer->SetName(u"Timer1");
        underTimer = new TButton(timer);
        underTimer->SetName(u"Button1");
    }
};

TEST(ComponentCollections, GatherByOwnershipAndClass) {
    FormWithFrame f;
    BTL::CComponentList level(f.form.get());
    // Without a class only the form's direct components are taken; with one the walk covers the
    // levels below too, so the button under the timer is found.
    ASSERT_EQ(level.getComponentCount(), 2);
    EXPECT_EQ(level.getComponent(0), f.frame);
    BTL::CComponentList buttons(f.form.get(), TButton::StaticClass());
    ASSERT_EQ(buttons.getComponentCount(), 3);
    EXPECT_EQ(buttons.getComponent(0), f.b1);
    EXPECT_EQ(buttons.getComponent(2), f.underTimer);

    BTL::CComponents all(f.form.get());
    // Depth first, each owner before what it owns: Frame1, Button1, Button2, Timer1, Button1. That
    // puts b1 at 1 and the timer at 3.
    ASSERT_EQ(all.getComponentCount(), 5);
    EXPECT_EQ(all.getComponent(1), f.b1);
    EXPECT_EQ(all.getComponent(3), f.timer);
    // The class chooses where the walk descends: into the frame, not into the timer.
    BTL::CComponents windowed(f.form.get(), TWinControl::StaticClass());
    // The timer itself is still listed, last at index 3; just its button is missing, so five
    // become four.
    ASSERT_EQ(windowed.getComponentCount(), 4);
    EXPECT_EQ(windowed.getComponent(3), f.timer);
    BTL::CComponents withOwner(f.form.get(), true);
    EXPECT_EQ(withOwner.getComponent(0), f.form.get());
    // The owner stands first and adds one to the five; SynchronizeWithOwner gathers again without
    // it.
    EXPECT_EQ(withOwner.getComponentCount(), 6);
    withOwner.SynchronizeWithOwner();
    EXPECT_EQ(withOwner.getComponentCount(), 5);
    BTL::CComponents onlyButtons(all, TButton::StaticClass());
    EXPECT_EQ(onlyButtons.getComponentCount(), 3);
    EXPECT_TRUE(BTL::InheritsFrom(f.b1, TWinControl::StaticClass()));
    EXPECT_FALSE(BTL::InheritsFrom(f.b1, TLabel::StaticClass()));
}

TEST(ComponentCollections, MapsBySameNamesAndPathsAndSets) {
    FormWithFrame f;
    // With true the key is the path of names, so the two components called Button1 keep separate
    // entries.
    BTL::CComponentMap paths(f.form.get(), true);
    EXPECT_EQ(paths.Find(u"Form1.Frame1.Button1"), nullptr);  // the outermost owner is not named
    EXPECT_EQ(paths.Find(u"Frame1.Button1"), f.b1);
    EXPECT_EQ(paths.Find(u"Timer1.Button1"), f.underTimer);
    BTL::CComponentMap names(f.form.get(), false);
    EXPECT_EQ(names.Find(u"Button1"), f.underTimer);  // the later one replaces the earlier
    EXPECT_EQ(BTL::GetNamePath(f.b2), u"Frame1.Button2");
    EXPECT_EQ(BTL::GetNamePath(f.form.get()), u"Form1");
    f.frame->SetName(u"");
    EXPECT_EQ(BTL::GetNamePath(f.frame), u"");
    BTL::CComponentSet set(f.form.get());
    // Adding the same direct components again leaves two, and the button inside the frame is not
    // reached.
    set.AddComponents(f.form.get());
    EXPECT_EQ(set.Count(), 2u);
    EXPECT_TRUE(set.Contains(f.timer));
    EXPECT_FALSE(set.Contains(f.b1));
}

TEST(ComponentCollections, DeletingTheListedComponentsFreesEachOnce) {
    FormWithFrame f;
    // Built from the list of two direct components, this one also takes in what they own, five in
    // all. Deleting the frame frees its buttons as well, so DeleteComponents must not go on to
    // delete those entries a second time.
    BTL::CComponentList list(BTL::CComponentList(f.form.get()), TComponent::StaticClass());
    EXPECT_EQ(list.getComponentCount(), 5);
    list.DeleteComponents();
    EXPECT_EQ(list.getComponentCount(), 0);
    EXPECT_EQ(f.form->ComponentCount(), 0);
}

}  // namespace
