/*
 * Maps a class and method name to a function pointer for the whole process. RegisterFunction fills
 * the table, and the two lookups read it. A failed FindFunction also records the pair, which
 * MissingFunctions returns.
 */
#include "host/HostFunctions.h"

#include <cstdio>
#include <map>

namespace host {
namespace {

// Both live for the whole process: an add-in still calls the host during its finalisation.
std::map<std::pair<std::string, std::string>, void*>& Table() {
    static auto* t = new std::map<std::pair<std::string, std::string>, void*>;
    return *t;
}

std::set<std::pair<std::string, std::string>>& Missing() {
    static auto* m = new std::set<std::pair<std::string, std::string>>;
    return *m;
}

}  // namespace

void RegisterFunction(const char* className, const char* methodName, void* function) {
    // Registering a pair again replaces its earlier pointer.
    Table()[{className, methodName}] = function;
}

void* FindFunction(const char* className, const char* methodName) {
    // A null name becomes an empty string, since a std::string must not be built from null.
    std::pair<std::string, std::string> key{className ? className : "", methodName ? methodName : ""};
    auto it = Table().find(key);
    if (it != Table().end()) return it->second;
    // The insert succeeds for a new pair alone, which keeps the message to one per pair.
    if (Missing().insert(key).second)
        std::fprintf(stderr, "zenta-host: the add-in asked for %s.%s, which this host does not offer\n",
                     key.first.c_str(), key.second.c_str());
    return nullptr;
}

void* RegisteredFunction(const char* className, const char* methodName) {
    auto it = Table().find({className, methodName});
    return it == Table().end() ? nullptr : it->second;
}

std::set<std::pair<std::string, std::string>> MissingFunctions() { return Missing(); }

}  // namespace host
