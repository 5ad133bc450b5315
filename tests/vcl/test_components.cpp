/*
 * Tests how components own, name and watch one another. The owner frees what was created with it,
 * while a parent frees the controls placed on it, and a component that dies first must leave both
 * lists. The tests build small trees on the heap, delete parts of them in a chosen order and read
 * the counts back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// Keeps the address of the component last reported as removed. The pointer may be compared
// afterwards but not followed, since that component is being destroyed.
class TWatcher : public TComponent {
    ZENTA_CLASS(TWatcher, TComponent)
public:
    explicit TWatcher(TComponent* owner = nullptr) : TComponent(owner) {}
    TComponent* removed = nullptr;

protected:
    void Notification(TComponent* c, TOperation op) override {
        if (op == opRemove) removed = c;
    }
};

TEST(Components, OwnerFreesWhatItOwnsAndFreedComponentsLeaveTheirOwner) {
    auto form = std::make_unique<TForm>(nullptr);
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    auto* b1 = new TButton(form.get());
    b1->SetParent(panel);
    auto* b2 = new TButton(form.get());
    b2->SetParent(panel);
    auto* loose = new TLabel(nullptr);  // owned by nobody, freed with its parent
    loose->SetParent(panel);
    EXPECT_EQ(form->ComponentCount(), 3);
    EXPECT_EQ(panel->ControlCount(), 3);
    delete b1;
    EXPECT_EQ(form->ComponentCount(), 2);
    EXPECT_EQ(panel->ControlCount(), 2);
    // The form held panel 0, b1 1 and b2 2; with b1 gone, b2 moves down from 2 to 1.
    EXPECT_EQ(b2->ComponentIndex(), 1);
    delete panel;  // takes b2 and the loose label with it
    EXPECT_EQ(form->ComponentCount(), 0);
    auto* timer = new TTimer(form.get());
    EXPECT_EQ(timer->GetOwner(), form.get());
    form.reset();  // the sanitizer reports anything left behind
}

TEST(Components, NamesAreIdentifiersAndUniqueInTheirOwner) {
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    auto* b = new TComponent(&owner);
    a->SetName(u"Button1");
    EXPECT_THROW(b->SetName(u"button1"), EComponentError);
    // A refused name leaves the old one in place, here still empty.
    EXPECT_EQ(b->GetName(), u"");
    for (const char16_t* bad : {u"1Button", u"Button 1", u"But-ton", u"Knöpfchen"})
        EXPECT_THROW(b->SetName(bad), EComponentError) << UnicodeString(bad);
    b->SetName(u"_Button2");
    EXPECT_EQ(owner.FindComponent(u"BUTTON1"), a);
    EXPECT_EQ(owner.FindComponent(u"_Button2"), b);
    b->SetName(u"");  // an empty name is allowed, and found never
    EXPECT_EQ(owner.FindComponent(u""), nullptr);
    // Moving a component to an owner that has its name already is refused.
    TComponent other(nullptr);
    // Owned by other throughout: the refused insertion must not detach it first, or nobody would
    // free it.
    auto* c = new TComponent(&other);
    c->SetName(u"Button1");
    EXPECT_THROW(owner.InsertComponent(c), EComponentError);
    EXPECT_EQ(c->GetOwner(), &other);
}

TEST(Components, FreeNotificationTellsWhoAsked) {
    TWatcher watcher(nullptr);
    auto* c = new TComponent(nullptr);
    c->FreeNotification(&watcher);
    delete c;
    EXPECT_EQ(watcher.removed, c);
    // The other way round: a watcher freed first is forgotten.
    auto* w2 = new TWatcher(nullptr);
    // Outlives w2, so its own destruction at the end of the test would notify a dangling pointer
    // if w2 were still on its list.
    TComponent kept(nullptr);
    kept.FreeNotification(w2);
    delete w2;
}

TEST(Components, MadeByClassReferenceWithAnOwner) {
    TComponent owner(nullptr);
    TComponent* made = TComponent::Create(TButton::StaticClass(), &owner);
    EXPECT_EQ(made->ClassName(), u"TButton");
    EXPECT_EQ(made->GetOwner(), &owner);
    EXPECT_THROW(TComponent::Create(TObject::StaticClass(), &owner), EInvalidCast);
    TForm* form = nullptr;
    Application->CreateForm(TForm::StaticClass(), form);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetOwner(), Application);
    // Application owns the form and outlives this test, so the form is deleted here.
    delete form;
}

TEST(Components, ClassesAnswerTheirAncestry) {
    TButton b(nullptr);
    EXPECT_TRUE(b.InheritsFrom(TWinControl::StaticClass()));
    EXPECT_TRUE(b.InheritsFrom(TButton::StaticClass()));
    EXPECT_FALSE(b.InheritsFrom(TLabel::StaticClass()));
    EXPECT_EQ(TForm::StaticClass()->ClassParent(), TCustomForm::StaticClass());
}

}  // namespace
