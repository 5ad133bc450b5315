// Shows forms, message boxes and file dialogs on a terminal and reads the user's answers; a
// progress window is drawn as a bar with its texts, redrawn at each message processing.
//
// On a form the user types a button's number or one of the script verbs:
//   set NAME VALUE | check NAME | uncheck NAME | choose NAME VALUE | select NAME VALUE |
//   type NAME TEXT | press NAME
// an empty line presses the default button; "?" lists the commands. On a message box: the
// button's number or name, empty for the default. On a file dialog: the file name, empty for
// the proposed one, "-" to cancel. While a progress window shows, a button's number (its
// Cancel) typed and ended with Enter is pressed at the next message processing. The end of the
// input answers Cancel.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/UiDriver.h"

namespace ui {

class TerminalDriver : public Driver {
public:
    // Reads from inFd and writes to outFd (the process's terminal: 0 and 1); neither is closed.
    TerminalDriver(int inFd, int outFd);

    const char* Name() const override { return "terminal"; }
    int MessageBox(const MessageBoxRequest& request) override;
    int ShowModal(ModalForm& form) override;
    bool FileDialog(FileDialogRequest& request) override;
    void ProcessMessages() override;
    void FormShown(ModalForm& form) override;
    void FormHidden(ModalForm& form) override;

private:
    struct Shown {
        ModalForm* form;
        std::string last;
    };
    void Write(const std::string& text);
    // A whole line without its end; false at the end of the input (or, not waiting, when no
    // whole line is there yet).
    bool ReadLine(std::string& line, bool wait);
    std::string ProgressLine(ModalForm& form) const;
    void ShowForm(ModalForm& form);
    void Redraw();
    // Runs one command typed on a form; answers false when it was not understood.
    bool RunCommand(ModalForm& form, const std::string& line,
                    const std::vector<std::pair<UnicodeString, UnicodeString>>& buttons);

    int in_;
    int out_;
    std::string buffer_;
    bool eof_ = false;
    std::vector<Shown> shown_;
    bool inPump_ = false;
};

}  // namespace ui
