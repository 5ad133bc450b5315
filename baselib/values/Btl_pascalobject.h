// Holders that own one object of the platform's class library, and the update guard of a
// platform string list.
#pragma once

#include "baselib/values/Utl_autoptr.h"
#include "platform/vcl/StringList.h"

namespace BTL {

// Sole owner of the object, deleted with the holder; null is allowed. Copying is barred because
// two holders would delete the same object.
template <class T>
class GBasePascalObject {
public:
    explicit GBasePascalObject(T* object = nullptr) : object_(object) {}
    GBasePascalObject(const GBasePascalObject&) = delete;
    GBasePascalObject& operator=(const GBasePascalObject&) = delete;
    ~GBasePascalObject() { delete object_; }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    // Lets the holder stand where a plain pointer is expected. Ownership stays here, so the
    // receiver must not delete the object or use it after the holder is gone.
    operator T*() const { return object_; }

protected:
    T* object_;
};

template <class T>
class GPascalObject : public GBasePascalObject<T> {
public:
    explicit GPascalObject(T* object = nullptr) : GBasePascalObject<T>(object) {}
};

// The virtual destructor inherited from AAutoObj allows deletion through a pointer to that base.
template <class T>
class GAutoPascalObject : public GBasePascalObject<T>, public UTL::AAutoObj {
public:
    explicit GAutoPascalObject(T* object = nullptr) : GBasePascalObject<T>(object) {}
    ~GAutoPascalObject() override = default;
};

// Pairs BeginUpdate with EndUpdate on leaving the scope, exceptions included. The list must
// outlive the guard.
class CStringsUpdate {
public:
    explicit CStringsUpdate(TStrings* strings) : strings_(strings) {
        if (strings_) strings_->BeginUpdate();
    }
    CStringsUpdate(const CStringsUpdate&) = delete;
    CStringsUpdate& operator=(const CStringsUpdate&) = delete;
    ~CStringsUpdate() {
        if (strings_) strings_->EndUpdate();
    }

private:
    TStrings* strings_;
};

}  // namespace BTL
