// While a read on a serial port waits for the line, the waiting thread calls the hook its
// thread installed, every few tens of milliseconds: a user interface waiting on the line stays
// able to see a Cancel. The hook may raise to end the wait; the exception leaves the read.
#pragma once

#include <functional>

namespace serialwait {

// How long a wait may go without calling the hook.
constexpr int kSliceMs = 50;

// Installs the hook for this thread while it lives; the previous one comes back at its end.
class Scope {
public:
    explicit Scope(std::function<void()> hook);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    std::function<void()> previous_;
};

// True when this thread has a hook.
bool Installed();
// Calls this thread's hook, if any.
void Tick();

}  // namespace serialwait
