#include "platform/win/SerialWait.h"

#include <utility>

namespace serialwait {
namespace {

std::function<void()>& Hook() {
    thread_local std::function<void()> hook;
    return hook;
}

}  // namespace

Scope::Scope(std::function<void()> hook) : previous_(std::exchange(Hook(), std::move(hook))) {}

Scope::~Scope() { Hook() = std::move(previous_); }

bool Installed() { return static_cast<bool>(Hook()); }

void Tick() {
    if (Hook()) {
        // The hook may wait on the line itself (a pump that reads): not again from inside it.
        std::function<void()> hook = std::exchange(Hook(), nullptr);
        struct Restore {
            std::function<void()>& slot;
            std::function<void()>& hook;
            ~Restore() { slot = std::move(hook); }
        } restore{Hook(), hook};
        hook();
    }
}

}  // namespace serialwait
