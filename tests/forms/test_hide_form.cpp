// A form hidden for a scope: its state, focus and data sources come back as they were; pending
// input of data-aware edits survives in their fields.
#include <gtest/gtest.h>

#include "baselib/forms/BTL_HideForm.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Forms.h"

namespace {

// An in-memory data set of one text column and one row, so the data-aware controls can be driven
// without a database.
class TRowsDataSet : public TDataSet {
    ZENTA_CLASS(TRowsDataSet, TDataSet)
public:
    explicit TRowsDataSet(TComponent* owner = nullptr) : TDataSet(owner) {}

protected:
    // Sets up the result afresh with "old" in its single row; the tests below compare against that
    // value.
    void InternalOpen() override { SetResult({u"Name"}, {{Variant(u"old")}}); }
};

// The form comes first because the components after it take its address as owner while they are
// built; the owner also frees them, so nothing here deletes them. The two sources share one data
// set and differ only in that "off" is already disabled before a test hides the form.
struct DataForm {
    TForm form;
    TRowsDataSet* data = new TRowsDataSet(&form);
    TDataSource* on = new TDataSource(&form);
    TDataSource* off = new TDataSource(&form);
    TDBEdit* edit = new TDBEdit(&form);
    DataForm() {
        data->Open();
        on->SetDataSet(data);
        off->SetDataSet(data);
        off->SetEnabled(false);
        edit->SetParent(&form);
        edit->SetDataSource(on);
        edit->SetDataField(u"Name");
        form.Show();
    }
};

TEST(HideForm, AnInvisibleFormIsLeftAlone) {
    DataForm d;
    d.form.Hide();
    {
        BTL::CHideForm hide(&d.form, false);
        EXPECT_EQ(hide.HiddenForm(), nullptr);
        EXPECT_TRUE(d.on->GetEnabled());
        EXPECT_TRUE(d.form.GetEnabled());
    }
    EXPECT_FALSE(d.form.GetVisible());
    BTL::CHideForm nothing(nullptr, false);
    EXPECT_EQ(nothing.HiddenForm(), nullptr);
}

TEST(HideForm, StateFocusAndTheDataSourcesItSwitchedOffComeBack) {
    DataForm d;
    // Focus is set while the form is still visible, so there is an active control to return to
    // after the scope.
    d.edit->SetFocus();
    {
        BTL::CHideForm hide(&d.form, false);
        EXPECT_EQ(hide.HiddenForm(), &d.form);
        EXPECT_FALSE(d.form.GetVisible());
        EXPECT_FALSE(d.form.GetEnabled());
        EXPECT_FALSE(d.on->GetEnabled());
        // The data set was opened by DataForm and is not closed here; a disabled source reports
        // dsInactive of its own accord, and enabling it brings dsBrowse back without another Open.
        EXPECT_EQ(d.on->State(), dsInactive);
        EXPECT_FALSE(d.off->GetEnabled());
    }
    EXPECT_TRUE(d.form.GetVisible());
    EXPECT_TRUE(d.form.GetEnabled());
    EXPECT_TRUE(d.on->GetEnabled());
    EXPECT_EQ(d.on->State(), dsBrowse);
    EXPECT_FALSE(d.off->GetEnabled()) << "switched off before, so it stays off";
    EXPECT_EQ(d.form.GetActiveControl(), d.edit);
}

TEST(HideForm, ModifiedDataAwareEditsWriteTheirTextOnlyWhileTheDataSetIsEdited) {
    struct Case {
        bool edit;
        bool insert;
        bool modified;
        const char16_t* field;
    };
    // Text reaches the field only if the data set is in edit or insert state and the edit is
    // marked modified. The third case lacks the state and the fourth lacks the mark, so both keep
    // "old".
    const Case cases[] = {{true, false, true, u"typed"}, {false, true, true, u"typed"},
                          {false, false, true, u"old"},  {true, false, false, u"old"}};
    for (const auto& c : cases) {
        DataForm d;
        if (c.edit) d.data->Edit();
        if (c.insert) {
            d.data->Insert();
            // An inserted row starts with a null Name, so it is given the same starting value as
            // the edited row.
            d.data->FieldByName(u"Name")->SetAsString(u"old");
        }
        // The mark is set after the text, so it holds the case's value whatever SetText does to
        // it.
        d.edit->SetText(u"typed");
        d.edit->SetModified(c.modified);
        { BTL::CHideForm hide(&d.form, false); }
        EXPECT_EQ(d.data->FieldByName(u"Name")->AsString(), c.field) << c.edit << c.insert << c.modified;
    }
}

TEST(DataSets, EditInsertPostAndCancel) {
    TRowsDataSet data;
    EXPECT_EQ(data.State(), dsInactive);
    EXPECT_THROW(data.Edit(), EDatabaseError);
    data.Open();
    EXPECT_EQ(data.State(), dsBrowse);
    EXPECT_THROW(data.FieldByName(u"Name")->SetAsString(u"x"), EDatabaseError) << "browsing writes nothing";
    data.Edit();
    data.FieldByName(u"Name")->SetAsString(u"changed");
    data.Cancel();
    EXPECT_EQ(data.FieldByName(u"Name")->AsString(), u"old");
    data.Edit();
    data.FieldByName(u"Name")->SetAsString(u"changed");
    data.Post();
    EXPECT_EQ(data.FieldByName(u"Name")->AsString(), u"changed");
    data.Insert();
    // The pending row already counts, 1 + 1 = 2; Cancel drops it and returns to the posted row.
    EXPECT_EQ(data.RecordCount(), 2);
    EXPECT_TRUE(data.FieldByName(u"Name")->IsNull());
    data.Cancel();
    EXPECT_EQ(data.RecordCount(), 1);
    EXPECT_EQ(data.FieldByName(u"Name")->AsString(), u"changed");
    data.Close();
    EXPECT_EQ(data.State(), dsInactive);
}

TEST(DataSources, ForgetAFreedDataSetAndEditsForgetAFreedSource) {
    // Created without an owner, so that the test itself can delete it while the source still
    // refers to it.
    auto* data = new TRowsDataSet(nullptr);
    TDataSource source;
    TDBEdit edit;
    source.SetDataSet(data);
    edit.SetDataSource(&source);
    edit.SetDataField(u"Name");
    data->Open();
    ASSERT_NE(edit.Field(), nullptr);
    delete data;
    EXPECT_EQ(source.GetDataSet(), nullptr);
    EXPECT_EQ(edit.Field(), nullptr);
    auto* second = new TDataSource(nullptr);
    edit.SetDataSource(second);
    delete second;
    EXPECT_EQ(edit.GetDataSource(), nullptr);
}

}  // namespace
