// Property documents of the add-in's settings page: captured from a live form, saved in the
// section-per-object and in the key-per-object format, applied to a fresh form and compared
// control by control.
#include <gtest/gtest.h>

#include "baselib/system/PROP_Document.h"
#include "baselib/system/PROP_Filter.h"
#include "baselib/system/PROP_IniFile.h"
#include "baselib/system/PROP_RsrcDoc.h"
#include "dialogs/DialogsFixture.h"
#include "dialogs/U_VARNM_Settings.h"
#include "platform/vcl/FileNames.h"

namespace {

// A form document in the key-per-object format: the one-line texts of plain objects.
class CKeyFormatFormDoc : public PROP::CFormDoc {
public:
    using PROP::CFormDoc::CFormDoc;
    void DoWrite(const UnicodeString& fileName) override { PROP::CKeyFormatIniFile(this, fileName, u"FORM").Write(); }
    void DoRead(const UnicodeString& fileName) override { PROP::CKeyFormatIniFile(this, fileName, u"FORM").Read(); }
};

class SettingsDocuments : public DialogsFixture {
protected:
    void SetUp() override {
        DialogsFixture::SetUp();
        source = new TDLG_Settings(nullptr);
        fresh = new TDLG_Settings(nullptr);
        PROP::CRsrcDoc(source, PROP::kRsrcDocSetNothing).GetFilter(filter);
    }
    void TearDown() override {
        delete source;
        delete fresh;
        DialogsFixture::TearDown();
    }

    // Texts and layout the user or a translator might give the page, each one a value the ini
    // reading rules would change if it were stored as it stands.
    void ChangeSource() {
        TDLG_Settings* s = source;
        s->SetCaption(u" Einstellungen \u2013 \u0417\u0415\u041D\u0422\u0410 ");
        s->Edit6->SetText(u"  NYM-J  ");
        s->Edit8->SetText(u"\"H07RN-F\"");
        s->MaskEdit5->SetText(u"2.5");
        s->Label16->SetCaption(u"Erste Zeile\r\nZweite Zeile; [Hinweis]");
        s->FLabel_Port->SetCaption(u"Port = COM");
        s->Label3->SetLeft(s->Label3->GetLeft() + 17);
        s->Label3->SetTop(3);
        s->fComboBox_Port->SetWidth(199);
        s->fcxBtn_OK->SetHeight(31);
        s->fcxBtn_OK->SetHint(u"'quoted'");
        s->fcxCB_machineFilter->SetVisible(true);
        s->fcxCB_AddGeneralTest->SetVisible(false);
        s->TabSheet2->SetTabVisible(false);
        s->TabSheet3->SetCaption(u"Export & mehr");
        s->fRG_ExportSequence->GetItems()->Clear();
        s->fRG_ExportSequence->GetItems()->Add(u" erst, dann ");
        s->fRG_ExportSequence->GetItems()->Add(u"\"zuletzt\"");
        s->fComA->GetItems()->Add(u"a b");
        s->fCB_TaskKind->SetText(u"[frei]");
    }

    // Every filtered property of every component of the fresh form equals the source's.
    void ExpectSameAsSource() {
        PROP::CObjects expected, actual;
        expected.AddObjects(source, &filter);
        actual.AddObjects(fresh, &filter);
        ASSERT_EQ(actual.size(), expected.size());
        ASSERT_GT(expected.size(), 60u);
        for (const auto& e : expected) {
            const PROP::CObject* a = actual.Find(e->mName);
            ASSERT_NE(a, nullptr) << e->mName;
            ASSERT_EQ(a->mProperties.size(), e->mProperties.size()) << e->mName;
            auto ap = a->mProperties.begin();
            for (const auto& ep : e->mProperties) {
                EXPECT_EQ(ap->mName, ep.mName) << e->mName;
                EXPECT_EQ(ap->mValue, ep.mValue) << e->mName << "." << ep.mName;
                ++ap;
            }
        }
        EXPECT_EQ(fresh->Edit6->GetText(), u"  NYM-J  ");
        EXPECT_EQ(fresh->Edit8->GetText(), u"\"H07RN-F\"");
        EXPECT_EQ(fresh->Label16->GetCaption(), u"Erste Zeile\r\nZweite Zeile; [Hinweis]");
        EXPECT_EQ(fresh->Label3->GetLeft(), source->Label3->GetLeft());
        EXPECT_TRUE(fresh->fcxCB_machineFilter->GetVisible());
        EXPECT_FALSE(fresh->fcxCB_AddGeneralTest->GetVisible());
        EXPECT_FALSE(fresh->TabSheet2->GetTabVisible());
        EXPECT_EQ(fresh->fRG_ExportSequence->GetItems()->CommaText(), u"\" erst, dann \",\"\"\"zuletzt\"\"\"");
        EXPECT_EQ(fresh->GetCaption(), source->GetCaption());
    }

    TDLG_Settings* source = nullptr;
    TDLG_Settings* fresh = nullptr;
    PROP::CFilter filter;
};

TEST_F(SettingsDocuments, SectionFormatRoundTrip) {
    ChangeSource();
    PROP::CFormDoc doc(source);
    doc.SetAndWrite(&filter);
    ASSERT_TRUE(FileExists(doc.GetFileName()));
    EXPECT_EQ(doc.GetDocName(), u"DLG_Settings");
    PROP::CFormDoc(fresh).ReadAndApply();
    ExpectSameAsSource();
}

TEST_F(SettingsDocuments, KeyFormatRoundTrip) {
    ChangeSource();
    const UnicodeString file = PROP::CFormDoc(source).GetPath() + u"DLG_Settings_keys.txt";
    CKeyFormatFormDoc(source).SetAndWrite(file, &filter);
    CKeyFormatFormDoc(fresh).ReadAndApply(file);
    ExpectSameAsSource();
}

TEST_F(SettingsDocuments, ResourceDocumentCarriesOnlyTheChanges) {
    PROP::CRsrcDoc doc(source, PROP::kRsrcDocSetOriginals);
    doc.SetChanges();
    EXPECT_TRUE(doc.mObjects->empty());
    ChangeSource();
    doc.SetChanges();
    EXPECT_EQ(doc.mObjects->Find(source->Edit6)->mProperties.size(), 1u);
    EXPECT_EQ(doc.mObjects->Find(source->MaskEdit1), nullptr);
    doc.SaveToFile(doc.GetFileName());

    PROP::CRsrcDoc later(fresh, PROP::kRsrcDocSetOriginals);
    later.ReadAndApply();
    ExpectSameAsSource();
    later.SetChanges();
    EXPECT_EQ(later.mObjects->size(), doc.mObjects->size());

    // Back to the shipped values: the document has nothing left to record and removes its file.
    delete source;
    source = new TDLG_Settings(nullptr);
    PROP::CRsrcDoc unchanged(source, PROP::kRsrcDocSetOriginals);
    unchanged.SetChanges();
    unchanged.SaveToFile(unchanged.GetFileName());
    EXPECT_FALSE(unchanged.Exists(u""));
}

}  // namespace
