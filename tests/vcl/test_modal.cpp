/*
 * Runs modal forms, message boxes and file dialogs without a person, by letting a driver answer
 * them. A test installs a script driver through ScriptScope, shows a form or dialog, and then
 * checks both the result and the driver's list of failures. Steps and expectations have to be in
 * place before the dialog is shown, because the call returns only when the driver has closed it.
 * Where no script is installed, the default driver answers or the test sends keys to the form
 * itself.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/ScriptDriver.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/International.h"
#include "support/ForkedChild.h"
#include "support/OtherUser.h"
#include "support/TempFolder.h"

namespace {

// A settings form as the add-in's dialogs are built: controls with names, Ok and Cancel.
class TDLG_Test : public TForm {
    ZENTA_CLASS(TDLG_Test, TForm)
public:
    // The names given here are the ones the scripts use to find the controls, so a renamed control
    // breaks the scripts below.
    explicit TDLG_Test(TComponent* owner = nullptr) : TForm(owner) {
        SetCaption(u"Einstellungen");
        fEdit = Make<TEdit>(u"fedBaud");
        fCheck = Make<TCheckBox>(u"fcbLogging");
        fCheck->SetCaption(u"Protokoll");
        fCombo = Make<TComboBox>(u"fcoPort");
        // In this style the text can only be one of the items, so choosing an item sets both the
        // index and the text.
        fCombo->SetStyle(csDropDownList);
        fCombo->GetItems()->Add(u"COM1");
        fCombo->GetItems()->Add(u"COM2");
        fOk = Make<TButton>(u"fBtn_OK");
        fOk->SetCaption(u"OK");
        // Pressing the button hands this value to the form as its modal result, which ends
        // ShowModal and is what it returns.
        fOk->SetModalResult(mrOk);
        fOk->SetDefault(true);
        fCancel = Make<TButton>(u"fBtn_Cancel");
        fCancel->SetCaption(u"Abbrechen");
        fCancel->SetModalResult(mrCancel);
        fCancel->SetCancel(true);
        // The handlers count how often the form is shown and closed, so a test can tell one full
        // round from a repeated or missing one.
        OnShow = TNotifyEvent([this](TObject*) { ++shows; });
        OnClose = TCloseEvent([this](TObject*, TCloseAction&) { ++closes; });
    }
    // Makes a control that the form owns and therefore frees, which is why the fields hold plain
    // pointers. Setting the parent is a separate step: it puts the control on the form.
    template <class T>
    T* Make(const char16_t* name) {
        auto* c = new T(this);
        c->SetName(name);
        c->SetParent(this);
        return c;
    }
    TEdit* fEdit;
    TCheckBox* fCheck;
    TComboBox* fCombo;
    TButton* fOk;
    TButton* fCancel;
    int shows = 0, closes = 0;
};

// Installs a script driver for as long as the object lives and puts the previous one back
// afterwards. The driver belongs to the installed slot once it is handed over, so the plain
// pointer is good only within the scope.
struct ScriptScope {
    ui::ScriptDriver* driver;
    std::unique_ptr<ui::Driver> previous;
    explicit ScriptScope(std::vector<ui::ScriptStep> steps = {}) {
        auto d = std::make_unique<ui::ScriptDriver>(std::move(steps));
        // The pointer has to be taken before the move, since d is empty afterwards.
        driver = d.get();
        previous = ui::Install(std::move(d));
    }
    // The call returns the script driver as the one replaced, and it is destroyed here with the
    // discarded result.
    ~ScriptScope() { ui::Install(std::move(previous)); }
};

TEST(Modal, AScriptSetsControlsAndPressesAButton) {
    // Setting replaces the text while typing adds to it, so 9600 followed by a typed 0 gives
    // 96000. The choice finds COM2 though the script writes it in small letters.
    ScriptScope s(ui::ScriptDriver::Parse(R"({"steps": [{"form": "TDLG_Test", "do": [
        {"set": "fedBaud", "value": "9600"}, {"type": "fedBaud", "value": "0"}, {"check": "fcbLogging"},
        {"choose": "fcoPort", "value": "com2"}, {"press": "fBtn_OK"}]}]})"));
    TDLG_Test form;
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(form.fEdit->GetText(), u"96000");
    EXPECT_TRUE(form.fCheck->GetChecked());
    EXPECT_EQ(form.fCombo->GetItemIndex(), 1);
    EXPECT_EQ(form.fCombo->GetText(), u"COM2");
    // ShowModal hides the form but does not destroy it, so its controls can still be read.
    EXPECT_FALSE(form.GetVisible());
    EXPECT_EQ(form.shows, 1);
    EXPECT_EQ(form.closes, 1);
    EXPECT_TRUE(s.driver->Failures().empty());
}

TEST(Modal, ActionsThatDoNotFitFailWithTheirReason) {
    // An empty reason stands for the one case that fails because the button is disabled; the check
    // below then looks for that text instead.
    struct Case {
        const char* action;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"press": "fBtn_Nowhere"})", "has no control fBtn_Nowhere"},
        {R"({"choose": "fcoPort", "value": "COM9"})", "has no item"},
        {R"({"press": "fedBaud"})", "does not take \"press\""},
        {R"({"set": "fcbLogging", "value": "maybe"})", "neither true nor false"},
        {R"({"press": "fBtn_Cancel"})", ""},  // disabled below
    };
    for (const auto& c : cases) {
        // A new driver and a new form for each case keep the failures of one from being counted in
        // the next.
        ScriptScope s(ui::ScriptDriver::Parse(std::string(R"({"steps": [{"form": "TDLG_Test", "do": [)") + c.action + "]}]}"));
        TDLG_Test form;
        // Cancel is disabled in all the cases, so the mrCancel expected next comes from the form
        // being closed after the failed action, not from a press of this button.
        form.fCancel->SetEnabled(false);
        EXPECT_EQ(form.ShowModal(), mrCancel) << c.action;
        auto failures = s.driver->Failures();
        ASSERT_EQ(failures.size(), 1u) << c.action;
        EXPECT_NE(failures[0].find(*c.reason ? c.reason : "is disabled"), std::string::npos) << failures[0];
    }
}

TEST(Modal, AnUnexpectedFormFailsWithItsClassName) {
    // The script waits for a message box and gets a form. The form is closed with mrCancel all the
    // same, so a wrong script ends in a failure and not in a test that hangs.
    ScriptScope s(ui::ScriptDriver::Parse(R"({"steps": [{"messageBox": "", "press": "OK"}]})"));
    TDLG_Test form;
    EXPECT_EQ(form.ShowModal(), mrCancel);
    auto failures = s.driver->Failures();
    ASSERT_FALSE(failures.empty());
    EXPECT_NE(failures[0].find("unexpected form TDLG_Test"), std::string::npos);
}

TEST(Modal, TheDefaultDriverPressesTheDefaultButton) {
    TDLG_Test form;
    int clicked = 0;
    // The count shows that the default driver goes through the button's click, handler included,
    // and does not merely set the result.
    form.fOk->OnClick = TNotifyEvent([&](TObject*) { ++clicked; });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(clicked, 1);
    form.fOk->SetVisible(false);  // no default button: closed as by the close box
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST(Modal, KeysPressTheDefaultAndCancelButtonsAfterThePreview) {
    TDLG_Test form;
    // The form is shown without a modal loop, so PressKey can be called from here and the modal
    // result read after each key.
    form.Show();
    WORD seen = 0;
    form.SetKeyPreview(true);
    form.OnKeyDown = TKeyEvent([&](TObject*, WORD& key, TShiftState) {
        seen = key;
        // The key is passed by reference, and setting it to 0 swallows it. F1 therefore ends in
        // the handler, while Escape and Return go on to the cancel and default buttons.
        if (key == VK_F1) key = 0;
    });
    form.PressKey(VK_F1);
    EXPECT_EQ(seen, VK_F1);
    EXPECT_EQ(form.GetModalResult(), mrNone);
    form.PressKey(VK_ESCAPE);
    EXPECT_EQ(form.GetModalResult(), mrCancel);
    form.PressKey(VK_RETURN);
    EXPECT_EQ(form.GetModalResult(), mrOk);
}

TEST(Modal, TheMessageDialogIsAFormWithNamedButtons) {
    ScriptScope s(ui::ScriptDriver::Parse(R"({"steps": [{"form": "TMessageForm", "do": [{"press": "No"}]}]})"));
    EXPECT_EQ(MessageDlg(u"Weiter?", mtConfirmation, {mbYes, mbNo, mbHelp}, 0), mrNo);
    EXPECT_TRUE(s.driver->Failures().empty());
    std::unique_ptr<TMessageForm> form(CreateMessageDialog(u"Text", mtError, {mbOK, mbCancel}));
    // Each entry pairs the button's name with its caption; the names are what a script presses.
    auto buttons = form->DriverView().Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].first, u"OK");
    EXPECT_EQ(buttons[1].first, u"Cancel");
}

// The platform's texts speak the interface's language (German where the regional settings are
// German, the default), while the buttons keep the names that scripts use.
TEST(Modal, MessageDialogsSpeakTheInterfacesLanguage) {
    struct Case {
        const char16_t* locale;
        const char16_t* caption;
        const char16_t* yes;
        const char16_t* cancel;
    } const cases[] = {{u"de-DE", u"Fehler", u"Ja", u"Abbrechen"}, {u"en-GB", u"Error", u"Yes", u"Cancel"}};
    for (const Case& c : cases) {
        // Each round starts from the default settings and changes the locale alone, so nothing is
        // carried over from the round before.
        RegionalSettings settings = DefaultRegionalSettings();
        settings.localeName = c.locale;
        SetRegionalSettings(settings);
        std::unique_ptr<TMessageForm> form(CreateMessageDialog(u"Text", mtError, {mbYes, mbCancel}));
        EXPECT_EQ(form->GetCaption(), c.caption);
        auto buttons = form->DriverView().Buttons();
        ASSERT_EQ(buttons.size(), 2u);
        // Under de-DE the button still bears the name Yes while its caption is Ja, so one script
        // works in both languages.
        EXPECT_EQ(buttons[0], std::make_pair(UnicodeString(u"Yes"), UnicodeString(c.yes)));
        EXPECT_EQ(buttons[1], std::make_pair(UnicodeString(u"Cancel"), UnicodeString(c.cancel)));
    }
    // The settings are global; without this, later tests would run under the last locale, en-GB.
    ResetRegionalSettings();
}

TEST(Modal, FileDialogsAskTheDriver) {
    ScriptScope s;
    // The answers are used in the order they are queued. The flag tells a save dialog (true) from
    // an open dialog (false).
    s.driver->ExpectFile(false, u"C:\\data\\a.zrq").ExpectFileCancel(true);
    TOpenDialog open(nullptr);
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName, u"C:\\data\\a.zrq");
    TSaveDialog save(nullptr);
    EXPECT_FALSE(save.Execute());
    EXPECT_TRUE(s.driver->Failures().empty());
}

// As the platform's dialogs do, a file that must exist must, and a file to be saved needs a
// folder that is there and that the user may write to: the dialog says why and asks again.
TEST(Modal, FileDialogsRefuseWhatTheyCannotTake) {
    testing_support::TempFolder tmp;
    {
        ScriptScope s;
        // The missing file is answered with a box and asked for again, then the folder likewise,
        // and the cancel ends the loop, so Execute returns false.
        s.driver->ExpectFile(false, u"C:\\gone.zrq")
            .ExpectMessage(u"Die Datei wurde nicht gefunden", "OK")
            .ExpectFile(false, u"C:\\")
            .ExpectMessage(u"Öffnen", "OK")  // a folder is no file; the box bears the dialog's title
            .ExpectFileCancel(false);
        TOpenDialog open(nullptr);
        open.Options << ofFileMustExist;
        EXPECT_FALSE(open.Execute());
        // The file to be saved need not exist, only its folder: the first name is refused for its
        // folder, the second is taken and becomes FileName.
        s.driver->ExpectFile(true, u"C:\\missing\\a.zrq")
            .ExpectMessage(u"Der Pfad ist nicht vorhanden", "OK")
            .ExpectFile(true, u"C:\\a.zrq");
        TSaveDialog save(nullptr);
        EXPECT_TRUE(save.Execute());
        EXPECT_EQ(save.FileName, u"C:\\a.zrq");
        for (const auto& f : s.driver->Failures()) ADD_FAILURE() << f;
    }
    // A folder of another user's: refused to one who may not write there.
    testing_support::OpenToOthers(tmp.path());
    // The change of user is made in a child process so that the tests after it keep their rights.
    // A failed expectation in the child would not count in the parent, so the outcome travels as
    // the exit code.
    testing_support::ForkedChild child([](testing_support::ForkedChild&) {
        if (!testing_support::BecomeNobody()) return 10;
        ScriptScope s;
        s.driver->ExpectFile(true, u"C:\\a.zrq").ExpectMessage(u"keine Berechtigung", "OK").ExpectFileCancel(true);
        TSaveDialog save(nullptr);
        if (save.Execute()) return 11;
        return s.driver->Failures().empty() ? 0 : 12;
    });
    EXPECT_EQ(child.Wait(), 0) << "10: no user change, 11: taken, 12: other boxes";
}

}  // namespace
