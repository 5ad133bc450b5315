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
class GAuto_FormCreator : public AAddInAuto_FormCreator {
public:
    GAuto_FormCreator(T*& form, bool waitSplash = false, bool owns = false)
        : AAddInAuto_FormCreator(T::StaticClass(), waitSplash, owns), var_(&form) {}
    ~GAuto_FormCreator() override { Release(); }

protected:
    void DoCreateForm(bool withoutOwner) override {
        if (withoutOwner || !Application) {
            *var_ = new T(nullptr);
        } else {
            Application->CreateForm(T::StaticClass(), *var_);
        }
    }
    TComponent* Get() const override { return *var_; }
    void Set(TComponent* form) override { *var_ = static_cast<T*>(form); }

private:
    T** var_;
};

// A private dialog: the creator holds the form itself and owns it.
template <class T>
class GAuto_FormPtr : private BTL::FormPtrHolder<T>, public GAuto_FormCreator<T> {
public:
    explicit GAuto_FormPtr(bool waitSplash = false) : GAuto_FormCreator<T>(this->formPtr_, waitSplash, true) {}
    T* operator->() {
        this->CreateForm();
        return this->formPtr_;
    }
    operator T*() {
        this->CreateForm();
        return this->formPtr_;
    }
};

}  // namespace AWE
