// Recorded properties: their one-line texts, the collection's operations, capturing them from the
// add-in's settings dialog and from a component with a collection, and setting them again.
#include <gtest/gtest.h>

#include <memory>

#include "PropSample.h"
#include "baselib/system/PROP_Property.h"
#include "dialogs/U_VARNM_Settings.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/FormatSettings.h"

namespace {

using namespace PROP;

// Holds just the two texts of a property, so that the tables below can be written as brace lists
// and compared in one step.
struct Parsed {
    UnicodeString name;
    UnicodeString value;
    friend bool operator==(const Parsed& a, const Parsed& b) { return a.name == b.name && a.value == b.value; }
};

// Lets a failed comparison print both texts instead of raw bytes. It has to stay in the namespace
// of Parsed, where the test library's lookup finds it.
std::ostream& operator<<(std::ostream& os, const Parsed& p) {
    return os << "{" << p.name.ToUtf8() << ", " << p.value.ToUtf8() << "}";
}

// Starts from a new property each time, so a text of no known form shows up as two empty fields.
Parsed Parse(const UnicodeString& text) {
    CProperty p(text);
    return {p.mName, p.mValue};
}

// Keeps order and duplicates, so comparing the result checks both as well as the values.
std::vector<Parsed> Contents(const CProperties& properties) {
    std::vector<Parsed> out;
    for (const auto& p : properties) out.push_back({p.mName, p.mValue});
    return out;
}

TEST(RecordedProperty, TextsParseIntoNameAndValue) {
    struct Case {
        const char16_t* text;
        Parsed parsed;
    };
    // Without a parenthesis, the text splits at the first equals sign, so Caption=a=b gives the
    // value a=b. A text with neither sign has to be one of the lower-case words exactly: visible
    // is known, Visible is not.
    const Case cases[] = {
        {u"Caption(Hello)", {u"Caption", u"Hello"}},
        {u"Caption(Save as)", {u"Caption", u"Save as"}},
        {u"Caption()", {u"Caption", u""}},
        {u"Caption(", {u"Caption", u""}},
        {u"Caption=Hello", {u"Caption", u"Hello"}},
        {u"Caption=", {u"Caption", u""}},
        {u"=x", {u"", u"x"}},
        {u"Caption=a=b", {u"Caption", u"a=b"}},
        // The parenthesis comes first, and the last character is taken as the closing one.
        {u"Hint=a(b)", {u"Hint=a", u"b"}},
        {u"Hint(a(b))", {u"Hint", u"a(b)"}},
        {u"Caption(a)b)", {u"Caption", u"a)b"}},
        {u"Caption(ab", {u"Caption", u"a"}},
        {u"visible", {u"Visible", u"true"}},
        {u"invisible", {u"Visible", u"false"}},
        {u"readonly", {u"ReadOnly", u"true"}},
        {u"required", {u"Required", u"true"}},
        {u"active", {u"Active", u"true"}},
        {u"inactive", {u"Active", u"false"}},
        {u"Visible", {u"", u""}},
        {u"Caption", {u"", u""}},
        {u"", {u"", u""}},
    };
    for (const auto& c : cases) EXPECT_EQ(Parse(c.text), c.parsed) << UnicodeString(c.text).ToUtf8();

    // Begins with filled fields, because on an empty property an ignored text could not be told
    // from one that cleared it.
    CProperty p(u"Width", u"10");
    for (const char16_t* text : {u"", u"xyz", u"Invisible"}) {
        p.SetProperty(text);
        EXPECT_EQ(p.mName, u"Width") << "no known form changes nothing";
        EXPECT_EQ(p.mValue, u"10");
    }
    // A text of a known form replaces the name as well as the value.
    p.SetProperty(u"Height(7)");
    EXPECT_EQ(p.ToString(), u"Height=7");
}

TEST(RecordedProperty, TextsOfPropertiesReadBack) {
    struct Case {
        const char16_t* name;
        const char16_t* value;
        const char16_t* text;
        const char16_t* valueBack;  // what parsing the text gives back
    };
    // Visible and Active have a word for both states, ReadOnly and Required only for true, so
    // their false is written in parentheses as it stands. The value's case does not matter for
    // choosing a word, and 0 counts as false for Visible, but the name must match exactly: visible
    // with true becomes visible(true). Going through a word normalises the value, so False comes
    // back as false for Visible yet stays False for Required.
    const Case cases[] = {
        {u"Caption", u"Save as", u"Caption(Save as)", u"Save as"},
        {u"Caption", u"", u"Caption()", u""},
        {u"Hint", u"a(b)", u"Hint(a(b))", u"a(b)"},
        {u"Visible", u"true", u"visible", u"true"},
        {u"Visible", u"True", u"visible", u"true"},
        {u"Visible", u"False", u"invisible", u"false"},
        {u"Visible", u"0", u"invisible", u"false"},
        {u"Active", u"True", u"active", u"true"},
        {u"Active", u"false", u"inactive", u"false"},
        {u"ReadOnly", u"True", u"readonly", u"true"},
        {u"ReadOnly", u"false", u"ReadOnly(false)", u"false"},
        {u"Required", u"true", u"required", u"true"},
        {u"Required", u"False", u"Required(False)", u"False"},
        {u"visible", u"true", u"visible(true)", u"true"},
        {u"Items", u"[a,\"b c\"]", u"Items([a,\"b c\"])", u"[a,\"b c\"]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(UnicodeString(c.name).ToUtf8() + "=" + UnicodeString(c.value).ToUtf8());
        CProperty p(c.name, c.value);
        EXPECT_EQ(p.GetPropString(), UnicodeString(c.text));
        // This form uses no words and keeps the value's spelling, so Visible with 0 stays
        // Visible=0.
        EXPECT_EQ(p.ToString(), UnicodeString(c.name) + u"=" + c.value);
        // The parentheses around the brace list are needed, since the preprocessor would otherwise
        // take its comma as separating macro arguments.
        EXPECT_EQ(Parse(p.GetPropString()), (Parsed{c.name, c.valueBack}));
    }
    // A ToString line whose value holds a parenthesis does not parse back.
    EXPECT_EQ(Parse(CProperty(u"Hint", u"a(b)").ToString()), (Parsed{u"Hint=a", u"b"}));
}

TEST(RecordedProperty, EqualityComparesBothFieldsExactly) {
    CProperty a(u"Caption", u"A");
    CProperty copy(a);
    EXPECT_TRUE(a == copy);
    EXPECT_FALSE(a != copy);
    // Values that differ only in case are unequal, and the next line shows the same for names.
    EXPECT_TRUE(a != CProperty(u"Caption", u"a"));
    EXPECT_TRUE(a != CProperty(u"caption", u"A"));
    copy = CProperty(u"Width", u"3");
    EXPECT_EQ(copy.ToString(), u"Width=3");
}

TEST(RecordedProperties, FindSetDeleteAndAddKeepOrderAndDuplicates) {
    CProperties props;
    props.AddProperty(u"Caption", u"A");
    props.AddProperty(CProperty(u"Width", u"10"));
    // A second entry of the same name is appended and does not replace the first.
    props.AddProperty(u"Caption", u"B");
    ASSERT_NE(props.FindProperty(u"Caption"), nullptr);
    EXPECT_EQ(props.FindProperty(u"Caption")->mValue, u"A");
    EXPECT_EQ(props.FindProperty(u"caption"), nullptr);
    // Changes the first entry of that name and leaves the later one at B. The next call finds no
    // Height and appends it.
    props.SetProperty(u"Caption", u"C");
    props.SetProperty(u"Height", u"5");
    EXPECT_EQ(Contents(props), (std::vector<Parsed>{{u"Caption", u"C"}, {u"Width", u"10"}, {u"Caption", u"B"},
                                                   {u"Height", u"5"}}));
    // Removes only the first Caption, so the one with B remains. Deleting a name that is absent
    // does nothing.
    props.DeleteProperty(u"Caption");
    props.DeleteProperty(u"Nothing");
    EXPECT_EQ(Contents(props), (std::vector<Parsed>{{u"Width", u"10"}, {u"Caption", u"B"}, {u"Height", u"5"}}));

    TStringList lines;
    lines.Add(u"stale");
    // The list is emptied before it is filled, which is why the stale line is not among the three.
    props.GetProperties(&lines);
    ASSERT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines.Strings(0), u"Width=10");
    EXPECT_EQ(lines.Strings(2), u"Height=5");

    CProperties parsed;
    TStringList input;
    input.Add(u"Width=10");
    input.Add(u"xyz");
    input.Add(u"Caption(Save as)");
    input.Add(u"invisible");
    // Each line adds an entry, even xyz, which has no known form and becomes a property with empty
    // name and value. Four lines thus give four entries.
    parsed.AddProperties(&input);
    EXPECT_EQ(Contents(parsed), (std::vector<Parsed>{{u"Width", u"10"}, {u"", u""}, {u"Caption", u"Save as"},
                                                    {u"Visible", u"false"}}));
    CProperties copy(parsed);
    EXPECT_EQ(copy.size(), 4u);
    // Clearing the copy must leave the original's four entries in place.
    copy.clear();
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(parsed.size(), 4u);
}

TEST(RecordedProperties, DifferenceHoldsTheOthersChangedValues) {
    CProperties mine, theirs, out;
    mine.AddProperty(u"Caption", u"A");
    mine.AddProperty(u"Width", u"10");
    mine.AddProperty(u"Top", u"1");
    theirs.AddProperty(u"Caption", u"B");
    theirs.AddProperty(u"Height", u"5");
    theirs.AddProperty(u"Top", u"1");
    theirs.AddProperty(u"Caption", u"C");
    out.AddProperty(u"stale", u"x");
    // The entries of mine are looked up by name in theirs, and the first match is recorded with
    // its value there if that differs. Caption gives B, Width has no match, Top is equal, and
    // Height is not reported because mine lacks it. The stale entry shows that the output is
    // emptied first.
    mine.GetDifferenceOf(theirs, out);
    EXPECT_EQ(Contents(out), (std::vector<Parsed>{{u"Caption", u"B"}}));
    // In this direction Caption occurs twice on the side that is walked. B and C both differ from
    // A, so A is recorded twice.
    theirs.GetDifferenceOf(mine, out);
    EXPECT_EQ(Contents(out), (std::vector<Parsed>{{u"Caption", u"A"}, {u"Caption", u"A"}}));
    mine.GetDifferenceOf(mine, out);
    EXPECT_TRUE(out.empty());
}

// A filter of the kind the resource documents use, with the font's size and colour besides.
void LayoutFilter(CFilter& filter) {
    // Nested properties are tested by their plain names, so Size and Color here are what let
    // Font.Size and Font.Color through.
    for (const char16_t* name : {u"Caption", u"Text", u"Items", u"Left", u"Width", u"Visible", u"Font", u"Size",
                                 u"Color", u"Columns"})
        filter.mValidProperties->Add(name);
    // Applies to forms only: a button captured with this filter still records Visible.
    filter.mFormExcludedProperties->Add(u"Visible");
}

TEST(RecordedProperties, CaptureWalksNestedObjectsListsAndTheFilter) {
    std::unique_ptr<TDLG_Settings> dialog(new TDLG_Settings(nullptr));
    // The font gets known values, so the expected texts below can be written out.
    dialog->fcxBtn_OK->GetFont()->SetSize(11);
    dialog->fcxBtn_OK->GetFont()->SetColor(clRed);
    CFilter filter;
    LayoutFilter(filter);
    CProperties props;
    props.AddProperty(u"kept", u"1");
    // Adding appends, so the entry made before it stays at the front.
    props.AddProperties(dialog->fcxBtn_OK, &filter);
    std::vector<Parsed> expected{{u"kept", u"1"}};
    // The button's own properties in the class's order; the font under dotted names.
    for (const TPropInfo* p : GetPropList(TButton::StaticClass())) {
        // The font is walked as an object and yields one entry for each admitted property of its
        // own, so it cannot be expected under the name Font.
        if (p->Name == u"Font") {
            expected.push_back({u"Font.Size", u"11"});
            expected.push_back({u"Font.Color", u"clRed"});
        } else if (filter.IsPropertyValid(p->Name)) {
            // The expected value is read directly from the button, not through the recorded
            // properties being tested.
            expected.push_back({p->Name, GetPropValue(dialog->fcxBtn_OK, p->Name)});
        }
    }
    EXPECT_EQ(Contents(props), expected);
    EXPECT_EQ(props.FindProperty(u"Caption")->mValue, u"OK");
    EXPECT_EQ(props.FindProperty(u"Visible")->mValue, u"True");

    // Unlike AddProperties, this drops the earlier contents first, so the kept entry is gone
    // afterwards.
    props.SetProperties(dialog->fComA, &filter);
    ASSERT_NE(props.FindProperty(u"Items"), nullptr);
    // A string list is recorded as its comma text in square brackets.
    EXPECT_EQ(props.FindProperty(u"Items")->mValue, u"[" + dialog->fComA->GetItems()->CommaText() + u"]");
    EXPECT_EQ(props.FindProperty(u"kept"), nullptr);

    // The form leaves out Visible; a class the filter rejects records nothing, and the filter's
    // class test holds for nested objects as well.
    props.SetProperties(dialog.get(), &filter);
    EXPECT_EQ(props.FindProperty(u"Visible"), nullptr);
    EXPECT_EQ(props.FindProperty(u"Caption")->mValue, dialog->GetCaption());
    // An empty class list admits every class captured so far. With one name in it the others are
    // rejected, so the form now records nothing.
    filter.mValidClasses->Add(u"TButton");
    props.SetProperties(dialog.get(), &filter);
    EXPECT_TRUE(props.empty());
    props.SetProperties(dialog->fcxBtn_OK, &filter);
    EXPECT_NE(props.FindProperty(u"Caption"), nullptr);
    EXPECT_EQ(props.FindProperty(u"Font.Size"), nullptr) << "TFont is not among the valid classes";
    // A null object is accepted and gives an empty collection, and the button's entries from the
    // call before are dropped too.
    props.SetProperties(nullptr, &filter);
    EXPECT_TRUE(props.empty());
}

TEST(RecordedProperties, CapturedFromOneDialogAndAppliedToAFreshOne) {
    std::unique_ptr<TDLG_Settings> changed(new TDLG_Settings(nullptr));
    std::unique_ptr<TDLG_Settings> fresh(new TDLG_Settings(nullptr));
    // The changes cover a text, a number, a nested object's property, a boolean and a string list,
    // so each kind makes the trip through text and back.
    changed->fcxBtn_Help->SetCaption(u"Hilfe (F1)");
    changed->fcxBtn_Help->SetLeft(333);
    changed->fcxBtn_Help->GetFont()->SetSize(13);
    changed->fcxBtn_Help->SetVisible(false);
    // The comma inside the item shows that quoting works: unquoted, it would come back as two
    // items.
    changed->fCB_TaskKind->GetItems()->Add(u"neue Art, mit Komma");
    CFilter filter;
    LayoutFilter(filter);
    // The list's type is spelled out because the two pointers have different classes, from which
    // no common type would be deduced.
    for (TControl* c : std::initializer_list<TControl*>{changed->fcxBtn_Help, changed->fCB_TaskKind}) {
        CProperties props;
        props.AddProperties(c, &filter);
        // The counterpart in the other dialog is found by its component name, so the names must
        // agree in both.
        props.ApplyProperties(fresh->FindComponent(c->GetName()));
    }
    EXPECT_EQ(fresh->fcxBtn_Help->GetCaption(), u"Hilfe (F1)");
    EXPECT_EQ(fresh->fcxBtn_Help->GetLeft(), 333);
    EXPECT_EQ(fresh->fcxBtn_Help->GetFont()->GetSize(), 13);
    EXPECT_FALSE(fresh->fcxBtn_Help->GetVisible());
    EXPECT_TRUE(fresh->fCB_TaskKind->GetItems()->Equals(changed->fCB_TaskKind->GetItems()));
    EXPECT_EQ(fresh->fcxBtn_OK->GetCaption(), u"OK") << "nothing else is touched";
}

TEST(RecordedProperties, CollectionsAreCapturedAndSetByItemProperty) {
    TSample grid;
    grid.SetName(u"Grid1");
    for (const char16_t* caption : {u"Name", u"Date"}) {
        // Add returns the general item type, so the cast is needed to reach the sample column's
        // own fields.
        auto* column = static_cast<TSampleColumn*>(grid.columns->Add());
        column->caption = caption;
    }
    CFilter filter;
    filter.mValidProperties->Add(u"Columns");
    CProperties props;
    props.AddProperties(&grid, &filter);
    // Naming the collection is not enough. Its items' properties have a list of their own in the
    // filter, which is still empty here.
    EXPECT_TRUE(props.empty()) << "no item properties, nothing of the collection";
    filter.mItemProperties->Add(u"Width");
    filter.mItemProperties->Add(u"Caption");
    // No Hint entry appears in the result, so a name that the items do not offer is passed over
    // without an error.
    filter.mItemProperties->Add(u"Hint");
    props.AddProperties(&grid, &filter);
    // Each item property becomes one entry with a value per item, in item order. Caption comes
    // before Width although the filter was given Width first, so the filter's order does not
    // decide. The width 64 was not set here and is what a new column starts with.
    EXPECT_EQ(Contents(props), (std::vector<Parsed>{{u"Columns.Caption", u"[Name,Date]"}, {u"Columns.Width", u"[64,64]"}}));

    TSample other;
    // The columns have to exist beforehand, because applying values does not create any.
    other.columns->Add();
    other.columns->Add();
    CProperties changes;
    // Three values meet two columns, and the third is dropped. The quotes keep the text with
    // spaces together as one value.
    changes.AddProperty(u"Columns.Caption", u"[Nom,\"Date du test\",extra]");
    // One value for two columns sets the first and leaves the second at its 64.
    changes.AddProperty(u"Columns.Width", u"[90]");
    changes.ApplyProperties(&other);
    EXPECT_EQ(static_cast<TSampleColumn*>(other.columns->GetItem(0))->caption, u"Nom");
    EXPECT_EQ(static_cast<TSampleColumn*>(other.columns->GetItem(1))->caption, u"Date du test");
    EXPECT_EQ(static_cast<TSampleColumn*>(other.columns->GetItem(0))->width, 90);
    EXPECT_EQ(static_cast<TSampleColumn*>(other.columns->GetItem(1))->width, 64);
    EXPECT_EQ(other.columns->GetCount(), 2);
}

TEST(RecordedProperties, ApplyingResolvesPathsAndStopsAtTheFirstFault) {
    TSample s, next;
    s.next = &next;
    CProperties props;
    props.AddProperty(u"Next.Count", u"4");
    // The second object has no next one, so this path leads nowhere and is skipped, as is the
    // unknown name after it. Neither stops the run, since the font size and count that follow are
    // still set.
    props.AddProperty(u"Next.Next.Count", u"9");
    props.AddProperty(u"Missing", u"9");
    props.AddProperty(u"Font.Size", u"12");
    props.AddProperty(u"Count", u"5");
    // This text is not a number, so the conversion fails and the exception reaches the caller.
    props.AddProperty(u"Length", u"x");
    props.AddProperty(u"Title", u"after the fault");
    EXPECT_THROW(props.ApplyProperties(&s), EConvertError);
    EXPECT_EQ(next.count, 4);
    EXPECT_EQ(s.font->GetSize(), 12);
    EXPECT_EQ(s.count, 5);
    // The title comes after the fault and is not set, while the values applied before it stay;
    // nothing is rolled back.
    EXPECT_EQ(s.title, u"");
    CProperty(u"Title", u"by one").ApplyProperty(&s);
    EXPECT_EQ(s.title, u"by one");
    // Given an object instead of a value, the constructor reads the property's current value from
    // it.
    EXPECT_EQ(CProperty(u"Title", &s).mValue, u"by one");
    CProperty byObject(u"x", u"y");
    // Replaces both name and value with what is read from the object, so nothing of x and y
    // remains.
    byObject.SetProperty(u"Count", &s);
    EXPECT_EQ(byObject.ToString(), u"Count=5");
    EXPECT_EQ(CProperty(u"Font.Size", &s).mValue, u"") << "by plain name, no path";
}

TEST(RecordedProperties, ObjectsThatLeadBackAreWalkedOnce) {
    TSample a, b;
    a.SetName(u"A");
    b.SetName(u"B");
    // The two objects point to each other, so a walk that simply followed Next would not end.
    a.next = &b;
    b.next = &a;
    a.count = 1;
    b.count = 2;
    CFilter filter;
    for (const char16_t* name : {u"Name", u"Count", u"Next"}) filter.mValidProperties->Add(name);
    CProperties props;
    // The walk goes from A through Next to B, whose own Next leads back to A and is not entered
    // again. Next itself leaves no entry, only the properties reached through it.
    props.AddProperties(&a, &filter);
    EXPECT_EQ(Contents(props), (std::vector<Parsed>{{u"Name", u"A"}, {u"Count", u"1"}, {u"Next.Name", u"B"},
                                                   {u"Next.Count", u"2"}}));
    // Without a filter every property is walked; the walk still ends.
    props.SetProperties(&a, nullptr);
    // The font of the second object is found under its full dotted path, which shows that the walk
    // goes more than one level deep.
    EXPECT_NE(props.FindProperty(u"Next.Font.Size"), nullptr);
    EXPECT_EQ(props.FindProperty(u"Next.Next.Count"), nullptr);
}

}  // namespace
