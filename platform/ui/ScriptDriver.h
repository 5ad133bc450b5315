// Answers forms, message boxes and file dialogs from a script, in order. Anything the script
// does not expect is a failure that names what appeared; the run then answers Cancel.
//
// Script file (JSON):
//   {"steps": [
//     {"messageBox": "part of the text", "press": "Yes"},
//     {"form": "TDLG_Settings", "do": [{"set": "fseBaudRate", "value": "9600"},
//                                      {"check": "fcbLogging"}, {"press": "fcxBtn_OK"}]},
//     {"fileDialog": "open", "file": "Z:\\tmp\\data.zrq"},
//     {"fileDialog": "save", "cancel": true},
//     {"progress": "TDLG_PROGRESSBAR", "at": 3, "do": [{"press": "fBtn_Cancel"}]}
//   ]}
// "messageBox" matches when the box's text or caption contains it (empty matches any box);
// "press" defaults to the box's default button. A "progress" step acts on a form shown without
// modality (a progress window) of that class, at the first message processing where its bar
// stands at "at" or beyond (default 0); progress windows that no step names need no answer.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/ui/UiDriver.h"

namespace ui {

struct ScriptStep {
    enum class Kind { MessageBox, Form, FileDialog, Progress };
    Kind kind = Kind::MessageBox;
    UnicodeString match;    // message text part, or form class name
    std::string press;      // message box button name, empty for the default
    std::vector<FormAction> actions;
    bool save = false;      // file dialog kind
    bool cancel = false;    // file dialog cancelled
    UnicodeString file;     // file dialog answer
    int at = 0;             // progress: the bar position from which the actions run
    UnicodeString text;     // progress: a part of the window's texts (its phase, say) that must show
};

class ScriptDriver : public Driver {
public:
    ScriptDriver() = default;
    explicit ScriptDriver(std::vector<ScriptStep> steps);
    // Raises Exception with the file name and the reason when the script cannot be read.
    static std::vector<ScriptStep> LoadFile(const std::string& hostPath);
    static std::vector<ScriptStep> Parse(const std::string& json);

    ScriptDriver& ExpectMessage(const UnicodeString& part, const std::string& press = "");
    ScriptDriver& ExpectForm(const UnicodeString& className, std::vector<FormAction> actions);
    ScriptDriver& ExpectFile(bool save, const UnicodeString& file);
    ScriptDriver& ExpectFileCancel(bool save);
    ScriptDriver& ExpectProgress(const UnicodeString& className, int at, std::vector<FormAction> actions);

    const char* Name() const override { return "script"; }
    int MessageBox(const MessageBoxRequest& request) override;
    int ShowModal(ModalForm& form) override;
    bool FileDialog(FileDialogRequest& request) override;
    void ProcessMessages() override;
    void FormShown(ModalForm& form) override;
    void FormHidden(ModalForm& form) override;
    // Steps not used count as failures too.
    std::vector<std::string> Failures() const override;
    size_t RemainingSteps() const { return steps_.size(); }

private:
    void Fail(const std::string& message);
    std::deque<ScriptStep> steps_;
    std::vector<std::string> failures_;
    std::vector<ModalForm*> shown_;
    bool inPump_ = false;
    // The texts of the windows shown without modality, as last written to the transcript.
    std::vector<std::pair<ModalForm*, std::string>> phases_;
    void NotePhase(ModalForm& form);
    static std::string WindowTexts(ModalForm& form);
};

}  // namespace ui
