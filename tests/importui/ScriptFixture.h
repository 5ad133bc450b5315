// Runs a test under a script driver and checks that the script fitted what was shown.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ScriptDriver.h"

namespace importui_test {

// The script driver that also keeps what each modal form showed.
class DescribingScript : public ui::ScriptDriver {
public:
    using ui::ScriptDriver::ScriptDriver;
    int ShowModal(ui::ModalForm& form) override {
        for (const UnicodeString& line : form.Describe()) shown.push_back(line.ToUtf8());
        return ui::ScriptDriver::ShowModal(form);
    }
    std::vector<std::string> shown;
};

class Scripted {
public:
    explicit Scripted(const std::string& json) {
        auto d = std::make_unique<DescribingScript>(ui::ScriptDriver::Parse(json));
        driver_ = d.get();
        previous_ = ui::Install(std::move(d));
    }
    ~Scripted() { ui::Install(std::move(previous_)); }
    // Every step used and nothing unexpected shown.
    void ExpectFitted() const {
        for (const std::string& f : driver_->Failures()) ADD_FAILURE() << f;
    }
    // The description lines of the modal forms shown so far, in order.
    const std::vector<std::string>& Shown() const { return driver_->shown; }

private:
    DescribingScript* driver_;
    std::unique_ptr<ui::Driver> previous_;
};

}  // namespace importui_test
