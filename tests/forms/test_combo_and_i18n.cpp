// The combo box with a value per item, the bitmap button and the translation hooks.
#include <gtest/gtest.h>

#include <memory>

#include "baselib/forms/Ctl_combobox.h"
#include "baselib/forms/Ctl_i18n.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TypInfo.h"

namespace {

// Checks that a combo box keeps an extra value per item, using a key in the item's Objects slot to
// find it, and that a bitmap button and the translation component behave as their callers expect.
// Key 0 marks an item without a value; real keys start at 1. The combo tests fill a box, change it
// through its own methods or directly through its item list, then compare the ids it answers with
// the raw keys read here.
int KeyOf(const TCTL_ComboBox& box, int index) {
    return static_cast<int>(reinterpret_cast<intptr_t>(box.GetItems()->Objects(index)));
}

struct Box {
    TForm form;
    // The form owns the box and deletes it, so there is no delete here; form is declared first
    // because this initializer needs it.
    TCTL_ComboBox* box = new TCTL_ComboBox(&form);
    // Items a, b, c with the ids 0, 7, 9.
    void Fill() {
        // The list ends with this method, while the tests read the ids afterwards, so the box
        // cannot depend on it staying alive.
        BTL::TStringIdPairList pairs;
        pairs.AddStringIdPair(u"a", 0);
        pairs.AddStringIdPair(u"b", 7);
        pairs.AddStringIdPair(u"c", 9);
        box->SetStringIdPairs(&pairs);
    }
};

TEST(ComboBoxValues, PairsGiveItemsWithIdsUnderKeysFromOne) {
    Box b;
    b.box->GetItems()->Add(u"old");
    // Gives the old item a value too, so the refill has a used key to discard: b still gets key 1
    // below.
    b.box->setId(0, 99);
    b.Fill();
    ASSERT_EQ(b.box->GetItems()->Count(), 3) << "the old item and its value went first";
    struct Row {
        const char16_t* text;
        int64_t id;
        int key;
    };
    // Id 0 is stored as no value at all, so a keeps key 0 and the numbering begins with b.
    const Row rows[] = {{u"a", 0, 0}, {u"b", 7, 1}, {u"c", 9, 2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b.box->GetItems()->Strings(i), rows[i].text);
        EXPECT_EQ(b.box->getId(i), rows[i].id) << i;
        EXPECT_EQ(KeyOf(*b.box, i), rows[i].key) << i;
    }
    EXPECT_TRUE(b.box->getValue(0).IsEmpty()) << "an item without value answers Unassigned";
    EXPECT_EQ(b.box->getValue(1).Type(), System::varInt64);
}

TEST(ComboBoxValues, SettingAValueTakesTheNextKeyOnceThenReplacesUnderIt) {
    Box b;
    b.Fill();
    b.box->setId(0, 5);
    EXPECT_EQ(KeyOf(*b.box, 0), 3) << "largest key + 1";
    EXPECT_EQ(b.box->getId(0), 5);
    // The item now has a key other than 0, so the value under key 3 is replaced and no key 4 is
    // taken.
    b.box->setId(0, 6);
    EXPECT_EQ(KeyOf(*b.box, 0), 3);
    EXPECT_EQ(b.box->getId(0), 6);
    b.box->setValue(1, Variant(u"text"));
    EXPECT_EQ(b.box->getValue(1).AsString(), u"text");
    EXPECT_EQ(b.box->getId(1), 0) << "a text that is no number gives id 0";
    EXPECT_EQ(b.box->getId(2), 9) << "the others keep theirs";
}

TEST(ComboBoxValues, TheChosenItemsValue) {
    Box b;
    b.Fill();
    EXPECT_TRUE(b.box->getItemValue().IsEmpty());
    EXPECT_EQ(b.box->getItemId(), 0);
    b.box->SetItemIndex(2);
    EXPECT_EQ(b.box->getItemId(), 9);
    // Writes to the item at the current index, here 2, so c's 9 becomes 11.
    b.box->setItemId(11);
    EXPECT_EQ(b.box->getId(2), 11);
    b.box->SetItemIndex(-1);
    EXPECT_THROW(b.box->setItemId(1), EStringListError) << "nothing chosen: no item to carry it";
}

TEST(ComboBoxValues, ClearAndDeleteSelectedDropTheValuesWithTheItems) {
    Box b;
    b.Fill();
    b.box->SetItemIndex(1);
    // Removes b together with key 1, leaving a with key 0 and c with key 2.
    b.box->DeleteSelected();
    ASSERT_EQ(b.box->GetItems()->Count(), 2);
    EXPECT_EQ(b.box->GetItemIndex(), -1);
    EXPECT_EQ(b.box->getId(1), 9) << "c moved up with its key";
    b.box->SetItemIndex(0);
    b.box->DeleteSelected();
    EXPECT_EQ(b.box->getId(0), 9) << "an item without value goes without touching the others";
    b.box->SetItemIndex(-1);
    b.box->DeleteSelected();
    EXPECT_EQ(b.box->GetItems()->Count(), 1) << "nothing chosen: nothing deleted";

    // b's key 1 went with DeleteSelected: a new value takes 3 (c's 2 + 1), not 1 again...
    b.box->GetItems()->Add(u"d");
    // Only c was left, at index 0, so d sits at index 1.
    b.box->setId(1, 4);
    EXPECT_EQ(KeyOf(*b.box, 1), 3);
    // ...while after Clear the keys start again at 1.
    b.box->Clear();
    EXPECT_EQ(b.box->GetItems()->Count(), 0);
    b.box->GetItems()->Add(u"e");
    b.box->setId(0, 8);
    EXPECT_EQ(KeyOf(*b.box, 0), 1);
}

TEST(ComboBoxValues, AnItemDeletedThroughTheListLeavesItsValueBehind) {
    Box b;
    b.Fill();
    // Deleting through the item list bypasses the box's own DeleteSelected, so the value under key
    // 2 stays and still counts as the largest key.
    b.box->GetItems()->Delete(2);  // c, key 2
    b.box->GetItems()->Add(u"d");
    b.box->setId(2, 1);
    EXPECT_EQ(KeyOf(*b.box, 2), 3) << "key 2 is still taken by c's value";
}

TEST(ComboBoxValues, IndexesOutsideTheItemsRaise) {
    Box b;
    b.Fill();
    // Index 3 equals the item count, the first one past the end.
    EXPECT_THROW(b.box->getValue(3), EStringListError);
    EXPECT_THROW(b.box->setId(-1, 1), EStringListError);
    EXPECT_THROW(b.box->getId(7), EStringListError);
}

TEST(ComboBoxValues, FilledFromAnIdTextMap) {
    Box b;
    BTL::CI64StrMap map;
    map.Add(12, u"twelve");
    map.Add(3, u"three");
    map.Add(40, u"forty");
    b.box->SetStringIdPairs(&map);
    ASSERT_EQ(b.box->GetItems()->Count(), 3);
    // Looks each text up by its id instead of expecting a fixed item order, so only the pairing is
    // checked.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(map.GetString(b.box->getId(i)), b.box->GetItems()->Strings(i)) << i;
    // The cast picks the map overload; a bare nullptr would fit the pair list's pointer as well.
    b.box->SetStringIdPairs(static_cast<const BTL::CI64StrMap*>(nullptr));
    EXPECT_EQ(b.box->GetItems()->Count(), 0);
    b.box->GetItems()->Add(u"x");
    b.box->setId(0, 1);
    EXPECT_EQ(KeyOf(*b.box, 0), 1) << "a null map still clears the values";
}

TEST(BitmapButton, StandardKindsTakeTheirCaptionAndResultAndUnknownKindsAreRefused) {
    TForm form;
    auto* button = new TBitBtn(&form);
    button->SetParent(&form);
    button->SetKind(bkCancel);
    EXPECT_EQ(button->GetCaption(), u"Cancel");
    EXPECT_EQ(button->GetModalResult(), mrCancel);
    EXPECT_TRUE(button->GetCancel());
    button->SetCaption(u"Schliessen");
    button->SetKind(bkCustom);
    EXPECT_EQ(button->GetCaption(), u"Schliessen") << "custom keeps what the button has";
    // The same unknown kind is refused on both routes, with a different exception by property name
    // than by the setter, and the kind stays bkCustom.
    EXPECT_THROW(SetOrdProp(button, u"Kind", 11), EPropertyError);
    EXPECT_THROW(button->SetKind(static_cast<TBitBtnKind>(11)), ERangeError);
    EXPECT_EQ(button->GetKind(), bkCustom);
    button->SetNumGlyphs(5);
    EXPECT_EQ(button->GetNumGlyphs(), 1);
}

// Overrides both protected hooks to log into one vector, so the order of the calls can be checked
// as well as the sender.
class RecordingI18n : public TCTL_i18n {
public:
    using TCTL_i18n::TCTL_i18n;
    std::vector<std::pair<const char*, TObject*>> calls;

protected:
    void DoExecute(TObject* sender) override { calls.emplace_back("execute", sender); }
    void DoApply(TObject* sender) override { calls.emplace_back("apply", sender); }
};

TEST(I18nComponent, ExecuteAndApplyCallTheirHooksWithTheComponent) {
    // Without an owner nothing else tries to delete this stack object.
    RecordingI18n i18n(nullptr);
    i18n.Execute();
    i18n.Apply();
    ASSERT_EQ(i18n.calls.size(), 2u);
    EXPECT_STREQ(i18n.calls[0].first, "execute");
    EXPECT_EQ(i18n.calls[0].second, &i18n);
    EXPECT_STREQ(i18n.calls[1].first, "apply");
    EXPECT_EQ(i18n.calls[1].second, &i18n);
}

}  // namespace
