// Property objects, captioned objects, menu items and their collections: the one-line texts,
// parsing, applying to live components and the differences between collections.
#include <gtest/gtest.h>

#include <memory>

#include "baselib/forms/BTL_Components.h"
#include "baselib/system/PROP_Filter.h"
#include "baselib/system/PROP_Object.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

namespace {

using PROP::CMenuItem;
using PROP::CObject;
using PROP::CObjects;
using PROP::CProperties;

// An object that tells when it is deleted.
class CWatchedObject : public CObject {
public:
    // The flag is kept by reference and set only in the destructor, so it has to outlive the
    // object and must start as false in the test.
    CWatchedObject(const UnicodeString& name, bool& deleted) : CObject(name), deleted_(deleted) {}
    ~CWatchedObject() override { deleted_ = true; }

private:
    bool& deleted_;
};

// Lists the names in one of the two orders a collection offers. The sbegin/send walk yields pairs
// with the object in second, while the plain walk yields the objects themselves in the order they
// were added.
std::vector<UnicodeString> Names(const CObjects& objects, bool byName) {
    std::vector<UnicodeString> names;
    if (byName) {
        for (auto it = objects.sbegin(); it != objects.send(); ++it) names.push_back(it->second->mName);
    } else {
        for (const auto& o : objects) names.push_back(o->mName);
    }
    return names;
}

// AddObject takes over a bare pointer and returns the object that the collection holds under that
// name afterwards. The two flags show which of the objects was destroyed, and when.
TEST(CObjects, TheFirstObjectOfANameStaysAndTheNewcomerIsReleased) {
    CObjects objects;
    bool firstDeleted = false, secondDeleted = false;
    auto* first = new CWatchedObject(u"Label1", firstDeleted);
    first->AddProperty(u"Caption", u"A");
    EXPECT_EQ(objects.AddObject(first), first);
    // Nobody else holds this newcomer, so the refusal destroys it before the call returns. A
    // caller therefore has to go on with the returned pointer, not with the one it passed in.
    EXPECT_EQ(objects.AddObject(new CWatchedObject(u"Label1", secondDeleted)), first);
    EXPECT_TRUE(secondDeleted);
    EXPECT_FALSE(firstDeleted);
    ASSERT_EQ(objects.size(), 1u);
    UnicodeString value;
    ASSERT_TRUE(objects.Find(u"Label1")->GetValue(u"Caption", value));
    EXPECT_EQ(value, u"A");

    // A newcomer that its maker still holds survives the refusal.
    bool heldDeleted = false;
    // This Ptr counts as one reference. The count must be one again after the refusal: one less
    // would have deleted the object, one more would leak it.
    CObjects::Ptr held(new CWatchedObject(u"Label1", heldDeleted));
    EXPECT_EQ(objects.AddObject(held.get()), first);
    EXPECT_FALSE(heldDeleted);
    EXPECT_EQ(held->RefCount(), 1);

    // The collection held the last reference to the first object, so the local pointer dangles
    // from here on. The lookup by name has to be emptied together with the list, or Find would
    // return a deleted object.
    objects.clear();
    EXPECT_TRUE(firstDeleted);
    EXPECT_TRUE(objects.empty());
    EXPECT_EQ(objects.Find(u"Label1"), nullptr);
}

TEST(CObjects, NameOrderIsOrdinalAndInsertionOrderIsKept) {
    CObjects objects;
    for (const char16_t* n : {u"b", u"B", u"a", u"A", u"_x"}) objects.AddObject(new CObject(n));
    EXPECT_EQ(Names(objects, false), (std::vector<UnicodeString>{u"b", u"B", u"a", u"A", u"_x"}));
    // Ordinal order compares character codes: A is 65, B is 66, the underscore 95, a 97 and b 98,
    // so _x falls between the capitals and the small letters. A comparison that ignores case would
    // treat a and A as one name and drop the later one.
    EXPECT_EQ(Names(objects, true), (std::vector<UnicodeString>{u"A", u"B", u"_x", u"a", u"b"}));
    EXPECT_EQ(objects.Find(u"a")->mName, u"a");
}

TEST(CMenuItemText, ParsingTheStoredForms) {
    struct Case {
        const char16_t* text;
        const char16_t* caption;
        const char16_t* shortcut;
        std::vector<std::pair<UnicodeString, UnicodeString>> properties;
    };
    // Text in quotes is split at the commas outside them, and a doubled quote stands for one. The
    // first item is the caption, and a second and last one without a property name is the
    // shortcut. An item such as Hint(x) becomes property Hint with value x, while ShortCut(...)
    // fills the shortcut and is not listed as a property. Text without quotes is the caption as a
    // whole.
    const Case cases[] = {
        {u"\"&File\"", u"&File", u"", {}},
        {u"\"&Save\",\"Ctrl+S\"", u"&Save", u"Ctrl+S", {}},
        // A hand-written item with a further property between caption and shortcut: the
        // shortcut is not taken by position, its text is no property.
        {u"\"&Save\",Hint(x),\"Ctrl+S\"", u"&Save", u"", {{u"Hint", u"x"}, {u"", u""}}},
        {u"&File", u"&File", u"", {}},
        {u"\"&Save\",\"Hint(a b)\",\"ShortCut(Ctrl+S)\"", u"&Save", u"Ctrl+S", {{u"Hint", u"a b"}}},
        {u"\"say \"\"hi\"\"\"", u"say \"hi\"", u"", {}},
    };
    for (const Case& c : cases) {
        CMenuItem item(u"m", c.text);
        EXPECT_EQ(item.mCaption, UnicodeString(c.caption)) << UnicodeString(c.text);
        EXPECT_EQ(item.mShortcut, UnicodeString(c.shortcut)) << UnicodeString(c.text);
        // The loop below indexes the expected list by position, so a differing count has to end
        // the test here before it reads past the end.
        ASSERT_EQ(item.mProperties.size(), c.properties.size()) << UnicodeString(c.text);
        size_t i = 0;
        for (const auto& p : item.mProperties) {
            EXPECT_EQ(p.mName, c.properties[i].first);
            EXPECT_EQ(p.mValue, c.properties[i].second);
            ++i;
        }
    }
    // A captioned object without a shortcut reads the unquoted text the same way and must not take
    // it for a property.
    PROP::ACaptionProp caption(u"c", u"&File");
    EXPECT_EQ(caption.mCaption, u"&File");
    EXPECT_TRUE(caption.mProperties.empty());
}

TEST(CMenuItemText, AnItemWithCaptionAndShortcutKeepsItsSixteenCharacters) {
    CMenuItem item(u"Save1");
    item.mCaption = u"&Save";
    item.mShortcut = u"Ctrl+S";
    // The caption takes 5 characters and 2 quotes, the comma 1, the shortcut 6 and 2 quotes: 7 + 1
    // + 8 = 16.
    EXPECT_EQ(item.GetPropString(), u"\"&Save\",\"Ctrl+S\"");
    EXPECT_EQ(item.GetPropString().Length(), 16);
}

// The one-line texts keep the files' layout wherever it reads back to the same item; only what
// that layout cannot carry (a shortcut beside further properties, a quote in an item, several
// plain properties) is written with every item quoted.
TEST(CMenuItemText, ThePlainLayoutIsWrittenWhereverItCarriesTheItem) {
    struct Case {
        const char16_t* caption;  // null: a plain object without caption
        const char16_t* shortcut;
        std::vector<std::pair<UnicodeString, UnicodeString>> properties;
        const char16_t* text;
    };
    // Beside further properties the shortcut is written by name and as a number: Ctrl+S is 16384
    // for Ctrl plus 83 for S, hence 16467. An item without a shortcut then gets ShortCut(0). A
    // single plain property stands without quotes, and Visible with the value False shrinks to the
    // one word invisible.
    const Case cases[] = {
        {u"&File", u"", {}, u"\"&File\""},
        {u"&Save", u"Ctrl+S", {}, u"\"&Save\",\"Ctrl+S\""},
        {u"Save as, later", u"Shift+F5", {}, u"\"Save as, later\",\"Shift+F5\""},
        {u"", u"", {}, u"\"\""},
        {nullptr, u"", {{u"Caption", u"x"}}, u"Caption(x)"},
        {nullptr, u"", {{u"Visible", u"False"}}, u"invisible"},
        {u"&Save", u"Ctrl+S", {{u"Hint", u"x"}}, u"\"&Save\",\"Hint(x)\",\"ShortCut(16467)\""},
        {u"&Save", u"", {{u"Hint", u"x"}}, u"\"&Save\",\"Hint(x)\",\"ShortCut(0)\""},
        {u"say \"hi\"", u"F1", {}, u"\"say \"\"hi\"\"\",\"F1\""},
        {nullptr, u"", {{u"Left", u"1"}, {u"Top", u"2"}}, u"\"Left(1)\",\"Top(2)\""},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CObject> object;
        // A null caption picks the plain object, for which the shortcut column has no meaning. An
        // empty caption is a different case: it still makes a menu item, whose text is a pair of
        // quotes.
        if (c.caption) {
            auto item = std::make_unique<CMenuItem>(u"m");
            item->mCaption = c.caption;
            item->mShortcut = c.shortcut;
            object = std::move(item);
        } else {
            object = std::make_unique<CObject>(u"m");
        }
        for (const auto& p : c.properties) object->mProperties.AddProperty(p.first, p.second);
        // The call goes through the base pointer, so the menu item's layout appears only because
        // GetPropString is virtual.
        EXPECT_EQ(object->GetPropString(), UnicodeString(c.text));
    }
}

// A reader that sets every further item of a menu item's text as a property of the item, as
// the files' own reading does, sets the shortcut of the quoted form too instead of failing on
// the shortcut's text.
TEST(CMenuItemText, TheShortcutOfTheQuotedFormSetsTheItemsProperty) {
    CMenuItem written(u"Save1");
    written.mCaption = u"&Save";
    written.mShortcut = u"Ctrl+S";
    written.mProperties.AddProperty(u"Hint", u"Speichern");
    // The captioned object knows no shortcut, so it keeps ShortCut as an ordinary property beside
    // Hint. The number 16467 in the text is what lets the live item's integer property accept it,
    // where Ctrl+S would not convert.
    PROP::ACaptionProp read(u"Save1", written.GetPropString());
    TMenuItem item(nullptr);
    EXPECT_NO_THROW(read.ApplyProperties(&item));
    EXPECT_EQ(item.GetShortCut(), scCtrl | 'S');
    EXPECT_EQ(item.GetHint(), u"Speichern");
    // Read as a menu item, the same text turns the number back into the readable shortcut.
    EXPECT_EQ(CMenuItem(u"Save1", written.GetPropString()).mShortcut, u"Ctrl+S");
}

// What the library writes reads back equal, whatever the caption, shortcut and properties hold.
TEST(CMenuItemText, WrittenTextsReadBackEqual) {
    struct Case {
        const char16_t* caption;
        const char16_t* shortcut;
        std::vector<std::pair<UnicodeString, UnicodeString>> properties;
    };
    // The values are chosen to collide with the layout itself: quotes, commas, outer blanks, a
    // line break, and a value that has parentheses of its own.
    const Case cases[] = {
        {u"&Open...", u"Ctrl+O", {}},
        {u"E&xit", u"", {}},
        {u"", u"", {}},
        {u"\"quoted\" and, comma", u"Shift+Ctrl+S", {}},
        {u"  blanks  ", u"", {{u"Hint", u"a b, c"}}},
        {u"&Save", u"", {{u"Hint", u"x"}}},
        {u"&Save", u"Ctrl+S", {{u"Hint", u"say \"x\""}, {u"Visible", u"false"}}},
        {u"two\r\nlines", u"F5", {{u"Tag", u"(1)"}}},
    };
    for (const Case& c : cases) {
        CMenuItem item(u"m");
        item.mCaption = c.caption;
        item.mShortcut = c.shortcut;
        for (const auto& p : c.properties) item.mProperties.AddProperty(p.first, p.second);
        CMenuItem back(u"m", item.GetPropString());
        // The properties are compared, not the two texts, since a value lost while writing would
        // be missing from both texts and go unnoticed.
        CProperties written, read;
        item.GetProperties(written);
        back.GetProperties(read);
        // Equal counts are needed before the loop, which advances the second iterator without
        // checking for its end.
        ASSERT_EQ(read.size(), written.size()) << item.GetPropString();
        auto r = read.begin();
        for (const auto& w : written) {
            EXPECT_EQ(r->mName, w.mName) << item.GetPropString();
            EXPECT_EQ(r->mValue, w.mValue) << item.GetPropString();
            ++r;
        }
    }
    // A plain object's text splits back into its properties.
    CObject plain(u"p");
    // Each property becomes one quoted item, so the comma in "A, B" lies inside the quotes and
    // does not split the value.
    plain.AddProperty(u"Caption", u"A, B");
    plain.AddProperty(u"Width", u"10");
    CObject back(u"p", plain.GetPropString());
    ASSERT_EQ(back.mProperties.size(), 2u);
    UnicodeString value;
    EXPECT_TRUE(back.GetValue(u"Caption", value));
    EXPECT_EQ(value, u"A, B");
    EXPECT_TRUE(back.GetValue(u"Width", value));
    EXPECT_EQ(value, u"10");
}

TEST(CMenuItemApply, ShortcutTextsAndCaption) {
    // Only an empty text clears a shortcut. The dash and a text that is not understood, such as
    // the German key name, leave the live item's shortcut as it was.
    const struct {
        const char16_t* shortcut;
        TShortCut before;
        TShortCut after;
    } cases[] = {
        {u"Ctrl+S", 0, scCtrl | 'S'},
        {u"-", scCtrl | 'O', scCtrl | 'O'},
        {u"Strg+Q", scCtrl | 'O', scCtrl | 'O'},
        {u"", scCtrl | 'O', 0},
    };
    for (const auto& c : cases) {
        TMenuItem live;
        live.SetCaption(u"old");
        live.SetShortCut(c.before);
        CMenuItem item(u"m");
        item.mShortcut = c.shortcut;
        item.ApplyProperties(&live);
        EXPECT_EQ(live.GetShortCut(), c.after) << UnicodeString(c.shortcut);
        EXPECT_EQ(live.GetCaption(), u"");  // an empty caption is set too
    }
    TMenuItem live;
    live.SetName(u"Save1");
    live.SetCaption(u"&Save");
    live.SetShortCut(scShift | scCtrl | 'S');
    // Building the object from a live item captures its name, caption and shortcut. The shortcut
    // text has a fixed order with Shift before Ctrl.
    CMenuItem captured(&live);
    EXPECT_EQ(captured.mName, u"Save1");
    EXPECT_EQ(captured.mCaption, u"&Save");
    EXPECT_EQ(captured.mShortcut, u"Shift+Ctrl+S");
}

// The collection the method is called on is the base, the argument supplies the values. Width is
// 10 on both sides and is left out, so Label1 carries just the new caption B. Objects found on one
// side only are not reported at all.
TEST(CObjects, DifferenceHoldsTheOtherSidesChangedValues) {
    CObjects before, after, difference;
    auto* a = new PROP::ACaptionProp(u"Label1");
    a->mCaption = u"A";
    a->AddProperty(u"Width", u"10");
    before.AddObject(a);
    before.AddObject(new CObject(u"OnlyBefore"));
    auto* b = new PROP::ACaptionProp(u"Label1");
    b->mCaption = u"B";
    b->AddProperty(u"Width", u"10");
    after.AddObject(b);
    auto* onlyAfter = new CObject(u"OnlyAfter");
    onlyAfter->AddProperty(u"Caption", u"x");
    after.AddObject(onlyAfter);
    // This leftover shows that the result collection is emptied before it is filled.
    difference.AddObject(new CObject(u"stale"));

    before.GetDifferenceOf(after, difference);
    ASSERT_EQ(difference.size(), 1u);
    const CObject* d = difference.Find(u"Label1");
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->mProperties.size(), 1u);
    EXPECT_EQ(d->mProperties.begin()->mName, u"Caption");
    EXPECT_EQ(d->mProperties.begin()->mValue, u"B");

    // Comparing a collection with itself must also remove the Label1 entry of the previous call,
    // so the pointer d is not to be used after this.
    after.GetDifferenceOf(after, difference);
    EXPECT_TRUE(difference.empty());
}

// A form with one named and one nameless label. The form owns both, so deleting it is the whole
// cleanup. The form itself gets no name either, and the filter admits Caption alone.
class FormWithLabels : public ::testing::Test {
protected:
    void SetUp() override {
        form = new TForm(nullptr);
        named = new TLabel(form);
        named->SetName(u"Label1");
        named->SetParent(form);
        named->SetCaption(u"named");
        unnamed = new TLabel(form);
        unnamed->SetParent(form);
        unnamed->SetCaption(u"unnamed");
        form->SetCaption(u"root");
        filter.mValidProperties->Add(u"Caption");
    }
    void TearDown() override { delete form; }

    TForm* form = nullptr;
    TLabel* named = nullptr;
    TLabel* unnamed = nullptr;
    PROP::CFilter filter;
};

TEST_F(FormWithLabels, CaptureSkipsNamelessComponentsButKeepsTheRoot) {
    CObjects objects;
    objects.AddObjects(form, &filter);
    EXPECT_EQ(Names(objects, false), (std::vector<UnicodeString>{u"", u"Label1"}));
    UnicodeString value;
    // The root and the nameless label both have an empty name, so the caption is what proves that
    // the entry belongs to the form.
    ASSERT_TRUE(objects.Find(u"")->GetValue(u"Caption", value));
    EXPECT_EQ(value, u"root");
    // Find also accepts the live component in place of its name.
    ASSERT_TRUE(objects.Find(named)->GetValue(u"Caption", value));
    EXPECT_EQ(value, u"named");

    // An excluded class is not captured.
    filter.mExcludedClasses->Add(u"TLabel");
    CObjects withoutLabels;
    withoutLabels.AddObjects(form, &filter);
    // The filter belongs to the fixture, which is built anew for each test, so the added exclusion
    // does not reach other tests.
    EXPECT_EQ(Names(withoutLabels, false), (std::vector<UnicodeString>{u""}));
}

TEST_F(FormWithLabels, StoredPropertiesGoBackToTheComponentsOfTheirName) {
    CObjects objects;
    auto* o = new CObject(u"Label1");
    o->AddProperty(u"Caption", u"stored");
    objects.AddObject(o);
    // Objects and components are matched by name, so the nameless label keeps its caption.
    objects.ApplyProperties(BTL::CComponents(form));
    EXPECT_EQ(named->GetCaption(), u"stored");
    EXPECT_EQ(unnamed->GetCaption(), u"unnamed");
}

}  // namespace
