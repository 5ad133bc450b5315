// Answers forms, message boxes and file dialogs from a script, in order. Anything the script
// does not expect is a failure that names what appeared; the run then answers Cancel.
//
// Script file (JSON):
//   {"steps": [
//     {"messageBox": "part of the text", "press": "Yes"},
//     {"form": "TDLG_Settings", "do": [{"set": "fseBaudRate", "value": "9600"},
//                                      {"check": "fcbLogging"}, {"press": "fcxBtn_OK"}]},
//     {"fileDialog": "open", "file": "Z:\\tmp\\data.zrq"},
//     {"fileDialog": "save", "cancel": true}
//   ]}
// "messageBox" matches when the box's text or caption contains it (empty matches any box);
// "press" defaults to the box's default button.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/ui/UiDriver.h"

namespace ui {

struct ScriptStep {
    enum class Kind { MessageBox, Form, FileDialog };
    Kind kind = Kind::MessageBox;
    UnicodeString match;    // message text part, or form class name
    std::string press;      // message box button name, empty for the default
    std::vector<FormAction> actions;
    bool save = false;      // file dialog kind
    bool cancel = false;    // file dialog cancelled
    UnicodeString file;     // file dialog answer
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

    const char* Name() const override { return "script"; }
    int MessageBox(const MessageBoxRequest& request) override;
    int ShowModal(ModalForm& form) override;
    bool FileDialog(FileDialogRequest& request) override;
    // Steps not used count as failures too.
    std::vector<std::string> Failures() const override;
    size_t RemainingSteps() const { return steps_.size(); }

private:
    void Fail(const std::string& message);
    std::deque<ScriptStep> steps_;
    std::vector<std::string> failures_;
};

}  // namespace ui
