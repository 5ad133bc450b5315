// A UI driver that records every message box and answers a fixed button, installed for the
// length of a scope (the previous driver comes back afterwards).
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UiDriver.h"

namespace testing_support {

class MessageBoxRecorder : public ui::DefaultDriver {
public:
    int MessageBox(const ui::MessageBoxRequest& r) override {
        boxes.push_back(r);
        return answer;
    }
    std::vector<ui::MessageBoxRequest> boxes;
    int answer = IDYES;
};

struct RecorderScope {
    MessageBoxRecorder* rec;
    std::unique_ptr<ui::Driver> previous;
    RecorderScope() {
        auto d = std::make_unique<MessageBoxRecorder>();
        rec = d.get();
        previous = ui::Install(std::move(d));
    }
    ~RecorderScope() { ui::Install(std::move(previous)); }
    RecorderScope(const RecorderScope&) = delete;
    RecorderScope& operator=(const RecorderScope&) = delete;
};

}  // namespace testing_support
