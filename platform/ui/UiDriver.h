// Where modal forms, message boxes and file dialogs go. A driver answers them in place of a
// person: the default driver presses the default button, the script driver answers from a
// script, and an interactive driver asks the user.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/UnicodeString.h"
#include "platform/win/WinTypes.h"

namespace ui {

// One step a script does on a form: a verb ("set", "check", "uncheck", "choose", "select",
// "type", "press"), the control's name and, where the verb takes one, a value. Also "wheel" (value "up"
// or "down") and "menu" (value: an item of the control's pop-up menu, by name or caption) on a
// control, and on the form itself "key" with a key name in place of the control ("F1", "Delete",
// "Alt+F4", "Escape") and "close" (its close box).
struct FormAction {
    std::string verb;
    UnicodeString control;
    UnicodeString value;
};

// The verbs above, in that order.
const std::vector<std::string>& FormVerbs();

// What a driver needs of a modal form.
class ModalForm {
public:
    virtual ~ModalForm() = default;
    virtual UnicodeString FormClassName() const = 0;
    virtual UnicodeString FormCaption() const = 0;
    // Does the action; raises an exception whose message says why when it cannot (no such
    // control, a disabled control, a value the control does not offer).
    virtual void Apply(const FormAction& action) = 0;
    // The modal result once a button that closes the form was pressed; 0 while it stays open.
    virtual int PendingResult() const = 0;
    // The result of pressing the form's default button.
    virtual int DefaultResult() = 0;
    // The form as lines of text (caption, controls and their values), for transcripts.
    virtual std::vector<UnicodeString> Describe() const { return {}; }
    // The buttons a user can press now, as (control name, caption), in the form's order.
    virtual std::vector<std::pair<UnicodeString, UnicodeString>> Buttons() const { return {}; }
    // True for a message dialog of the error kind.
    virtual bool ShowsError() const { return false; }
    // A form with a progress bar answers true with the bar's position and maximum.
    virtual bool Progress(int& position, int& max) const {
        (void)position;
        (void)max;
        return false;
    }
};

struct MessageBoxRequest {
    UnicodeString text;
    UnicodeString caption;
    UINT flags = 0;
};

struct FileDialogRequest {
    bool save = false;
    UnicodeString title;
    UnicodeString filter;
    UnicodeString initialDir;
    UnicodeString fileName;  // proposed name in, chosen name out
    bool mustExist = false;  // an open dialog that takes only a file that exists
};

class Driver {
public:
    virtual ~Driver() = default;
    virtual const char* Name() const = 0;
    // Answers IDOK, IDYES and the rest.
    virtual int MessageBox(const MessageBoxRequest& request) = 0;
    // Drives the form until a button closes it; answers the modal result.
    virtual int ShowModal(ModalForm& form) = 0;
    // True with the chosen name in request.fileName, false when cancelled.
    virtual bool FileDialog(FileDialogRequest& request) = 0;
    // Runs pending input; called by the platform's message pump (Application->ProcessMessages).
    // Drivers act there on the forms shown without modality (a scripted or typed Cancel).
    virtual void ProcessMessages() {}
    // A form shown without modality (a progress window) and its hiding; the form stays valid
    // until FormHidden.
    virtual void FormShown(ModalForm& form) { (void)form; }
    virtual void FormHidden(ModalForm& form) { (void)form; }
    // Problems met so far (a script that did not fit what was shown); empty when all is well.
    virtual std::vector<std::string> Failures() const { return {}; }
};

// The driver in force; the default driver until another is set.
Driver& Current();
// Installs a driver and answers the previous one (null for the built-in default).
std::unique_ptr<Driver> Install(std::unique_ptr<Driver> driver);

// The lines drivers write about what they answered go here (null: nowhere).
void SetTranscript(std::ostream* out);
void Transcript(const std::string& line);

// The file dialog as the platform runs it: a chosen file that must exist and does not, or a file
// to be saved in a folder that is not there or that the user may not write to, is refused with
// the platform's box and the dialog asked again, a few times at most. True with the chosen name
// in request.fileName.
bool AskFile(FileDialogRequest& request);
// True when the file (a Windows path) exists and is no folder.
bool FileExistsForDialog(const UnicodeString& fileName);

// Buttons of a message box style, in their order, and their names ("OK", "Yes", ...).
std::vector<int> ButtonsOf(UINT flags);
int DefaultButtonOf(UINT flags);
const char* ButtonName(int id);
// The id of a button name, ignoring case; 0 when unknown.
int ButtonByName(const std::string& name);

class DefaultDriver : public Driver {
public:
    const char* Name() const override { return "default"; }
    int MessageBox(const MessageBoxRequest& request) override;
    int ShowModal(ModalForm& form) override;
    bool FileDialog(FileDialogRequest& request) override;
};

}  // namespace ui
