// Host functions by class and method name. Each call site keeps its own cache: the function is
// asked for once, the answer (also a null one) kept for the life of the process.
#pragma once

#include <string>

#include "platform/vcl/Exceptions.h"

namespace KW {

// Asks the host now; null when unbound or when the host does not offer the function.
void* LookupHostFunction(const char* className, const char* methodName);

// The message of a host function that is missing ("the host does not offer CAddIn.GetAppTitle").
UnicodeString MissingHostFunctionText(const char* className, const char* methodName);

template <typename Fn>
class CHostFunction {
public:
    constexpr CHostFunction(const char* className, const char* methodName)
        : class_(className), method_(methodName) {}

    // The function; raises an exception naming class and method when the host has none.
    Fn Get() {
        Fn fn = TryGet();
        if (!fn) throw Exception(MissingHostFunctionText(class_, method_));
        return fn;
    }
    // The function or null. Before the binding nothing is cached, so a later call asks again.
    Fn TryGet() {
        if (!looked_) {
            void* p = LookupHostFunction(class_, method_);
            if (!p && !Bound()) return nullptr;
            fn_ = reinterpret_cast<Fn>(p);
            looked_ = true;
        }
        return fn_;
    }

private:
    static bool Bound();
    const char* class_;
    const char* method_;
    Fn fn_ = nullptr;
    bool looked_ = false;
};

bool HostIsBound();

template <typename Fn>
bool CHostFunction<Fn>::Bound() {
    return HostIsBound();
}

}  // namespace KW
