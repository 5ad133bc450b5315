// Installs a script driver for the length of a test and puts the previous driver back.
#pragma once

#include <memory>

#include "platform/ui/ScriptDriver.h"
#include "platform/vcl/Forms.h"

struct ScriptScope {
    ui::ScriptDriver* driver;
    std::unique_ptr<ui::Driver> previous;
    explicit ScriptScope(std::vector<ui::ScriptStep> steps = {}) {
        auto d = std::make_unique<ui::ScriptDriver>(std::move(steps));
        driver = d.get();
        previous = ui::Install(std::move(d));
    }
    ~ScriptScope() { ui::Install(std::move(previous)); }
};

// Takes the application object away for a test, as after the forms part has ended.
struct NoApplication {
    TApplication* saved = Application;
    NoApplication() { Application = nullptr; }
    ~NoApplication() { Application = saved; }
};
