// Form creators: bind a form variable to the code that makes the form on first use (with the
// hourglass and, on request, the wait splash) and, when the creator owns it, frees it again.
// The standard creators register their form class by name when they are constructed.
#pragma once

#include "baselib/forms/BTL_HideForm.h"
#include "baselib/forms/Btl_mc_classutilities.h"
#include "platform/vcl/Forms.h"

namespace BTL {

class AAuto_FormCreator {
public:
    AAuto_FormCreator(TComponent*& form, bool waitSplash, bool owns);
    virtual ~AAuto_FormCreator();
    AAuto_FormCreator(const AAuto_FormCreator&) = delete;
    AAuto_FormCreator& operator=(const AAuto_FormCreator&) = delete;

    // Frees the form whatever the owns flag says; the next CreateForm makes a new one.
    void Free();
    void CreateForm() { CreateForm(waitSplash_); }
    // Makes the form when the variable is empty.
    void CreateForm(bool waitSplash);
    // Makes the form, hides the parent form meanwhile and shows the form modally; 0 when the
    // variable holds no form.
    int ShowModal(TForm* parent);

    bool Owns() const { return owns_; }
    TComponent* Form() const { return Get(); }

protected:
    // Without a variable of its own: a typed creator keeps the variable.
    AAuto_FormCreator(bool waitSplash, bool owns) : waitSplash_(waitSplash), owns_(owns) {}
    virtual void DoCreateForm(bool withoutOwner) = 0;
    virtual TComponent* Get() const { return *formVar_; }
    virtual void Set(TComponent* form) { *formVar_ = form; }
    // Called by the destructors of typed creators, while their variable is still theirs.
    void Release();

private:
    TComponent** formVar_ = nullptr;
    bool waitSplash_;
    bool owns_;
    bool released_ = false;
};

class AAuto_FormCreatorStd : public AAuto_FormCreator {
public:
    AAuto_FormCreatorStd(TComponent*& form, TClass formClass, bool waitSplash, bool owns)
        : AAuto_FormCreator(form, waitSplash, owns) {
        RegisterFormClass(formClass);
    }

protected:
    AAuto_FormCreatorStd(TClass formClass, bool waitSplash, bool owns) : AAuto_FormCreator(waitSplash, owns) {
        RegisterFormClass(formClass);
    }
};

// A typed creator on one of the creator bases (Base takes the form class, the splash and the
// owns flag); the base decides whom the form class is announced to.
template <class T, class Base>
class GAuto_FormCreatorOn : public Base {
public:
    GAuto_FormCreatorOn(T*& form, bool waitSplash = false, bool owns = false)
        : Base(T::StaticClass(), waitSplash, owns), var_(&form) {}
    ~GAuto_FormCreatorOn() override { this->Release(); }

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

template <class T>
struct FormPtrHolder {
    T* formPtr_ = nullptr;
};

// A private dialog: the creator holds the form itself and owns it.
template <class T, class Base>
class GAuto_FormPtrOn : private FormPtrHolder<T>, public GAuto_FormCreatorOn<T, Base> {
public:
    explicit GAuto_FormPtrOn(bool waitSplash = false) : GAuto_FormCreatorOn<T, Base>(this->formPtr_, waitSplash, true) {}
    T* operator->() {
        this->CreateForm();
        return this->formPtr_;
    }
    operator T*() {
        this->CreateForm();
        return this->formPtr_;
    }
    T* get() const { return this->formPtr_; }
};

template <class T>
using GAuto_FormCreator = GAuto_FormCreatorOn<T, AAuto_FormCreatorStd>;
template <class T>
using GAuto_FormPtr = GAuto_FormPtrOn<T, AAuto_FormCreatorStd>;

}  // namespace BTL
