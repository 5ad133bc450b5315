// Shared objects with a use count: the object deletes itself when the last holder lets it go.
#pragma once

namespace UTL {

class AAutoObj {
public:
    AAutoObj() = default;
    AAutoObj(const AAutoObj&) : count_(0) {}
    AAutoObj& operator=(const AAutoObj&) { return *this; }  // the count belongs to the object
    virtual ~AAutoObj() = default;

    void Retain() { ++count_; }
    void Release() {
        if (--count_ == 0) delete this;
    }
    int RefCount() const { return count_; }

private:
    int count_ = 0;
};

// For classes that inherit the count along several paths: one count for all of them.
class MAutoObj : public virtual AAutoObj {
public:
    MAutoObj() = default;
    ~MAutoObj() override = default;
};

template <class T>
class GAutoPtr {
public:
    GAutoPtr() = default;
    explicit GAutoPtr(T* object) { Assign(object); }
    GAutoPtr(const GAutoPtr& other) { Assign(other.object_); }
    GAutoPtr& operator=(const GAutoPtr& other) {
        Assign(other.object_);
        return *this;
    }
    ~GAutoPtr() { Assign(nullptr); }

    void Assign(T* object) {
        if (object == object_) return;
        T* old = object_;
        object_ = object;
        if (object_) object_->Retain();
        if (old) old->Release();
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

}  // namespace UTL
