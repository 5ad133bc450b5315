/*
 * Keeps texts by number in one table behind one mutex, so threads may register and look up at
 * once.
 */
#include "platform/vcl/ResourceStrings.h"

#include <map>
#include <mutex>

namespace {
std::mutex& Lock() {
    static std::mutex m;
    return m;
}
std::map<int, UnicodeString>& Table() {
    static std::map<int, UnicodeString> t;
    return t;
}
}  // namespace

void RegisterResourceString(int id, const UnicodeString& text) {
    std::lock_guard<std::mutex> g(Lock());
    Table()[id] = text;
}

UnicodeString LoadStr(int id) {
    std::lock_guard<std::mutex> g(Lock());
    auto it = Table().find(id);
    // The copy is made before the lock is released; an unknown id gives an empty text.
    return it == Table().end() ? UnicodeString() : it->second;
}
