/*
 * Exercises the drivers that answer message boxes, modal forms and file dialogs in place of a
 * person. The default driver presses default buttons, the script driver follows a list of expected
 * steps and records what goes wrong, and the error box watch wraps another driver and notes error
 * boxes on the way through. The current driver is shared by the whole process, so a test that
 * installs one has to put the default back with a null Install at its end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "platform/ui/ErrorBoxWatch.h"
#include "platform/ui/ScriptDriver.h"
#include "platform/ui/UiDriver.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Exceptions.h"
#include "support/TempFolder.h"

namespace {

// A form with named edits and buttons; buttons close it with their result.
class FakeForm : public ui::ModalForm {
public:
    std::map<UnicodeString, UnicodeString> edits{{u"fedName", u""}};
    std::map<UnicodeString, int> buttons{{u"fcxBtn_OK", 1}, {u"fcxBtn_Cancel", 2}};
    // 0 means the form is still open; a pressed button stores its result here, which is how a
    // driver learns that the form has closed.
    int pending = 0;

    UnicodeString FormClassName() const override { return u"TDLG_Test"; }
    UnicodeString FormCaption() const override { return u"Test"; }
    // Any verb other than press is taken as setting an edit. An unknown control throws with its
    // name in the message, and the script driver's failure text is expected to carry that name.
    void Apply(const ui::FormAction& a) override {
        if (a.verb == "press") {
            auto it = buttons.find(a.control);
            if (it == buttons.end()) throw Exception(u"no button " + a.control);
            pending = it->second;
            return;
        }
        auto it = edits.find(a.control);
        if (it == edits.end()) throw Exception(u"no control " + a.control);
        it->second = a.value;
    }
    int PendingResult() const override { return pending; }
    // The same result as the OK button, so the default driver's answer of 1 needs no press.
    int DefaultResult() override { return 1; }
};

TEST(DefaultDriver, PressesTheDefaultButton) {
    ui::DefaultDriver d;
    struct Case {
        UINT flags;
        int answer;
    };
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2, IDCANCEL},
        {MB_RETRYCANCEL | MB_DEFBUTTON4, IDRETRY},  // no fourth button: the first
    };
    for (const auto& c : cases) EXPECT_EQ(d.MessageBox({u"t", u"c", c.flags}), c.answer) << c.flags;
    FakeForm f;
    EXPECT_EQ(d.ShowModal(f), 1);
    ui::FileDialogRequest none;
    // The request proposes no file name, so there is nothing to accept and the dialog counts as
    // cancelled.
    EXPECT_FALSE(d.FileDialog(none));
}

TEST(ScriptDriver, AnswersInOrderAndDrivesForms) {
    ui::ScriptDriver d(ui::ScriptDriver::Parse(R"({"steps": [
        {"messageBox": "Continue?", "press": "No"},
        {"form": "TDLG_Test", "do": [{"set": "fedName", "value": "K\u00fchn"}, {"press": "fcxBtn_OK"}]},
        {"fileDialog": "open", "file": "C:\\data.zrq"},
        {"messageBox": ""}
    ]})"));
    // The step's text needs to be only a part of the box's text: "Continue?" matches "Continue?
    // Really".
    EXPECT_EQ(d.MessageBox({u"Continue? Really", u"Import", MB_YESNO}), IDNO);
    FakeForm f;
    EXPECT_EQ(d.ShowModal(f), 1);
    EXPECT_EQ(f.edits[u"fedName"], u"K\u00FChn");
    ui::FileDialogRequest r;
    ASSERT_TRUE(d.FileDialog(r));
    EXPECT_EQ(r.fileName, u"C:\\data.zrq");
    // The last step has an empty text, which matches any box, and names no button, so the box's OK
    // is the answer.
    EXPECT_EQ(d.MessageBox({u"Done", u"Import", MB_OK}), IDOK);
    // This also proves that every step was used, since a step left over is reported as a failure.
    EXPECT_TRUE(d.Failures().empty());
}

TEST(ScriptDriver, WhatTheScriptDoesNotExpectFailsAndNamesIt) {
    ui::ScriptDriver d;
    d.ExpectMessage(u"Saved", "OK");
    FakeForm f;
    // The script expects a message, not a form, so the form is cancelled. The expected message
    // stays unmet and adds the second failure.
    EXPECT_EQ(d.ShowModal(f), 2);  // cancelled
    ASSERT_EQ(d.Failures().size(), 2u);
    EXPECT_NE(d.Failures()[0].find("unexpected form TDLG_Test"), std::string::npos);
    EXPECT_NE(d.Failures()[1].find("never shown"), std::string::npos);

    ui::ScriptDriver wrongText;
    wrongText.ExpectMessage(u"Saved");
    // An unexpected box gets No, although Yes is its default button and is what the default driver
    // would press.
    EXPECT_EQ(wrongText.MessageBox({u"Delete all?", u"Q", MB_YESNO}), IDNO);
    EXPECT_NE(wrongText.Failures()[0].find("Delete all?"), std::string::npos);

    ui::ScriptDriver badButton;
    badButton.ExpectMessage(u"", "Yes");
    // The script asks for Yes on a box that has just OK; the box is still answered, and the
    // mismatch is recorded.
    EXPECT_EQ(badButton.MessageBox({u"Note", u"Q", MB_OK}), IDOK);
    EXPECT_NE(badButton.Failures()[0].find("no such button"), std::string::npos);

    ui::ScriptDriver badControl;
    badControl.ExpectForm(u"TDLG_Test", {{"set", u"fedMissing", u"1"}});
    FakeForm g;
    // The exception from Apply does not leave ShowModal: it becomes a recorded failure, and the
    // form is cancelled.
    EXPECT_EQ(badControl.ShowModal(g), 2);
    EXPECT_NE(badControl.Failures()[0].find("fedMissing"), std::string::npos);

    ui::ScriptDriver openForm;
    openForm.ExpectForm(u"TDLG_Test", {{"set", u"fedName", u"x"}});
    FakeForm h;
    // The steps run out while the pending result is still 0, so the driver cancels the form
    // instead of waiting for a press that never comes.
    EXPECT_EQ(openForm.ShowModal(h), 2);
    EXPECT_NE(openForm.Failures()[0].find("without closing"), std::string::npos);
}

TEST(ScriptDriver, BadScriptsAreRefusedWithAReason) {
    // Each script is paired with a piece of the reason it must be refused with. Steps are counted
    // from 1 in these messages.
    const std::pair<const char*, const char*> cases[] = {
        {"{", "not valid JSON"},
        {"[]", "\"steps\" array"},
        {R"({"steps": [{"dialog": 1}]})", "step 1"},
        {R"({"steps": [{"messageBox": "", "press": "Maybe"}]})", "unknown button"},
        {R"({"steps": [{"fileDialog": "open"}]})", "needs \"file\""},
        {R"({"steps": [{"form": "X", "do": [{"poke": "a"}]}]})", "known verb"},
    };
    for (const auto& [json, reason] : cases) {
        try {
            ui::ScriptDriver::Parse(json);
            // Reached only when Parse accepted the bad script.
            ADD_FAILURE() << json;
        } catch (const Exception& e) {
            EXPECT_NE(e.Message.ToUtf8().find(reason), std::string::npos) << e.Message;
        }
    }
    EXPECT_THROW(ui::ScriptDriver::LoadFile("/nonexistent/script.json"), Exception);
}

TEST(UiDriver, InstallReplacesTheCurrentDriver) {
    EXPECT_STREQ(ui::Current().Name(), "default");
    auto old = ui::Install(std::make_unique<ui::ScriptDriver>());
    // Install hands back the driver it replaces, and null when the built-in default was in use.
    EXPECT_EQ(old, nullptr);
    EXPECT_STREQ(ui::Current().Name(), "script");
    ui::Install(nullptr);
    EXPECT_STREQ(ui::Current().Name(), "default");
}

}  // namespace

namespace {

// Counts what it is asked and answers every file dialog with the same name.
class SameFileDriver : public ui::DefaultDriver {
public:
    explicit SameFileDriver(UnicodeString file) : file_(std::move(file)) {}
    bool FileDialog(ui::FileDialogRequest& r) override {
        ++dialogs;
        r.fileName = file_;
        return true;
    }
    int MessageBox(const ui::MessageBoxRequest& r) override {
        // Keeps the text of each box, so the test can match the boxes against the number of
        // dialogs.
        boxes.push_back(r.text);
        return IDOK;
    }
    int dialogs = 0;
    std::vector<UnicodeString> boxes;

private:
    UnicodeString file_;
};

}  // namespace

TEST(FileDialogs, AFileThatMustExistIsRefusedAndTheDialogEnds) {
    testing_support::TempFolder tmp;
    // The file is made in tmp but asked for below as C:\here.zrq, so the test depends on drive C
    // leading to this folder.
    std::ofstream(tmp / "here.zrq") << "x";
    // The default driver takes the proposed file only where the dialog would take it.
    ui::DefaultDriver d;
    struct Case {
        const char16_t* proposed;
        bool mustExist, save, taken;
    } const cases[] = {
        {u"C:\\here.zrq", true, false, true},  {u"C:\\gone.zrq", true, false, false},
        {u"C:\\gone.zrq", false, false, true}, {u"C:\\new.zrq", false, true, true},
        {u"C:\\", true, false, false},  // a folder is no file
    };
    for (const Case& c : cases) {
        ui::FileDialogRequest r;
        r.fileName = c.proposed;
        r.mustExist = c.mustExist;
        r.save = c.save;
        EXPECT_EQ(d.FileDialog(r), c.taken) << UnicodeString(c.proposed);
    }

    // A driver that keeps giving a missing file gets the platform's box each time, a few times.
    auto owned = std::make_unique<SameFileDriver>(u"C:\\gone.zrq");
    // Install takes the ownership, so this pointer is kept for reading the counters. It is valid
    // only until the next Install, which destroys the driver.
    SameFileDriver* driver = owned.get();
    ui::Install(std::move(owned));
    ui::FileDialogRequest r;
    r.mustExist = true;
    // AskFile asks again after each missing file but gives up in the end; without a bound this
    // driver would keep it going forever.
    EXPECT_FALSE(ui::AskFile(r));
    EXPECT_GT(driver->dialogs, 1);
    EXPECT_LE(driver->dialogs, 10);
    // One box for each dialog, the last one included. As an assertion it also protects the access
    // to the first box below.
    ASSERT_EQ(driver->boxes.size(), static_cast<size_t>(driver->dialogs));
    EXPECT_TRUE(driver->boxes[0].Contains(u"C:\\gone.zrq")) << driver->boxes[0];
    // The same driver's file is taken when it exists.
    ui::Install(std::make_unique<SameFileDriver>(u"C:\\here.zrq"));
    ui::FileDialogRequest found;
    found.mustExist = true;
    EXPECT_TRUE(ui::AskFile(found));
    EXPECT_EQ(found.fileName, u"C:\\here.zrq");
    ui::Install(nullptr);
}

// The host's watch over the boxes: error boxes are noted, whatever answers them; the rest pass.
TEST(ErrorBoxWatch, NotesTheErrorBoxesAndPassesEverythingOn) {
    // MessageDlg reaches the driver as a form of class TMessageForm, so the last two steps are
    // form steps and not message boxes.
    auto script = std::make_unique<ui::ScriptDriver>(ui::ScriptDriver::Parse(R"({"steps": [
        {"messageBox": "careful", "press": "OK"},
        {"messageBox": "broken", "press": "OK"},
        {"form": "TMessageForm", "do": [{"press": "OK"}]},
        {"form": "TMessageForm", "do": [{"press": "OK"}]}]})"));
    // The watch owns the script driver, and the next line gives the watch itself to Install; this
    // pointer stays usable until the null Install at the end.
    auto* watch = new ui::ErrorBoxWatch(std::move(script));
    ui::Install(std::unique_ptr<ui::Driver>(watch));
    EXPECT_EQ(ui::Current().MessageBox({u"careful", u"Caption", MB_OK | MB_ICONWARNING}), IDOK);
    EXPECT_EQ(ui::Current().MessageBox({u"broken", u"Caption", MB_OK | MB_ICONERROR}), IDOK);
    EXPECT_EQ(MessageDlg(u"just so", mtInformation, {mbOK}, 0), mrOk);
    EXPECT_EQ(MessageDlg(u"failed badly", mtError, {mbOK}, 0), mrOk);
    // Of the four boxes, only the one with MB_ICONERROR and the mtError dialog are noted; the
    // warning and the information are not.
    ASSERT_EQ(watch->ErrorBoxes().size(), 2u);
    EXPECT_EQ(watch->ErrorBoxes()[0], "Caption: broken");
    EXPECT_NE(watch->ErrorBoxes()[1].find("failed badly"), std::string::npos) << watch->ErrorBoxes()[1];
    EXPECT_TRUE(watch->Failures().empty()) << "the script's own record passes through";
    ui::MessageBoxRequest unexpected{u"more", u"", MB_OK};
    // All four steps are used up, so this box is unexpected. The script driver records the
    // failure, and the watch shows it as its own.
    ui::Current().MessageBox(unexpected);
    EXPECT_EQ(watch->Failures().size(), 1u);
    ui::Install(nullptr);
}
