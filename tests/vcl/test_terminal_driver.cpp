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
#include "baselib/forms/U_BTL_SplashDLG.h"
#include "baselib/forms/U_btl_questiondlg.h"
#include "dialogs/U_VARNM_PROGRESSBAR.h"
#include "forms/SplashFolder.h"
#include "platform/dx/cxEdit.h"
#include "platform/dx/cxGrid.h"
#include "platform/ui/TerminalDriver.h"
#include "platform/unidac/Uni.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/DriveMap.h"
#include "support/TempFolder.h"

namespace {

// Holds both ends of a pseudo-terminal. The driver under test gets the slave side; a thread
// collects what arrives at the master side, so the test can type and look without handling the
// descriptors itself.
class Pty {
public:
    Pty() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        // On failure the constructor leaves early with slave_ still -1 and no thread started. Ok()
        // then reports false, and the destructor copes with the half-built state.
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        termios t;
        tcgetattr(slave_, &t);
        // With echo on, the typed commands would come back on the master side and mix with the
        // driver's output, so a search for a text could find what the test itself had typed. Line
        // mode is left as it is, so input is handed on a whole line at a time.
        t.c_lflag &= static_cast<tcflag_t>(~ECHO);
        tcsetattr(slave_, TCSANOW, &t);
        // The output has to be drained while the driver runs. It writes from the test's own
        // thread, and would block once the terminal's buffer was full.
        reader_ = std::thread([this] {
            char buf[512];
            for (;;) {
                pollfd p{master_, POLLIN, 0};
                // The 50 ms limit lets the loop look at stop_ when nothing arrives. The flag is
                // only checked after a quiet interval, so output still waiting is read before the
                // thread ends.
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
        // The thread must be gone before the descriptors are closed, since it polls and reads
        // master_ without a lock. It is not joinable if the constructor gave up early.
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
        // Waits at most two seconds for the slave side to become readable. The result is not
        // checked, so a timeout merely ends the wait.
        poll(&p, 1, 2000);
    }
    // What was shown, once the reader has caught up.
    std::string Shown() {
        // Gives the reader thread time to collect the last output. The text is never emptied: each
        // call returns everything shown since the terminal was opened, so a later search also
        // finds earlier dialogs.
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

// Installs a terminal driver that reads and writes the same descriptor, and puts the former driver
// back at the end of the scope. The tests declare it after the Pty, so it is destroyed first and
// the driver is gone before its descriptor is closed.
struct TerminalScope {
    std::unique_ptr<ui::Driver> previous;
    explicit TerminalScope(int fd) { previous = ui::Install(std::make_unique<ui::TerminalDriver>(fd, fd)); }
    ~TerminalScope() { ui::Install(std::move(previous)); }
};

// A dialog with a label, a named edit and two buttons. The names are what typed commands refer to,
// and the modal results are what ShowModal returns when a button is pressed.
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
    // The answers are typed before ShowModal, because that call keeps the test's thread until the
    // form closes. They wait in the terminal's input until the dialog reads them line by line: the
    // first fills the edit, the second is no command and must leave the dialog open, the third
    // presses button 1, OK.
    pty.Type("set fedName Anna Berg");
    pty.Type("frobnicate");
    pty.Type("1");
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(form.fEdit->GetText(), u"Anna Berg");
    std::string shown = pty.Shown();
    EXPECT_NE(shown.find("== Prüfer (TDLG_Name) =="), std::string::npos) << shown;
    EXPECT_NE(shown.find("Name des Prüfers"), std::string::npos);
    // The new text appears in the output, so the form was drawn again after the edit was set.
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
    // Each dialog's answers are typed just before it runs and are used up by it; a line left over
    // would be taken by the next dialog. Here the second button answers No.
    pty.Type("2");
    EXPECT_EQ(question.Execute(u"ids_TEST", u"kQ", u""), mrNo);
    TDLG_EditString edit(nullptr);
    // The variable goes in as the starting text and comes back with the user's entry when the
    // dialog is confirmed, so "alt" becomes "neu".
    UnicodeString text = u"alt";
    pty.Type("set fEdit neu");
    pty.Type("press fBtn_Ok");
    EXPECT_TRUE(edit.Execute(u"Umbenennen", text, u"Neuer Name:"));
    EXPECT_EQ(text, u"neu");
    TFindDLG find(nullptr);
    pty.Type("set fEdit Messwert");
    pty.Type("check fCB_MatchCase");
    // A radio group is answered by the index of its item, counted from 0. Item 0 makes
    // getForward() false.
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

// An edit with two buttons beside it, next to an ordinary OK button. The ellipsis handler puts a
// fixed path into the edit, so a press of it can be told from a press of the clear button, which
// empties it.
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
    // The edit's own buttons take numbers 1 and 2, which moves OK to 3. So "2" clears the text
    // "alt", the press by name runs the ellipsis handler, and "3" closes the form. Clearing first
    // matters: the empty edit is drawn before the path fills it.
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
    // Buttons are numbered from 1 in the order shown, so 2 is No in a yes/no box.
    pty.Type("2");
    EXPECT_EQ(ui::Current().MessageBox({u"Datei ersetzen?", u"Export", MB_YESNO}), IDNO);
    // By the caption shown, or by the name a script gives the button.
    pty.Type("ja");
    EXPECT_EQ(ui::Current().MessageBox({u"Datei ersetzen?", u"Export", MB_YESNO}), IDYES);
    // The caption shown is "Nein", yet the English name "No" is taken as well, and "ja" above
    // matched "Ja" in spite of its case.
    pty.Type("No");
    EXPECT_EQ(ui::Current().MessageBox({u"Datei ersetzen?", u"Export", MB_YESNO}), IDNO);
    // An empty line takes the default button, the one marked with an asterisk. MB_DEFBUTTON2 makes
    // that Cancel here; in the box after it OK is the only button.
    pty.Type("");
    EXPECT_EQ(ui::Current().MessageBox({u"Fertig", u"Export", MB_OKCANCEL | MB_DEFBUTTON2}), IDCANCEL);
    pty.Type("");
    EXPECT_EQ(ui::Current().MessageBox({u"ohne Titel", u"", MB_OK}), IDOK);
    std::string shown = pty.Shown();
    EXPECT_NE(shown.find("+-- Export --"), std::string::npos) << shown;
    // The platform's texts in the interface's language, German by default.
    EXPECT_NE(shown.find("[1] Ja* [2] Nein"), std::string::npos) << shown;
    EXPECT_NE(shown.find("[1] OK [2] Abbrechen*"), std::string::npos) << shown;
    // The box without a title is headed "Meldung".
    EXPECT_NE(shown.find("+-- Meldung --"), std::string::npos) << shown;
}

// Runs a progress dialog that does not block: the test makes the steps itself, and the driver
// looks for typed input in between.
TEST(TerminalDriver, DrawsAProgressRunAndTakesACancelTypedMeanwhile) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    TerminalScope scope(pty.Slave());
    TDLG_PROGRESSBAR form(nullptr);
    form.PrepareConnection(10);
    form.StartPhase();
    for (int i = 0; i < 4; ++i) form.StepAndCheckCancel();
    form.SetDetailText(u"COM3");
    // Typed after four steps, so the cancel is waiting when the next step is made. Type returns
    // only once the slave side is readable or its time is up, which keeps the step from running
    // ahead of the input.
    pty.Type("1");  // the Cancel button, the only one shown
    bool cancelled = false;
    try {
        // The first of these steps should already raise. The loop has room for six, enough to
        // reach the full ten if the cancel were missed.
        for (int i = 0; i < 6; ++i) form.StepAndCheckCancel();
    } catch (const EProgressException& e) {
        cancelled = e == kProgressUserCancel;
    }
    EXPECT_TRUE(cancelled);
    // The step is counted before the cancel is noticed: four steps, then the fifth, which raises.
    EXPECT_EQ(form.GetPosition(), 5);
    form.StopPhase();
    std::string shown = pty.Shown();
    // The bar is 20 characters wide, so 4 of 10 steps fill 8 of them.
    EXPECT_NE(shown.find("[########............] 4/10"), std::string::npos) << shown;
    EXPECT_NE(shown.find("[1] Abbrechen"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Daten werden mit dem Messger\xc3\xa4t ausgetauscht"), std::string::npos) << shown;
}

// The splash as a window of its texts while it shows, and as an about box whose OK is typed.
TEST(TerminalDriver, ShowsTheSplashAndTheAboutBox) {
    SplashFolder folder;
    folder.Picture(u"Splash.bmp", 200, 50);
    // The label holds a placeholder that the dialog fills in; the output is expected to read
    // "Willkommen bei Prüfstand".
    folder.Write("Splash.ini", "[Splash]\r\nLabel=Willkommen bei %0:s\r\nHttpVendor=www.vendor.example.net\r\n");
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    TerminalScope scope(pty.Slave());
    TSplashDLG splash;
    splash.ShowSplash();
    splash.HideSplash();
    std::string shown = pty.Shown();
    EXPECT_NE(shown.find("Willkommen bei Prüfstand"), std::string::npos) << shown;
    EXPECT_NE(shown.find("[Bitmap 200x50]"), std::string::npos) << shown;
    // Typed only now, because the splash closes by HideSplash and needs no answer, whereas Execute
    // waits for the OK button.
    pty.Type("1");
    splash.Execute();
    EXPECT_EQ(splash.GetModalResult(), mrOk);
    shown = pty.Shown();
    EXPECT_NE(shown.find("www.vendor.example.net"), std::string::npos) << shown;
    EXPECT_NE(shown.find("[1] OK"), std::string::npos) << shown;
}

// A grid whose value cells a form edits with an editor placed over the clicked cell; what the
// editor posts goes into the table.
class TDLG_Cells : public TForm {
    ZENTA_CLASS(TDLG_Cells, TForm)
public:
    explicit TDLG_Cells(TComponent* owner = nullptr) : TForm(owner) {}
    // Builds the table, the grid over it and the hidden editor. The query is opened last, when the
    // data source, columns and events are in place. Both rows start with a null value, so a value
    // found later must have been posted.
    void Open(const std::string& file) {
        SetCaption(u"Werte");
        connection = new TUniConnection(this);
        connection->AutoCommit = true;
        // The connection is given a Windows path, so the real path of the test's folder is
        // translated first.
        connection->Database = UnicodeString(drivemap::ToWindows(file).c_str());
        connection->Connect();
        connection->ExecSQL(u"CREATE TABLE t (k INTEGER PRIMARY KEY, name TEXT, v TEXT);"
                            u"INSERT INTO t VALUES (1, 'F1', NULL), (2, 'F2', NULL);");
        query = new TUniQuery(this);
        query->Connection = connection;
        query->SQL()->Add(u"SELECT * FROM t ORDER BY k");
        auto* source = new TDataSource(this);
        source->SetDataSet(query);
        grid = new TcxGrid(this);
        grid->SetName(u"fGrid");
        grid->SetParent(this);
        grid->SetBounds(0, 40, 300, 19 + 3 * 19);
        view = grid->CreateView(u"fView");
        view->SetDataSource(source);
        view->CreateColumn(u"fColName")->SetFieldName(u"name");
        value = view->CreateColumn(u"fColValue");
        value->SetFieldName(u"v");
        value->SetCaption(u"Wert");
        view->OnCellClick = TcxGridCellClickEvent(this, &TDLG_Cells::CellClick);
        edit = new TcxMaskEdit(this);
        // The editor is a child of the form, not of the grid, and stays hidden until a value cell
        // is clicked.
        edit->SetName(u"fEdit");
        edit->SetParent(this);
        edit->SetVisible(false);
        edit->OnEditValueChanged = TNotifyEvent(this, &TDLG_Cells::Posted);
        auto* ok = new TButton(this);
        ok->SetName(u"fBtn_OK");
        ok->SetParent(this);
        ok->SetCaption(u"OK");
        ok->SetModalResult(mrOk);
        query->Open();
    }
    void CellClick(TObject*, const TcxGridHitTest& hit, TMouseButton, TShiftState, bool&) {
        // Hidden first, so a click on another column leaves no editor standing over the cell used
        // before.
        edit->SetVisible(false);
        if (hit.Column != value) return;
        TRect cell = view->CellRect(hit.RecordIndex, value);
        // The cell's rectangle is relative to the grid, while the editor is placed on the form.
        // The grid's own position is therefore added; with the grid at 0, 40 the editor moves 40
        // down.
        edit->SetBounds(cell.Left + grid->GetLeft(), cell.Top + grid->GetTop(), cell.Width(), cell.Height());
        // Remembers the key of the query's current record, so the click must have made its record
        // current before this handler runs. For record 2 that is k = 2.
        row = static_cast<int>(query->FieldByName(u"k")->AsInteger());
        edit->Reset(view->DisplayText(hit.RecordIndex, value));
        edit->SetVisible(true);
    }
    void Posted(TObject*) {
        // Writes through a query of its own, as the grid's query has to stay open on its SELECT.
        // The key kept by CellClick decides which row is changed, and the refresh afterwards
        // brings the new value into the grid.
        TUniQuery q(nullptr);
        q.Connection = connection;
        q.SQL()->Add(u"UPDATE t SET v = :v WHERE k = :k");
        q.ParamByName(u"v")->SetAsString(edit->GetText());
        q.ParamByName(u"k")->SetAsInteger(row);
        q.ExecSQL();
        query->Refresh();
    }
    TUniConnection* connection = nullptr;
    TUniQuery* query = nullptr;
    TcxGrid* grid = nullptr;
    TcxGridDBTableView* view = nullptr;
    TcxGridDBColumn* value = nullptr;
    TcxMaskEdit* edit = nullptr;
    // Key of the row being edited. It is 0 until a value cell is clicked, and no row of the table
    // has that key.
    int row = 0;
};

TEST(TerminalDriver, ShowsTheEditorPlacedOnAGridCellAndPostsWhatIsTypedThere) {
    testing_support::TempFolder folder;
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    TerminalScope scope(pty.Slave());
    TDLG_Cells form;
    form.Open(folder / "cells.db");
    // Names the record, counted from 1, and the column by its caption. This reaches CellClick,
    // which lays the editor over the cell, so the commands after it have an editor to type into.
    pty.Type("press fGrid 2:Wert");
    pty.Type("type fEdit 7,5x");
    pty.Type("key Escape");  // takes the typed text back, the form stays
    pty.Type("type fEdit 16");
    // Return posts the text, which calls Posted and stores 16 in the row with k = 2.
    pty.Type("key Return");
    pty.Type("1");
    EXPECT_EQ(form.ShowModal(), mrOk);
    std::string shown = pty.Shown();
    EXPECT_NE(shown.find("editing record 2, Wert: fEdit"), std::string::npos) << shown;
    // The withdrawn text must have been on show once, which proves that Escape had something to
    // take back.
    EXPECT_NE(shown.find("fEdit: [7,5x]"), std::string::npos) << shown;
    EXPECT_NE(shown.find("F2 | 16"), std::string::npos) << shown;
    TUniQuery q(nullptr);
    q.Connection = form.connection;
    // A null value reads as "-", so the untouched first row can be told from one that was given an
    // empty text.
    q.SQL()->Add(u"SELECT IFNULL(v, '-') AS v FROM t ORDER BY k");
    q.Open();
    std::vector<std::string> values;
    for (q.First(); !q.Eof(); q.Next()) values.push_back(q.FieldByName(u"v")->AsString().ToUtf8());
    // Row 1 is still null and row 2 holds only the second entry, so neither the wrong row nor the
    // withdrawn "7,5x" remains in the table.
    EXPECT_EQ(values, (std::vector<std::string>{"-", "16"}));
}

}  // namespace
