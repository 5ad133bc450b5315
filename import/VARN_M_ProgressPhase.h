// A progress phase as a scope: started when made, stopped when the scope is left, also by an
// exception, on whatever runs the progress (the writer's services, the command's progress form).
#pragma once

#include <functional>

namespace VARN_M {

class CProgressPhase {
public:
    template <typename Progress>
    explicit CProgressPhase(Progress& progress) : stop_([&progress] { progress.StopPhase(); }) {
        progress.StartPhase();
    }
    ~CProgressPhase() { stop_(); }
    CProgressPhase(const CProgressPhase&) = delete;
    CProgressPhase& operator=(const CProgressPhase&) = delete;

private:
    std::function<void()> stop_;
};

}  // namespace VARN_M
