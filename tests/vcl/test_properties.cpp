/*
 * Checks that properties of VCL objects can be read and written by name, as text or through typed
 * calls, and that bad requests raise EPropertyError. The tests that touch live objects build their
 * own small form of nested controls, so nothing carries over between them. Values are set through
 * the property functions and then compared with what those functions or the objects' own getters
 * return. The metadata test works on classes alone and needs no form.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TypInfo.h"

namespace {

// The form owns the controls and frees them, so the raw pointers stay valid as long as this object
// lives. Ownership and parentage differ: the panel sits on the form, while button, edit and label
// sit on the panel, which is the chain the inherited font follows.
struct Form {
    std::unique_ptr<TForm> form{new TForm(nullptr)};
    TPanel* panel;
    TButton* ok;
    TEdit* edit;
    TLabel* label;
    Form() {
        form->SetName(u"Form1");
        panel = new TPanel(form.get());
        panel->SetName(u"Panel1");
        panel->SetParent(form.get());
        ok = new TButton(form.get());
        ok->SetName(u"OkButton");
        ok->SetParent(panel);
        edit = new TEdit(form.get());
        edit->SetName(u"Edit1");
        edit->SetParent(panel);
        label = new TLabel(form.get());
        label->SetName(u"Label1");
        label->SetParent(panel);
    }
};

TEST(Properties, ReadAndWrittenByNameAndPathAsText) {
    Form f;
    // The text read back may differ from the text written: "true" returns as "True", and "[akLeft,
    // akRight]" loses its space. The cases run in order on one form, so the second Font.Color
    // replaces the first; a colour with a known name reads as that name, another one as
    // hexadecimal.
    struct Case {
        TObject* obj;
        const char16_t* path;
        const char16_t* value;
        const char16_t* readBack;
    };
    const Case cases[] = {
        {f.ok, u"Caption", u"Weiter", u"Weiter"},
        {f.ok, u"Left", u"42", u"42"},
        {f.ok, u"ModalResult", u"6", u"6"},
        {f.ok, u"Default", u"true", u"True"},
        {f.ok, u"Align", u"alBottom", u"alBottom"},
        {f.ok, u"Anchors", u"[akLeft, akRight]", u"[akLeft,akRight]"},
        {f.ok, u"Font.Color", u"clRed", u"clRed"},
        {f.ok, u"Font.Color", u"$00123456", u"$00123456"},
        {f.ok, u"font.style", u"[fsBold]", u"[fsBold]"},
        {f.edit, u"Text", u"abc", u"abc"},
        {f.panel, u"BevelOuter", u"bvNone", u"bvNone"},
        {f.form.get(), u"BorderStyle", u"bsDialog", u"bsDialog"},
        {f.form.get(), u"ActiveControl", u"", u""},
    };
    for (const auto& c : cases) {
        // An empty value means the property is only read, so ActiveControl is seen in its
        // untouched state, where no control gives an empty text.
        if (c.value[0]) SetPropValue(c.obj, c.path, c.value);
        EXPECT_EQ(GetPropValue(c.obj, c.path), UnicodeString(c.readBack)) << UnicodeString(c.path);
    }
    // The typed getters show that the text reached the objects themselves and was not merely
    // echoed by the property functions.
    EXPECT_EQ(f.ok->GetFont()->GetStyle(), TFontStyles{fsBold});
    EXPECT_TRUE(f.ok->GetDefault());
    EXPECT_EQ(f.ok->GetAnchors(), (TAnchors{akLeft, akRight}));
}

TEST(Properties, ReportKindTypeNameAndIdentifiers) {
    const TPropInfo* align = GetPropInfo(TButton::StaticClass(), u"align");
    ASSERT_NE(align, nullptr);
    EXPECT_EQ(align->Kind, tkEnumeration);
    EXPECT_EQ(align->TypeName, u"TAlign");
    EXPECT_EQ(GetEnumName(*align->Enum, alClient), u"alClient");
    // Identifiers are found whatever their case, and an unknown one gives -1 instead of raising.
    EXPECT_EQ(GetEnumValue(*align->Enum, u"ALTOP"), alTop);
    EXPECT_EQ(GetEnumValue(*align->Enum, u"alNowhere"), -1);
    const TPropInfo* font = GetPropInfo(TButton::StaticClass(), u"Font");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Kind, tkClass);
    EXPECT_EQ(font->PropClass, TFont::StaticClass());
    EXPECT_EQ(PropType(nullptr, u"Font"), tkUnknown);
    EXPECT_EQ(GetPropInfo(TButton::StaticClass(), u"OnClick")->Kind, tkMethod);
    EXPECT_EQ(GetPropInfo(TButton::StaticClass(), u"Color")->TypeName, u"TColor");

    // Inherited properties come first and each name once.
    auto list = GetPropList(TButton::StaticClass());
    // Stops the test here on a short list, because the next line reads the first element.
    ASSERT_GE(list.size(), 5u);
    EXPECT_EQ(list[0]->Name, u"Name");
    int captions = 0;
    for (auto* p : list) captions += p->Name == u"Caption";
    EXPECT_EQ(captions, 1);
    // Asking for the metadata of a property the class lacks gives null; only reading or writing
    // its value raises.
    EXPECT_EQ(GetPropInfo(TTimer::StaticClass(), u"Left"), nullptr);
}

TEST(Properties, BadNamesValuesAndKindsRaise) {
    Form f;
    EXPECT_THROW(GetPropValue(f.ok, u"Colour"), EPropertyError);
    EXPECT_THROW(SetPropValue(f.ok, u"Align", u"alSideways"), EPropertyError);
    EXPECT_THROW(SetPropValue(f.ok, u"Left", u"12px"), EPropertyError);
    // All digits, yet beyond the range of a 32-bit integer, so the number must be refused and not
    // cut.
    EXPECT_THROW(SetPropValue(f.ok, u"Left", u"99999999999"), EPropertyError);
    EXPECT_THROW(SetPropValue(f.ok, u"Anchors", u"[akLeft,akMiddle]"), EPropertyError);
    // Caption is a string, so a path cannot lead on through it.
    EXPECT_THROW(SetPropValue(f.ok, u"Caption.Color", u"1"), EPropertyError);
    // The typed setters check the property's kind: "1" would do as text for Left, but Left is no
    // string property.
    EXPECT_THROW(SetStrProp(f.ok, u"Left", u"1"), EPropertyError);
    EXPECT_THROW(SetOrdProp(f.ok, u"Align", 99), EPropertyError);
    EXPECT_THROW(SetObjectProp(f.form.get(), u"ActiveControl", f.label), EPropertyError);  // a label is no windowed control
    // Neither the unknown identifier nor the ordinal 99 left a trace in Align.
    EXPECT_EQ(f.ok->GetAlign(), alNone);
}

TEST(Properties, ClassPropertiesAreObjectsAndNamed) {
    Form f;
    SetObjectProp(f.form.get(), u"ActiveControl", f.edit);
    EXPECT_EQ(f.form->GetActiveControl(), f.edit);
    // As text, a reference to a component is that component's Name.
    EXPECT_EQ(GetPropValue(f.form.get(), u"ActiveControl"), u"Edit1");
    EXPECT_EQ(GetObjectProp(f.ok, u"Font"), f.ok->GetFont());
    // The object handed out is the button's own font, so a change made through it shows on the
    // button at once.
    SetOrdProp(GetObjectProp(f.ok, u"Font"), u"Height", -20);
    EXPECT_EQ(f.ok->GetFont()->GetHeight(), -20);
}

TEST(Properties, EventsAreHandlersThatCanBeReadClearedAndRestored) {
    Form f;
    int clicks = 0;
    f.ok->OnClick = TNotifyEvent([&](TObject* sender) {
        EXPECT_EQ(sender, f.ok);
        ++clicks;
    });
    TMethod saved = GetMethodProp(f.ok, u"OnClick");
    EXPECT_TRUE(saved.Assigned());
    EXPECT_EQ(GetPropValue(f.ok, u"OnClick"), u"(handler)");
    // An empty TMethod clears the event. The handler has to be saved before this, as the property
    // then holds nothing to restore.
    SetMethodProp(f.ok, u"OnClick", TMethod{});
    f.ok->Click();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(GetPropValue(f.ok, u"OnClick"), u"");
    SetMethodProp(f.ok, u"OnClick", saved);
    f.ok->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(GetMethodProp(f.ok, u"OnClick"), saved);
    // A handler of another event type does not fit.
    f.form->OnClose = TCloseEvent([](TObject*, TCloseAction&) {});
    // Reading OnClose is fine; it is the assignment to OnClick that raises, since the two handlers
    // take different parameters.
    EXPECT_THROW(SetMethodProp(f.ok, u"OnClick", GetMethodProp(f.form.get(), u"OnClose")), EPropertyError);
}

TEST(Properties, ChangingAFontByPathReachesChildrenThatUseTheParentFont) {
    Form f;
    SetPropValue(f.panel, u"Font.Name", u"Arial");
    EXPECT_EQ(f.label->GetFont()->GetName(), u"Arial");
    SetPropValue(f.label, u"Font.Name", u"Courier");  // the label now has its own font
    EXPECT_FALSE(f.label->GetParentFont());
    // The second change separates the two children: the edit still follows the panel, the label
    // keeps Courier.
    SetPropValue(f.panel, u"Font.Name", u"Tahoma");
    EXPECT_EQ(f.label->GetFont()->GetName(), u"Courier");
    EXPECT_EQ(f.edit->GetFont()->GetName(), u"Tahoma");
}

}  // namespace
