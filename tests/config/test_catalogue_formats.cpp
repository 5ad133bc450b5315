// Catalogue texts used as formats: every formatting function of the catalogue access checks the
// text against the arguments the caller passes, so a translation with a wrong placeholder raises
// the conversion error instead of reading past the arguments.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "baselib/config/BTL_Ci18n.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/ui/UiDriver.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/FormDriverAdapter.h"
#include "support/TempFolder.h"

namespace {

// Records the text and caption of every message box and message dialog.
class Recorder : public ui::Driver {
public:
    const char* Name() const override { return "recorder"; }
    int MessageBox(const ui::MessageBoxRequest& r) override {
        texts.push_back(r.text);
        captions.push_back(r.caption);
        return IDOK;
    }
    int ShowModal(ui::ModalForm& form) override {
        // A message dialog arrives as a form, so its text has to be taken from the control named
        // Message. A form of another kind is recorded as "?", which matches no expected text.
        auto* adapter = dynamic_cast<TFormDriverAdapter*>(&form);
        texts.push_back(adapter ? adapter->FindControl(u"Message")->GetCaption() : UnicodeString(u"?"));
        captions.push_back(form.FormCaption());
        return mrOk;
    }
    bool FileDialog(ui::FileDialogRequest&) override { return false; }
    std::vector<UnicodeString> texts, captions;
};

// Starts a small catalogue with fitting and misfitting texts and puts a Recorder in place of the
// current driver. Both are process-wide, so TearDown puts the driver back and shuts the catalogue
// down.
class CatalogueFormats : public ::testing::Test {
protected:
    void SetUp() override {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before Startup reads it.
        std::ofstream(tmp_ / "cat.ini", std::ios::binary)
            << "[ids_BTL]\r\n"
               "Fits=File %s, line %d\r\n"
               "Percent=100%% of %s\r\n"
               "TooFewPlaceholders=File saved\r\n"
               "WrongKind=Line %d of %s\r\n"
               "TooManyPlaceholders=File %s, line %d, column %d\r\n"
               "Unfinished=File %s, line %\r\n"
               "Long=%s!\r\n"
               "Caption=Title %s\r\n"
               "[other]\r\n"
               "Fits=Elsewhere %s %d\r\n"
               "Count=%d of %s\r\n";
        ZRQ_IDS::Startup(u"C:\\cat.ini");
        // Ownership of the recorder passes to the driver slot. recorder_ only observes it and is
        // valid until TearDown installs the previous driver again.
        previous_ = ui::Install(std::unique_ptr<ui::Driver>(recorder_));
    }
    void TearDown() override {
        ui::Install(std::move(previous_));
        ZRQ_IDS::Shutdown();
    }

    testing_support::TempFolder tmp_;
    Recorder* recorder_ = new Recorder;
    std::unique_ptr<ui::Driver> previous_;
};

// Each way into the catalogue's formatting, with a file name and a line number as arguments.
struct Way {
    const char* name;
    std::function<UnicodeString(const UnicodeString& key, Recorder&)> run;
};

std::vector<Way> Ways() {
    const UnicodeString file = u"C:\\a.ini";
    const int line = 7;
    // A way that shows no box yields a text no case expects, instead of calling back() on an empty
    // vector.
    auto shown = [](Recorder& r) { return r.texts.empty() ? UnicodeString(u"(nothing shown)") : r.texts.back(); };
    // The functions outlive this call, so they capture file, line and shown by copy.
    return {
        // A text as the first argument would make the call the section form: the list form then.
        {"GetString_Args by key",
         [=](const UnicodeString& key, Recorder&) {
             // The forms without a section read from the current one, which another way or test
             // may have changed, so it is selected before the call.
             _g_IDS.instance->SetSect(u"ids_BTL");
             return Ci18nRep::GetString_Args(key, {file, line});
         }},
        {"GetString_VA with section",
         [=](const UnicodeString& key, Recorder&) { return Ci18nRep::GetString_VA(u"ids_BTL", key, file, line); }},
        {"MessageBox1_VA",
         [=](const UnicodeString& key, Recorder& r) {
             _g_IDS.instance->SetSect(u"ids_BTL");
             Ci18nRep::MessageBox1_VA(key, MB_OK, file, line);
             return shown(r);
         }},
        {"MessageBox1_VASect",
         [=](const UnicodeString& key, Recorder& r) {
             // Here the file name goes in as a plain character pointer rather than a
             // UnicodeString, so %s is tried with both kinds of argument.
             Ci18nRep::MessageBox1_VASect(u"ids_BTL", key, MB_OK, file.c_str(), line);
             return shown(r);
         }},
        {"MessageBox2_VA",
         [=](const UnicodeString& key, Recorder& r) {
             _g_IDS.instance->SetSect(u"ids_BTL");
             Ci18nRep::MessageBox2_VA(key, u"Caption", MB_OK, file, line);
             return shown(r);
         }},
        {"MessageBox3_VA",
         [=](const UnicodeString& key, Recorder& r) {
             _g_IDS.instance->SetSect(u"ids_BTL");
             Ci18nRep::MessageBox3_VA(key, u"cap", MB_OK, file, line);
             return shown(r);
         }},
        {"MessageBox3_VASect",
         [=](const UnicodeString& key, Recorder& r) {
             Ci18nRep::MessageBox3_VASect(u"ids_BTL", key, u"cap", MB_OK, file, line);
             return shown(r);
         }},
        {"MessageDlg_VA",
         [=](const UnicodeString& key, Recorder& r) {
             _g_IDS.instance->SetSect(u"ids_BTL");
             Ci18nRep::MessageDlg_VA(key, mtInformation, {mbOK}, 0, file, line);
             return shown(r);
         }},
    };
}

TEST_F(CatalogueFormats, EveryWayChecksTheTextAgainstItsArguments) {
    // The arguments are always a text and then the number 7. "Line %d of %s" therefore fails at
    // its first placeholder, "column %d" asks for a third argument, and "line %" ends inside a
    // placeholder.
    const struct {
        const char16_t* key;
        const char16_t* expected;  // null: the conversion error
    } cases[] = {
        {u"Fits", u"File C:\\a.ini, line 7"},
        {u"Percent", u"100% of C:\\a.ini"},
        {u"TooFewPlaceholders", u"File saved"},  // unused arguments are left out, as in the forms' boxes
        {u"WrongKind", nullptr},                 // a number asked for where a text was passed
        {u"TooManyPlaceholders", nullptr},       // a third argument that the caller never passed
        {u"Unfinished", nullptr},
        {u"NoSuchKey", u"[ids_BTL::NoSuchKey]"},  // the marker, shown as it is
    };
    for (const Way& way : Ways()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(way.name) + " " + UnicodeString(c.key).ToUtf8());
            // The recorder lasts through the whole test, so without this a box from an earlier
            // case could pass for the result of this one.
            recorder_->texts.clear();
            if (c.expected) {
                EXPECT_EQ(way.run(c.key, *recorder_), c.expected);
            } else {
                EXPECT_THROW(way.run(c.key, *recorder_), EConvertError);
                // The error has to come before the driver is called, not after a box with a wrong
                // text was already on screen.
                EXPECT_TRUE(recorder_->texts.empty()) << "a box was shown with a text that did not fit";
            }
        }
    }
}

TEST_F(CatalogueFormats, SectionsCaptionsAndTheBound) {
    EXPECT_EQ(Ci18nRep::GetString_VA(u"other", u"Fits", u"x", 1), u"Elsewhere x 1");
    // The first argument after the key is a number, so this is the form without a section. It
    // finds Count in "other", which the call before left selected; ids_BTL has no such key.
    EXPECT_EQ(Ci18nRep::GetString_VA(u"Count", 3, u"z"), u"3 of z") << "the section form left its section selected";

    _g_IDS.instance->SetSect(u"ids_BTL");
    // MessageBox2 looks its caption up as a key, giving "Title %s", while MessageBox3 takes the
    // caption literally. Neither caption is formatted, although both contain %s.
    Ci18nRep::MessageBox2_VA(u"Fits", u"Caption", MB_OK, u"f", 1);
    Ci18nRep::MessageBox3_VASect(u"other", u"Fits", u"own %s", MB_OK, u"g", 2);
    ASSERT_EQ(recorder_->texts.size(), 2u);
    EXPECT_EQ(recorder_->texts[0], u"File f, line 1");
    EXPECT_EQ(recorder_->captions[0], u"Title %s") << "a caption is never a format";
    EXPECT_EQ(recorder_->texts[1], u"Elsewhere g 2");
    EXPECT_EQ(recorder_->captions[1], u"own %s");
    EXPECT_EQ(_g_IDS.instance->GetSect(), u"other");

    // The boxes hold 1023 characters; the texts themselves are not cut.
    const UnicodeString longArg = UnicodeString::StringOfChar(u'w', 2000);
    // This call also selects ids_BTL, which the MessageDlg_VA call after it needs in order to find
    // Long. The full text has 2001 characters, the 2000 letters and the "!", so a cut at 1023
    // leaves letters alone.
    Ci18nRep::MessageBox1_VASect(u"ids_BTL", u"Long", MB_OK, longArg);
    Ci18nRep::MessageDlg_VA(u"Long", mtWarning, {mbOK}, 0, longArg);
    ASSERT_EQ(recorder_->texts.size(), 4u);
    EXPECT_EQ(recorder_->texts[2], UnicodeString::StringOfChar(u'w', 1023));
    EXPECT_EQ(recorder_->texts[3], UnicodeString::StringOfChar(u'w', 1023));
    EXPECT_EQ(Ci18nRep::GetString_VA(u"ids_BTL", u"Long", longArg), longArg + u"!");
}

TEST(CatalogueFormatsWithoutCatalogue, TheErrorTextsNeedNoFormat) {
    // An earlier test may have left a catalogue running, and the texts checked here appear only
    // without one.
    ZRQ_IDS::Shutdown();
    EXPECT_EQ(Ci18nRep::GetString_VA(u"kIDS_X", 1), u"ERROR::g_IDS not initialized :: kIDS_X\n");
    UnicodeString withSection = Ci18nRep::GetString_VA(u"ids_BTL", u"kIDS_X", 1);
    // Position 1 means the text starts this way; what lies between this start and the section and
    // key is left open.
    EXPECT_EQ(withSection.Pos(u"ERROR:: g_IDS not initialized ::\nFunc:: Ci18nRep::GetString_VA\nFile:: BTL_Ci18n.cpp"), 1)
        << withSection.ToUtf8();
    EXPECT_GT(withSection.Pos(u"ids_BTL::kIDS_X\n"), 0);
}

}  // namespace
