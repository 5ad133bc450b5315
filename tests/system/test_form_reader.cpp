// Forms read from their form resources: properties by name and path, components made through
// the designer method and the process-wide event, classes found by field type, registry and
// platform, events bound to published methods, and every error raised.
#include <gtest/gtest.h>

#include <vector>

#include "baselib/forms/Btl_mc_classutilities.h"
#include "baselib/system/PASO_CReader.h"
#include "baselib/system/Pasu_classtable.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace read_a {
// Two classes share the unqualified name TWidget, one per namespace. The base form is given this
// one and the derived form the other, so a lookup by that name shows which form's table answered.
class TWidget : public TPanel {
    ZENTA_CLASS(TWidget, TPanel)
public:
    explicit TWidget(TComponent* owner = nullptr) : TPanel(owner) {}
};
}  // namespace read_a
namespace read_b {
class TWidget : public TPanel {
    ZENTA_CLASS(TWidget, TPanel)
public:
    explicit TWidget(TComponent* owner = nullptr) : TPanel(owner) {}
};
}  // namespace read_b

namespace {

// A button class that is only the type of a published field: registered nowhere.
class TFieldButton : public TButton {
    ZENTA_CLASS(TFieldButton, TButton)
public:
    explicit TFieldButton(TComponent* owner = nullptr) : TButton(owner) {}
};

// A panel class known only to the library's component registry.
class TLibraryPanel : public TPanel {
    ZENTA_CLASS(TLibraryPanel, TPanel)
public:
    explicit TLibraryPanel(TComponent* owner = nullptr) : TPanel(owner) {}
};

// The resource binds the button's OnClick to OkClick by name, so clicks rises only if the reader
// resolved that name to the published method on this very form.
class TReadForm : public TForm {
    ZENTA_CLASS(TReadForm, TForm)
public:
    explicit TReadForm(TComponent* owner = nullptr) : TForm(owner) {}
    void OkClick(TObject*) { ++clicks; }
    int clicks = 0;
};

class TErrForm : public TForm {
    ZENTA_CLASS(TErrForm, TForm)
public:
    explicit TErrForm(TComponent* owner = nullptr) : TForm(owner) {}
};

// No resource is registered under this class name. That serves the missing-resource check as well
// as the field class lookups.
class TBaseForm : public TForm {
    ZENTA_CLASS(TBaseForm, TForm)
public:
    explicit TBaseForm(TComponent* owner = nullptr) : TForm(owner) {}
};
class TDerivedForm : public TBaseForm {
    ZENTA_CLASS(TDerivedForm, TBaseForm)
public:
    explicit TDerivedForm(TComponent* owner = nullptr) : TBaseForm(owner) {}
};

// Offers every creation to its designer method first; makes only the labels itself.
class TDesignedForm : public TForm {
    ZENTA_CLASS(TDesignedForm, TForm)
public:
    explicit TDesignedForm(TComponent* owner = nullptr) : TForm(owner) {}
    // The component argument is the answer: set, it ends the search for a maker; left alone, the
    // creation passes on to the event and then to the reader. The name is noted before the class
    // is tested, so declined classes appear in offered too. Tag 7 marks what was made here.
    void CreateComponentByDesigner(TReader*, TClass cls, TComponent*& component) {
        offered.push_back(cls->ClassName());
        if (cls == TLabel::StaticClass()) {
            component = new TLabel(this);
            component->SetTag(7);
        }
    }
    std::vector<UnicodeString> offered;
};

// The lambda runs once while the globals of the program are initialised, so every registration
// stands before the first test starts reading.
const bool kSetUp = [] {
    RegisterFieldClasses(TReadForm::StaticClass(), {TFieldButton::StaticClass()});
    RegisterFieldClasses(TBaseForm::StaticClass(), {read_a::TWidget::StaticClass()});
    RegisterFieldClasses(TDerivedForm::StaticClass(), {read_b::TWidget::StaticClass()});
    PublishMethod<TNotifyEvent>(u"OkClick", &TReadForm::OkClick);
    PublishMethod<TCreateComponentEvent>(u"CreateComponentByDesigner", &TDesignedForm::CreateComponentByDesigner);
    // TFieldButton, TLibraryPanel and TLabel are each registered by a different route: field
    // table, component registry, platform classes. Registering one of them by a second route would
    // let its test pass without proving the first.
    BTL::RegisterComponentClass(TLibraryPanel::StaticClass());
    RegisterClass(TLabel::StaticClass());
    // The resource carries the name of the form class. The doubled quote stands for one
    // apostrophe, giving "It's read". The lower case in tfieldbutton and okclick is deliberate, as
    // both names must be matched without case. Note is nested in Box so that parent and owner
    // differ.
    RegisterResource(MainInstance(), u"TReadForm", RT_RCDATA,
                     "object ReadForm: TReadForm\n"
                     "  Caption = 'It''s read'\n"
                     "  Width = 300\n"
                     "  Font.Color = clRed\n"
                     "  object Ok: tfieldbutton\n"
                     "    Caption = 'OK'\n"
                     "    Left = 8\n"
                     "    OnClick = okclick\n"
                     "  end\n"
                     "  object Box: TLibraryPanel\n"
                     "    Top = 40\n"
                     "    object Note: TLabel\n"
                     "      Caption = 'inside'\n"
                     "    end\n"
                     "  end\n"
                     "end\n");
    // The components carry no properties here, so a tag found after reading can only come from
    // whoever made the component.
    RegisterResource(MainInstance(), u"TDesignedForm", RT_RCDATA,
                     "object DesignedForm: TDesignedForm\n"
                     "  object Note: TLabel\n"
                     "  end\n"
                     "  object Box: TLibraryPanel\n"
                     "  end\n"
                     "end\n");
    return true;
}();

// A destructor does the clearing, so the process-wide handlers also go when an ASSERT leaves the
// test early. They capture locals of that test by reference and must not be called by a later one.
struct EventsCleared {
    ~EventsCleared() { PASO::CReader::ClearEvents(); }
};

TEST(FormReader, PropertiesPathsChildrenAndEventsComeFromTheResource) {
    TReadForm form;
    PASO::CReader reader(TReadForm::StaticClass());
    EXPECT_EQ(reader.ReadComponentRes(&form), &form);
    EXPECT_EQ(form.GetName(), u"ReadForm");
    EXPECT_EQ(form.GetCaption(), u"It's read");
    EXPECT_EQ(form.GetWidth(), 300);
    // Font.Color is a path: the reader has to step into the form's font object before it sets the
    // colour.
    EXPECT_EQ(form.GetFont()->GetColor(), clRed);

    // The cast gives null both when no component is called Ok and when one exists with another
    // class, so the one check covers name and type.
    auto* ok = dynamic_cast<TFieldButton*>(form.FindComponent(u"Ok"));
    ASSERT_NE(ok, nullptr) << "a field type is found though registered nowhere, without case";
    EXPECT_EQ(ok->GetCaption(), u"OK");
    EXPECT_EQ(ok->GetLeft(), 8);
    EXPECT_EQ(ok->GetParent(), &form);
    ok->Click();
    EXPECT_EQ(form.clicks, 1) << "the event is the form's published method";

    auto* box = dynamic_cast<TLibraryPanel*>(form.FindComponent(u"Box"));
    ASSERT_NE(box, nullptr) << "found through the library's registry";
    auto* note = dynamic_cast<TLabel*>(form.FindComponent(u"Note"));
    ASSERT_NE(note, nullptr) << "found among the platform's registered classes";
    // The parent follows the nesting in the resource, while the owner is the root form. That
    // ownership is why FindComponent on the form finds Note although it sits inside Box.
    EXPECT_EQ(note->GetParent(), box);
    EXPECT_EQ(note->GetOwner(), &form);
    EXPECT_FALSE(form.ComponentState().Contains(csLoading));
}

TEST(FormReader, TheDesignerMethodComesFirstThenTheProcessWideEvent) {
    EventsCleared cleared;
    std::vector<UnicodeString> askedByEvent;
    // The handler creates the panel without an owner, so finding Box through the form later shows
    // that the reader attached it. Tag 9 tells it from components made elsewhere.
    PASO::CReader::SetCreateComponentEvent([&](TReader*, TClass cls, TComponent*& c) {
        askedByEvent.push_back(cls->ClassName());
        c = new TLibraryPanel(nullptr);
        c->SetTag(9);
    });
    TObject* afterRead = nullptr;
    PASO::CReader::SetAfterReadEvent([&](TObject* o) { afterRead = o; });
    TDesignedForm form;
    PASO::CReader reader(TDesignedForm::StaticClass());
    reader.ReadComponentRes(&form);
    // The method is offered both classes in resource order. It makes the label and leaves the
    // panel, so the event is asked for TLibraryPanel alone.
    EXPECT_EQ(form.offered, (std::vector<UnicodeString>{u"TLabel", u"TLibraryPanel"}));
    EXPECT_EQ(askedByEvent, (std::vector<UnicodeString>{u"TLibraryPanel"})) << "only what the method left";
    EXPECT_EQ(form.FindComponent(u"Note")->GetTag(), 7);
    TComponent* box = form.FindComponent(u"Box");
    ASSERT_NE(box, nullptr) << "an event's component joins the root";
    EXPECT_EQ(box->GetTag(), 9);
    EXPECT_EQ(afterRead, &form);

    PASO::CReader::ClearEvents();
    // Reset first, otherwise the pointer left by the first reading would hide whether the cleared
    // event still fires.
    afterRead = nullptr;
    TDesignedForm again;
    PASO::CReader(TDesignedForm::StaticClass()).ReadComponentRes(&again);
    EXPECT_EQ(askedByEvent.size(), 1u);
    EXPECT_EQ(afterRead, nullptr);
    // With no event left and the panel declined by the method, Box falls to the reader itself and
    // keeps the default tag 0 instead of 9.
    EXPECT_EQ(again.FindComponent(u"Box")->GetTag(), 0) << "the reader made it";
}

TEST(FormReader, AReaderCanReadAgain) {
    // The reader is built for a class and gets the instance with each call. The second reading
    // must start from the beginning of the resource, not where the first one stopped.
    PASO::CReader reader(TReadForm::StaticClass());
    TReadForm first, second;
    reader.ReadComponentRes(&first);
    reader.ReadComponentRes(&second);
    EXPECT_EQ(second.GetCaption(), u"It's read");
}

TEST(FormReader, EveryReadingErrorReachesTheCaller) {
    // A case passes when the raised message contains part; classError says which of the two
    // exception types must carry it.
    struct Case {
        const char* name;
        const char* text;
        const char16_t* part;
        bool classError;
    };
    // Property errors name the full path, such as F.Colour. The last three texts are broken in
    // form: TErrEnd lacks its closing end, TErrQuote leaves a string open at the line break, and
    // TErrHead has no object line.
    const Case cases[] = {
        {"TErrProp", "object F: TErrForm\n  Colour = 3\nend\n", u"F.Colour", false},
        {"TErrValue", "object F: TErrForm\n  Width = wide\nend\n", u"F.Width", false},
        {"TErrClass", "object F: TErrForm\n  object X: TNoSuchClass\n  end\nend\n", u"TNoSuchClass", true},
        {"TErrMethod", "object F: TErrForm\n  OnClick = NoSuchMethod\nend\n", u"NoSuchMethod", false},
        {"TErrEnd", "object F: TErrForm\n  Width = 3\n", u"end", false},
        {"TErrQuote", "object F: TErrForm\n  Caption = 'open\nend\n", u"string", false},
        {"TErrHead", "Width = 3\n", u"format", false},
    };
    for (const auto& c : cases) {
        // Each round registers its text under the same resource name, so the loop relies on the
        // newest registration being the one read.
        RegisterResource(MainInstance(), u"TErrForm", RT_RCDATA, c.text);
        TErrForm form;
        PASO::CReader reader(TErrForm::StaticClass());
        try {
            reader.ReadComponentRes(&form);
            // This records a failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "nothing raised for " << c.name;
        } catch (const EClassNotFound& e) {
            EXPECT_TRUE(c.classError) << c.name;
            EXPECT_TRUE(e.Message.Contains(c.part)) << c.name << ": " << e.Message;
        } catch (const EReadError& e) {
            EXPECT_FALSE(c.classError) << c.name;
            EXPECT_TRUE(e.Message.Contains(c.part)) << c.name << ": " << e.Message;
        }
    }
    // The form passed in has a resource of its own under TReadForm. The error therefore shows that
    // the resource is looked up by the class given to the reader, not by the instance.
    TReadForm none;
    EXPECT_THROW(PASO::CReader(TBaseForm::StaticClass()).ReadComponentRes(&none), EResNotFound);
}

TEST(FieldClassTables, NearestClassFirstWithoutCaseThenTheRegisteredClasses) {
    // Both the derived and the base table hold a TWidget. The derived form's own table must be
    // searched first, or read_a's class would come back.
    EXPECT_EQ(Pasu_classtable::GetFieldClass(TDerivedForm::StaticClass(), u"TWidget"), read_b::TWidget::StaticClass());
    EXPECT_EQ(Pasu_classtable::GetFieldClass(TBaseForm::StaticClass(), u"twidget"), read_a::TWidget::StaticClass());
    // Neither form's table holds TLabel, so this answer comes from the last step, the classes
    // registered with the platform.
    EXPECT_EQ(Pasu_classtable::GetFieldClass(TDerivedForm::StaticClass(), u"TLabel"), TLabel::StaticClass());
    EXPECT_EQ(Pasu_classtable::GetFieldClass(TDerivedForm::StaticClass(), u"TFieldButton"), nullptr)
        << "another form's field class";
    ASSERT_NE(Pasu_classtable::GetFieldClassTable(TReadForm::StaticClass()), nullptr);
    EXPECT_EQ(Pasu_classtable::GetFieldClassTable(TReadForm::StaticClass())->Count, 1);
    // A class without registered field classes has no table at all, so callers get null rather
    // than a table with a count of 0.
    EXPECT_EQ(Pasu_classtable::GetFieldClassTable(TForm::StaticClass()), nullptr);
}

}  // namespace
