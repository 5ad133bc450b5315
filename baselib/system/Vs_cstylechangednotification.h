// One callback per component, called when the master style changes.
#pragma once

#include <map>

#include "baselib/system/Vs_cstyleinfo.h"

namespace VclStyles {

class CStyleChangedNotification {
public:
    using CMap = std::map<TComponent*, CStyleInfo::FStyleChanged>;
    // A second registration of a component replaces its callback.
    static void Register(TComponent* component, CStyleInfo::FStyleChanged callback);
    static void UnRegister(TComponent* component);
    // In ascending order of the component addresses; callbacks must not register or unregister.
    static void Notify(const CStyleInfo& info);

private:
    static CMap& Map();
};

}  // namespace VclStyles
