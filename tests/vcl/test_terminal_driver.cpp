// The terminal driver through a pseudo-terminal: the test types into the master side what a
// user would type and reads what the driver showed.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "baselib/forms/CTL_Edit.h"
#include "baselib/forms/U_BTL_DLG_EditString.h"
#include "baselib/forms/U_BTL_FindDLG.h"
#include "baselib/forms/U_btl_questiondlg.h"
#include "dialogs/U_VARNM_PROGRESSBAR.h"
#include "platform/ui/TerminalDriver.h"
#include "platform/vcl/StdCtrls.h"

namespace {

class Pty {
public:
    Pty() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        termios t;
        tcgetattr(slave_, &t);
        t.c_lflag &= static_cast<tcflag_t>(~ECHO);
        tcsetattr(slave_, TCSANOW, &t);
        reader_ = std::thread([this] {
            char buf[512];
            for (;;) {
                pollfd p{master_, POLLIN, 0};
                if (poll(&p, 1, 50) > 0) {
                    ssize_t n = read(master_, buf, sizeof buf);
                    if (n <= 0) break;
                    std::lock_guard<std::mutex> l(lock_);
                    out_.append(buf, static_cast<size_t>(n));
                } else if (stop_) {
                    break;
                }
            }
        });
    }
    ~Pty() {
        stop_ = true;
        if (reader_.joinable()) reader_.join();
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
    }
    bool Ok() const { return master_ >= 0 && slave_ >= 0; }
    int Slave() const { return slave_; }
    // Types a line and waits until the terminal hands it on.
    void Type(const std::string& line) {
        std::string l = line + "\n";
        ASSERT_EQ(write(master_, l.data(), l.size()), static_cast<ssize_t>(l.size()));
        pollfd p{slave_, POLLIN, 0};
        poll(&p, 1, 2000);
    }
    // What was shown, once the reader has caught up.
    std::string Shown() {
        usleep(100 * 1000);
        std::lock_guard<std::mutex> l(lock_);
        return out_;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    std::string out_;
};

struct TerminalScope {
    std::unique_ptr<ui::Driver> previous;
    explicit TerminalScope(int fd) { previous = ui::Install(std::make_unique<ui::TerminalDriver>(fd, fd)); }
    ~TerminalScope() { ui::Install(std::move(previous)); }
};

class TDLG_Name : public TForm {
    ZENTA_CLASS(TDLG_Name, TForm)
public:
    explicit TDLG_Name(TComponent* owner = nullptr) : TForm(owner) {
        SetCaption(u"Prüfer");
        fLabel = new TLabel(this);
        fLabel->SetParent(this);
        fLabel->SetCaption(u"Name des Prüfers");
        fEdit = new TEdit(this);
        fEdit->SetName(u"fedName");
        fEdit->SetParent(this);
        auto* ok = new TButton(this);
        ok->SetName(u"fBtn_OK");
        ok->SetParent(this);
        ok->SetCaption(u"OK");
        ok->SetModalResult(mrOk);
        auto* cancel = new TButton(this);
        cancel->SetName(u"fBtn_Cancel");
        cancel->SetParent(this);
        cancel->SetCaption(u"Abbrechen");
        cancel->SetModalResult(mrCancel);
    }
    TLabel* fLabel;
    TEdit* fEdit;
};

TEST(TerminalDriver, ShowsADialogAndTakesTheUsersAnswers) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    TerminalScope scope(pty.Slave());
    TDLG_Name form;
    pty.Type("set fedName Anna Berg");
    pty.Type("frobnicate");
    pty.Type("1");
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(form.fEdit->GetText(), u"Anna Berg");
    std::string shown = pty.Shown();
    EXPECT_NE(shown.find("== Prüfer (TDLG_Name) =="), std::string::npos) << shown;
    EXPECT_NE(shown.find("Name des Prüfers"), std::string::npos);
    EXPECT_NE(shown.find("fedName: [Anna Berg]"), std::string::npos);
    EXPECT_NE(shown.find("[1] OK [2] Abbrechen"), std::string::npos);
    EXPECT_NE(shown.find("! not understood"), std::string::npos);
}

// The library's own dialogs on the terminal: the question's three buttons, the edit-string
// prompt and the find dialog's options.
TEST(TerminalDriver, ShowsAndDrivesTheLibraryDialogs) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    TerminalScope scope(pty.Slave());
    TDLG_QuestionMsg question(nullptr);
    pty.Type("2");
    EXPECT_EQ(question.Execute(u"ids_TEST", u"kQ", u""), mrNo);
    TDLG_EditString edit(nullptr);
    UnicodeString text = u"alt";
    pty.Type("set fEdit neu");
    pty.Type("press fBtn_Ok");
    EXPECT_TRUE(edit.Execute(u"Umbenennen", text, u"Neuer Name:"));
    EXPECT_EQ(text, u"neu");
    TFindDLG find(nullptr);
    pty.Type("set fEdit Messwert");
    pty.Type("check fCB_MatchCase");
    pty.Type("choose fRG_UpDown 0");
    pty.Type("press fBtn_Ok");
    EXPECT_TRUE(find.Execute());
    EXPECT_EQ(find.getFindText(), u"Messwert");
    EXPECT_TRUE(find.getMatchCase());
    EXPECT_FALSE(find.getForward());
    std::string shown = pty.Shown();
    EXPECT_NE(shown.find("(TDLG_QuestionMsg)"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Neuer Name:"), std::string::npos) << shown;
    EXPECT_NE(shown.find("(TFindDLG)"), std::string::npos) << shown;
}

class TDLG_Path : public TForm {
    ZENTA_CLASS(TDLG_Path, TForm)
public:
    explicit TDLG_Path(TComponent* owner = nullptr) : TForm(owner) {
        SetCaption(u"Pfad");
        fEdit = new TCTL_Edit(this);
        fEdit->SetName(u"fedPath");
        fEdit->SetParent(this);
        fEdit->setVisibleButtons({kCB_Ellipsis, kCB_Clear});
        fEdit->setOnEllipsisButtonClick(FPtr_ControlButtonClick([this](TObject*) { fEdit->SetText(u"C:\\Daten"); }));
        auto* ok = new TButton(this);
        ok->SetName(u"fBtn_OK");
        ok->SetParent(this);
        ok->SetCaption(u"OK");
        ok->SetModalResult(mrOk);
    }
    TCTL_Edit* fEdit;
};

// The buttons beside an edit are listed and pressed like any other.
TEST(TerminalDriver, ShowsAndPressesTheButtonsBesideAnEdit) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    TerminalScope scope(pty.Slave());
    TDLG_Path form;
    form.fEdit->SetText(u"alt");
    pty.Type("2");
    pty.Type("press fedPath_B0");
    pty.Type("3");
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(form.fEdit->GetText(), u"C:\\Daten");
    std::string shown = pty.Shown();
    EXPECT_NE(shown.find("fedPath: [alt]"), std::string::npos) << shown;
    EXPECT_NE(shown.find("<...>"), std::string::npos) << shown;
    EXPECT_NE(shown.find("<Clear>"), std::string::npos) << shown;
    EXPECT_NE(shown.find("[1] ... [2] Clear [3] OK"), std::string::npos) << shown;
    EXPECT_NE(shown.find("fedPath: []"), std::string::npos) << "cleared by its button: " << shown;
}

TEST(TerminalDriver, AnswersMessageBoxesByNumberOrNameAndCancelsAtTheEnd) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    TerminalScope scope(pty.Slave());
    pty.Type("2");
    EXPECT_EQ(ui::Current().MessageBox({u"Datei ersetzen?", u"Export", MB_YESNO}), IDNO);
    pty.Type("yes");
    EXPECT_EQ(ui::Current().MessageBox({u"Datei ersetzen?", u"Export", MB_YESNO}), IDYES);
    pty.Type("");
    EXPECT_EQ(ui::Current().MessageBox({u"Fertig", u"Export", MB_OKCANCEL | MB_DEFBUTTON2}), IDCANCEL);
    std::string shown = pty.Shown();
    EXPECT_NE(shown.find("+-- Export --"), std::string::npos) << shown;
    EXPECT_NE(shown.find("[1] Yes* [2] No"), std::string::npos);
}

TEST(TerminalDriver, DrawsAProgressRunAndTakesACancelTypedMeanwhile) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    TerminalScope scope(pty.Slave());
    TDLG_PROGRESSBAR form(nullptr);
    form.PrepareConnection(10);
    form.StartPhase();
    for (int i = 0; i < 4; ++i) form.StepAndCheckCancel();
    form.SetDetailText(u"COM3");
    pty.Type("1");  // the Cancel button, the only one shown
    bool cancelled = false;
    try {
        for (int i = 0; i < 6; ++i) form.StepAndCheckCancel();
    } catch (const EProgressException& e) {
        cancelled = e == kProgressUserCancel;
    }
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(form.GetPosition(), 5);
    form.StopPhase();
    std::string shown = pty.Shown();
    EXPECT_NE(shown.find("[########............] 4/10"), std::string::npos) << shown;
    EXPECT_NE(shown.find("[1] Abbrechen"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Daten werden mit dem Messger\xc3\xa4t ausgetauscht"), std::string::npos) << shown;
}

}  // namespace
