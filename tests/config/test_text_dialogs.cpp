// Message dialogs and input boxes whose texts come from the host catalogue or a language file,
// answered by a driver that plays given actions on the real forms and records what it saw.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "baselib/config/BTL_Ci18n.h"
#include "baselib/config/BTL_IDSIni.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/FormDriverAdapter.h"
#include "platform/vcl/InputDialogs.h"
#include "support/TempFolder.h"

namespace {

// Runs id-based message dialogs and input boxes against a driver that stands in for the user. A
// test installs the driver through a scope object, queues one list of actions for each form it
// expects, and calls the dialog. The driver records the form, takes the front list, applies it and
// hands back the form's result. The test then compares both the returned value and the record.
// Texts come from a small language file written for the test or from the shipped catalogue, whose
// state is global and is therefore shut down before and after use.
struct SeenForm {
    UnicodeString className, caption, message;
    std::vector<UnicodeString> buttons;
};

// Plays one list of actions per form shown, in order; a form that no press closed counts as
// closed by its close box.
class FormPlayer : public ui::Driver {
public:
    const char* Name() const override { return "player"; }
    int MessageBox(const ui::MessageBoxRequest&) override {
        ADD_FAILURE() << "no message box expected";
        return IDCANCEL;
    }
    // The form is recorded before any action is applied, so the record holds what was first shown,
    // not what was typed. A form without a queued list is still recorded, then fails the test and
    // ends as cancelled.
    int ShowModal(ui::ModalForm& form) override {
        SeenForm s{form.FormClassName(), form.FormCaption(), UnicodeString(), {}};
        for (const auto& b : form.Buttons()) s.buttons.push_back(b.first);
        if (auto* adapter = dynamic_cast<TFormDriverAdapter*>(&form)) {
            // The text to record sits in a control named Prompt on the input form and in one named
            // Message on the others.
            const char16_t* text = s.className == u"TInputQueryForm" ? u"Prompt" : u"Message";
            s.message = adapter->FindControl(text)->GetCaption();
        }
        seen.push_back(s);
        if (plans.empty()) {
            ADD_FAILURE() << "no actions for " << form.FormClassName().ToUtf8();
            return mrCancel;
        }
        std::vector<ui::FormAction> actions = plans.front();
        plans.pop_front();
        // Applying does not stop at a press; the result is read once after the whole list. An
        // empty list leaves it at zero, which becomes mrCancel.
        for (const auto& a : actions) form.Apply(a);
        return form.PendingResult() ? form.PendingResult() : mrCancel;
    }
    bool FileDialog(ui::FileDialogRequest&) override { return false; }

    std::deque<std::vector<ui::FormAction>> plans;
    std::vector<SeenForm> seen;
};

struct PlayerScope {
    // Members are initialised in this order, so the player exists before the next line hands its
    // ownership to Install. The raw pointer is kept only to queue lists and read records while the
    // player is installed.
    FormPlayer* player = new FormPlayer;
    std::unique_ptr<ui::Driver> previous = ui::Install(std::unique_ptr<ui::Driver>(player));
    ~PlayerScope() { ui::Install(std::move(previous)); }
};

ui::FormAction Press(const char16_t* button) { return {"press", button, UnicodeString()}; }
// The text replaces the field's content: typing "neu" over "mein Text" gives "neu".
ui::FormAction Type(const char16_t* text) { return {"set", u"Edit", text}; }

// The host path is put directly behind the drive letter, so ZENTA_SOURCE_DIR has to begin with a
// slash.
UnicodeString ShippedCatalogue() {
    return UnicodeString(u"Z:") + UnicodeString((std::string(ZENTA_SOURCE_DIR) + "/data/ids/IDS_en.ini").c_str());
}

// A language file with a caption, a prompt, a default and a format.
class LanguageFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Keys are ids padded to nine digits, so id 1 is 000000001. The stream is a temporary that
        // closes at the end of this statement, so the file is complete before it is opened below.
        std::ofstream(tmp_ / "lang.ini", std::ios::binary)
            << "[IDS]\r\n000000001=Titel\r\n000000002=Name?\r\n000000003=Vorgabe\r\n"
               "000000004=Wert %d von %s\r\n";
        ids_ = std::make_unique<BTL::CIDSIniFile>(u"C:\\lang.ini", u"IDS", static_cast<const char*>(nullptr));
    }
    testing_support::TempFolder tmp_;
    std::unique_ptr<BTL::CIDSIniFile> ids_;
};

// The two calls treat a cancel differently. An input box returns its default, so "neu" then Cancel
// gives "mein Text"; the query by id ignores the incoming "alt", starts empty and leaves the
// variable empty after Cancel.
TEST_F(LanguageFile, InputBoxAndInputQuery) {
    PlayerScope scope;
    BTL::AID_Strings& table = *ids_;
    const struct {
        const char* what;
        std::vector<ui::FormAction> actions;
        int kind;  // 0 input box with a default text, 1 with a default id, 2 input query
        const char16_t* incoming;
        // Compared for input queries only; an input box has no such flag and shows a cancel just
        // by returning its default.
        bool confirmed;
        const char16_t* result;
    } cases[] = {
        {"default kept", {Press(u"OK")}, 0, u"", true, u"mein Text"},
        {"typed", {Type(u"neu"), Press(u"OK")}, 0, u"", true, u"neu"},
        {"typed, then cancelled", {Type(u"neu"), Press(u"Cancel")}, 0, u"", false, u"mein Text"},
        {"closed", {}, 0, u"", false, u"mein Text"},
        {"default by id", {Press(u"OK")}, 1, u"", true, u"Vorgabe"},
        {"query starts empty", {Press(u"OK")}, 2, u"alt", true, u""},
        {"query typed", {Type(u"x"), Press(u"OK")}, 2, u"alt", true, u"x"},
        {"query cancelled empties", {Type(u"x"), Press(u"Cancel")}, 2, u"alt", false, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scope.player->plans.push_back(c.actions);
        UnicodeString got;
        bool confirmed = true;
        if (c.kind == 0) got = table.InputBox(1, 2, UnicodeString(u"mein Text"));
        // An integer third argument is the id of the default text: 3 reads "Vorgabe" from the
        // language file.
        if (c.kind == 1) got = table.InputBox(1, 2, 3);
        if (c.kind == 2) {
            got = c.incoming;
            confirmed = table.InputQuery(1, 2, got);
            EXPECT_EQ(confirmed, c.confirmed);
        }
        EXPECT_EQ(got, c.result);
        ASSERT_FALSE(scope.player->seen.empty());
        const SeenForm& s = scope.player->seen.back();
        EXPECT_EQ(s.className, u"TInputQueryForm");
        EXPECT_EQ(s.caption, u"Titel");
        EXPECT_EQ(s.message, u"Name?");
        EXPECT_EQ(s.buttons, (std::vector<UnicodeString>{u"OK", u"Cancel"}));
    }
}

// Unlike the query by id, the platform's own query shows the incoming value and leaves it
// untouched on Cancel.
TEST(InputDialogs, ThePlatformQueryShowsAndKeepsTheValue) {
    PlayerScope scope;
    scope.player->plans = {{Press(u"OK")}, {Type(u"y"), Press(u"Cancel")}};
    UnicodeString value = u"shown";
    EXPECT_TRUE(InputQuery(u"C", u"P", value));
    EXPECT_EQ(value, u"shown") << "the field showed the value and OK kept it";
    EXPECT_FALSE(InputQuery(u"C", u"P", value));
    EXPECT_EQ(value, u"shown") << "a cancel changes nothing";
    // The player was owned by the installation, so scope.player must not be used from here on.
    ui::Install(nullptr);  // the default driver presses the default button
    EXPECT_EQ(InputBox(u"C", u"P", u"d"), u"d");
}

TEST_F(LanguageFile, MessageDialogsByIdKeepTheirButtons) {
    PlayerScope scope;
    BTL::AID_Strings& table = *ids_;
    scope.player->plans = {{Press(u"No")}, {Press(u"OK")}, {Press(u"OK")}};
    // The last argument is a help context; by id, even 77 adds no Help button.
    EXPECT_EQ(table.MessageDlg(1, mtConfirmation, {mbYes, mbNo}, 77), mrNo);
    // Arguments after the help context fill the format of id 4: 3 and "zehn" turn "Wert %d von %s"
    // into "Wert 3 von zehn".
    EXPECT_EQ(table.MessageDlg_VA(4, mtInformation, {mbOK}, 0, 3, u"zehn"), mrOk);
    EXPECT_EQ(table.MessageDlg(99, mtWarning, {mbOK}, 0), mrOk);
    ASSERT_EQ(scope.player->seen.size(), 3u);
    EXPECT_EQ(scope.player->seen[0].buttons, (std::vector<UnicodeString>{u"Yes", u"No"})) << "no Help added";
    EXPECT_EQ(scope.player->seen[0].message, u"Titel");
    EXPECT_EQ(scope.player->seen[1].message, u"Wert 3 von zehn");
    EXPECT_EQ(scope.player->seen[2].message, u"") << "an id without text gives an empty message";
}

TEST(CatalogueDialogs, HelpButtonForAHelpContextAndTheErrorTextWithoutCatalogue) {
    PlayerScope scope;
    // Shut down first, so the error text does not depend on what ran earlier in this process.
    ZRQ_IDS::Shutdown();
    scope.player->plans = {{Press(u"OK")}, {Press(u"OK")}};
    Ci18nRep::MessageDlg(u"kIDS_FileNotFound", mtError, {mbOK}, 0);
    Ci18nRep::MessageDlg_VA(u"kIDS_FileNotFound", mtError, {mbOK}, 0, u"a.txt");
    ASSERT_EQ(scope.player->seen.size(), 2u);
    for (const auto& s : scope.player->seen) {
        // Pos counts from 1, so 1 means the message starts with this text, and the 0 compared
        // below would mean not found.
        EXPECT_EQ(s.message.Pos(u"ERROR:: g_IDS not initialized :: "), 1) << s.message.ToUtf8();
        EXPECT_GT(s.message.Pos(u"::BTL_Ci18n.cpp"), 0) << s.message.ToUtf8();
    }

    ZRQ_IDS::Startup(ShippedCatalogue());
    // MessageDlg is given only a key, so the section has to be set by an earlier call.
    Ci18nRep::GetString(u"ids_BTL", u"kIDS_Currency");  // selects the section
    scope.player->seen.clear();
    // Zero means no help; other values, -1 included, put a Help button behind the requested ones.
    const struct {
        int helpContext;
        std::vector<UnicodeString> buttons;
    } cases[] = {
        {0, {u"Yes", u"No"}},
        {12, {u"Yes", u"No", u"Help"}},
        {-1, {u"Yes", u"No", u"Help"}},
    };
    for (const auto& c : cases) {
        scope.player->plans.push_back({Press(u"Yes")});
        EXPECT_EQ(Ci18nRep::MessageDlg(u"kIDS_SearchFolderDone", mtConfirmation, {mbYes, mbNo}, c.helpContext), mrYes);
        EXPECT_EQ(scope.player->seen.back().buttons, c.buttons) << c.helpContext;
        EXPECT_EQ(scope.player->seen.back().message, u"Search finished.");
    }
    scope.player->plans.push_back({Press(u"Help")});
    // Help ends the dialog with a result of its own, mrHelp, although only OK was requested.
    EXPECT_EQ(Ci18nRep::MessageDlg_VA(u"kIDS_FileNotFound", mtError, {mbOK}, 3, u"100%s.txt"), mrHelp);
    EXPECT_EQ(scope.player->seen.back().message, u"The file \"100%s.txt\" was not found.")
        << "the argument is text, never a format";
    ZRQ_IDS::Shutdown();
}

}  // namespace
