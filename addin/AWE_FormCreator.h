// Form creators of the add-in's own forms: like the base library's, and each also announces its
// form class to the host (queued until the host binds).
#pragma once

#include "addin/AW_AAddIn.h"
#include "baselib/forms/BTL_FormCreator.h"

namespace AWE {

class AAddInAuto_FormCreator : public BTL::AAuto_FormCreator {
public:
    AAddInAuto_FormCreator(TComponent*& form, TClass formClass, bool waitSplash, bool owns)
        : BTL::AAuto_FormCreator(form, waitSplash, owns) {
        AW::AAddIn::RegisterFormClass(formClass);
    }

protected:
    AAddInAuto_FormCreator(TClass formClass, bool waitSplash, bool owns) : BTL::AAuto_FormCreator(waitSplash, owns) {
        AW::AAddIn::RegisterFormClass(formClass);
    }
};

template <class T>
using GAuto_FormCreator = BTL::GAuto_FormCreatorOn<T, AAddInAuto_FormCreator>;
template <class T>
using GAuto_FormPtr = BTL::GAuto_FormPtrOn<T, AAddInAuto_FormCreator>;

}  // namespace AWE
