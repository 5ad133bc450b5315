// The root of the platform's class tree: every object knows its class, and a class reference
// (TClass) knows its name, its parent and how to make an instance.
#pragma once

#include "platform/vcl/UnicodeString.h"

class TObject;

class TMetaClass {
public:
    constexpr TMetaClass(const char* name, const TMetaClass* parent, TObject* (*create)())
        : name_(name), parent_(parent), create_(create) {}

    const char* Name() const { return name_; }
    UnicodeString ClassName() const { return UnicodeString(name_); }
    const TMetaClass* ClassParent() const { return parent_; }
    bool InheritsFrom(const TMetaClass* other) const;
    // A new instance through the class's default constructor; null for abstract classes.
    TObject* NewInstance() const { return create_ ? create_() : nullptr; }

private:
    const char* name_;
    const TMetaClass* parent_;
    TObject* (*create_)();
};

using TClass = const TMetaClass*;

class TObject {
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;

    static TClass StaticClass();
    virtual TClass ClassType() const { return StaticClass(); }
    UnicodeString ClassName() const { return ClassType()->ClassName(); }
    TClass ClassParent() const { return ClassType()->ClassParent(); }
    bool InheritsFrom(TClass cls) const { return ClassType()->InheritsFrom(cls); }
};

// Inside a class body: gives the class its class reference. Parent is the direct base.
// ZENTA_CLASS makes classes with a default constructor creatable through NewInstance;
// ZENTA_ABSTRACT_CLASS is for the others.
#define ZENTA_CLASS_IMPL(Name, Parent, Create)                                  \
public:                                                                        \
    static TClass StaticClass() {                                              \
        static const TMetaClass meta(#Name, Parent::StaticClass(), Create);    \
        return &meta;                                                          \
    }                                                                          \
    TClass ClassType() const override { return StaticClass(); }               \
                                                                               \
private:

#define ZENTA_CLASS(Name, Parent) \
    ZENTA_CLASS_IMPL(Name, Parent, []() -> TObject* { return new Name(); })
#define ZENTA_ABSTRACT_CLASS(Name, Parent) ZENTA_CLASS_IMPL(Name, Parent, nullptr)

// Class references by name, for the classes that registered themselves.
void RegisterClass(TClass cls);
TClass FindClass(const UnicodeString& name);  // raises EClassNotFound
TClass GetClass(const UnicodeString& name);   // null when unknown
