// The host's functions by class and method, as the add-in asks for them.
#pragma once

#include <set>
#include <string>
#include <utility>

namespace host {

template <typename Fn>
void* AsFunction(Fn fn) {
    return reinterpret_cast<void*>(fn);
}

void RegisterFunction(const char* className, const char* methodName, void* function);
// The function, or null; a pair asked for that the host does not offer is logged once.
void* FindFunction(const char* className, const char* methodName);
// The function, or null, without noting a pair that is not offered.
void* RegisteredFunction(const char* className, const char* methodName);
// Pairs asked for and not offered, for reports.
std::set<std::pair<std::string, std::string>> MissingFunctions();

}  // namespace host
