#include "baselib/system/Vs_cstylechangednotification.h"

#include <exception>
#include <vector>

namespace VclStyles {

CStyleChangedNotification::CMap& CStyleChangedNotification::Map() {
    static CMap map;
    return map;
}

void CStyleChangedNotification::Register(TComponent* component, CStyleInfo::FStyleChanged callback) {
    Map()[component] = std::move(callback);
}

void CStyleChangedNotification::UnRegister(TComponent* component) { Map().erase(component); }

void CStyleChangedNotification::Notify(const CStyleInfo& info) {
    // The walk goes over the components listed when it starts: a callback may unregister its
    // own component or another, which is then not called.
    std::vector<TComponent*> listed;
    listed.reserve(Map().size());
    for (const auto& entry : Map()) listed.push_back(entry.first);
    std::exception_ptr first;
    for (TComponent* component : listed) {
        auto it = Map().find(component);
        if (it == Map().end()) continue;
        // A copy: the callback may unregister the component it belongs to.
        CStyleInfo::FStyleChanged callback = it->second;
        try {
            if (callback) callback(info);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace VclStyles
