// The host sees every box it shows: a driver that passes everything on to the driver in force
// and notes the error boxes (message boxes with the error icon, message dialogs of the error
// kind), so a run can tell a clean command from one that failed in front of the user.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UiDriver.h"

namespace ui {

class ErrorBoxWatch : public Driver {
public:
    explicit ErrorBoxWatch(std::unique_ptr<Driver> inner);

    const char* Name() const override { return inner_->Name(); }
    int MessageBox(const MessageBoxRequest& request) override;
    int ShowModal(ModalForm& form) override;
    bool FileDialog(FileDialogRequest& request) override { return inner_->FileDialog(request); }
    void ProcessMessages() override { inner_->ProcessMessages(); }
    void FormShown(ModalForm& form) override { inner_->FormShown(form); }
    void FormHidden(ModalForm& form) override { inner_->FormHidden(form); }
    std::vector<std::string> Failures() const override { return inner_->Failures(); }

    // The texts of the error boxes shown so far, in their order (UTF-8).
    const std::vector<std::string>& ErrorBoxes() const { return errors_; }

private:
    std::unique_ptr<Driver> inner_;
    std::vector<std::string> errors_;
};

}  // namespace ui
