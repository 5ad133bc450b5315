#include "baselib/system/Vs_cstylechangednotification.h"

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
    for (auto& [component, callback] : Map())
        if (callback) callback(info);
}

}  // namespace VclStyles
