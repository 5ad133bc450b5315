// The dialogs' help, the import dialogs' pop-up menu and title bar, as a user meets them through a driver.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ScriptFixture.h"
#include "dialogs/U_VARNM_Choice.h"
#include "dialogs/U_VARNM_ChoiseForExport.h"
#include "dialogs/U_VARNM_ExportChoice.h"
#include "dialogs/U_VARNM_ExportFilter.h"
#include "dialogs/U_VARNM_Filter.h"
#include "dialogs/U_VARNM_ImportInfo.h"
#include "dialogs/U_VARNM_MaschineFilter.h"
#include "dialogs/U_VARNM_MissingParameter.h"
#include "dialogs/U_VARNM_Msg.h"
#include "dialogs/U_VARNM_PROGRESSBAR.h"
#include "dialogs/U_VARNM_ResultFilter.h"
#include "dialogs/U_VARNM_Settings.h"
#include "dialogs/U_VARNM_ShowInfo.h"
#include "host/AddInHostFixture.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/Shell.h"
#include "support/ClassAssociation.h"

using importui_test::Scripted;
using VARN_M::CFilterObject;
using VARN_M::CFilterObjects;

namespace {

// Both entries belong to customer 7 and differ only in the installation, whose id and text are the
// same string.
CFilterObjects TwoInstallations() {
    CFilterObjects list;
    for (const char* building : {"Hall 2", "Shop"}) {
        CFilterObject o;
        o.Customer.id = "7";
        o.Customer.txt = "Customer A";
        o.Installation.id = building;
        o.Installation.txt = building;
        list.Add(o);
    }
    return list;
}

// Puts a stub help page into the test's temporary folder, points the add-in path of the host
// settings at it and ties .html to a program. The tests then read from shell::Recorded() which
// address a dialog asked to open.
class DialogHelp : public AddInHostFixture {
protected:
    void SetUp() override {
        AddInHostFixture::SetUp();
        std::string help = *tmp / "addin/Docs/Help_German/HTML/Help_German.html";
        std::filesystem::create_directories(std::filesystem::path(help).parent_path());
        // The temporary stream is destroyed at the end of this statement, so the page is written
        // and closed before a dialog looks for it.
        std::ofstream(help) << "<html></html>";
        host::Settings().addInPath = UnicodeString(drivemap::ToWindows(*tmp / "addin")) + u"\\";
        testing_support::Associate(u".html", u"Zenta.Html", u"C:\\Tools\\browser.exe %1");
    }
    void TearDown() override {
        // Takes back the association and the add-in path before the base fixture ends, so that
        // neither carries over into the next test.
        testing_support::Forget(u".html", u"Zenta.Html");
        host::Settings().addInPath = UnicodeString();
        AddInHostFixture::TearDown();
    }
};

// F1 opens the help without a topic in every dialog; a Help button opens it at the form's topic.
TEST_F(DialogHelp, F1OpensTheHelpWithoutATopicAndTheHelpButtonAtTheFormsTopic) {
    // A row holds a factory instead of a form, so each dialog is built inside the loop, with the
    // fixture in place, and destroyed before the next one.
    struct Case {
        const char* form;
        std::function<std::unique_ptr<TForm>()> make;
        const char16_t* helpButton;  // null: the form has none
        int context;                 // the form's topic
    };
    // TDLG_Msg keeps the two rules apart: it has the topic 112000 but no Help button, and its F1
    // must still open the page without a topic.
    const Case cases[] = {
        {"TDLG_Choice", [] { return std::make_unique<TDLG_Choice>(); }, u"fcxBtn_Help", 150000},
        {"TDLG_Filter", [] { return std::make_unique<TDLG_Filter>(); }, nullptr, 0},
        {"TDLG_MFilter", [] { return std::make_unique<TDLG_MFilter>(); }, nullptr, 0},
        {"TDLG_ImportInfo", [] { return std::make_unique<TDLG_ImportInfo>(); }, nullptr, 0},
        {"TDLG_Msg", [] { return std::make_unique<TDLG_Msg>(); }, nullptr, 112000},
        {"TDLG_Info", [] { return std::make_unique<TDLG_Info>(); }, nullptr, 0},
        {"TDLG_ChoiseForExport", [] { return std::make_unique<TDLG_ChoiseForExport>(); }, nullptr, 0},
        {"TTDLG_ExportChoice", [] { return std::make_unique<TTDLG_ExportChoice>(); }, nullptr, 0},
        {"TTDLG_ExportFilter", [] { return std::make_unique<TTDLG_ExportFilter>(); }, nullptr, 0},
        {"TDLG_Settings", [] { return std::make_unique<TDLG_Settings>(); }, u"fcxBtn_Help", 300000},
        {"TDLG_MissingParameter", [] { return std::make_unique<TDLG_MissingParameter>(); }, nullptr, 0},
        {"TDLG_ResultFilter", [] { return std::make_unique<TDLG_ResultFilter>(); }, nullptr, 0},
        {"TDLG_PROGRESSBAR", [] { return std::make_unique<TDLG_PROGRESSBAR>(); }, nullptr, 0},
    };
    // Expects exactly one recorded shell call, returns its parameters and clears the record, so
    // the next action is counted from zero. A failed EXPECT does not leave the lambda, so the
    // empty record is handled separately before the first element is read.
    auto opened = [] {
        EXPECT_EQ(shell::Recorded().size(), 1u);
        UnicodeString address = shell::Recorded().empty() ? UnicodeString() : UnicodeString(shell::Recorded()[0].parameters);
        shell::ClearRecorded();
        return address;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        std::unique_ptr<TForm> form = c.make();
        EXPECT_EQ(form->GetHelpContext(), c.context);
        shell::ClearRecorded();
        form->PressKey(VK_F1);
        UnicodeString address = opened();
        // A topic would follow the file name as "?contextid=...", so an address that ends in the
        // file name has none.
        EXPECT_TRUE(address.EndsWith(u"Help_German.html")) << address;
        if (!c.helpButton) continue;
        auto* button = dynamic_cast<TButton*>(form->FindComponent(c.helpButton));
        // The cast gives null both for a missing component and for one that is not a TButton. The
        // assertion ends the test before the pointer is used.
        ASSERT_NE(button, nullptr);
        button->Click();
        address = opened();
        EXPECT_TRUE(address.EndsWith(u"Help_German.html?contextid=" + IntToStr(c.context))) << address;
    }
    // As the user meets it: F1 and the Help button on the shown source choice.
    for (const char* action : {R"({"key": "F1"})", R"({"press": "fcxBtn_Help"})"}) {
        SCOPED_TRACE(action);
        shell::ClearRecorded();
        // Cancel follows the help action because opening the help leaves the dialog open. For F1
        // the steps become: key F1, then press fcxBtn_Cancel.
        Scripted s(std::string(R"({"steps": [{"form": "TDLG_Choice", "do": [)") + action +
                   R"(, {"press": "fcxBtn_Cancel"}]}]})");
        int mode = 0;
        UnicodeString file;
        TDLG_Choice().Execute(mode, file);
        s.ExpectFitted();
        UnicodeString address = opened();
        // The expected ending follows from the action's text: the one with "F1" expects no topic,
        // the Help button expects 150000, the topic of TDLG_Choice.
        EXPECT_TRUE(address.EndsWith(std::string(action).find("F1") != std::string::npos
                                         ? UnicodeString(u"Help_German.html")
                                         : UnicodeString(u"Help_German.html?contextid=150000")))
            << address;
    }
}

// The installation list offers its pop-up menu when the user picks what to import, not while
// the import writes them one after the other.
TEST_F(DialogHelp, TheInstallationListHasItsMenuInSelectionModeOnly) {
    struct Case {
        const char* item;
        const char* close;
        int chosen;
        bool firstChecked;  // the first installation starts checked
    };
    // The first row confirms with both installations chosen. The second leaves by Cancel, since OK
    // on an empty choice is refused with a message; it expects false and nothing chosen.
    for (const Case& c : {Case{"MI_SelectAll", "fcxBtn_OK", 2, true}, Case{"MI_DeselectAll", "fcxBtn_Cancel", 0, false}}) {
        SCOPED_TRACE(c.item);
        CFilterObjects input = TwoInstallations(), chosen;
        Scripted s(std::string(R"({"steps": [{"form": "TDLG_Filter", "do": [{"menu": "fCLB_Anlage", "value": ")") +
                   c.item + R"("}, {"press": ")" + c.close + R"("}]}]})");
        TDLG_Filter form;
        EXPECT_EQ(form.Execute(input, chosen, false), c.chosen > 0);
        s.ExpectFitted();
        EXPECT_EQ(chosen.Count(), c.chosen);
        // After either menu item both entries are in the same state, so one flag serves for both,
        // although only the first starts checked.
        EXPECT_EQ(form.fCLB_Anlage->Checked(0), c.firstChecked);
        EXPECT_EQ(form.fCLB_Anlage->Checked(1), c.firstChecked);
    }
    CFilterObjects input = TwoInstallations(), chosen;
    // The driver is installed by hand instead of through Scripted, because a failure is expected
    // here and its text has to be examined.
    auto script = std::make_unique<ui::ScriptDriver>(ui::ScriptDriver::Parse(
        R"({"steps": [{"form": "TDLG_Filter", "do": [{"menu": "fCLB_Anlage", "value": "MI_SelectAll"}]}]})"));
    // Install takes over the ownership, so the plain pointer has to be taken before the move.
    ui::ScriptDriver* driver = script.get();
    auto previous = ui::Install(std::move(script));
    // The last argument true selects the import mode, in which the same list has no menu. The call
    // answers false, as nothing was confirmed.
    EXPECT_FALSE(TDLG_Filter().Execute(input, chosen, true));
    // The failures are copied while the script driver is still installed. Putting the previous
    // driver back ends this one's time in force, and the pointer must not be used after that.
    std::vector<std::string> failures = driver->Failures();
    ui::Install(std::move(previous));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("has no pop-up menu"), std::string::npos) << failures[0];
}

// The new-test question has no close box; the system's Alt+F4 still closes it, answering -1.
TEST_F(DialogHelp, TheNewTestQuestionHasNoCloseBox) {
    struct Case {
        const char* form;
        const char* action;
        bool refused;
    };
    // The same question refuses the close box but obeys Alt+F4. TDLG_Info is the counterexample:
    // its close box works, so the refusal depends on the form and not on the driver's close
    // action.
    for (const Case& c : {Case{"TDLG_Msg", R"({"close": ""})", true}, Case{"TDLG_Msg", R"({"key": "Alt+F4"})", false},
                          Case{"TDLG_Info", R"({"close": ""})", false}}) {
        SCOPED_TRACE(std::string(c.form) + " " + c.action);
        auto script = std::make_unique<ui::ScriptDriver>(ui::ScriptDriver::Parse(
            std::string(R"({"steps": [{"form": ")") + c.form + R"(", "do": [)" + c.action + "]}]}"));
        ui::ScriptDriver* driver = script.get();
        auto previous = ui::Install(std::move(script));
        if (std::string(c.form) == "TDLG_Msg") {
            // Both rows of the question end in -1, the refused one too, because neither presses a
            // button.
            EXPECT_EQ(TDLG_Msg().Execute(), -1);
        } else {
            TDLG_Info().Execute({});
        }
        std::vector<std::string> failures = driver->Failures();
        ui::Install(std::move(previous));
        if (c.refused) {
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_NE(failures[0].find("has no close box"), std::string::npos) << failures[0];
        } else {
            // The text after << is evaluated only when the expectation fails, so failures[0] is
            // not read from an empty list.
            EXPECT_TRUE(failures.empty()) << failures[0];
        }
    }
}

}  // namespace
