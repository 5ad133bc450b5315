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
    // In ascending order of the component addresses, every component listed when it starts and
    // still listed when its turn comes; one that fails does not keep the others from being told,
    // and the first failure is raised after all were.
    static void Notify(const CStyleInfo& info);

private:
    static CMap& Map();
};

}  // namespace VclStyles
