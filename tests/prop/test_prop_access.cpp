// Published properties as the texts and variants that the property documents store, by name and
// by path, on the stand-in's forms and controls and on a component with every kind of property.
#include <gtest/gtest.h>

#include <memory>

#include "PropSample.h"
#include "baselib/system/PROP_CPropList.h"
#include "baselib/system/PROP_Filter.h"
#include "baselib/system/PROP_Typinfo.h"
#include "baselib/system/PROP_Utilities.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace {

using namespace PROP;

// The decimal comma of the default regional settings, whatever a test before changed.
class PropAccess : public ::testing::Test {
protected:
    // The whole record is saved before two of its fields change. Both separators are set together,
    // so the comma can't end up as decimal and thousands mark at once.
    void SetUp() override {
        saved_ = GetFormatSettings();
        TFormatSettings f = saved_;
        f.DecimalSeparator = u',';
        f.ThousandSeparator = u'.';
        SetFormatSettings(f);
    }
    // GoogleTest calls this even after a failed ASSERT, so a separator changed in the middle of a
    // test doesn't reach the next one.
    void TearDown() override { SetFormatSettings(saved_); }
    TFormatSettings saved_;
};

// A form as the application owns it: a panel with a button, an edit, a combo box and a memo, and
// a frame with a label.
struct SampleForm {
    // Members are initialised in the order they are declared, so form has to come before
    // everything it owns and frame before info. Owner and parent differ here: the button, edit and
    // combo box are owned by the form but sit in the panel, while the label is owned by the frame.
    TForm* form = new TForm(Application);
    TPanel* panel = new TPanel(form);
    TButton* ok = new TButton(form);
    TEdit* edit = new TEdit(form);
    TComboBox* combo = new TComboBox(form);
    TMemo* memo = new TMemo(form);
    TFrame* frame = new TFrame(form);
    TLabel* info = new TLabel(frame);
    SampleForm() {
        form->SetName(u"FormMain");
        panel->SetName(u"Panel1");
        panel->SetParent(form);
        ok->SetName(u"OkButton");
        ok->SetParent(panel);
        edit->SetName(u"Edit1");
        edit->SetParent(panel);
        combo->SetName(u"Combo1");
        combo->SetParent(panel);
        memo->SetName(u"Memo1");
        memo->SetParent(form);
        frame->SetName(u"InfoFrame");
        frame->SetParent(form);
        info->SetName(u"InfoLabel");
        info->SetParent(frame);
    }
    // Owners free their components, so deleting the form also frees the controls and the frame,
    // and the frame its label.
    ~SampleForm() { delete form; }
};

TEST_F(PropAccess, EveryKindReadsAsItsTextAndVariant) {
    TSample s;
    TSample other;
    // The name is set so that the Next row can show that it isn't used: the text with names is the
    // class, TSample.
    other.SetName(u"Other");
    s.count = -42;
    s.initial = 'Q';
    s.wide = u'\u00e9';
    s.shade = shDark;
    s.flag = true;
    s.ratio = 0.1f;
    // A third, as double and as long double, and two thirds as Comp show that the digits depend on
    // the property's type: 15 for Length, 18 for Precise, 17 for Whole. Precise ends in 315 and
    // not 333, because the value passes through a double on its way to text.
    s.length = 1.0 / 3;
    s.precise = 1.0L / 3;
    s.whole = 2.0 / 3;
    s.price = Currency(12.5);
    s.code = AnsiString("K-1");
    s.title = u"Gr\u00fc\u00dfe";
    s.anchors = TAnchors{akLeft, akTop};
    s.lines->Add(u"a");
    s.lines->Add(u"b c");
    // next isn't owned: the destructor of TSample deletes lines, font and columns only, so an
    // object on the stack may be linked here.
    s.next = &other;
    s.OnPing = [](TObject*) {};
    s.extra = Variant(7.25);
    s.big = 5000000000;
    struct Case {
        const char16_t* name;
        int kind;  // the platform's kind number
        const char16_t* text;
        const char16_t* textWithNames;
        System::TVarType variant;
    };
    // An empty text doesn't mean that the property is missing: Anchors, Wide and Big hold values
    // but have no text form. Extra has no text either, yet its variant comes through with the type
    // it holds, here varDouble.
    const Case cases[] = {
        {u"Count", 1, u"-42", u"-42", System::varInteger},
        {u"Initial", 2, u"Q", u"Q", System::varShortInt},
        {u"Shade", 3, u"shDark", u"shDark", System::varInteger},
        {u"Flag", 3, u"True", u"True", System::varInteger},
        {u"Ratio", 4, u"0,1", u"0,1", System::varDouble},
        {u"Length", 4, u"0,333333333333333", u"0,333333333333333", System::varDouble},
        {u"Precise", 4, u"0,333333333333333315", u"0,333333333333333315", System::varDouble},
        {u"Whole", 4, u"0,66666666666666663", u"0,66666666666666663", System::varDouble},
        {u"Price", 4, u"12,5", u"12,5", System::varDouble},
        {u"Code", 10, u"K-1", u"K-1", System::varUString},
        {u"Title", 18, u"Gr\u00fc\u00dfe", u"Gr\u00fc\u00dfe", System::varUString},
        {u"Anchors", 6, u"", u"", System::varNull},
        {u"Lines", 7, u"[a,\"b c\"]", u"[a,\"b c\"]", System::varNull},
        {u"Font", 7, u"", u"TFont", System::varNull},
        {u"Next", 7, u"", u"TSample", System::varNull},
        {u"OnPing", 8, u"", u"OnPing", System::varNull},
        {u"Wide", 9, u"", u"", System::varNull},
        {u"Extra", 12, u"", u"", System::varDouble},
        {u"Big", 16, u"", u"", System::varNull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(UnicodeString(c.name).ToUtf8());
        EXPECT_TRUE(HasProp(&s, c.name));
        EXPECT_EQ(static_cast<int>(GetPropTypeKind(&s, c.name)), c.kind);
        // This has to be an ASSERT, since the next line dereferences the pointer.
        ASSERT_NE(GetPropType(&s, c.name), nullptr);
        EXPECT_EQ(static_cast<int>(GetPropType(&s, c.name)->Kind), c.kind);
        EXPECT_EQ(GetPropValueAsString(&s, c.name, false), UnicodeString(c.text));
        EXPECT_EQ(GetPropValueAsString(&s, c.name, true), UnicodeString(c.textWithNames));
        // Access through the property entry has to give the same text as access by name.
        EXPECT_EQ(GetPropValueAsString(&s, GetPropInfo(&s, c.name), false), UnicodeString(c.text));
        EXPECT_EQ(System::VarType(GetPropValueAsVariant(&s, c.name)), c.variant);
    }
    EXPECT_EQ(GetPropValueAsVariant(&s, u"Count").AsInt(), -42);
    // Characters, booleans and enumerations arrive as their ordinal numbers: 'Q' as its code, True
    // as 1, shDark as 1 because it is the second of its values.
    EXPECT_EQ(GetPropValueAsVariant(&s, u"Initial").AsInt(), 'Q');
    EXPECT_EQ(GetPropValueAsVariant(&s, u"Flag").AsInt(), 1);
    EXPECT_EQ(GetPropValueAsVariant(&s, u"Shade").AsInt(), 1);
    EXPECT_DOUBLE_EQ(GetPropValueAsVariant(&s, u"Length").AsDouble(), 1.0 / 3);
    EXPECT_EQ(GetPropValueAsVariant(&s, u"Title").AsString(), u"Gr\u00fc\u00dfe");
    EXPECT_DOUBLE_EQ(GetPropValueAsVariant(&s, u"Extra").AsDouble(), 7.25);
}

TEST_F(PropAccess, EveryKindIsSetFromItsText) {
    TSample s;
    // Values other than the defaults are put in first, so that a property left alone can be told
    // from one that was reset.
    s.big = 9;
    s.anchors = TAnchors{akRight};
    s.OnPing = [](TObject*) {};
    // The handler is kept in its comparable form, to show later that the empty text didn't clear
    // or replace it.
    TMethod handler = s.OnPing.ToMethod();
    SetPropValueFromString(&s, u"Count", u"17");
    // Just the first character counts, so "Zebra" stores 'Z'.
    SetPropValueFromString(&s, u"Initial", u"Zebra");
    SetPropValueFromString(&s, u"Shade", u"shDusk");
    SetPropValueFromString(&s, u"Flag", u"True");
    SetPropValueFromString(&s, u"Ratio", u"0,25");
    SetPropValueFromString(&s, u"Length", u"-1,5E3");
    SetPropValueFromString(&s, u"Price", u"3,75");
    SetPropValueFromString(&s, u"Code", u"AB");
    // Blanks at both ends belong to the value and aren't trimmed.
    SetPropValueFromString(&s, u"Title", u"  with blanks ");
    SetPropValueFromString(&s, u"Anchors", u"[akLeft]");
    // "TFont" is what reading with names gives for this property. Writing it back has to leave the
    // font object in place.
    SetPropValueFromString(&s, u"Font", u"TFont");
    SetPropValueFromString(&s, u"OnPing", u"");
    SetPropValueFromString(&s, u"Wide", u"x");
    SetPropValueFromString(&s, u"Big", u"12");
    EXPECT_EQ(s.count, 17);
    EXPECT_EQ(s.initial, 'Z');
    EXPECT_EQ(s.shade, shDusk);
    EXPECT_TRUE(s.flag);
    EXPECT_FLOAT_EQ(s.ratio, 0.25f);
    EXPECT_DOUBLE_EQ(s.length, -1500);
    EXPECT_EQ(s.price, Currency(3.75));
    EXPECT_EQ(s.code, AnsiString("AB"));
    EXPECT_EQ(s.title, u"  with blanks ");
    // Sets, wide characters, 64-bit integers and events are not set from text; a class property
    // other than a string list is left alone.
    EXPECT_EQ(s.anchors, TAnchors{akRight});
    EXPECT_EQ(s.wide, u'w');
    EXPECT_EQ(s.big, 9);
    EXPECT_TRUE(s.OnPing.ToMethod() == handler);
    ASSERT_NE(s.font, nullptr);
}

TEST_F(PropAccess, TextThatIsNoNumberRaisesAndUnknownIdentifiersChangeNothing) {
    TSample s;
    s.count = 3;
    s.length = 2;
    s.shade = shDark;
    s.initial = 'k';
    // The conversion raises before anything is assigned, so count and length keep the values given
    // above.
    EXPECT_THROW(SetPropValueFromString(&s, u"Count", u"three"), EConvertError);
    EXPECT_THROW(SetPropValueFromString(&s, u"Length", u"x"), EConvertError);
    // The decimal separator is the user's: a point does not read with the decimal comma.
    EXPECT_THROW(SetPropValueFromString(&s, u"Length", u"2.5"), EConvertError);
    EXPECT_EQ(s.count, 3);
    EXPECT_EQ(s.length, 2);
    // Unlike a bad number, an unknown enumeration identifier is passed over without an exception,
    // and so is an empty text for a character.
    SetPropValueFromString(&s, u"Shade", u"shNowhere");
    EXPECT_EQ(s.shade, shDark);
    SetPropValueFromString(&s, u"Initial", u"");
    EXPECT_EQ(s.initial, 'k');
    // The separator is looked up at each call, not remembered: the same "2.5" that raised a few
    // lines above now reads as 2.5. The fixture puts the comma back afterwards.
    SetDecimalSeparatorSetting(u'.');
    SetPropValueFromString(&s, u"Length", u"2.5");
    EXPECT_EQ(s.length, 2.5);
    EXPECT_EQ(GetPropValueAsString(&s, u"Length", false), u"2.5");
}

TEST_F(PropAccess, CharactersRoundTripThroughTheCodePage) {
    TSample s;
    // The property is a single byte, so each text goes from UTF-16 to the code page and back. "~"
    // comes last because the check after the loop relies on it.
    for (const char16_t* text : {u"\u00e4", u"\u20ac", u"~"}) {
        SetPropValueFromString(&s, u"Initial", text);
        EXPECT_EQ(GetPropValueAsString(&s, u"Initial", false), UnicodeString(text)) << UnicodeString(text).ToUtf8();
    }
    EXPECT_EQ(static_cast<unsigned char>(s.initial), '~');
    SetPropValueFromString(&s, u"Initial", u"\u20ac");
    // A plain char may be signed, in which case 0x80 would compare as -128. The cast avoids that.
    EXPECT_EQ(static_cast<unsigned char>(s.initial), 0x80) << "the euro sign of code page 1252";
}

TEST_F(PropAccess, ColoursAndCursorsByIdentifierOrNumber) {
    SampleForm f;
    struct Case {
        const char16_t* path;
        const char16_t* text;
        const char16_t* readBack;
        int value;
    };
    // Identifiers are found without regard to case and read back in their proper spelling. A
    // number with a known identifier reads back as that identifier: 255 is 0x0000FF, red in the
    // lowest byte, so clRed. A number without one stays decimal: $00123456 gives 1193046.
    const Case cases[] = {
        {u"Color", u"clRed", u"clRed", clRed},
        {u"Color", u"clbtnface", u"clBtnFace", clBtnFace},
        {u"Color", u"1193046", u"1193046", 0x123456},
        {u"Color", u"$00123456", u"1193046", 0x123456},
        {u"Cursor", u"crHourGlass", u"crHourGlass", crHourGlass},
        {u"Cursor", u"-11", u"crHourGlass", crHourGlass},
        {u"Cursor", u"7", u"7", 7},
        {u"Font.Color", u"clBlue", u"clBlue", clBlue},
        {u"Font.Color", u"255", u"clRed", clRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(UnicodeString(c.path).ToUtf8() + " " + UnicodeString(c.text).ToUtf8());
        SetPropPathValueFromString(f.ok, c.path, c.text);
        EXPECT_EQ(GetPropPathValueAsString(f.ok, c.path, false), UnicodeString(c.readBack));
        // The value is also read through the control's own getters, so a mistake made alike in
        // writing and reading text can't hide. The paths are wrapped in UnicodeString because
        // comparing the raw pointers would compare addresses.
        int now = UnicodeString(c.path) == u"Cursor" ? f.ok->GetCursor()
                  : UnicodeString(c.path) == u"Color" ? f.ok->GetColor()
                                                      : f.ok->GetFont()->GetColor();
        EXPECT_EQ(now, c.value);
    }
    // An unknown colour name is tried as a number next and so raises, where an unknown enumeration
    // identifier is ignored.
    EXPECT_THROW(SetPropValueFromString(f.ok, u"Color", u"clNoSuchColour"), EConvertError);
}

TEST_F(PropAccess, StringListsAsBracketedCommaText) {
    SampleForm f;
    f.combo->GetItems()->Add(u"a");
    f.combo->GetItems()->Add(u"b");
    EXPECT_EQ(GetPropValueAsString(f.combo, u"Items", false), u"[a,b]");
    // The new text replaces the items and doesn't append to them: two were there, two are set, and
    // the count stays 2.
    SetPropValueFromString(f.combo, u"Items", u"[c,d]");
    ASSERT_EQ(f.combo->GetItems()->Count(), 2);
    EXPECT_EQ(f.combo->GetItems()->Strings(0), u"c");
    EXPECT_EQ(f.combo->GetItems()->Strings(1), u"d");
    // Quoted items and blanks inside survive the round trip.
    SetPropValueFromString(f.memo, u"Lines", u"[\"first line\",\"say \"\"hi\"\"\",x]");
    // The count is asserted before items are indexed, so a wrong split ends the test instead of
    // reading beyond the list.
    ASSERT_EQ(f.memo->GetLines()->Count(), 3);
    EXPECT_EQ(f.memo->GetLines()->Strings(1), u"say \"hi\"");
    // The text taken from one list property can be given to another, even on a different class of
    // control.
    SetPropValueFromString(f.combo, u"Items", GetPropValueAsString(f.memo, u"Lines", false));
    EXPECT_EQ(f.combo->GetItems()->Strings(0), u"first line");
    EXPECT_EQ(f.combo->GetItems()->Strings(1), u"say \"hi\"");
    // An empty text empties the list, just as "[]" stands for no items.
    SetPropValueFromString(f.combo, u"Items", u"");
    EXPECT_EQ(f.combo->GetItems()->Count(), 0);
    // Without both brackets the text is the comma text as it stands.
    SetPropValueFromString(f.combo, u"Items", u"[");
    ASSERT_EQ(f.combo->GetItems()->Count(), 1);
    EXPECT_EQ(f.combo->GetItems()->Strings(0), u"[");
    SetPropValueFromString(f.combo, u"Items", u"p,q]");
    ASSERT_EQ(f.combo->GetItems()->Count(), 2);
    EXPECT_EQ(f.combo->GetItems()->Strings(1), u"q]");
    SetPropValueFromString(f.combo, u"Items", u"[p,q");
    ASSERT_EQ(f.combo->GetItems()->Count(), 2);
    EXPECT_EQ(f.combo->GetItems()->Strings(0), u"[p");
    TSample s2;
    s2.columns->Add();
    // Collections follow the same bracket rule: with the closing one missing, "[" stays part of
    // the first value.
    SetItemPropValuesFromString(s2.columns, u"Caption", u"[x");
    EXPECT_EQ(static_cast<TSampleColumn*>(s2.columns->GetItem(0))->caption, u"[x");
    // A list property that holds no list reads empty and ignores what it is given.
    TSample s;
    EXPECT_EQ(GetPropValueAsString(&s, u"NoLines", false), u"");
    SetPropValueFromString(&s, u"NoLines", u"[a]");
    EXPECT_EQ(s.noLines, nullptr);
}

TEST_F(PropAccess, PathsFollowClassProperties) {
    SampleForm f;
    // All segments but the last have to be class properties that hold an object. The last one is
    // then read or set on the object reached.
    SetPropPathValueFromString(f.ok, u"Font.Size", u"14");
    EXPECT_EQ(f.ok->GetFont()->GetSize(), 14);
    EXPECT_EQ(GetPropPathValueAsString(f.ok, u"Font.Size", false), u"14");
    EXPECT_EQ(GetPropPathValueAsString(f.ok, u"Caption", false), f.ok->GetCaption());
    EXPECT_EQ(GetPropPathObject(f.ok, u"Font"), f.ok->GetFont());
    EXPECT_EQ(GetPropObject(f.ok, u"Font"), f.ok->GetFont());
    EXPECT_EQ(GetPropObject(f.ok, u"Left"), nullptr) << "no class property";
    EXPECT_EQ(GetPropObject(f.ok, u"Nothing"), nullptr);

    // A chain of three objects whose last next is null: Next.Next reaches third, and one more Next
    // finds nothing to go on with.
    TSample s, second, third;
    s.next = &second;
    second.next = &third;
    third.count = 5;
    SetPropPathValueFromString(&s, u"Next.Next.Count", u"6");
    EXPECT_EQ(third.count, 6);
    EXPECT_EQ(GetPropPathValueAsString(&s, u"Next.Next.Count", false), u"6");
    EXPECT_EQ(GetPropPathObject(&s, u"Next.Next"), &third);
    EXPECT_EQ(GetPropPathObject(&s, u"Next.Next.Font"), third.font);
    // A middle segment that holds no object, or names no class property, does not resolve.
    for (const char16_t* path : {u"Next.Next.Next.Count", u"Count.Count", u"Missing.Count", u"ActiveControl.Name"}) {
        SCOPED_TRACE(UnicodeString(path).ToUtf8());
        // ActiveControl exists only on the form, where no control is active, so that path starts
        // there. The cast gives both branches the common type TObject*, which TForm* and TSample*
        // don't have between them.
        TObject* root = UnicodeString(path) == u"ActiveControl.Name" ? static_cast<TObject*>(f.form) : &s;
        EXPECT_EQ(GetPropPathValueAsString(root, path, false), u"");
        EXPECT_EQ(GetPropPathObject(root, path), nullptr);
        // Writing along a path that doesn't resolve must change nothing, the starting object
        // included. The three checks after the loop look at the values that could have been hit by
        // mistake.
        SetPropPathValueFromString(root, path, u"1");
    }
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(third.count, 6);
    EXPECT_EQ(f.form->GetName(), u"FormMain");
}

TEST_F(PropAccess, MissingPropertiesAreNoError) {
    SampleForm f;
    EXPECT_FALSE(HasProp(f.ok, u"Lines"));
    EXPECT_EQ(GetPropInfo(f.ok, u"Lines"), nullptr);
    EXPECT_EQ(GetPropType(f.ok, u"Lines"), nullptr);
    EXPECT_EQ(GetPropTypeKind(f.ok, u"Lines"), tkUnknown);
    EXPECT_EQ(GetPropValueAsString(f.ok, u"Lines", true), u"");
    // Null alone doesn't prove that a property is missing, since sets and objects also read as
    // Null. HasProp tells the two apart.
    EXPECT_TRUE(GetPropValueAsVariant(f.ok, u"Lines").IsNull());
    UnicodeString before = f.ok->GetCaption();
    SetPropValueFromString(f.ok, u"Lines", u"[x]");
    EXPECT_EQ(f.ok->GetCaption(), before);
    // The control utilities read visibility as 0 or 1, and Null where there is none.
    f.ok->SetVisible(false);
    EXPECT_EQ(GetPropValueAsVariant(f.ok, u"Visible").AsInt(), 0);
    EXPECT_EQ(System::VarType(GetPropValueAsVariant(f.ok, u"Visible")), System::varInteger);
    EXPECT_TRUE(GetPropValueAsVariant(f.ok, u"TabVisible").IsNull());
}

TEST_F(PropAccess, ItemPropertiesOfACollection) {
    TSample s;
    // The casts hold because the collection was created with TSampleColumn as its item class.
    auto* first = static_cast<TSampleColumn*>(s.columns->Add());
    auto* second = static_cast<TSampleColumn*>(s.columns->Add());
    first->caption = u"Name";
    second->caption = u"Date of test";
    second->width = 80;
    UnicodeString text = u"unchanged";
    // The output text is written only on success, so the caller's value survives an unknown
    // property name.
    EXPECT_FALSE(GetItemPropValuesAsString(s.columns, u"Hint", text));
    EXPECT_EQ(text, u"unchanged");
    EXPECT_TRUE(GetItemPropValuesAsString(s.columns, u"Caption", text));
    // A value with a blank in it is quoted, so that the list splits into the same values when it
    // is read back.
    EXPECT_EQ(text, u"[Name,\"Date of test\"]");
    EXPECT_TRUE(GetItemPropValuesAsString(s.columns, u"Width", text));
    EXPECT_EQ(text, u"[64,80]");
    // Three values on two items: the third is ignored.
    EXPECT_TRUE(SetItemPropValuesFromString(s.columns, u"Caption", u"[A,\"B b\",C]"));
    EXPECT_EQ(first->caption, u"A");
    EXPECT_EQ(second->caption, u"B b");
    EXPECT_EQ(s.columns->GetCount(), 2);
    // One value on two items: the second keeps its own.
    EXPECT_TRUE(SetItemPropValuesFromString(s.columns, u"Width", u"[10]"));
    EXPECT_EQ(first->width, 10);
    EXPECT_EQ(second->width, 80);
    EXPECT_FALSE(SetItemPropValuesFromString(s.columns, u"Hint", u"[x,y]"));
    // Values are converted and stored item by item. The exception at "x" comes after 1 has reached
    // the first column, and that change isn't undone.
    EXPECT_THROW(SetItemPropValuesFromString(s.columns, u"Width", u"[1,x]"), EConvertError);
    EXPECT_EQ(first->width, 1) << "the items before the fault are set";
    TCollection empty(TSampleColumn::StaticClass());
    // A collection without items still succeeds and gives "[]", which sets it apart from an
    // unknown property, where the call returns false.
    EXPECT_TRUE(GetItemPropValuesAsString(&empty, u"Caption", text));
    EXPECT_EQ(text, u"[]");
}

TEST_F(PropAccess, FilterTestsNamesAndClassesExactly) {
    SampleForm f;
    CFilter filter;
    // A property passes only if it is named here. The form exclusions are a second test that
    // applies to forms alone, so Visible passes for the button and fails for the form.
    filter.mValidProperties->Add(u"Caption");
    filter.mValidProperties->Add(u"Visible");
    filter.mFormExcludedProperties->Add(u"Visible");
    filter.mExcludedClasses->Add(u"TMemo");
    struct Case {
        const char* what;
        bool result;
    };
    // The results are worked out while the table is built, so they show the filter as it is at
    // this point, before valid classes are added further down.
    const Case cases[] = {
        {"name", filter.IsPropertyValid(u"Caption")},
        {"lower-case name", !filter.IsPropertyValid(u"caption")},
        {"unknown name", !filter.IsPropertyValid(u"Width")},
        {"Visible of a button", filter.IsPropertyValid(f.ok, u"Visible")},
        {"Visible of a form", !filter.IsPropertyValid(f.form, u"Visible")},
        {"Caption of a form", filter.IsPropertyValid(f.form, u"Caption")},
        {"Visible of the form class", !filter.IsPropertyValid(TForm::StaticClass(), u"Visible")},
        {"Visible of the button class", filter.IsPropertyValid(TButton::StaticClass(), u"Visible")},
        {"Visible by entry", !filter.IsPropertyValid(TForm::StaticClass(), ::GetPropInfo(f.form, u"Visible"))},
        {"any class while none is named", filter.IsObjectValid(f.ok)},
        {"excluded class", !filter.IsObjectValid(f.memo)},
        {"excluded class by class", !filter.IsObjectValid(TMemo::StaticClass())},
        {"excluded class by name", !filter.IsObjectValid(u"TMemo")},
        {"class names are not inherited", filter.IsObjectValid(u"TCustomMemo")},
    };
    for (const auto& c : cases) EXPECT_TRUE(c.result) << c.what;
    // As long as this set is empty each class passes unless it is excluded. With the first entry
    // it becomes a list of the only classes allowed, so the edit is now refused.
    filter.mValidClasses->Add(u"TButton");
    filter.mValidClasses->Add(u"TMemo");
    EXPECT_TRUE(filter.IsObjectValid(f.ok));
    EXPECT_FALSE(filter.IsObjectValid(f.edit));
    EXPECT_FALSE(filter.IsObjectValid(f.memo)) << "excluded wins";
    EXPECT_FALSE(filter.IsObjectValid(u"tbutton"));
    filter.Clear();
    for (auto* set : {filter.mValidProperties, filter.mFormExcludedProperties, filter.mValidClasses,
                      filter.mExcludedClasses, filter.mItemProperties})
        EXPECT_TRUE(set->IsEmpty());
    // With the exclusion gone and no valid class named, the memo passes again.
    EXPECT_TRUE(filter.IsObjectValid(f.memo));
}

std::vector<UnicodeString> Names(const CPropList& list) {
    std::vector<UnicodeString> names;
    for (int i = 0; i < list.GetCount(); ++i) {
        // Both ways to reach an entry have to give the same pointer. EXPECT is used because ASSERT
        // needs a function that returns void.
        EXPECT_EQ(list.getItem(i), list[i]);
        names.push_back(list[i]->Name);
    }
    return names;
}

TEST_F(PropAccess, PropertyListsWholeByKindAndFiltered) {
    SampleForm f;
    std::vector<UnicodeString> all;
    // The platform's own list gives the reference order, and the expected lists for the button
    // below are picked from it.
    for (const TPropInfo* p : GetPropList(TButton::StaticClass())) all.push_back(p->Name);
    EXPECT_EQ(Names(CPropList(TButton::StaticClass())), all);
    EXPECT_EQ(Names(CPropList(f.ok)), all);
    // The cast selects the overload that takes a filter. A null filter means that nothing is
    // filtered out.
    EXPECT_EQ(Names(CPropList(f.ok, static_cast<const CFilter*>(nullptr))), all);

    std::vector<UnicodeString> events;
    for (const UnicodeString& n : all)
        if (::GetPropInfo(f.ok, n)->Kind == tkMethod) events.push_back(n);
    // Without this check two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(Names(CPropList(f.ok, tkMethods)), events) << "in the class's order, unsorted";
    CPropList strings(TSample::StaticClass(), TTypeKinds{tkLString, tkUString});
    // Name comes first because the property inherited from TComponent precedes those of TSample
    // itself.
    EXPECT_EQ(Names(strings), (std::vector<UnicodeString>{u"Name", u"Code", u"Title"}));
    EXPECT_EQ(CPropList(TSample::StaticClass(), TTypeKinds{tkInterface}).GetCount(), 0);

    CFilter filter;
    filter.mValidProperties->Add(u"Visible");
    filter.mValidProperties->Add(u"Caption");
    // A name that the class doesn't publish adds no entry to the list.
    filter.mValidProperties->Add(u"Nonsense");
    filter.mFormExcludedProperties->Add(u"Visible");
    std::vector<UnicodeString> expected;
    // The result follows the order of the class, not that of the filter, where Visible was added
    // before Caption.
    for (const UnicodeString& n : all)
        if (n == u"Visible" || n == u"Caption") expected.push_back(n);
    EXPECT_EQ(Names(CPropList(f.ok, &filter)), expected);
    EXPECT_EQ(Names(CPropList(f.form, &filter)), std::vector<UnicodeString>{u"Caption"});
    EXPECT_EQ(Names(CPropList(TForm::StaticClass(), &filter)), std::vector<UnicodeString>{u"Caption"});
    filter.mExcludedClasses->Add(u"TButton");
    // An excluded class gives an empty list rather than an error, whether it is asked for by
    // object or by class.
    EXPECT_EQ(CPropList(f.ok, &filter).GetCount(), 0);
    EXPECT_EQ(CPropList(TButton::StaticClass(), &filter).GetCount(), 0);

    CPropList sorted(TButton::StaticClass(), tkMethods);
    // Filling the list again replaces its contents: it starts with the events only and must end
    // with exactly as many entries as the class has.
    sorted.initPropList(TButton::StaticClass(), tkAny, true);
    std::vector<UnicodeString> byName = Names(sorted);
    ASSERT_EQ(byName.size(), all.size());
    // Strictly ascending without regard to case, which also rules out duplicate names.
    for (size_t i = 1; i < byName.size(); ++i) EXPECT_LT(byName[i - 1].CompareIC(byName[i]), 0);
}

TEST_F(PropAccess, ComponentNamesAndChildNames) {
    SampleForm f;
    EXPECT_EQ(GetComponentName(f.form), u"FormMain");
    EXPECT_EQ(GetComponentName(f.ok), u"OkButton") << "the application has no name";
    // The label's owner, the frame, has a named owner of its own, and both names lead. The
    // button's owner is the form, which has no named owner above it, so the button's name stands
    // alone.
    EXPECT_EQ(GetComponentName(f.info), u"FormMain.InfoFrame.InfoLabel");
    TForm unowned(nullptr);
    unowned.SetName(u"Loose");
    // Owned by the form on the stack, which frees it at the end of the test.
    TButton* b = new TButton(&unowned);
    b->SetName(u"B1");
    EXPECT_EQ(GetComponentName(b), u"B1");

    TStringList list;
    // Shows that names are appended and that what the list already holds stays.
    list.Add(u"kept");
    GetChildNames(f.form, TWinControl::StaticClass(), &list);
    std::vector<UnicodeString> names;
    for (int i = 0; i < list.Count(); ++i) names.push_back(list.Strings(i));
    // The label below the frame is windowless; the frame is windowed and is descended into.
    EXPECT_EQ(names, (std::vector<UnicodeString>{u"kept", u"Panel1", u"OkButton", u"Edit1", u"Combo1", u"Memo1",
                                                  u"InfoFrame"}));
    // Each name carries its control as the object. Index 2 is the button, after "kept" and Panel1,
    // because a panel's children are listed right after it and before its siblings.
    EXPECT_EQ(list.Objects(2), f.ok);
    list.Clear();
    // Controls of other classes aren't listed but are still searched: the label is found inside
    // the frame, which is no label itself.
    GetChildNames(f.form, TCustomLabel::StaticClass(), &list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Objects(0), f.info);
}

}  // namespace
