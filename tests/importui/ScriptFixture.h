// Runs a test under a script driver and checks that the script fitted what was shown.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/ScriptDriver.h"

namespace importui_test {

class Scripted {
public:
    explicit Scripted(const std::string& json) {
        auto d = std::make_unique<ui::ScriptDriver>(ui::ScriptDriver::Parse(json));
        driver_ = d.get();
        previous_ = ui::Install(std::move(d));
    }
    ~Scripted() { ui::Install(std::move(previous_)); }
    // Every step used and nothing unexpected shown.
    void ExpectFitted() const {
        for (const std::string& f : driver_->Failures()) ADD_FAILURE() << f;
    }

private:
    ui::ScriptDriver* driver_;
    std::unique_ptr<ui::Driver> previous_;
};

}  // namespace importui_test
